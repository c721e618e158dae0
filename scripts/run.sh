#!/usr/bin/env bash
# Installs what is missing, builds and starts NorvalPro.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target NorvalPro NorvupdPRO

# The books never live in the build folder, which a clean rebuild deletes:
# the program folder is NORVALTA_HOME, by default the user's data folder.
NORVALTA_HOME="${NORVALTA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/Norvalta}"
NORVALTA_HOME="$(realpath -m -- "$NORVALTA_HOME")"
export NORVALTA_HOME
mkdir -p -- "$NORVALTA_HOME"
case "$NORVALTA_HOME/" in
"$PWD/build/"*) echo "Aviso: NORVALTA_HOME ($NORVALTA_HOME) está dentro de la carpeta build, que se borra al reconstruir." >&2 ;;
esac
# Books an earlier start left beside the executable stay where they are.
if [ -f build/src/app/NLoc.dat ] && [ ! -f "$NORVALTA_HOME/NLoc.dat" ] && [ "$NORVALTA_HOME" != "$PWD/build/src/app" ]; then
    echo "Aviso: hay datos de un arranque anterior en $PWD/build/src/app; para seguir con ellos, muévalos a $NORVALTA_HOME o arranque con NORVALTA_HOME=$PWD/build/src/app." >&2
fi
echo "Carpeta del programa (datos): $NORVALTA_HOME" >&2
exec build/src/app/NorvalPro "$@"
