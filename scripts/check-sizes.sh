#!/usr/bin/env bash
# check-sizes.sh [--list] [root [folder...]]: fails, naming file:line, on an engine function
# over 100 lines or an engine file over 600 with its header (see check_sizes.py).
set -euo pipefail
exec python3 "$(dirname "$0")/check_sizes.py" "$@"
