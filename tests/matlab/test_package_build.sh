#!/bin/sh
# Builds the Octave package's sources with the compiler CXX through the
# package's own Makefile (as pkg install does with Octave's compiler) and
# runs the package's tests and the MATLAB-language suite against the
# function that compiler made.
#
#   test_package_build.sh OCTAVE_CLI TARBALL DIR CXX SUITE_DIR
set -eu
octave=$1
tarball=$2
dir=$3
cxx=$4
suite=$5
src=$("$(dirname "$0")/build_package_sources.sh" "$tarball" "$dir" "$cxx" all)
cd "$dir"
exec "$octave" --norc --no-history --quiet --eval "
  addpath('$suite'); addpath('$src');
  [passed, total] = test('quorvane', 'quiet', stdout);
  printf('%d of %d package tests passed\n', passed, total);
  failed = run_suite('$suite/quorvane_test.m', '$src/quorvane.oct');
  exit(~(total > 0 && passed == total && failed == 0))"
