#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for building and testing every
# module. Installs nothing when everything is present; uses sudo when not root.
set -euo pipefail

want=(
  cmake g++ make clang-14 lld-14 lld-13 llvm-14 libclang-rt-14-dev
  libc++-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  g++-mingw-w64-x86-64 g++-mingw-w64-i686
  wine wine64 wine32:i386
  g++-aarch64-linux-gnu qemu-user
  octave liboctave-dev octave-parallel gnuplot-nox fonts-freefont-otf
  valgrind binutils file
)
if [ "${1:-}" = "--demo" ]; then
  # Octave draws through gnuplot; the font is only a recommendation of
  # Octave's, but every plot fails without it.
  want=(cmake g++ make octave liboctave-dev gnuplot-nox fonts-freefont-otf)
fi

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
