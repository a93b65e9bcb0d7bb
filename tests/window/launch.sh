#!/bin/sh
# Started by WebKitWebDriver in place of the application: runs it and records its exit code.
"$VARN_BIN" "$@"
echo $? > "$VARN_RC_FILE"
