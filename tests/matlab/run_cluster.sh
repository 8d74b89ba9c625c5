#!/usr/bin/env bash
# Runs SUITE (a run_suite file) as the client of a cluster of Octave's
# parallel package whose server is another machine: a network namespace
# made here, joined to the client's own namespace by a veth pair with
# addresses of their own (10.213.57.1 and .2). Nothing leaves the two
# namespaces, which are removed, with every process in them, when this
# script ends, whichever way it ends.
#   run_cluster.sh OCTAVE_CLI PACKAGE_HOME SUITE_DIR SUITE WORK_DIR
# PACKAGE_HOME holds the installed quorvane package; both machines use it
# (they share this file system, as cluster machines share a network file
# system). Exits 77 (skipped) where namespaces cannot be made.
set -euo pipefail
octave=$1
package_home=$2
suite_dir=$3
suite=$4
work=$5

skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "making network namespaces needs root (ip netns)"
server_program=/usr/libexec/octave-pserver
[ -x "$server_program" ] || skip "$server_program is missing: apt install octave-parallel"
for tool in ip unshare setpriv timeout; do
  command -v $tool >/dev/null || skip "$tool is missing"
done

id=$$
server_ns=quorvane-server-$id
client_ns=quorvane-client-$id
cleanup() {
  [ -z "${watchdog:-}" ] || kill -- -"$watchdog" 2>/dev/null || true
  for ns in "$server_ns" "$client_ns"; do
    pids=$(ip netns pids "$ns" 2>/dev/null || true)
    [ -z "$pids" ] || kill $pids 2>/dev/null || true
  done
  sleep 0.2
  for ns in "$server_ns" "$client_ns"; do
    pids=$(ip netns pids "$ns" 2>/dev/null || true)
    [ -z "$pids" ] || kill -9 $pids 2>/dev/null || true
    ip netns del "$ns" 2>/dev/null || true
  done
}
trap cleanup EXIT
# Should this script itself be killed, the watchdog ends the namespaces'
# processes and removes the namespaces a few minutes later.
setsid sh -c 'sleep 300; for ns in "$@"; do kill -9 $(ip netns pids "$ns") 2>/dev/null; ip netns del "$ns" 2>/dev/null; done' \
  watchdog "$server_ns" "$client_ns" </dev/null >/dev/null 2>&1 &
watchdog=$!
ip netns add "$server_ns" 2>/dev/null || skip "ip netns add failed: no network namespaces here"
ip netns add "$client_ns"
ip link add q$id-c netns "$client_ns" type veth peer name q$id-s netns "$server_ns" ||
  skip "no veth pair could be made"
ip -n "$client_ns" addr add 10.213.57.1/30 dev q$id-c
ip -n "$server_ns" addr add 10.213.57.2/30 dev q$id-s
for ns in "$client_ns" "$server_ns"; do
  ip -n "$ns" link set lo up
done
ip -n "$client_ns" link set q$id-c up
ip -n "$server_ns" link set q$id-s up

# Each machine gets its own host name and a hosts file naming both: the
# server looks the client's address up by name.
rm -rf "$work"
mkdir -p "$work"
chmod 755 "$work"
printf '127.0.0.1 localhost\n10.213.57.1 quorvane-client\n10.213.57.2 quorvane-server\n' >"$work/hosts"
machine() {  # NAMESPACE HOSTNAME COMMAND...: COMMAND as that machine
  local ns=$1 name=$2
  shift 2
  ip netns exec "$ns" unshare --uts --mount sh -c \
    'mount --bind "$1" /etc/hosts && hostname "$2" && shift 2 && exec "$@"' \
    machine "$work/hosts" "$name" "$@"
}

# The server: what pserver() starts, without TLS (Debian's package is
# built without it, and pserver() refuses the options that turn it off),
# as an unprivileged user (it refuses to run as root), with a temporary
# folder of its own (TMPDIR) for its error log files, which are shown when
# the suite fails. /tmp itself is left as it is: the build, and so the
# package home, may lie under it.
mkdir -m 1777 "$work/server-tmp"
setpriv --reuid=nobody --regid=nogroup --clear-groups test -r "$package_home" -a -x "$package_home" -a -r "$suite_dir" ||
  skip "the server's user (nobody) cannot read $package_home: the build folder is not readable by others"
machine "$server_ns" quorvane-server sh -c \
  'HOME="$0" TMPDIR="$3" exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$1" --octave-binary="$2" --no-auth' \
  "$package_home" "$server_program" "$(readlink -f "$(command -v "$octave")")" "$work/server-tmp"
listening=no
for _ in $(seq 50); do
  if ip netns exec "$server_ns" ss -ltn | grep -q ':12502 '; then
    listening=yes
    break
  fi
  sleep 0.2
done
[ $listening = yes ] || { echo "FAIL: the server did not listen on port 12502 within 10 s"; exit 1; }

cd "$work"
status=0
machine "$client_ns" quorvane-client env HOME="$package_home" timeout 240 "$octave" \
  --norc --no-history --quiet --eval \
  "addpath('$suite_dir'); pkg load quorvane; pkg load parallel; exit(run_suite('$suite', installed_quorvane()) ~= 0)" ||
  status=$?
if [ $status -ne 0 ]; then
  for log in "$work"/server-tmp/octave_error-*.log; do
    [ -s "$log" ] && { echo "--- server log $(basename "$log"):"; cat "$log"; }
  done
fi
exit $status
