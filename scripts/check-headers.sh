#!/usr/bin/env bash
# check-headers.sh [root]: fails, naming the header and the includes that lead there, when a
# public engine header or a game header brings in the JSON library, Bullet or SDL (see
# check_headers.py for which headers are private).
set -euo pipefail
exec python3 "$(dirname "$0")/check_headers.py" "$@"
