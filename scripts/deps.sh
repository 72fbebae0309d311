#!/usr/bin/env bash
# Installs what building, running and testing need, through apt-get, when missing.
set -euo pipefail
packages=(cmake ninja-build g++ ccache lld pkg-config qt6-base-dev libsqlcipher-dev sqlcipher libssl-dev libxlsxwriter-dev
          libgtest-dev libbenchmark-dev poppler-utils clang-format xvfb xauth locales fonts-wqy-microhei
          qt6-translations-l10n adwaita-icon-theme libqt6svg6)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The compiler cache stays in ccache's own folder; bound it unless the user chose a size.
if ccache -p 2>/dev/null | grep -q '^(default) max_size'; then
  ccache --max-size=5G >/dev/null
fi
