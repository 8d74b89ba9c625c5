#!/usr/bin/env bash
# Checks a macOS module file for what the host needs of it:
#   - a Mach-O bundle for the right architecture;
#   - exactly one exported symbol, _mexFunction;
#   - load commands naming exactly libmx, libmex and libmat under the given
#     path prefix, and libSystem; no run path of its own (the host supplies
#     it);
#   - the given minimum macOS version, stated in the file;
#   - unwind information for the entry point and the sample loop, which call
#     the host, whose error call unwinds through them;
#   - i386: not one x87 instruction (doubles stay in SSE2 registers).
# Every fault found is printed as "shape fault: <what>: ..."; the exit status
# is 1 when there was any.
#
# usage: check_macos_bundle.sh LLVM_OBJDUMP LLVM_NM LLVM_DWARFDUMP FILE
#                              x86_64|i386 PREFIX MIN_OS
set -euo pipefail
objdump=$1
nm=$2
dwarfdump=$3
file=$4
arch=$5
prefix=$6
min_os=$7

faults=0
fault() {
  echo "shape fault: $*"
  faults=$((faults + 1))
}

headers=$("$objdump" --macho --private-headers "$file")

# Mach header: magic cputype cpusubtype caps filetype ncmds sizeofcmds flags
read -r _ cputype _ _ filetype _ < <(awk '/^ *MH_MAGIC/ { print; exit }' <<<"$headers")
case $arch in
  x86_64) want_cpu=X86_64 ;;
  i386) want_cpu=I386 ;;
  *) echo "unknown architecture $arch" >&2; exit 2 ;;
esac
[ "${cputype:-}" = "$want_cpu" ] || fault "architecture: '${cputype:-}', not $want_cpu"
[ "${filetype:-}" = BUNDLE ] || fault "file kind: '${filetype:-}', not BUNDLE"

exports=$("$nm" -gU "$file" | awk 'NF == 3 { print $3 }' | sort | tr '\n' ' ')
[ "$exports" = "_mexFunction " ] ||
  fault "exports: '${exports% }', not exactly '_mexFunction'"

# Every library the bundle loads, whatever kind of load command names it.
want_dylibs=$(printf '%s\n' "$prefix/libmx.dylib" "$prefix/libmex.dylib" \
                "$prefix/libmat.dylib" /usr/lib/libSystem.B.dylib | sort | tr '\n' ' ')
dylibs=$("$objdump" --macho --dylibs-used "$file" |
         awk 'NR > 1 { print $1 }' | sort | tr '\n' ' ')
[ "$dylibs" = "$want_dylibs" ] ||
  fault "load commands: libraries '${dylibs% }', not '${want_dylibs% }'"
if grep -q 'cmd LC_RPATH' <<<"$headers"; then
  fault "run path: the bundle carries its own LC_RPATH"
fi

# LC_VERSION_MIN_MACOSX states "version X"; LC_BUILD_VERSION "minos X".
os=$(awk '/cmd LC_VERSION_MIN_MACOSX|cmd LC_BUILD_VERSION/ { on = 1 }
          on && ($1 == "version" || $1 == "minos") { print $2; exit }' <<<"$headers")
[ "$os" = "$min_os" ] || fault "minimum OS: '${os}', not '$min_os'"

# (Tools' output is read whole before it is searched: a reader that stops
# early would end the tool with SIGPIPE, which pipefail turns into a fault.)
symbols=$("$nm" --defined-only "$file")
address_of() {  # address of the first defined symbol whose name contains $1
  awk -v part="$1" 'index($3, part) { print $1; exit }' <<<"$symbols"
}

for part in mexFunction runDelayNetwork; do
  address=$(address_of "$part")
  if [ -z "$address" ]; then
    fault "unwind: no symbol for $part"
    continue
  fi
  covered=no
  if [ "$arch" = x86_64 ]; then
    # Compact unwind entries: "[i]: function offset=0x..., encoding[k]=0x..."
    # (or "encoding=0x..."); each covers up to the next entry's offset.
    while read -r start encoding; do
      if (( 16#$address >= start )); then
        if (( encoding != 0 )); then covered=yes; else covered=no; fi
      fi
    done < <("$objdump" --macho --unwind-info "$file" |
             sed -n 's/.*\]: function offset=\(0x[0-9a-f]*\), encoding[^=]*=\(0x[0-9a-f]*\).*/\1 \2/p')
  else
    # DWARF unwind: "... FDE cie=... pc=<begin>...<end>"; the dump shows
    # 32-bit addresses with a carry into bit 32, hence the mask.
    while read -r begin end; do
      if (( 16#$address >= (begin & 0xffffffff) && 16#$address < (end & 0xffffffff) )); then
        covered=yes
      fi
    done < <("$dwarfdump" --eh-frame "$file" |
             sed -n 's/.* FDE .*pc=\([0-9a-f]*\)\.\.\.\([0-9a-f]*\).*/0x\1 0x\2/p')
  fi
  [ "$covered" = yes ] || fault "unwind: nothing describes how to unwind $part"
done

if [ "$arch" = i386 ]; then
  x87=$("$objdump" -d --no-show-raw-insn "$file" |
        awk -F'\t' '$1 ~ /^ *[0-9a-f]+: *$/ { split($2, w, " ");
                     if (w[1] ~ /^f/ && w[1] !~ /^fx(save|rstor)/) print w[1] }' |
        sort | uniq -c | tr -s ' \n' ' ')
  [ -z "$x87" ] || fault "x87: instructions found:$x87"
fi

if [ "$faults" -ne 0 ]; then
  echo "$file: $faults shape fault(s)"
  exit 1
fi
echo "$file: shape as required"
