#!/usr/bin/env bash
# Installs the program into a scratch folder (DESTDIR) and checks what the desktop reads:
# the entry with desktop-file-validate, the type definitions with xmllint and
# update-mime-database, every type the entry lists defined, and the types a file manager
# then gives the program's files (by signature where another type claims the name).
#   validate_desktop_files.sh <build folder> <scratch folder> <mime_type_of program>
set -euo pipefail
build=$1
scratch=$2
type_of=$3

rm -rf "$scratch"
mkdir -p "$scratch/home" "$scratch/files"
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
share="$scratch/root/usr/share"
entry="$share/applications/tolvane.desktop"
types="$share/mime/packages/tolvane.xml"
icon="$share/icons/hicolor/scalable/apps/tolvane.svg"

fail() { echo "FAILED: $*" >&2; exit 1; }
[ -x "$scratch/root/usr/bin/tolvane" ] || fail "the program is not installed"
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
xmllint --noout "$types" "$icon" || fail "xmllint"
errors=$(XDG_DATA_HOME="$scratch/home" XDG_DATA_DIRS="$share" update-mime-database "$share/mime" 2>&1 >/dev/null)
[ -z "$errors" ] || fail "update-mime-database: $errors"
grep -qx 'Exec=tolvane %f' "$entry" || fail "the entry does not open a file through the command line"

for t in $(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' '); do
  grep -qx "$t" "$share/mime/types" || fail "the entry lists $t, which no type file defines"
done

# Each file: its name, its first bytes, the type expected.
f="$scratch/files"
header() { printf "$1"; head -c 90 /dev/zero; }
header '\x39\x77\x00\x00' >"$f/site.cr"
header '\x38\x77\x00\x00' >"$f/old site.cr"
header '\x58\x77\x00\x00' >"$f/ticket.RPT"
header '\x88\x77\x00\x00' >"$f/screen.DPT"
header '\x68\x77\x00\x00' >"$f/logic.EQT"
header '\x48\x77\x00\x00' >"$f/russian.LGT"
header '\x48\x77\x00\x00' >"$f/russian.LXB"
printf '1,12345\r\n' >"$f/cards.DDT"
printf 'ECHO hello\r\n' >"$f/check.MAC"
header '\x39\x77\x00\x00' >"$f/no-extension"
expected="application/x-tolvane-configuration
application/x-tolvane-configuration
application/x-tolvane-report
application/x-tolvane-display
application/x-tolvane-equation-set
application/x-tolvane-translation
application/x-tolvane-translation-backup
application/x-tolvane-driver-database
application/x-tolvane-macro
application/x-tolvane-configuration"
got=$(XDG_DATA_HOME="$scratch/home" XDG_DATA_DIRS="$share:/usr/share" QT_QPA_PLATFORM=offscreen "$type_of" \
  "$f/site.cr" "$f/old site.cr" "$f/ticket.RPT" "$f/screen.DPT" "$f/logic.EQT" "$f/russian.LGT" \
  "$f/russian.LXB" "$f/cards.DDT" "$f/check.MAC" "$f/no-extension")
[ "$got" = "$expected" ] || fail "file types:
$(diff <(echo "$expected") <(echo "$got"))"
echo "desktop files valid"
