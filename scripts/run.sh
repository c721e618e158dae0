#!/usr/bin/env bash
# Installs what is missing, builds and starts NorvalPro.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target NorvalPro NorvupdPRO
exec build/src/app/NorvalPro "$@"
