#!/usr/bin/env bash
# The version has one source, the CMake project's version; the web package must carry the same.
# Prints "1 passed, 0 failed" or the disagreement and "0 passed, 1 failed".
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$(sed -nE 's/^project\(varn VERSION ([0-9.]+) .*/\1/p' "$root/native/CMakeLists.txt")
web=$(node -p 'require(process.argv[1]).version' "$root/web/package.json" 2>/dev/null)
if [ -n "$native" ] && [ "$native" = "$web" ]; then
  echo "version $native in native/CMakeLists.txt and web/package.json"
  echo "1 passed, 0 failed"
else
  echo "version: native/CMakeLists.txt has '${native}', web/package.json has '${web}'"
  echo "0 passed, 1 failed"
  exit 1
fi
