#!/usr/bin/env bash
# Checks that a Linux MEX module file has the shape the host and its users
# need: the host finds the entry point by name and version node, resolves
# its libraries by name, and loads it on old glibc without any C++ runtime
# of ours clashing with the host's own copy.
#
#   check_linux_module.sh MODULE
#
# Prints one "FAIL: ..." line per broken fact and exits 1 if there is any;
# exits 0 silently apart from a closing "ok" line. Tools: readelf (binutils).
set -uo pipefail

module=${1:?usage: check_linux_module.sh MODULE}
newest_glibc=2.17
wanted_needed="libc.so.6 libmat.so libmex.so libmx.so"

failures=0
fail() { echo "FAIL: $module: $*"; failures=$((failures + 1)); }

[ -f "$module" ] || { echo "FAIL: $module: no such file"; exit 1; }
header=$(readelf -h "$module" 2>&1) || { echo "FAIL: $module: not an ELF file"; exit 1; }
dynamic=$(readelf -d "$module")
versions=$(readelf -V "$module")
dynsyms=$(readelf -W --dyn-syms "$module")

# File kind.
grep -q 'Class: *ELF64' <<<"$header" || fail "not ELF64"
grep -q 'Type: *DYN' <<<"$header" || fail "not a shared object (Type DYN)"
grep -q 'Machine: *Advanced Micro Devices X86-64' <<<"$header" || fail "not x86-64"

# Exports. The linker also defines an absolute symbol for each version node
# it writes (here MEX); those are no code of the module's and are skipped.
version_nodes=$(sed -n '/^Version definition section/,/^$/s/.*Flags: none .*Name: //p' <<<"$versions")
defined=$(awk '$1 ~ /^[0-9]+:$/ && $7 != "UND" && $8 != "" { print $7, $8 }' <<<"$dynsyms" |
  while read -r ndx name; do
    if [ "$ndx" = ABS ] && grep -qxF "$name" <<<"$version_nodes"; then continue; fi
    echo "$name"
  done)
if [ "$defined" != "mexFunction@@MEX" ]; then
  fail "defined dynamic symbols must be exactly mexFunction@@MEX, found: $(echo $defined)"
fi
grep -qxF MEX <<<"$version_nodes" || fail "defines no version node MEX"

# Names and paths.
grep -q '(SONAME)' <<<"$dynamic" && fail "has a SONAME: $(sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p' <<<"$dynamic")"
grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic" && fail "has an RPATH or RUNPATH: $(sed -nE 's/.*\((RPATH|RUNPATH)\).*\[(.*)\]/\1 \2/p' <<<"$dynamic")"

# Libraries. libm would be acceptable only if the module took a symbol
# version from it.
needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic" | sort)
if grep -qxF libm.so.6 <<<"$needed"; then
  if grep -q 'File: libm.so.6' <<<"$versions"; then
    needed=$(grep -vxF libm.so.6 <<<"$needed")
  else
    fail "needs libm.so.6 but takes nothing from it"
  fi
fi
grep -qE '^libstdc\+\+' <<<"$needed" && fail "needs libstdc++ (the host ships its own, older copy)"
grep -qE '^libgcc_s' <<<"$needed" && fail "needs libgcc_s (the host ships its own, older copy)"
if [ "$(echo $needed)" != "$wanted_needed" ]; then
  fail "NEEDED must be exactly $wanted_needed (plus libm.so.6 if used), found: $(echo $needed)"
fi

# glibc symbol versions, from the version needs and the symbols themselves.
glibc=$( { sed -n 's/.*Name: GLIBC_\([0-9.]*\).*/\1/p' <<<"$versions"
           grep -o '@GLIBC_[0-9.]*' <<<"$dynsyms" | sed 's/@GLIBC_//'; } | sort -uV)
for v in $glibc; do
  if [ "$(printf '%s\n%s\n' "$v" "$newest_glibc" | sort -V | tail -n1)" != "$newest_glibc" ]; then
    fail "needs GLIBC_$v, newer than GLIBC_$newest_glibc"
  fi
done

# Unwind tables, findable at run time, so a host unwinding through the
# module on error can.
eh_size=$(readelf -W -S "$module" | awk '$2 == ".eh_frame" { print $6 } $3 == ".eh_frame" { print $7 }' | head -n1)
if [ -z "$eh_size" ] || [ $((16#$eh_size)) -eq 0 ]; then
  fail "has no .eh_frame unwind tables"
fi
readelf -W -l "$module" | grep -q GNU_EH_FRAME || fail "has no GNU_EH_FRAME program header"

# Text relocations would make the loader write to the code pages.
grep -qE '\(TEXTREL\)|FLAGS.*TEXTREL' <<<"$dynamic" && fail "has text relocations (TEXTREL)"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "ok: $module"
