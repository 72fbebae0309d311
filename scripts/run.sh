#!/usr/bin/env bash
# Installs what is missing, builds Release into build/ and starts the program.
# Usage: scripts/run.sh [year data file]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "没有图形显示。可以这样启动： xvfb-run -a $top/build/src/app/vodi $*" >&2
  echo "(No display: run it under a desktop session or with xvfb-run as shown.)" >&2
  exit 1
fi
exec "$top/build/src/app/vodi" "$@"
