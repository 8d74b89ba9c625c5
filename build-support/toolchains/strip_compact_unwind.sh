#!/bin/sh
# strip_compact_unwind.sh OBJCOPY COMPILER ARGUMENTS...
# Compiles as the arguments say, then takes the compact unwind entries out
# of the object named after -o (see macos_rules.cmake).
objcopy=$1
shift
"$@" || exit
object=
while [ $# -gt 0 ]; do
  if [ "$1" = "-o" ]; then
    object=$2
  fi
  shift
done
if [ -z "$object" ]; then
  echo "strip_compact_unwind.sh: no -o in the compile command" >&2
  exit 1
fi
exec "$objcopy" --remove-section=__LD,__compact_unwind "$object"
