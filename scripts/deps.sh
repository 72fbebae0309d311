#!/usr/bin/env bash
# Installs what building, running and testing need, through apt-get, when
# missing, and the further packages named on its command line.
set -euo pipefail
packages=(cmake ninja-build g++ ccache lld pkg-config qt6-base-dev libssl-dev libxlsxwriter-dev
          libfontconfig-dev libgtest-dev libbenchmark-dev poppler-utils unzip clang-format xvfb xauth locales fonts-wqy-microhei
          qt6-translations-l10n adwaita-icon-theme libqt6svg6 "$@")
# The database engine: SQLCipher 4.6, which Debian 12 keeps in its backports suite.
engine=(libsqlcipher-dev libsqlcipher1 sqlcipher)
engine_version=4.6.1
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Installed at engine_version or later (a machine may still have SQLCipher 3).
engine_current() {
  local version
  installed "$1" || return 1
  version=$(dpkg-query -W -f='${Version}' "$1")
  dpkg --compare-versions "$version" ge "$engine_version"
}

# On Debian 12 the suite is added the way Debian's backports instructions say:
# a sources entry for bookworm-backports; packages come from it only when asked for.
add_backports() {
  grep -rqs '^[^#]*bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 0
  echo "Adding the bookworm-backports suite"
  printf '%s\n' 'Types: deb' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm-backports' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    $sudo tee /etc/apt/sources.list.d/bookworm-backports.sources >/dev/null
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
stale=()
for p in "${engine[@]}"; do
  engine_current "$p" || stale+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ ${#stale[@]} -gt 0 ]; then
  codename=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
  [ ${#stale[@]} -gt 0 ] && [ "$codename" = bookworm ] && add_backports
  $sudo apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  if [ ${#stale[@]} -gt 0 ]; then
    echo "Installing SQLCipher $engine_version: ${engine[*]}"
    suite=()
    [ "$codename" = bookworm ] && suite=(-t bookworm-backports)
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${suite[@]}" "${engine[@]}"
    for p in "${engine[@]}"; do
      engine_current "$p" || { echo "$p is older than $engine_version" >&2; exit 1; }
    done
  fi
fi
# The compiler cache stays in ccache's own folder; bound it unless the user chose a size.
if ccache -p 2>/dev/null | grep -q '^(default) max_size'; then
  ccache --max-size=5G >/dev/null
fi
