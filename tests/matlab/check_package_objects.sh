#!/bin/sh
# Compiles the Octave package's sources to objects with CXX (a compiler for
# another processor, say) through the package's own Makefile and checks
# them with the shape check for fused multiply-adds: the Makefile's
# numeric flags must keep them out wherever the compiler would contract.
#
#   check_package_objects.sh TARBALL DIR CXX CHECK_NO_FMA OBJDUMP [MAKE_ARGUMENTS...]
set -eu
tarball=$1
dir=$2
cxx=$3
check=$4
objdump=$5
shift 5
here=$(dirname "$0")
src=$("$here/build_package_sources.sh" "$tarball" "$dir" "$cxx" objects "$@")
# One object of them all: a source for another processor's vector unit
# compiles to an empty object here, which the check rightly refuses alone.
"$cxx" -r -nostdlib -o "$src/all-objects.o" "$src"/quorvane*.o "$src"/core/*.o "$src"/core/*/*.o
exec bash "$check" "$objdump" "$src/all-objects.o"
