#!/usr/bin/env bash
# The program test that runs kav-ets2 as another user, with the build in a folder that only root
# can enter (as a clone under /root or in a private temporary folder is): in a mount namespace of
# its own, the build folder's parent becomes such a folder, with the build folder at its place in
# it. The test passes only when it ran (a skip fails here). Skipped (exit 77) where the test does
# not switch users (not root) or no mount namespace can be made.
#   privater-ordner.sh BUILD-FOLDER TEST-PROGRAM
set -euo pipefail
if [ "$(id -u)" != 0 ]; then
  echo "skipped: runs as root only (the program test switches to the user nobody only there)"
  exit 77
fi
build="$(cd "$1" && pwd)" test_program="$2"
if ! unshare --mount true 2>/dev/null; then
  echo "skipped: no mount namespace can be made here (unshare --mount)"
  exit 77
fi
rc=0
out="$(unshare --mount --propagation private bash -c '
  set -euo pipefail
  build="$1" test_program="$2"
  parent="$(dirname "$build")"
  # outside the folder that the tmpfs covers (the build may lie directly below /tmp)
  keep="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d -p /run)"
  trap '"'"'umount -l "$build" "$parent" "$keep" 2>/dev/null; rmdir "$keep" 2>/dev/null || true'"'"' EXIT
  mount --bind "$build" "$keep"
  mount -t tmpfs -o mode=0700 tmpfs "$parent"
  mkdir "$build"
  mount --bind "$keep" "$build"
  su_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  if su_nobody test -x "$build"; then
    echo "the user nobody still reaches $build"
    exit 1
  fi
  "$test_program" --gtest_filter=KavEts2Test.ReadOnlyFolderIsReadAndAWriteIsRefusedNamingIt
' privater-ordner "$build" "$test_program" 2>&1)" || rc=$?
printf '%s\n' "$out"
[ "$rc" = 0 ] || exit 1
if grep -q '^\[  SKIPPED \]' <<<"$out"; then
  echo "the test was skipped: it must run the program as nobody with the build in a private folder"
  exit 1
fi
grep -q '^\[  PASSED  \] 1 test' <<<"$out"
