#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for building and testing every
# module. Installs nothing when everything is present; uses sudo when not root.
#   install-deps.sh          building and testing (make test)
#   install-deps.sh --demo   the Octave package and its demo (make demo)
#   install-deps.sh --dist   the two downloads alone (make dist)
set -euo pipefail

want=(
  cmake g++ make clang-14 lld-14 lld-13 llvm-14 libclang-rt-14-dev
  libc++-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  g++-mingw-w64-x86-64 g++-mingw-w64-i686
  wine wine64 wine32:i386
  g++-aarch64-linux-gnu qemu-user
  octave liboctave-dev octave-parallel gnuplot-nox fonts-freefont-otf
  valgrind binutils file iproute2
)
case "${1:-}" in
  --demo)
    # Octave draws through gnuplot; the font is only a recommendation of
    # Octave's, but every plot fails without it.
    want=(cmake g++ make octave liboctave-dev gnuplot-nox fonts-freefont-otf)
    ;;
  --dist)
    # The compilers and linkers of the six shipped modules: g++ for Linux,
    # mingw-w64 for Windows, clang 14 with lld 14 and LLVM's tools (ar,
    # ranlib, objcopy) and libc++'s headers for macOS, and lld 13's older
    # Mach-O linker for macOS i386. The Octave package is only sources, so
    # no Octave; nothing is run, so no Wine, qemu or test libraries.
    want=(cmake g++ make clang-14 lld-14 llvm-14 libc++-14-dev lld-13
          g++-mingw-w64-x86-64 g++-mingw-w64-i686)
    ;;
  "") ;;
  *)
    echo "usage: $0 [--demo | --dist]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "installing: ${missing[*]}"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
  dpkg --print-foreign-architectures | grep -qx i386 || "${sudo[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
