#!/usr/bin/env bash
# Builds the Octave module and runs the example in examples/ headless.
#   run-demo.sh [BUILD]     (BUILD defaults to build, relative to the repo)
# The example's WAV and PNG files go to BUILD/demo/.
#
# The module is built in a tree of its own, BUILD/demo-build, configured
# without the test suite and benchmarks: the demo needs only Octave, and a
# fresh machine set up for the demo lacks the test libraries the full
# configuration looks for.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in
  /*) ;;
  *) build=$root/$build ;;
esac

tree=$build/demo-build
cmake -S "$root" -B "$tree" -DQUORVANE_TESTS=OFF -DQUORVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$tree" --target quorvane_octave

module_dir=$tree/octave
output_dir=$build/demo
mkdir -p "$output_dir"

# Octave's gnuplot toolkit (the only one without a display) warns that it
# is discouraged, and print warns that Ghostscript is missing, which the
# example does not need; neither says anything about the demo.
cd "$output_dir"
exec octave-cli --norc --no-history --quiet --eval "
  warning('off', 'Octave:gnuplot-graphics');
  warning('off', 'print:nogs');
  addpath('$root/examples');
  addpath('$module_dir');
  output_dir = '$output_dir';
  reverb_demo"
