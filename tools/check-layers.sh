#!/usr/bin/env bash
# Checks the native layering: each platform-free folder of native/src includes only the folders
# below it (the platform interfaces in platform/, never the backend in shell/), and none
# includes the GTK backend (shell/gtk) or a GTK, GLib or WebKit header; and nothing outside the
# backend itself and app/ (which builds it) includes shell/gtk, tests, benchmarks and fuzz targets included.
# The backend itself reaches the command layer and the cache only through the wiring in app/.
# Prints one line per offending include and "N passed, M failed" (one check per folder).
set -uo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)/native/src"

# folder: the folders its files may include (itself always allowed).
declare -A allowed=(
  [core]=""
  [json]="core"
  [records]="core json"
  [stats]="core json records"
  [settings]="core json"
  [library]="core json records settings"
  [cache]="core json records stats settings library"
  [manifest]="core json"
  [platform]="core"
  [commands]="core json records stats settings library cache manifest platform"
  [probe]="core json records stats settings library cache manifest platform commands"
  [shell]="core json settings manifest platform"
)
foreign='#include *[<"](gtk/|gdk/|glib|gio/|webkit|jsc/|libayatana|libappindicator|libsoup)'

passed=0
failed=0
for folder in "${!allowed[@]}"; do
  [ -d "$src/$folder" ] || continue
  bad=0
  while IFS= read -r line; do
    file=${line%%:*}
    rest=${line#*:}; rest=${rest#*:}
    target=$(sed -E 's/^#include *"([^"/]+)\/.*/\1/' <<<"$rest")
    case " $folder ${allowed[$folder]} " in
      *" $target "*) ;;
      *) echo "layers: ${file#"$src"/} includes $target/: $rest"; bad=1 ;;
    esac
    if [ "$folder" != shell ] && grep -qE '#include *"shell/gtk/' <<<"$rest"; then
      echo "layers: ${file#"$src"/} includes the GTK backend: $rest"; bad=1
    fi
  done < <(grep -rnE '^#include *"[A-Za-z_]+/' "$src/$folder" --include='*.cpp' --include='*.hpp')
  if [ "$folder" != shell ] && grep -rnE "$foreign" "$src/$folder" --include='*.cpp' --include='*.hpp'; then
    echo "layers: $folder includes a GTK, GLib or WebKit header"; bad=1
  fi
  if [ "$bad" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
native="$(dirname "$src")"
if grep -rnE '#include *"shell/gtk/' "$native" --include='*.cpp' --include='*.hpp' \
     | grep -vE "^$src/(shell/gtk|app)/" | sed "s|^$native/|layers: |; s|\$| (only shell/gtk and app include the backend)|" | grep .; then
  failed=$((failed + 1))
else
  passed=$((passed + 1))
fi
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
