#!/usr/bin/env bash
# Times the clerk's road in a spreadsheet program on this machine: LibreOffice
# Calc, installed through apt-get when missing, on PayrollBench's salary table.
# Compare its CPU seconds with PayrollBench --spreadsheet=CPU-s.
#   scripts/spreadsheet-road.sh [employees (10000)] [roads (3)]
set -euo pipefail
packages=(libreoffice-calc-nogui python3-uno)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The UNO bridge belongs to Debian's own python3, whatever else is first in PATH.
exec /usr/bin/python3 "$(dirname "$0")/spreadsheet-road.py" "$@"
