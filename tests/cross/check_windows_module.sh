#!/usr/bin/env bash
# Checks a Windows module file for what the host and its users need of it:
#   - a DLL for the right machine;
#   - exactly one export, mexFunction, in an export table that bears the
#     file's own name;
#   - imports from libmx.dll and libmex.dll and otherwise only from Windows
#     and its C runtime: nothing a MATLAB user would lack, such as MinGW's
#     libstdc++-6.dll, libgcc_s_*.dll or libwinpthread-1.dll;
#   - x86: not one x87 instruction (doubles stay in SSE2 registers, whose
#     results are the same as on every other platform);
#   - x86-64: unwind data for the entry point and the sample loop, which
#     call the host, whose error call may unwind through them.
# Every fault found is printed as "shape fault: <what>: ..."; the exit status
# is 1 when there was any.
#
# usage: check_windows_module.sh OBJDUMP NM FILE x86-64|x86
set -euo pipefail
objdump=$1
nm=$2
file=$3
machine=$4

faults=0
fault() {
  echo "shape fault: $*"
  faults=$((faults + 1))
}

headers=$("$objdump" -p "$file")

case $machine in
  x86-64) want_format=pei-x86-64 ;;
  x86) want_format=pei-i386 ;;
  *) echo "unknown machine $machine" >&2; exit 2 ;;
esac
format=$("$objdump" -f "$file" | sed -n 's/.*file format //p')
[ "$format" = "$want_format" ] || fault "architecture: $format, not $want_format"
grep -qx $'\tDLL' <<<"$headers" || fault "file kind: not a DLL"

# The export table: its name, and the names it exports.
table_name=$(awk '/^Name[ \t]/ { print $NF; exit }' <<<"$headers")
want_name=$(basename "$file")
[ "$table_name" = "$want_name" ] ||
  fault "export table name: '$table_name', not '$want_name'"
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
               on && /^[ \t]*$/ { exit }
               on { print $NF }' <<<"$headers" | sort | tr '\n' ' ')
[ "$exports" = "mexFunction " ] ||
  fault "exports: '${exports% }', not exactly 'mexFunction'"

# Imported DLLs. Windows' own and the C runtime's may come and go with the
# compiler; anything else is a DLL the user would have to find.
host_seen=""
while read -r dll; do
  lower=$(tr '[:upper:]' '[:lower:]' <<<"$dll")
  case $lower in
    libmx.dll | libmex.dll) host_seen="$host_seen$lower " ;;
    kernel32.dll | ntdll.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll) ;;
    *) fault "imports: $dll is neither the host's nor Windows' own" ;;
  esac
done < <(sed -n 's/^[ \t]*DLL Name: //p' <<<"$headers")
for dll in libmx.dll libmex.dll; do
  grep -q "$dll " <<<"$host_seen" || fault "imports: nothing from $dll"
done

# Symbol addresses, for the checks that look at code.
# (Tools' output is read whole before it is searched: a reader that stops
# early would end the tool with SIGPIPE, which pipefail turns into a fault.)
symbols=$("$nm" "$file")
address_of() {  # address of the first symbol whose name contains $1
  awk -v part="$1" 'index($3, part) { print $1; exit }' <<<"$symbols"
}

if [ "$machine" = x86 ]; then
  x87=$("$objdump" -d --no-show-raw-insn "$file" |
        awk -F'\t' '$1 ~ /^ *[0-9a-f]+: *$/ { split($2, w, " ");
                     if (w[1] ~ /^f/ && w[1] !~ /^fx(save|rstor)/) print w[1] }' |
        sort | uniq -c | tr -s ' \n' ' ')
  [ -z "$x87" ] || fault "x87: instructions found:$x87"
else
  # .pdata rows, after two heading lines: "<vma>: <begin> <end> <unwind>"
  pdata=$(sed -n '/^The Function Table/,/^$/p' <<<"$headers" | tail -n +3)
  for part in mexFunction runDelayNetwork; do
    address=$(address_of "$part")
    if [ -z "$address" ]; then
      fault "unwind: no symbol for $part"
      continue
    fi
    covered=no
    while read -r _ begin end _; do
      [ -n "$end" ] || continue
      if (( 16#$address >= 16#$begin && 16#$address < 16#$end )); then
        covered=yes
      fi
    done <<<"$pdata"
    [ "$covered" = yes ] || fault "unwind: no .pdata entry covers $part"
  done
fi

if [ "$faults" -ne 0 ]; then
  echo "$file: $faults shape fault(s)"
  exit 1
fi
echo "$file: shape as required"
