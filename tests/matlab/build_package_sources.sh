#!/bin/sh
# Builds the Octave package's sources outside Octave's pkg, with a compiler
# of our choosing, the way pkg install runs the package's Makefile: to see
# that the package builds with each compiler Octave may use, and what each
# makes of it.
#
#   build_package_sources.sh TARBALL DIR CXX TARGET [MAKE_ARGUMENTS...]
#
# Unpacks TARBALL into DIR (emptied first) and runs make TARGET in its src/
# folder with mkoctfile compiling through CXX. Prints the folder.
set -eu
tarball=$1
dir=$2
cxx=$3
target=$4
shift 4
rm -rf "$dir"
mkdir -p "$dir"
tar -xzf "$tarball" -C "$dir"
src=$(echo "$dir"/quorvane-*/src)
make --no-print-directory -j4 -C "$src" MKOCTFILE="env CXX=$cxx mkoctfile" "$@" "$target" >&2
echo "$src"
