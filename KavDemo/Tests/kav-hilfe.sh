#!/usr/bin/env bash
# ./kav build --help and ./kav test --help print that command's usage and start nothing; ./kav test
# with CTest's options builds, then passes them to CTest. Stand-ins for cmake and ctest that write
# down how they were called, and a package query that finds every package installed, so that
# nothing is configured, built, tested or installed for real. Prints what differs and exits 1.
#
#   kav-hilfe.sh KAV
set -u
kav="$1"
d="$(mktemp -d "${TMPDIR:-/tmp}/kav-hilfe-XXXXXX")" || exit 1
trap 'rm -rf "$d"' EXIT
mkdir -p "$d/bin" "$d/build/debug"
cat > "$d/bin/dpkg-query" <<'SHIM'
#!/bin/sh
shift 2
for p; do echo "$p install ok installed"; done
SHIM
for p in cmake ctest; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$p" "$d" > "$d/bin/$p"
done
chmod +x "$d/bin/dpkg-query" "$d/bin/cmake" "$d/bin/ctest"

failed=0
# run NAME ARGS...: ./kav with the stand-ins; its output in $out, exit code in $rc, the calls in $calls
run() {
  name="$1"; shift
  rm -f "$d/calls"
  rc=0
  out="$(PATH="$d/bin:$PATH" KAV_BUILD_DIR="$d/build" "$kav" "$@" 2>&1)" || rc=$?
  calls="$(cat "$d/calls" 2>/dev/null)"
}
# expect WHAT TEST...: reports the case when the test fails
expect() {
  what="$1"; shift
  if ! "$@"; then
    failed=1
    printf '%s: %s\n  exit %s\n  output:\n%s\n  calls:\n%s\n' "$name" "$what" "$rc" \
      "$(printf '%s\n' "$out" | sed 's/^/    /')" "$(printf '%s\n' "$calls" | sed 's/^/    /')"
  fi
}
has_line() { grep -qxF -- "$1" <<<"$2"; }

for cmd in build test; do
  for opt in --help -h; do
    run "./kav $cmd $opt" "$cmd" "$opt"
    expect "exit code 0" test "$rc" = 0
    expect "the command's usage first" test "$(head -1 <<<"$out")" = "usage: ./kav [--jobs N] $cmd [options]"
    expect "nothing configured, built or tested" test -z "$calls"
  done
done
run "./kav build --help" build --help
expect "the build's own line" has_line "  build [--sanitize] [targets...]" "$out"
expect "no other command's line" test -z "$(grep -E '^  (test|bench|demo|gui|setup) ' <<<"$out")"
run "./kav test --help" test --help
expect "the test's own line" has_line "  test  [--sanitize] [ctest options...]" "$out"
expect "where CTest's options are" has_line "CTest's own options: ctest --help" "$out"
# A help after a target is a help too, not a target named --help.
run "./kav build KavConfig --help" build KavConfig --help
expect "nothing built" test -z "$calls"

run "./kav test -R Ets2 --output-on-failure" --jobs 2 test -R Ets2 --output-on-failure
expect "exit code 0" test "$rc" = 0
expect "built first" has_line "cmake --build $d/build/debug -j 2" "$calls"
expect "the options passed to CTest" \
  has_line "ctest --test-dir $d/build/debug --output-on-failure -j 2 --timeout 300 -R Ets2 --output-on-failure" "$calls"

[ "$failed" = 0 ] && echo "kav help: ok"
exit "$failed"
