#!/bin/sh
# Runs `demo quorvane` as a user would, answering the prompt between demos,
# and fails unless every demo the package holds ran to its end: demo
# itself reports a failed demo and carries on. The figures are drawn off
# screen; the reverb demo's files go to quorvane_demo in tempdir, here
# OUTPUT_DIR.
#   run_demos.sh OCTAVE_CLI OUTPUT_DIR FILE...   (the files the reverb demo writes)
set -eu
octave=$1
out=$2
shift 2
rm -rf "$out"
mkdir -p "$out"
log=$out/demo.log
yes '' | head -n 100 | TMPDIR=$out "$octave" --norc --no-history --quiet --eval "
  warning('off', 'Octave:gnuplot-graphics');
  warning('off', 'print:nogs');
  set(0, 'defaultfigurevisible', 'off');
  pkg load quorvane
  [~, idx] = test('quorvane', 'grabdemo');
  printf('the package holds %d demos\n', numel(idx) - 1);
  demo quorvane" >"$log" 2>&1 || { cat "$log"; exit 1; }
cat "$log"
count=$(sed -n 's/^the package holds \([0-9]*\) demos$/\1/p' "$log")
if [ "${count:-0}" -lt 3 ]; then
  echo "expected at least 3 demos (a comb, a network, the reverb demo), found ${count:-none}"
  exit 1
fi
status=0
k=1
while [ "$k" -le "$count" ]; do
  # The prompt between demos shares its line with the next demo's title.
  grep -q "^\(Press <enter> to continue: \)\?quorvane example $k:\$" "$log" ||
    { echo "demo $k did not run"; status=1; }
  k=$((k + 1))
done
if grep -q "quorvane example [0-9]*: failed" "$log" || grep -q "^warning: demo:" "$log"; then
  grep -A1 "quorvane example [0-9]*: failed\|^warning: demo:" "$log"
  status=1
fi
for file in "$@"; do
  [ -s "$out/quorvane_demo/$file" ] || { echo "the reverb demo did not write $file"; status=1; }
done
[ $status -eq 0 ] && echo "all $count demos ran"
exit $status
