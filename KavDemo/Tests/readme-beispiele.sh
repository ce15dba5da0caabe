#!/usr/bin/env bash
# The READMEs' examples as they are written: the fenced sh blocks of README.md and of
# Host/Ets2/README.md run in their order, each README's blocks in one new folder that stands for
# the source folder: ./kav there runs the built programs (its build step is left out, the build is
# done), build/debug is the build folder, and kav-ets2 is on the PATH. A block that fails ends the
# test, naming the README, the block and its output.
#
#   readme-beispiele.sh SOURCE-FOLDER BIN-FOLDER BUILD-FOLDER
set -euo pipefail
src="$1" bin="$2" build="$3"
work="$(mktemp -d "${TMPDIR:-/tmp}/kav-readme-XXXXXX")"
trap 'rm -rf "$work"' EXIT

for readme in README.md Host/Ets2/README.md; do
  dir="$work/$(echo "$readme" | tr '/.' '__')"
  mkdir -p "$dir/build" "$dir/blocks"
  ln -s "$build" "$dir/build/debug"
  cat > "$dir/kav" <<SHIM
#!/usr/bin/env bash
# ./kav after its build step: the programs it starts, with the arguments it passes them.
set -euo pipefail
cmd="\${1:-}"
shift || true
case "\$cmd" in
  ets2) exec "$bin/kav-ets2" "\$@" ;;
  gui)  exec "$bin/kav-gui" --bin "$bin" "\$@" ;;
  *)    echo "readme examples: ./kav \$cmd is not one of the examples' commands" >&2; exit 2 ;;
esac
SHIM
  chmod +x "$dir/kav"
  awk -v out="$dir/blocks" '
    /^[[:space:]]*```sh[[:space:]]*$/ { on = 1; n++; f = sprintf("%s/%02d.sh", out, n); next }
    /^[[:space:]]*```/ { on = 0; next }
    on { print > f }' "$src/$readme"
  blocks=("$dir"/blocks/*.sh)
  if [ ! -e "${blocks[0]}" ]; then
    echo "readme examples: $readme has no sh block" >&2
    exit 1
  fi
  for b in "${blocks[@]}"; do
    # A block's own temporary folders (cd "$(mktemp -d)") go into the test's folder, removed with it.
    if ! out="$(cd "$dir" && PATH="$bin:$PATH" TMPDIR="$dir" bash -euo pipefail "$b" 2>&1)"; then
      echo "readme examples: $readme, block $(basename "$b" .sh) failed:" >&2
      sed 's/^/    /' "$b" >&2
      echo "  its output:" >&2
      printf '%s\n' "$out" | sed 's/^/    /' >&2
      exit 1
    fi
    echo "$readme, block $(basename "$b" .sh): done"
  done
done
