#!/bin/sh
# One smoke run of a benchmark program (the tests' run of every benchmark at its smallest size):
# it must end with 0, report no error and print its figures, Google Benchmark's table with one row
# for each benchmark that the program lists with the same arguments (--benchmark_list_tests): a
# benchmark that silently does not run fails the test. No time is judged. A program that ends with
# 77, or ends with 0 saying it is skipped (knxd missing), is a skipped test (77); one that says it
# is skipped but ends otherwise has failed.
#
#   bench-smoke.sh PROGRAM [ARGUMENTS...]
set -u
out=$(mktemp "${TMPDIR:-/tmp}/bench-smoke-XXXXXX") || exit 1
rows=$(mktemp "${TMPDIR:-/tmp}/bench-smoke-XXXXXX") || exit 1
listed=$(mktemp "${TMPDIR:-/tmp}/bench-smoke-XXXXXX") || exit 1
trap 'rm -f "$out" "$rows" "$listed" "$listed.names"' EXIT
"$@" > "$out" 2>&1
rc=$?
cat "$out"
name=$(basename "$1")
if [ "$rc" = 77 ]; then
  exit 77
fi
if [ "$rc" != 0 ]; then
  echo "bench-smoke: $name ended with exit code $rc" >&2
  exit 1
fi
if grep -q "^$name: skipped" "$out"; then
  exit 77
fi
if grep -q "ERROR OCCURRED" "$out"; then
  echo "bench-smoke: $name reported an error (above)" >&2
  exit 1
fi
grep -E '^[^ ]+ +[0-9.e+-]+ [a-z]+ +[0-9.e+-]+ [a-z]+ +[0-9]+' "$out" | awk '{print $1}' | sort > "$rows"
if [ ! -s "$rows" ]; then
  echo "bench-smoke: $name printed no figures" >&2
  exit 1
fi
"$@" --benchmark_list_tests=true > "$listed" 2>/dev/null
lrc=$?
# A program may print its own lines after the list (a summary of its own): the names have no blank.
grep -E '^[^ ]+$' "$listed" | sort > "$listed.names" && mv "$listed.names" "$listed"
if [ "$lrc" != 0 ] || [ ! -s "$listed" ]; then
  echo "bench-smoke: $name listed no benchmarks (--benchmark_list_tests)" >&2
  exit 1
fi
if ! cmp -s "$rows" "$listed"; then
  echo "bench-smoke: $name printed figures for $(wc -l < "$rows") benchmarks, it lists $(wc -l < "$listed");" \
       "missing (<) or not listed (>):" >&2
  diff "$listed" "$rows" | grep '^[<>]' >&2
  exit 1
fi
exit 0
