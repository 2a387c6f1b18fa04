#!/bin/sh
# The folder-graph script on a made-up tree of two library folders that include each other:
# it must print both edges and fail, naming the cycle.
set -eu
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/low" "$tree/high"
echo 'ostrake_plugin_library(low)' >"$tree/low/CMakeLists.txt"
echo 'ostrake_plugin_library(high)' >"$tree/high/CMakeLists.txt"
echo '#include "high/b.h"' >"$tree/low/a.h"
echo '#include "low/a.h"' >"$tree/high/b.h"
if output=$("$1" "$tree" 2>&1); then
    echo "the cycle was not found:"; echo "$output"; exit 1
fi
echo "$output"
echo "$output" | grep -q "high -> low" && echo "$output" | grep -q "low -> high" && echo "$output" | grep -q "cycle"
