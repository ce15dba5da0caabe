#!/bin/sh
# bench_knxd against a knxd that ends at once: the road breaks, so the benchmark must fail (exit 1)
# and say why; where it is skipped (no knxd, no network namespace) the test is skipped (77).
# Usage: bench-knxd-scheitert.sh BENCH_KNXD
set -u
bench="$1"
dir=$(mktemp -d "${TMPDIR:-/tmp}/bench-knxd-scheitert-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
printf '#!/bin/sh\necho "knxd: refusing to start (test)" >&2\nexit 1\n' > "$dir/knxd"
chmod +x "$dir/knxd"
# Its demo folder, which a failed road keeps for a look, goes into this test's own folder.
PATH="$dir:$PATH" TMPDIR="$dir" "$bench" > "$dir/out" 2>&1
rc=$?
cat "$dir/out"
if grep -q "^bench_knxd: skipped" "$dir/out"; then
  exit 77
fi
if [ "$rc" != 1 ] || ! grep -q "^bench_knxd: failed: the road through knxd broke" "$dir/out"; then
  echo "bench-knxd-scheitert: bench_knxd ended with exit code $rc, expected 1 with the reason" >&2
  exit 1
fi
exit 0
