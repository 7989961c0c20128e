#!/usr/bin/env bash
# Files as other programs write them (a digital-mode program's log, a contest export, a QSL
# service's download, a callbook export, a logger's user fields), each imported by kwadif into a
# logbook of its own and exported again: an independent ADIF parser (adif-parser-ts under node,
# installed from the pinned lock file) finds every field and value of the file in the export.
# Usage: roundtrip_test.sh KWADIF WORK_DIR
set -u
kwadif=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

command -v node >/dev/null 2>&1 || fail "node is not installed (scripts/packages.sh installs it)"
command -v npm >/dev/null 2>&1 || fail "npm is not installed (scripts/packages.sh installs it)"
mkdir -p "$work/parser" || fail "cannot make $work/parser"
cp "$here/package.json" "$here/package-lock.json" "$work/parser/" || fail "cannot copy the package files"
(cd "$work/parser" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) >"$work/npm.log" 2>&1 ||
    fail "npm ci of the parser failed: $(cat "$work/npm.log")"
cp "$here/check.js" "$work/parser/" || fail "cannot copy check.js"

status=0
for file in "$here"/files/*.adi; do
    name=$(basename "$file" .adi)
    logbook="$work/logbooks/$name"
    rm -rf "$logbook" && mkdir -p "$logbook"
    if ! "$kwadif" import "$file" --logbook "$logbook" >"$work/$name.import.log" 2>&1; then
        echo "FAIL: $name: the import did not take every QSO whole: $(cat "$work/$name.import.log")" >&2
        status=1
        continue
    fi
    if ! "$kwadif" export --logbook "$logbook" -o "$work/$name.export.adi" >"$work/$name.export.log" 2>&1; then
        echo "FAIL: $name: the export: $(cat "$work/$name.export.log")" >&2
        status=1
        continue
    fi
    node "$work/parser/check.js" "$file" "$work/$name.export.adi" >&2 || status=1
done
exit $status
