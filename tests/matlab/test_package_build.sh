#!/bin/sh
# Builds the Octave package's sources with the compiler CXX through the
# package's own Makefile (as pkg install does with Octave's compiler) and
# runs the package's tests and the MATLAB-language suites against the
# functions that compiler made.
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
  addpath('$suite'); addpath('$src'); failed = 0;
  for name = {'quorvane', 'quorvane_stream'}
    [passed, total] = test(name{1}, 'quiet', stdout);
    printf('%s: %d of %d package tests passed\n', name{1}, passed, total);
    failed += ~(total > 0 && passed == total);
    failed += run_suite(['$suite/' name{1} '_test.m'], ['$src/' name{1} '.oct']);
  end
  exit(failed ~= 0)"
