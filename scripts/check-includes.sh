#!/usr/bin/env bash
# check-includes.sh [root]: fails, naming file:line, on any include against the layers'
# direction (see check_includes.py for the rules).
set -euo pipefail
exec python3 "$(dirname "$0")/check_includes.py" "$@"
