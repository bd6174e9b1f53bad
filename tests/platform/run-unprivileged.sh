#!/bin/sh
# Runs test cases of a GoogleTest program as the unprivileged user nobody: the cases that the
# super-user cannot fail (it writes into read-only folders), where the tests run as root.
#   run-unprivileged.sh PROGRAM FILTER
# The program is copied into a temporary folder that nobody can read, so the build folder's
# permissions do not matter; its temporary files go to a folder of nobody's own. Exit 77 (a
# skip) when not run as root: the cases then run in their own suite as they are. A case that
# skips as nobody counts as a failure: it has not been checked.
set -eu
program=$1
filter=$2
if [ "$(id -u)" -ne 0 ]; then
  echo "not the super-user: the cases run unprivileged in their own suite"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/program"
mkdir "$work/tmp"
chmod 755 "$work" "$work/program"
chown nobody "$work/tmp"
status=0
output=$(cd "$work/tmp" && HOME="$work/tmp" TMPDIR="$work/tmp" \
  setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups \
  "$work/program" --gtest_filter="$filter" 2>&1) || status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
  exit "$status"
fi
if printf '%s\n' "$output" | grep -q '^\[  SKIPPED \]'; then
  echo "a case skipped as $(id -un nobody): it was not checked"
  exit 1
fi
if ! printf '%s\n' "$output" | grep -q '^\[  PASSED  \] [1-9]'; then
  echo "no case matched $filter"
  exit 1
fi
