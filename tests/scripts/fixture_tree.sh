# Sourced by the checks' fixture tests: a scratch tree to build fixtures in, and one helper
# that adds a bad file and wants the check ($CHECK) to refuse it with a given line.
TREE="$(mktemp -d)"
trap 'rm -rf "$TREE"' EXIT
failures=0

put() {  # put FILE LINE...: writes the lines to TREE/FILE
  local file="$TREE/$1"
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}

expect_refused_saying() {  # expect_refused_saying FILE TEXT LINE...: adds FILE, wants TEXT in the report
  local file="$1" wanted="$2"
  shift 2
  put "$file" "$@"
  local out
  if out="$("$CHECK" "$TREE" 2>&1)"; then
    echo "FAIL: $file passed the check"
    failures=$((failures + 1))
  elif ! grep -qF -- "$wanted" <<<"$out"; then
    echo "FAIL: the report does not say '$wanted':"
    echo "$out"
    failures=$((failures + 1))
  fi
  rm "$TREE/$file"
}
