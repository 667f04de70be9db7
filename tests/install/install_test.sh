#!/usr/bin/env bash
# install_test.sh BUILD_DIR EXAMPLES_DIR CXX
# Installs into a temporary prefix, then builds against it, each twice
# (find_package and pkg-config), and runs every build:
#   - the example application;
#   - by_class_name, which links the package but names none of its symbols:
#     linking the package must be enough to keep it.
set -euo pipefail
build=$1 examples=$2 cxx=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export INICONTROLS_HIVE="$work/hive.sqlite"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
pcdirs=$(find "$work/prefix" -name inicontrols.pc -printf '%h:')

# cmake_build SOURCE_DIR BUILD_DIR
cmake_build() {
  cmake -S "$1" -B "$2" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
  cmake --build "$2" >/dev/null
}
# pc_build SOURCE OUTPUT
pc_build() {
  PKG_CONFIG_PATH="$pcdirs" "$cxx" -o "$2" "$1" \
    $(PKG_CONFIG_PATH="$pcdirs" pkg-config --cflags --libs inicontrols)
}
# expect WHAT PATTERN OUTPUT
expect() {
  grep -q "$2" <<<"$3" || { echo "install test: $1 printed:"; echo "$3"; exit 1; }
}

cmake_build "$examples/app" "$work/app"
expect "settings_app (find_package)" "name is:  Grace" \
  "$("$work/app/settings_app" "$examples/settings.form" "  Grace  " 2>&1)"
pc_build "$examples/app/main.cpp" "$work/app-pc"
expect "settings_app (pkg-config)" "name was: Grace" \
  "$("$work/app-pc" "$examples/settings.form" 2>&1)"

cmake_build "$here/by_class_name" "$work/by-name"
expect "by_class_name (find_package)" "^TIniSource$" \
  "$("$work/by-name/by_class_name" "$examples/settings.form" 2>&1 || true)"
pc_build "$here/by_class_name/main.cpp" "$work/by-name-pc"
expect "by_class_name (pkg-config)" "^TIniSource$" \
  "$("$work/by-name-pc" "$examples/settings.form" 2>&1 || true)"
echo "install test: the example application and a program that names no component built against the prefix both ways"
