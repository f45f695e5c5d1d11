#!/usr/bin/env bash
# Regenerates the models and docs/models.png (run from the repository's root after a build in build/).
set -euo pipefail
python3 tools/models/make_models.py
cmake --build build --target zr_contact_sheet -j 6
SDL_VIDEODRIVER=offscreen ZORVO_ASSETS="$PWD/assets" build/tools/models/zr_contact_sheet docs/models.png
