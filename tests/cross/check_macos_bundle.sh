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
#   - i386: not one x87 instruction (doubles stay in SSE2 registers);
#   - arm64: an ad hoc code signature whose every page hash matches the
#     file (Apple Silicon runs no unsigned code, and kills a process that
#     maps a page whose hash does not match); elsewhere a signature, if
#     present, must be valid too.
# Every fault found is printed as "shape fault: <what>: ..."; the exit status
# is 1 when there was any.
#
# usage: check_macos_bundle.sh LLVM_OBJDUMP LLVM_NM LLVM_DWARFDUMP FILE
#                              x86_64|i386|arm64 PREFIX MIN_OS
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
  arm64) want_cpu=ARM64 ;;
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
  if [ "$arch" != i386 ]; then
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
  # --macho reads the bundle's data-in-code table, so that the jump tables
  # clang places among the instructions are not taken for instructions.
  x87=$("$objdump" --macho -d --no-show-raw-insn "$file" |
        awk -F'\t' '$1 ~ /^ *[0-9a-f]+: *$/ { split($2, w, " ");
                     if (w[1] ~ /^f/ && w[1] !~ /^fx(save|rstor)/) print w[1] }' |
        sort | uniq -c | tr -s ' \n' ' ')
  [ -z "$x87" ] || fault "x87: instructions found:$x87"
fi

# The code signature: LC_CODE_SIGNATURE gives the blob's place in the file.
# The blob (big-endian throughout) is a SuperBlob of slots, one of which
# (type 0) is the CodeDirectory: the hash of every page of the file up to
# the signature itself.
be() {  # the big-endian number of $2 bytes at file offset $1
  local n=0 b
  for b in $(od -An -v -tu1 -j "$1" -N "$2" "$file"); do n=$(( n * 256 + b )); done
  echo "$n"
}
check_signature() {
  local dataoff datasize magic count i type cd=
  read -r dataoff datasize < <(awk '/cmd LC_CODE_SIGNATURE/ { on = 1 }
      on && $1 == "dataoff" { off = $2 } on && $1 == "datasize" { print off, $2; exit }' \
      <<<"$headers") || true
  if [ -z "${dataoff:-}" ]; then
    [ "$arch" = arm64 ] && fault "code signature: none (no LC_CODE_SIGNATURE)"
    return 0
  fi
  local size
  size=$(stat -c %s "$file")
  if (( dataoff + datasize > size || datasize < 12 )); then
    fault "code signature: blob at $dataoff+$datasize lies outside the file ($size bytes)"
    return 0
  fi
  magic=$(be "$dataoff" 4)
  if (( magic != 0xfade0cc0 )); then
    fault "code signature: blob magic $(printf 0x%x "$magic"), not a SuperBlob"
    return 0
  fi
  count=$(be $((dataoff + 8)) 4)
  for (( i = 0; i < count && i < 16; i++ )); do
    type=$(be $((dataoff + 12 + 8 * i)) 4)
    if (( type == 0 )); then cd=$(( dataoff + $(be $((dataoff + 16 + 8 * i)) 4) )); fi
  done
  if [ -z "$cd" ] || (( $(be "$cd" 4) != 0xfade0c02 )); then
    fault "code signature: no CodeDirectory"
    return 0
  fi
  # CodeDirectory: magic length version flags hashOffset identOffset
  # nSpecialSlots nCodeSlots codeLimit (4 bytes each), then hashSize,
  # hashType, platform, pageSize (1 byte each; the page size as log2).
  local flags hash_offset slots limit hash_size hash_type page_shift page
  flags=$(be $((cd + 12)) 4)
  hash_offset=$(be $((cd + 16)) 4)
  slots=$(be $((cd + 28)) 4)
  limit=$(be $((cd + 32)) 4)
  hash_size=$(be $((cd + 36)) 1)
  hash_type=$(be $((cd + 37)) 1)
  page_shift=$(be $((cd + 39)) 1)
  page=$(( 1 << page_shift ))
  (( flags & 0x2 )) || fault "code signature: not ad hoc (flags $(printf 0x%x "$flags"))"
  if (( hash_type != 2 || hash_size != 32 )); then
    fault "code signature: hash type $hash_type of $hash_size bytes, not SHA-256"
    return 0
  fi
  (( limit == dataoff )) ||
    fault "code signature: covers $limit bytes, not the $dataoff before it"
  if (( page_shift < 9 || page_shift > 16 || slots != (limit + page - 1) / page )); then
    fault "code signature: $slots page hashes of $page bytes for $limit bytes"
    return 0
  fi
  # Every page's hash against its slot.
  local pages want got bad=0 first=
  pages=$(mktemp -d)
  head -c "$limit" "$file" | split -b "$page" -a 6 -d - "$pages/page."
  got=$(cd "$pages" && sha256sum page.* | awk '{ print $1 }')
  rm -rf "$pages"
  want=$(od -An -v -tx1 -j $((cd + hash_offset)) -N $((slots * 32)) "$file" |
         tr -d ' \n' | fold -w 64)
  i=0
  while read -r -u 3 w && read -r -u 4 g; do
    if [ "$w" != "$g" ]; then
      bad=$((bad + 1))
      [ -n "$first" ] || first=$i
    fi
    i=$((i + 1))
  done 3<<<"$want" 4<<<"$got"
  (( i == slots )) || fault "code signature: $i page hashes read, $slots expected"
  (( bad == 0 )) ||
    fault "code signature: $bad of $slots page hashes do not match the file (first: page $first)"
}
check_signature

if [ "$faults" -ne 0 ]; then
  echo "$file: $faults shape fault(s)"
  exit 1
fi
echo "$file: shape as required"
