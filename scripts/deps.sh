# Shared by scripts/run and scripts/test: installs the Debian packages the project needs when
# any is missing, and the German locale the tests read numbers under. Sourced, not run.

trazel_packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libx11-dev
  libgtest-dev libbenchmark-dev
  # compressed data files: gzip, xz, zstd, bzip2
  zlib1g-dev liblzma-dev libzstd-dev libbz2-dev
  fonts-liberation2 fonts-urw-base35 fontconfig
  clang libclang-rt-dev
  # the formatting check (Debian 12's is clang-format 14)
  clang-format
  xvfb xdotool x11-utils x11-apps imagemagick
  locales
  # the desktop entry's validator, the manual page's formatter and whatis reader, the package's
  # shared-library scan
  desktop-file-utils groff-base man-db dpkg-dev
  # real data files the reader is tested on, where the packages put them, and numpy for the
  # test's own reading of them
  python3-numpy python3-matplotlib python3-statsmodels python3-sklearn python3-scipy gnuplot-doc
)

trazel_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "Installing packages needs root: run this as root or install sudo." >&2
    return 1
  fi
}

trazel_install_missing() {
  local missing=()
  local pkg
  for pkg in "${trazel_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    trazel_as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive trazel_as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  # The tests run under a German locale, where a careless reader would take "1,5" for a number.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    trazel_as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
  fi
}
