#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Safe to run again:
# apt-get only fetches what is missing.
set -euo pipefail

PACKAGES=(
  libpodofo-dev poppler-utils qpdf
  build-essential cmake ninja-build ccache pkg-config git lld
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libqt6uitools6 libqt6svg6-dev libqt6opengl6-dev
  libgl-dev xvfb xdotool
  libcairo2-dev libpango1.0-dev libfreetype-dev libfontconfig-dev
  libxml2-dev libexpat1-dev libcrypto++-dev libutfcpp-dev zlib1g-dev libminizip-dev
  libpng-dev libjpeg62-turbo-dev libtiff-dev libexif-dev liblcms2-dev
  libcurl4-openssl-dev ca-certificates openssl libspdlog-dev libfmt-dev libsecret-1-dev gnome-keyring dbus-bin dbus-daemon
  libpolyclipping-dev libusb-1.0-0-dev libftdi1-dev libsqlite3-dev libicu-dev libudev-dev libcups2-dev libxml2-utils
  umockdev libumockdev-dev
  avahi-daemon avahi-utils libavahi-client-dev cups-daemon cups-client libbluetooth-dev libdbus-1-dev python3-dbusmock
  fonts-dejavu-core fonts-liberation2
  locales
  unzip libopencv-dev
  clang libclang-rt-14-dev
  python3-svgelements librsvg2-bin
  python3-shapely python3-opencv
  python3-pyclipper
  libqrcodegencpp-dev zbar-tools
  trash-cli
  python3-fonttools
  ghostscript
  potrace libpotrace-dev
  libgeos-dev
  librsvg2-bin
  hp2xx
  libdxflib-dev python3-ezdxf
  python3-cairo python3-matplotlib python3-pil mupdf-tools
  python3-numpy python3-scipy
  imagemagick pngcheck libtiff-tools jpeginfo
  desktop-file-utils xdg-utils libfile-mimeinfo-perl shared-mime-info
  sqlite3
  liblcms2-utils
  fontconfig
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The number-format tests switch to comma-decimal locales; a fresh machine has only C.
want_locales=(de_DE.UTF-8 fr_FR.UTF-8)
gen=0
for l in "${want_locales[@]}"; do
  if ! locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}"; then
    sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" >> /etc/locale.gen
    gen=1
  fi
done
if ((gen)); then
  locale-gen >/dev/null
fi
