#!/usr/bin/env bash
# The shape checker must fail on files of the wrong shape, naming each
# broken fact: runs it on two fixtures and looks for every expected line.
#
#   check_detects_faults.sh CHECKER BARE_MODULE RUNTIME_LIBRARY
set -uo pipefail
checker=$1 bare=$2 runtime=$3
status=0

expect_failures() {
  local file=$1; shift
  local out rc
  out=$(bash "$checker" "$file"); rc=$?
  if [ "$rc" -eq 0 ]; then
    echo "checker passed $file, which has the wrong shape"; status=1
  fi
  for pattern in "$@"; do
    if ! grep -q -- "$pattern" <<<"$out"; then
      echo "checker did not report '$pattern' for $file; it said:"; echo "$out"; status=1
    fi
  done
}

expect_failures "$bare" \
  "has no .eh_frame unwind tables" \
  "has no GNU_EH_FRAME program header" \
  "has text relocations (TEXTREL)" \
  "NEEDED must be exactly"
expect_failures "$runtime" \
  "defined dynamic symbols must be exactly mexFunction@@MEX, found: .*anotherExport" \
  "defines no version node MEX" \
  "has a SONAME" \
  "has an RPATH or RUNPATH" \
  "needs libstdc++" \
  "needs GLIBC_2.25, newer than GLIBC_2.17"
exit $status
