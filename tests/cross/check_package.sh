#!/bin/sh
# Checks that the Octave package TARBALL holds every expected file, each a
# path below its one top folder (quorvane-VERSION/), and that its INDEX
# lists every expected function.
#
# usage: check_package.sh CMAKE TARBALL FILES FUNCTIONS
#   FILES and FUNCTIONS are "|"-separated.
set -eu
cmake=$1
tarball=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
files=$3
functions=$4
listed=$("$cmake" -E tar tf "$tarball")
top=$(echo "$listed" | head -n 1 | cut -d/ -f1)
status=0
old_ifs=$IFS
IFS='|'
for name in $files; do
  echo "$listed" | grep -qxF "$top/$name" || { echo "$tarball lacks $top/$name"; status=1; }
done
work=$(mktemp -d)
(cd "$work" && "$cmake" -E tar xf "$tarball" "$top/INDEX")
for function in $functions; do
  grep -qx " $function" "$work/$top/INDEX" ||
    { echo "$top/INDEX does not list $function"; status=1; }
done
IFS=$old_ifs
rm -rf "$work"
[ $status -eq 0 ] && echo "$tarball holds every expected file; its INDEX lists $(echo "$functions" | tr '|' ' ')"
exit $status
