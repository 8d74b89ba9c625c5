#!/bin/sh
# Packs the archive's files the way the dist target does, into a scratch
# archive, and checks that it unpacks into one folder, quorvane, holding
# exactly the expected files (and the folders they lie in).
#
# usage: check_dist.sh CMAKE PACK_SCRIPT FILES EXAMPLES ARCHIVE EXPECTED_NAME...
#   FILES and EXAMPLES are "|"-separated, as the dist target passes them;
#   an expected name is a path below quorvane/, such as examples/x.m.
set -eu
cmake=$1
script=$2
files=$3
examples=$4
archive=$5
shift 5
"$cmake" -DARCHIVE="$archive" -DFILES="$files" -DEXAMPLES="$examples" -P "$script"
listed=$("$cmake" -E tar tf "$archive" | sed 's:/$::' | sort | tr '\n' ' ')
wanted=$(for name in "$@"; do
           echo "quorvane/$name"
           dir=$(dirname "$name")
           while [ "$dir" != . ]; do echo "quorvane/$dir"; dir=$(dirname "$dir"); done
         done; echo quorvane)
wanted=$(echo "$wanted" | sort -u | tr '\n' ' ')
if [ "$listed" != "$wanted" ]; then
  echo "archive holds: $listed"
  echo "expected:      $wanted"
  exit 1
fi
echo "archive holds exactly: $listed"
