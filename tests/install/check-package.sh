#!/usr/bin/env bash
# The steps of the README from an empty build folder: the build of scripts/run, the install
# into a DESTDIR, then the Debian package, whose control fields and contents are checked with
# dpkg-deb. The package holds exactly what the install lays down. It is not installed here
# (that would change this machine); apt-get only simulates the install, which finds a
# dependency that names no package.
#
#   check-package.sh CMAKE BUILD_FOLDER VERSION
set -u
cmake=$1 build=$2 version=$3
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/../.."
failed=0
fail() { echo "FAIL: $*"; failed=1; }
command -v dpkg-deb >/dev/null || { echo "dpkg-deb is missing"; exit 1; }

rm -rf "$build"
if ! out=$("$root/scripts/build-release" "$build" 2>&1); then
  echo "FAIL: the release build stops:"; echo "$out"; exit 1
fi
"$here/check-install.sh" "$cmake" "$build" || fail "the install from the release build"

if ! out=$("$cmake" --build "$build" --target package 2>&1); then
  echo "FAIL: the package target stops:"; echo "$out"; exit 1
fi
debs=("$build"/trazel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single trazel_*.deb in $build"; exit 1; }
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "trazel_${version}_${arch}.deb" ] || fail "the package is named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = trazel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture), not $arch"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" == *"<"*"@"*">" ]] || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
for pkg in libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2 fonts-urw-base35; do
  [[ ", $depends," == *", $pkg "* || ", $depends," == *", $pkg,"* ]] ||
    fail "Depends lacks $pkg: $depends"
done
echo "ok: control fields (Depends: $depends)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/tree"
echo "-- the package's files"
"$here/check-tree.sh" "$work/tree" /usr || fail "the package's files"

# Files only, sorted, from the package and from an install of the same build.
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /usr >/dev/null
(cd "$work/tree" && find . -type f | sort) >"$work/in-package"
(cd "$work/stage" && find . -type f | sort) >"$work/installed"
if diff -u "$work/installed" "$work/in-package"; then echo "ok: the package holds what the install lays down"
else fail "the package's files differ from the install's (- install, + package)"; fi

if command -v apt-get >/dev/null; then
  if out=$(apt-get -s -q install "$deb" 2>&1); then echo "ok: apt-get resolves the package's dependencies"
  else fail "apt-get cannot install the package:"; echo "$out" | tail -5; fi
fi
exit $failed
