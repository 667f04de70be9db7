#!/usr/bin/env bash
# install_test.sh BUILD_DIR EXAMPLES_DIR CXX
# Installs into a temporary prefix, then builds against it, each twice
# (find_package and pkg-config), and runs every build:
#   - the example application;
#   - by_class_name, which links the package but names none of its symbols:
#     linking the package must be enough to keep it.
# The headers must lie in include/inicontrols/ alone. Then the Qt backend
# as a component: find_package(inicontrols) must work with Qt hidden and
# never look for Qt, COMPONENTS Qt must fail with Qt hidden, and
# OPTIONAL_COMPONENTS Qt gives inicontrols::vcl40qt when Qt is there, as
# pkg-config's inicontrols-qt gives the backend.
set -euo pipefail
build=$1 examples=$2 cxx=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export INICONTROLS_HIVE="$work/hive.sqlite"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
pcdirs=$(find "$work/prefix" -name inicontrols.pc -printf '%h:')

# The headers lie in include/inicontrols/, nothing at the top of include/.
for header in Regctrls.h vcl/vcl.h; do
  [ -f "$work/prefix/include/inicontrols/$header" ] ||
    { echo "install test: include/inicontrols/$header is missing"; exit 1; }
done
if [ -n "$(find "$work/prefix/include" -mindepth 1 -maxdepth 1 ! -name inicontrols)" ]; then
  echo "install test: include/ holds more than inicontrols/:"; ls "$work/prefix/include"; exit 1
fi

# cmake_configure SOURCE_DIR BUILD_DIR [CMAKE ARGS...]
cmake_configure() {
  local source=$1 binary=$2
  shift 2
  cmake -S "$source" -B "$binary" -DCMAKE_PREFIX_PATH="$work/prefix" \
        -DCMAKE_CXX_COMPILER="$cxx" "$@" >"$binary.log" 2>&1
}
# cmake_build SOURCE_DIR BUILD_DIR [CMAKE ARGS...]
cmake_build() {
  cmake_configure "$@" || { cat "$2.log"; exit 1; }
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
# Qt hidden from the consumer, as on a machine without it.
cmake_build "$examples/app" "$work/app-noqt" -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
cmake_build "$here/qt_component" "$work/qt-hidden" -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
            -DASK_QT=ON -DEXPECT_QT=OFF
# Without components Qt is not looked for, whether or not it is there.
cmake_build "$here/qt_component" "$work/qt-not-asked" -DASK_QT=OFF -DEXPECT_QT=OFF
mkdir -p "$work/qt-required"
printf '%s\n' 'cmake_minimum_required(VERSION 3.25)' 'project(qt_required LANGUAGES CXX)' \
  'find_package(inicontrols CONFIG REQUIRED COMPONENTS Qt)' >"$work/qt-required/CMakeLists.txt"
if cmake_configure "$work/qt-required" "$work/qt-required/build" \
     -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON; then
  echo "install test: COMPONENTS Qt was found with Qt hidden"; exit 1
fi
expect "COMPONENTS Qt with Qt hidden" "component Qt of inicontrols needs Qt 6 Widgets\|built without its Qt backend" \
  "$(cat "$work/qt-required/build.log")"
if [ -f "$(find "$work/prefix" -name inicontrolsQtTargets.cmake | head -n 1)" ]; then
  cmake_build "$here/qt_component" "$work/qt-there" -DASK_QT=ON -DEXPECT_QT=ON
  # The backend through pkg-config: its .pc brings Qt 6 Widgets and inicontrols.
  printf '%s\n' '#include <vcl/qtform.h>' \
    'int main() { return vcl::EQtError("x").what()[0] == 0; }' >"$work/qt.cpp"
  PKG_CONFIG_PATH="$pcdirs" "$cxx" -fPIC -o "$work/qt-pc" "$work/qt.cpp" \
    $(PKG_CONFIG_PATH="$pcdirs" pkg-config --cflags --libs inicontrols-qt)
  "$work/qt-pc" || { echo "install test: the Qt backend built with pkg-config failed"; exit 1; }
fi
echo "install test: the example application and a program that names no component built against the prefix both ways; the Qt backend is an optional component"
