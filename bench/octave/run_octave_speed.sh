#!/bin/sh
# The Octave part of `make bench`: installs the package TARBALL into a fresh
# home folder in WORK (the user's own Octave setup takes no part), puts the
# MEX build MEX beside it under another name, and runs octave_speed.m.
#   run_octave_speed.sh OCTAVE_CLI TARBALL MEX RENDER_PROGRAM WORK
set -eu
octave=$1
tarball=$2
mex=$3
render=$4
work=$5
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/home" "$work/mex"
cp "$mex" "$work/mex/quorvane_via_mex.mex"
export HOME="$work/home"
"$octave" --no-history --quiet --eval "pkg install -local '$tarball'"
exec "$octave" --no-history --quiet --eval "
  pkg load quorvane
  addpath('$here'); addpath('$work/mex');
  octave_speed('$render', '$work', 5)"
