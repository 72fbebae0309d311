#!/usr/bin/env bash
# Times the clerk's road in a spreadsheet program on this machine: LibreOffice
# Calc, installed through apt-get when missing, on PayrollBench's salary table.
# Compare its CPU seconds with PayrollBench --spreadsheet=CPU-s.
#   scripts/spreadsheet-road.sh [employees (10000)] [roads (3)]
set -euo pipefail
"$(dirname "$0")/deps.sh" libreoffice-calc-nogui python3-uno
# The UNO bridge belongs to Debian's own python3, whatever else is first in PATH.
exec /usr/bin/python3 "$(dirname "$0")/spreadsheet-road.py" "$@"
