#!/usr/bin/env bash
# Runs a command with a temporary folder of its own (TMPDIR), removed afterwards with whatever the
# command left in it: a demo that fails keeps its temporary folder for a look, and a test of such a
# failure must not leave it in the system's temporary folder. Standard output, standard error and the
# exit code are the command's.
#
#   eigenes-tmp.sh COMMAND [ARGS...]
set -u
d="$(mktemp -d "${TMPDIR:-/tmp}/kav-test-tmp-XXXXXX")" || exit 1
trap 'rm -rf "$d"' EXIT
rc=0
TMPDIR="$d" "$@" || rc=$?
exit "$rc"
