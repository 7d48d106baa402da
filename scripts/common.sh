# Shared by scripts/run and scripts/test: install what the build needs on a
# Debian machine, then configure and build into one build folder.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${OLV_BUILD_DIR:-$ROOT/build}
JOBS=${OLV_JOBS:-$(nproc)}

# What building and running both programs need: scripts/run installs these.
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqscintilla2-qt6-dev gnome-icon-theme
  libjpeg62-turbo-dev libcurl4-openssl-dev libfontconfig-dev libuchardet-dev libicu-dev fonts-dejavu-core
  iputils-ping
  xdg-utils
)
# What the tests add: the servers and tools they talk to (a sound server the
# sound previews play through), the engines that judge generated pages and
# scripts, clang for the fuzz targets, valgrind for the reads of memory
# never written, and the desktop's validators and file-type look-ups for
# the installed kit.
TEST_PACKAGES=(
  python3 python3-pyftpdlib python3-aiosmtpd openssl
  pulseaudio
  curl
  xvfb xauth
  chromium
  clang libclang-rt-dev llvm
  valgrind
  nodejs
  poppler-utils
  desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin
)

# install_packages [more packages...]: the build's packages and any others.
install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# CI's builds (.ci/run sets CI=true) are made once and thrown away: line
# tables only in the main build, and each target's files compiled a few to
# a unit in all three. A developer's build keeps full debugging information
# and a unit a file, said each time, as the build folder's cache would keep
# the last choice.
LINE_TABLES=OFF
UNITY=OFF
if [ "${CI:-}" = true ]; then
  LINE_TABLES=ON
  UNITY=ON
fi

# Warnings count as errors in every build these commands make (a plain
# configure leaves them warnings).
build_all() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLV_WERROR=ON -DOLV_LINE_TABLES=$LINE_TABLES \
    -DOLV_UNITY=$UNITY
  cmake --build "$BUILD" --parallel "$JOBS"
}

# Everything once more, under AddressSanitizer, UBSan and LeakSanitizer, in
# a build folder of its own. clang builds it, so that its warnings count as
# errors too without a third build; the main build is gcc's. It has line
# tables only, whoever builds it.
SANITIZE_BUILD=$BUILD-sanitize
build_sanitized() {
  cmake -S "$ROOT" -B "$SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLV_SANITIZE=ON -DOLV_WERROR=ON \
    -DOLV_UNITY=$UNITY -DCMAKE_CXX_COMPILER=clang++
  cmake --build "$SANITIZE_BUILD" --parallel "$JOBS"
}
