#!/usr/bin/env bash
# install_test.sh BUILD_DIR EXAMPLES_DIR CXX
# Installs into a temporary prefix, then builds the example application
# against it twice (find_package and pkg-config) and runs both builds.
set -euo pipefail
build=$1 examples=$2 cxx=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export INICONTROLS_HIVE="$work/hive.sqlite"

cmake --install "$build" --prefix "$work/prefix" >/dev/null

cmake -S "$examples/app" -B "$work/app" -DCMAKE_PREFIX_PATH="$work/prefix" \
      -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$work/app" >/dev/null
out=$("$work/app/settings_app" "$examples/settings.form" "  Grace  ")
grep -q "name is:  Grace" <<<"$out" || { echo "$out"; exit 1; }

pcdirs=$(find "$work/prefix" -name inicontrols.pc -printf '%h:')
PKG_CONFIG_PATH="$pcdirs" "$cxx" -o "$work/app-pc" "$examples/app/main.cpp" \
  $(PKG_CONFIG_PATH="$pcdirs" pkg-config --cflags --libs inicontrols)
out=$("$work/app-pc" "$examples/settings.form")
grep -q "name was: Grace" <<<"$out" || { echo "$out"; exit 1; }
echo "install test: the example application built against the prefix both ways"
