#!/usr/bin/env bash
# Installs what is missing, builds the program and its help file (release preset) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
targets=(brimsol)
# The help file target exists only where its compiler was found.
if cmake --build --preset release --target help | grep -q '^brimsol_help:'; then
  targets+=(brimsol_help)
fi
cmake --build --preset release -j "$(nproc)" --target "${targets[@]}"
exec build/release/ui/brimsol "$@"
