#!/usr/bin/env bash
# Runs a command with Debian's 32-bit wine at hand, for the i686 build's tests:
#   scripts/wine32.sh DIR COMMAND [ARG...]
# COMMAND finds WINE32 in its environment: a program that runs 32-bit wine in the prefix
# DIR/prefix (empty at first; wineboot makes it), with the prefix's wine server running for the
# whole command. WINE32_MODE says how 32-bit programs start: native or qemu.
#
# Where the kernel starts 32-bit programs, the 32-bit wine loader runs as it is. Where it cannot
# (a kernel without IA-32 emulation), every 32-bit program runs under qemu's user-mode emulation:
# qemu-i386-static is registered with binfmt_misc for the command only ('F': the kernel opens the
# interpreter when it is registered), since wine re-executes itself and starts its own 32-bit
# processes. The registration lives in a private binfmt_misc of a user namespace that ends with
# the command, so the machine never sees it; where user namespaces are not available it goes into
# the machine's binfmt_misc and is removed on exit, failure and interruption included. wine then
# needs the preload library tools/wine32-qemu (built here with gcc -m32 against the i386 C
# library), which mends where qemu-user differs from the kernel.
# TAVO_WINE32_QEMU=1 takes the qemu road on a kernel that could start 32-bit programs itself.
set -euo pipefail
cd "$(dirname "$0")/.."

loader=/usr/lib/wine/wine
binfmt=/proc/sys/fs/binfmt_misc
entry=tavo-i386-$$
mounted=""
registered=""

# Registers qemu-i386-static for 32-bit x86 ELF programs (executables and shared objects).
register() {
  if [ ! -e "$binfmt/register" ]; then
    mount -t binfmt_misc binfmt_misc "$binfmt"
    mounted=1
  fi
  local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s' ":$entry:M::$magic:$mask:$(command -v qemu-i386-static):F" >"$binfmt/register"
}

unregister() {
  [ -e "$binfmt/$entry" ] && echo -1 >"$binfmt/$entry"
  # Unmounted again only when no one else registered something meanwhile.
  if [ -n "$mounted" ] && [ -z "$(ls "$binfmt" | grep -v '^register$\|^status$')" ]; then
    umount "$binfmt"
  fi
  return 0
}

# The command with the prefix's wine server beside it (64-bit, serving 32-bit clients: started
# here so that no 32-bit program starts it with the 32-bit preload library; WINEARCH=win32, or the
# 64-bit server would make the empty prefix a 64-bit one).
run() {
  trap finish EXIT
  trap 'exit 130' INT TERM HUP
  WINEPREFIX=$dir/prefix WINEARCH=win32 wineserver -p </dev/null >/dev/null 2>&1
  "$@"
}

# Stops the prefix's wine server and removes a registration in the machine's binfmt_misc, also
# when the command failed or the run was interrupted.
finish() {
  WINEPREFIX=$dir/prefix wineserver -k >/dev/null 2>&1 || true
  [ -z "$registered" ] || unregister
}

if [ "${1:-}" = --namespace ]; then
  # Inside a user namespace of our own: its binfmt_misc is private and ends with it.
  dir=$2
  shift 2
  mount -t binfmt_misc binfmt_misc "$binfmt"
  register
  run "$@"
  exit 0
fi

dir=$(realpath -m "$1")
shift
mkdir -p "$dir/prefix"
export WINE32=$dir/wine WINE32_MODE=native
if [ "${TAVO_WINE32_QEMU:-0}" = 1 ] || ! "$loader" --version >/dev/null 2>&1; then
  WINE32_MODE=qemu
  command -v qemu-i386-static >/dev/null || {
    echo "32-bit programs need qemu-i386-static here (package qemu-user-static)" >&2
    exit 1
  }
  preload=$dir/libwine32-qemu.so
  gcc -m32 -O2 -fPIC -shared -nostdlib -nostdinc -ffreestanding -fno-stack-protector \
    -isystem "$(gcc -print-file-name=include)" -Wall -Wextra -Werror \
    -o "$preload" tools/wine32-qemu/wine32-qemu-preload.c /lib/i386-linux-gnu/libc.so.6
fi
{
  echo '#!/bin/sh'
  echo "WINEPREFIX='$dir/prefix' WINEARCH=win32${preload:+ LD_PRELOAD='$preload'} exec $loader \"\$@\""
} >"$WINE32"
chmod +x "$WINE32"

if [ "$WINE32_MODE" = native ]; then
  run "$@"
elif unshare --user --map-root-user --mount true 2>/dev/null; then
  unshare --user --map-root-user --mount "$PWD/scripts/wine32.sh" --namespace "$dir" "$@"
else
  registered=1
  trap finish EXIT
  register
  run "$@"
fi
