#!/usr/bin/env bash
# ./kav demo on a build folder that was never configured: the configuring is named before it runs,
# and its output follows when it fails. A stand-in cmake that fails at once and a package query
# that finds every package installed, so that nothing is configured, built or installed.
#
#   kav-konfigurieren.sh KAV
set -u
kav="$1"
d="$(mktemp -d "${TMPDIR:-/tmp}/kav-konfigurieren-XXXXXX")" || exit 1
trap 'rm -rf "$d"' EXIT
mkdir "$d/bin"
cat > "$d/bin/dpkg-query" <<'SHIM'
#!/bin/sh
shift 2
for p; do echo "$p install ok installed"; done
SHIM
cat > "$d/bin/cmake" <<'SHIM'
#!/bin/sh
echo "cmake (stand-in): cannot configure"
exit 1
SHIM
chmod +x "$d/bin/dpkg-query" "$d/bin/cmake"
rc=0
out="$(PATH="$d/bin:$PATH" KAV_BUILD_DIR="$d/build" "$kav" demo 2>&1)" || rc=$?
printf '%s\nexit %s\n' "$out" "$rc"
