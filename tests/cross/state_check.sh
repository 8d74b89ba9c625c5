#!/bin/sh
# A state made by one platform's quorvane_stream module, continued by
# another's: MAKER (a stream_outputs.sh) renders each fixed network in
# blocks and writes the states after them; TAKER renders each network's
# signal once more from those states; CHECKER (outputs_check) holds that
# second render to the reference loop's continuation, bit for bit.
#
# usage: state_check.sh DIR CHECKER MAKER TAKER
set -eu
dir=$1 checker=$2 maker=$3 taker=$4
rm -rf "$dir"
mkdir -p "$dir"
sh "$maker" --states="$dir/states.bin" "$dir/first.bin"
sh "$taker" --from="$dir/states.bin" "$dir/continued.bin"
exec "$checker" --continued "$dir/continued.bin"
