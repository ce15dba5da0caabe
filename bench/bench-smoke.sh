#!/bin/sh
# One smoke run of a benchmark program (the tests' run of every benchmark at its smallest size):
# it must end with 0, report no error and print its figures, Google Benchmark's table with at
# least one row. No time is judged. A program that says it is skipped (knxd missing) is a skipped
# test (77).
#
#   bench-smoke.sh PROGRAM [ARGUMENTS...]
set -u
out=$(mktemp "${TMPDIR:-/tmp}/bench-smoke-XXXXXX") || exit 1
trap 'rm -f "$out"' EXIT
"$@" > "$out" 2>&1
rc=$?
cat "$out"
name=$(basename "$1")
if grep -q "^$name: skipped" "$out"; then
  exit 77
fi
if [ "$rc" != 0 ]; then
  echo "bench-smoke: $name ended with exit code $rc" >&2
  exit 1
fi
if grep -q "ERROR OCCURRED" "$out"; then
  echo "bench-smoke: $name reported an error (above)" >&2
  exit 1
fi
if ! grep -Eq '^BM_[^ ]* +[0-9.e+-]+ [a-z]+ +[0-9.e+-]+ [a-z]+ +[0-9]+' "$out"; then
  echo "bench-smoke: $name printed no figures" >&2
  exit 1
fi
exit 0
