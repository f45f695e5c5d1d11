#!/usr/bin/env bash
# The include check on a small fixture tree: a clean tree passes, and each kind of include
# against the direction fails, naming the file and line.
set -euo pipefail
CHECK="$1"
source "$(dirname "$0")/fixture_tree.sh"

put platform/core/engine.h '#pragma once' '#include <vector>'
put gameplay/roles.h '#pragma once' '#include "platform/core/engine.h"'
put world/PedalButton.h '#pragma once' '#include "gameplay/roles.h"' '#include "platform/core/engine.h"'
put world/PedalButton.cpp '#include "PedalButton.h"'
put game/register.cpp '#include "world/PedalButton.h"' '#include "gameplay/roles.h"'
put autopilot/autopilot.cpp '#include "world/PedalButton.h"' '#include "gameplay/roles.h"' '#include "platform/core/engine.h"'
put app/main.cpp '#include "game/register.h"' '#include "world/PedalButton.h"' '#include "autopilot/autopilot.h"'
"$CHECK" "$TREE" >/dev/null || { echo "FAIL: a clean tree was refused"; exit 1; }

expect_refused() {  # expect_refused FILE LINE TEXT...: adds FILE, wants "FILE:LINE:" in the report
  local file="$1" line="$2"
  shift 2
  expect_refused_saying "$file" "$file:$line: " "$@"
}

expect_refused platform/core/bad.cpp 2 '#include <vector>' '#include "gameplay/roles.h"'
expect_refused gameplay/bad.cpp 1 '#include "world/PedalButton.h"'
expect_refused world/bad.cpp 2 '#include "gameplay/roles.h"' '#include <passengers/startrun.h>'
expect_refused presentation/bad.cpp 1 '#include "../world/PedalButton.h"'
expect_refused world/bad.cpp 1 '#include "app/setup.h"'
expect_refused game/bad.cpp 1 '#include "app/setup.h"'
expect_refused passengers/bad.cpp 1 '#include "game/register.h"'
expect_refused gameplay/bad.cpp 1 '#include "autopilot/autopilot.h"'
expect_refused game/bad.cpp 1 '#include "autopilot/autopilot.h"'
expect_refused autopilot/bad.cpp 1 '#include "app/setup.h"'
expect_refused autopilot/bad.cpp 1 '#include "game/register.h"'
exit "$failures"
