#!/usr/bin/env bash
# Installs a build into a scratch DESTDIR under the prefix /usr, as a packager would, and
# checks the installed tree.
#
#   check-install.sh CMAKE BUILD_FOLDER
set -u
cmake=$1 build=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

if ! out=$(DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr 2>&1); then
  echo "FAIL: the install stops:"; echo "$out"; exit 1
fi
echo "-- installed into a DESTDIR"
"$here/check-tree.sh" "$stage" /usr
