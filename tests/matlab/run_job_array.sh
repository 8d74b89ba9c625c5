#!/bin/sh
# Stands in for a scheduler running a job array: starts COUNT tasks at
# once, each an Octave process running CODE with Slurm's array variables
# set (SLURM_ARRAY_TASK_ID 1 to COUNT, SLURM_ARRAY_TASK_COUNT), waits for
# all of them, each bounded to two minutes, and fails if any task failed.
#   run_job_array.sh OCTAVE_CLI COUNT CODE
set -u
octave=$1
count=$2
code=$3
pids=
for task in $(seq "$count"); do
  SLURM_ARRAY_TASK_ID=$task SLURM_ARRAY_TASK_COUNT=$count \
    timeout 120 "$octave" --norc --no-history --quiet --eval "$code" &
  pids="$pids $!"
done
failed=0
task=0
for pid in $pids; do
  task=$((task + 1))
  wait "$pid" || { echo "task $task of $count failed"; failed=1; }
done
exit $failed
