#!/bin/sh
# Installs the Octave package TARBALL as a user with a fresh home folder
# would: HOME is a new, empty folder, so nothing from this machine's own
# Octave setup (its packages, its startup files) takes part.
#   install_package.sh OCTAVE_CLI HOME TARBALL
set -eu
octave=$1
home=$2
tarball=$3
rm -rf "$home"
mkdir -p "$home"
HOME=$home exec "$octave" --no-history --quiet --eval "pkg install -local '$tarball'"
