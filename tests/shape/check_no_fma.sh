#!/usr/bin/env bash
# Checks that a shipped module, of any platform, holds no fused multiply-add
# instruction. The loop's results are fixed bit for bit with every product
# and sum rounded on its own; a fused multiply-add rounds once, so a single
# one (a target pragma naming "fma", contraction switched on, AVX-512's own
# vfmadd forms let in) gives different bits on some processors than on
# others. This is the check on the file itself, whatever the build settings
# say.
#
#   check_no_fma.sh OBJDUMP FILE
#
# OBJDUMP is llvm-objdump, which reads ELF, PE/COFF and Mach-O, x86 and
# arm64 alike. Prints
# one "FAIL: ..." line naming the functions and instructions found and exits
# 1, or prints "ok: FILE".
set -uo pipefail

objdump=${1:?usage: check_no_fma.sh OBJDUMP FILE}
file=${2:?usage: check_no_fma.sh OBJDUMP FILE}

[ -f "$file" ] || { echo "FAIL: $file: no such file"; exit 1; }
listing=$("$objdump" -d --no-show-raw-insn "$file" 2>&1) ||
  { echo "FAIL: $file: cannot disassemble: $listing"; exit 1; }

# A listing without instructions would pass for a clean one.
if ! grep -qE '^ *[0-9a-f]+:' <<<"$listing"; then
  echo "FAIL: $file: disassembles to no instructions"; exit 1
fi

# x86: vfmadd*, vfmsub*, vfnmadd*, vfnmsub* (FMA3 and the EVEX forms),
# which include vfmaddsub* and vfmsubadd*; FMA4's vfmadd*/vfmsub* names too.
# arm64: the scalar fmadd, fmsub, fnmadd, fnmsub; the vector (and by-element)
# fmla, fmls and their widening fmlal/fmlsl forms; SVE's fnmla, fnmls, fmad,
# fmsb, fnmad, fnmsb. Apple's syntax writes a vector's arrangement after the
# mnemonic (fmla.2d), which is dropped before matching.
found=$(awk '
  /^[0-9a-f]+ <.*>:$/ { name = $2; gsub(/[<>:]/, "", name) }
  /^ *[0-9a-f]+:/ {
    op = $2; base = op; sub(/\..*/, "", base)
    if (op ~ /^vfn?m(add|sub)/ ||
        base ~ /^(fn?m(add|sub)|fn?ml[as]|fml[as]l2?|fn?mad|fn?msb)$/)
      print name ": " op
  }
' <<<"$listing" | LC_ALL=C sort | uniq -c | awk '{ $1 = $1 "x"; print }')

if [ -n "$found" ]; then
  echo "FAIL: $file: has fused multiply-add instructions: $(head -n 8 <<<"$found" | paste -sd ';' -)"
  exit 1
fi
echo "ok: $file"
