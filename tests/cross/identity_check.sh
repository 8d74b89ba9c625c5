#!/bin/sh
# Runs PRODUCER (network_outputs, natively or under an emulator), which writes
# OUTPUTS_FILE, then CHECKER (outputs_check) on that file.
#
# usage: identity_check.sh OUTPUTS_FILE CHECKER PRODUCER [ARGUMENT...]
set -eu
outputs=$1
checker=$2
shift 2
rm -f "$outputs"
"$@"
exec "$checker" "$outputs"
