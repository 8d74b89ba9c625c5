#!/bin/sh
# Packs the archive's files the way the dist target does, into a scratch
# archive, and checks that it unpacks into one folder, quorvane, holding
# exactly the expected files.
#
# usage: check_dist.sh CMAKE PACK_SCRIPT FILES ARCHIVE EXPECTED_NAME...
#   FILES is "|"-separated, as the dist target passes it.
set -eu
cmake=$1
script=$2
files=$3
archive=$4
shift 4
"$cmake" -DARCHIVE="$archive" -DFILES="$files" -P "$script"
listed=$("$cmake" -E tar tf "$archive" | sed 's:/$::' | sort | tr '\n' ' ')
wanted=$(for name in "$@"; do echo "quorvane/$name"; done; echo quorvane)
wanted=$(echo "$wanted" | sort | tr '\n' ' ')
if [ "$listed" != "$wanted" ]; then
  echo "archive holds: $listed"
  echo "expected:      $wanted"
  exit 1
fi
echo "archive holds exactly: $listed"
