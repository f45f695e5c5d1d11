#!/usr/bin/env bash
# The size check on a small fixture tree: functions of up to 100 lines and files of up to
# 600 with their header pass; one line more fails, naming the place; braces inside strings,
# comments and raw strings, and lambdas inside a function, do not mislead it.
set -euo pipefail
CHECK="$1"
source "$(dirname "$0")/fixture_tree.sh"

# A function of `n` lines in all: its signature, n - 2 lines of body and its closing brace.
function_of() {  # function_of NAME N [BODY_LINE]
  local name="$1" n="$2" body="${3:-  x += 1;}"
  echo "int $name(int x) {"
  for ((i = 0; i < n - 2; ++i)); do echo "$body"; done
  echo "}"
}
lines_of() {  # lines_of N: N short lines of code
  for ((i = 0; i < $1; ++i)); do echo "int v$i = $i;"; done
}

mapfile -t ok_fn < <(function_of fine 100)
put platform/core/a.cpp '#include "platform/core/a.h"' 'namespace zr {' "${ok_fn[@]}" '}  // namespace zr'
put platform/core/a.h '#pragma once' 'namespace zr {' 'struct A {' '  int get() const { return 1; }' '};' '}'
mapfile -t tricky < <(printf '%s\n' 'const char* s = "{{{";' 'const char* r = R"gl(void main() { } } " })gl";' \
  "char c = '{';" '// } a comment brace' '/* { */' 'auto f = [](int y) {' '  return y + 1;' '};')
put platform/core/b.cpp 'int tricky(int x) {' "${tricky[@]}" '  return x;' '}'
put platform/core/b2.cpp 'int closing() {' '  const char* s = "}";' '  return 0;' '}' 'int after() { return 1; }'
mapfile -t big < <(lines_of 590)
put platform/core/c.cpp "${big[@]}"
put platform/core/c.h '#pragma once' 'int c();' '// ten lines in all' '' '' '' '' '' '' ''
put gameplay/long.cpp "$(function_of elsewhere 300)"
"$CHECK" "$TREE" >/dev/null || { echo "FAIL: a tree within the limits was refused:"; "$CHECK" "$TREE"; exit 1; }

mapfile -t long_fn < <(function_of too_long 101)
expect_refused_saying platform/core/d.cpp "platform/core/d.cpp:2: too_long is 101 lines" '// one line before' "${long_fn[@]}"
repeat() {  # repeat N LINE: the line N times
  for ((i = 0; i < $1; ++i)); do echo "$2"; done
}
mapfile -t body < <(repeat 99 '    ++n_;')
expect_refused_saying platform/core/e.h "platform/core/e.h:5: run is 101 lines" '#pragma once' '// B' 'class B {' ' public:' \
  '  void run() {' "${body[@]}" '  }' '  int n_ = 0;' '};'
mapfile -t body < <(repeat 98 '    k += 1;')
expect_refused_saying platform/core/f.cpp "platform/core/f.cpp:1: Holder::go is 102 lines" 'void Holder::go() {' \
  '  auto step = [&](int k) {' "${body[@]}" '  };' '}'
expect_refused_saying platform/core/c.cpp "platform/core/c.cpp + platform/core/c.h: 601 lines" "${big[@]}" 'int one_more = 1;'
exit "$failures"
