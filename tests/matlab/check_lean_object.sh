#!/bin/sh
# Checks that the Octave function OBJECT is installed as Octave's own
# packages are: stripped, without debug information, and at most twice
# the size of the shipped Linux module REFERENCE (the same code).
#   check_lean_object.sh OBJECT REFERENCE
# OBJECT may be a folder: the one quorvane.oct below it is checked.
set -eu
object=$1
reference=$2
if [ -d "$object" ]; then
  object=$(find "$object" -name quorvane.oct)
  [ -n "$object" ] && [ "$(echo "$object" | wc -l)" -eq 1 ] ||
    { echo "FAIL: not one quorvane.oct below $1: $object"; exit 1; }
fi
size=$(stat -c %s "$object")
limit=$((2 * $(stat -c %s "$reference")))
description=$(file -b "$object")
debug=$(readelf -S -W "$object" | grep -c ' \.debug_' || true)
echo "$object: $size bytes (limit $limit), $debug debug sections; $description"
failed=0
case $description in
  *", stripped"*) ;;
  *) echo "FAIL: not stripped"; failed=1 ;;
esac
[ "$debug" -eq 0 ] || { echo "FAIL: has debug information"; failed=1; }
[ "$size" -le "$limit" ] || { echo "FAIL: larger than $limit bytes"; failed=1; }
exit $failed
