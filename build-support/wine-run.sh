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

# Wine 8.0's 32-bit loader now and then dies of SIGSEGV inside its own
# signal handling while a process that has finished is torn down (seen
# about once in 300 runs on a loaded machine). That is Wine's crash, not the
# program's: a fault in the Windows program becomes a Windows exception and
# exit status 5, never the loader's death by signal (status 139). Only then
# is the program run again, at most twice.
for attempt in 1 2 3; do
  status=0
  wine "$@" || status=$?
  [ "$status" -eq 139 ] && [ "$attempt" -lt 3 ] || exit "$status"
  echo "wine-run.sh: Wine's loader crashed (SIGSEGV); running the program again" >&2
done
