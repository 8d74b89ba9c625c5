#!/bin/sh
# The MATLAB download on a platform it has no module for: the zip packed as
# the dist target packs it and unpacked; quorvane and quorvane_stream
# called before anything is built (download_test.m); build_quorvane run
# with Octave's mex, every compile given the numeric flags; and the modules
# it builds held to the test suites, bit for bit against the reference
# loop, and to the self-test the zip ships, run from the unpacked folder as
# a user runs it.
#   test_build_script.sh OCTAVE_CLI CMAKE PACK_SCRIPT ROOT FILES EXAMPLES SOURCES WORK SUITE_DIR
#   FILES, EXAMPLES and SOURCES are "|"-separated, as the dist target
#   passes them.
set -eu
octave=$1
cmake=$2
script=$3
root=$4
files=$5
examples=$6
sources=$7
work=$8
suite=$9
rm -rf "$work"
mkdir -p "$work"
"$cmake" -DARCHIVE="$work/quorvane.zip" -DFILES="$files" -DEXAMPLES="$examples" \
         -DROOT="$root" -DSOURCES="$sources" -P "$script"
(cd "$work" && "$cmake" -E tar xf quorvane.zip)
download=$work/quorvane
run() {
  "$octave" --norc --no-history --quiet --eval "addpath('$suite'); addpath('$download'); $1"
}

run "exit(run_suite('$suite/download_test.m', '$download/quorvane.m') ~= 0)"

log=$work/build.log
run "cd('$download'); build_quorvane('-v');" >"$log" 2>&1 || { cat "$log"; exit 1; }
cat "$log"
status=0
# Each module compiles the loop and the bridge with its own gateway, so
# every source is compiled, and most of them once per module.
units=$(find "$download/src" -name '*.cpp' | wc -l)
compiled=$(grep -- ' -c .*\.cpp' "$log" | grep -o -- '[^ ]*\.cpp' | sort -u | wc -l)
compiles=$(grep -c -- ' -c .*\.cpp' "$log" || true)
flagged=$(grep -- ' -c .*\.cpp' "$log" | grep -- '-ffp-contract=off' | grep -c -- '-fno-fast-math' || true)
echo "$units sources, $compiled of them compiled, in $compiles compiles, $flagged with the numeric flags"
if [ "$compiled" -ne "$units" ] || [ "$flagged" -ne "$compiles" ]; then
  echo "every source must be compiled, each time with -ffp-contract=off -fno-fast-math"
  status=1
fi

run "exit(run_suite('$suite/quorvane_test.m', '$download/quorvane.mex') ~= 0)" || status=1
run "exit(run_suite('$suite/quorvane_stream_test.m', '$download/quorvane_stream.mex') ~= 0)" ||
  status=1
run "cd('$download'); exit(~quorvane_selftest())" || status=1
exit $status
