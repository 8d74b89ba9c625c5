#!/bin/sh
# Runs a Windows program under Wine for the tests: Wine's own messages off,
# no first-run installer dialogs (Mono, Gecko), and a prefix of the build
# tree's own. The first run creates the prefix (some ten seconds); runs that
# start meanwhile wait on a lock instead of racing to create it too.
#
# usage: wine-run.sh PREFIX PROGRAM [ARGUMENT...]
set -eu
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
ready="$prefix/.quorvane-ready"
if [ ! -f "$ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$ready" ]; then
      wineboot --init
      wineserver --wait  # the registry is on disk once the server is gone
      touch "$ready"
    fi
  ) 9>"$prefix.lock"
fi
exec wine "$@"
