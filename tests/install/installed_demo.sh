#!/usr/bin/env bash
# installed_demo.sh CMAKE BUILD_DIR SOURCE_DIR
# Installs the game into a scratch prefix and plays the headless demo from there: from an
# unrelated folder, with $ZORVO_ASSETS unset and, where an unprivileged user namespace can be
# had, with the source tree hidden under an empty tmpfs. The installed copy must complete the
# level and say it took its assets from the installed data folder.
set -euo pipefail
cmake_cmd=$1 build=$2 src=$(cd "$3" && pwd -P)

tmp=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$tmp"' EXIT
case "$tmp/" in "$src"/*) echo "the scratch folder $tmp is inside the source tree" >&2; exit 1 ;; esac

"$cmake_cmd" --install "$build" --prefix "$tmp/prefix" >/dev/null
game="$tmp/prefix/bin/zorvo"
expected_root="$tmp/prefix/share/zorvo/assets"
[ -x "$game" ] || { echo "no bin/zorvo under the install prefix" >&2; exit 1; }
[ -f "$expected_root/scenes/build.json" ] || { echo "no share/zorvo/assets/scenes/build.json under the install prefix" >&2; exit 1; }

# The game must not know where the source's assets are.
if grep -qF "$src/assets" "$game"; then
  echo "the installed binary names $src/assets" >&2
  exit 1
fi

mkdir -p "$tmp/elsewhere" "$tmp/data"
cd "$tmp/elsewhere"
run=(env -u ZORVO_ASSETS ZORVO_DATA_DIR="$tmp/data" "$game" --headless --demo)
hidden=no
if unshare -rm true 2>/dev/null; then
  hidden=yes
  # shellcheck disable=SC2016
  run=(unshare -rm sh -c 'mount -t tmpfs none "$0" && [ -z "$(ls -A "$0")" ] && exec "$@"' "$src" "${run[@]}")
else
  echo "note: no user namespaces here; the source tree stays visible (the binary was checked instead)"
fi

status=0
"${run[@]}" >"$tmp/out" 2>"$tmp/err" || status=$?
if [ "$status" -ne 0 ]; then
  echo "the installed game exited with $status (source hidden: $hidden)" >&2
  tail -n 40 "$tmp/out" "$tmp/err" >&2
  exit 1
fi
if ! grep -q "level complete" "$tmp/out"; then
  echo "the installed game's demo did not complete the level" >&2
  tail -n 40 "$tmp/out" "$tmp/err" >&2
  exit 1
fi
if ! grep -qF "assets: $expected_root (installed data folder)" "$tmp/err"; then
  echo "the installed game did not name $expected_root as its asset root" >&2
  grep "assets" "$tmp/err" >&2 || true
  exit 1
fi
echo "installed demo completed the level from $expected_root (source hidden: $hidden)"
