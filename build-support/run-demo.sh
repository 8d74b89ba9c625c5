#!/usr/bin/env bash
# Builds the Octave package, installs it and runs the demo from the
# package's examples folder, headless, as an Octave user would.
#   run-demo.sh [BUILD]     (BUILD defaults to build, relative to the repo)
# The example's WAV and PNG files go to BUILD/demo/.
#
# The package is made in a tree of its own, BUILD/demo-build, configured
# without the test suite and benchmarks: the demo needs only Octave, and a
# fresh machine set up for the demo lacks the test libraries the full
# configuration looks for. It is installed with pkg install into
# BUILD/demo-home, which stands in for the home folder, so that the
# user's own Octave packages are left alone.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in
  /*) ;;
  *) build=$root/$build ;;
esac

tree=$build/demo-build
cmake -S "$root" -B "$tree" -DQUORVANE_TESTS=OFF -DQUORVANE_BENCHMARKS=OFF \
      -DQUORVANE_CROSS_BUILDS=OFF -DQUORVANE_DIST_DIR="$tree/dist" >/dev/null
cmake --build "$tree" --target octave_package
package=$(ls "$tree"/dist/quorvane-*.tar.gz)

home=$build/demo-home
output_dir=$build/demo
rm -rf "$home"
mkdir -p "$home" "$output_dir"
export HOME=$home
# pkg install compiles the package's sources one after another, quietly:
# say what the wait is for, and how long it took.
echo "building and installing the Octave package $(basename "$package") (pkg install compiles it: about half a minute) ..."
start=$SECONDS
octave-cli --no-history --quiet --eval "pkg install -local '$package'"
echo "installed into $home in $((SECONDS - start)) s; running the demo, files to $output_dir"

# Octave's gnuplot toolkit (the only one without a display) warns that it
# is discouraged, and print warns that Ghostscript is missing, which the
# example does not need; neither says anything about the demo.
cd "$output_dir"
exec octave-cli --no-history --quiet --eval "
  warning('off', 'Octave:gnuplot-graphics');
  warning('off', 'print:nogs');
  pkg load quorvane
  installed = pkg('list', 'quorvane');
  addpath(fullfile(installed{1}.dir, 'examples'));
  output_dir = '$output_dir';
  reverb_demo"
