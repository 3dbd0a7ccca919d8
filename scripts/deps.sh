# Sourced by the other scripts: makes sure the Debian packages a step needs are present.
# As root it installs what is missing through apt; otherwise it names what to install.

ZORUVU_BUILD_PACKAGES=(cmake make g++ pkg-config libfreetype-dev libfontconfig-dev libpng-dev
  libjpeg62-turbo-dev libgif-dev libpixman-1-dev libsdl2-dev libx11-dev fonts-dejavu-core
  fonts-arphic-uming fonts-liberation)
# What a program using the library needs at run time (the libzoruvu package depends on them):
# FreeType and fontconfig for text, libpng, libjpeg-turbo and giflib for OLE pictures, pixman
# for regions, SDL2 for windows and libX11 for what SDL2 does not tell about an X desktop.
ZORUVU_RUNTIME_PACKAGES=(libfreetype6 libfontconfig1 libpng16-16 libjpeg62-turbo libgif7
  libpixman-1-0 libsdl2-2.0-0 libx11-6)
# The real-window tests run on a virtual X server (xvfb) once bare and once under a window
# manager (openbox); xprop (x11-utils) tells when the manager has taken the screen. The
# reference and tool-output checks run python3; the scripts check lists files with git.
ZORUVU_TEST_PACKAGES=(libgtest-dev libgmock-dev g++-mingw-w64-i686 g++-mingw-w64-x86-64 dpkg-dev
  file xvfb openbox x11-utils doxygen python3 git)
# Running the Windows test programs: 32 and 64-bit Wine and a virtual X server.
ZORUVU_WINE_PACKAGES=(wine wine32:i386 wine64 xvfb)
ZORUVU_BENCH_PACKAGES=(libbenchmark-dev liballegro4-dev libsdl2-ttf-dev libsdl2-gfx-dev xvfb)

zoruvu_missing_packages() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
  done
}

zoruvu_need_packages() {
  local missing
  missing=$(zoruvu_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "zoruvu needs these Debian packages; install them and run again:" >&2
    echo "  sudo apt-get install $(echo $missing)" >&2
    return 1
  fi
  echo "Installing: $(echo $missing)"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update -qq >/dev/null || true
  # shellcheck disable=SC2086
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $missing >/dev/null
}

# Wine for 32-bit programs needs the i386 architecture, which a fresh Debian lacks. Says so
# loudly and fails when Wine is missing and cannot be installed.
zoruvu_need_wine() {
  if [ -n "$(zoruvu_missing_packages "${ZORUVU_WINE_PACKAGES[@]}")" ] && [ "$(id -u)" -eq 0 ] &&
      ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "Adding the i386 architecture for 32-bit Wine"
    dpkg --add-architecture i386
  fi
  zoruvu_need_packages "${ZORUVU_WINE_PACKAGES[@]}" || true
  local missing
  missing=$(zoruvu_missing_packages "${ZORUVU_WINE_PACKAGES[@]}")
  [ -z "$missing" ] && return 0
  cat >&2 <<EOM

**********************************************************************
* Wine is not installed, so the Windows test programs cannot run.    *
* Missing: $(echo $missing)
* As root:  dpkg --add-architecture i386 && apt-get update &&
*           apt-get install $(echo $missing)
**********************************************************************

EOM
  return 1
}

zoruvu_jobs() { nproc 2>/dev/null || echo 2; }
