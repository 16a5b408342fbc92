#!/usr/bin/env bash
# Installs the program into a scratch folder (DESTDIR) and checks what the desktop reads:
# the entry with desktop-file-validate, the type definitions with xmllint and
# update-mime-database, every type the entry lists defined, and the types the desktop's
# type finders then give the program's files (by signature where another type claims the
# name): Qt's (KDE's file managers), GLib's `gio info` (GNOME's and most others) and
# `mimetype`, which xdg-mime runs on other desktops. Files made of a bare header and real
# files of the program (the fuzz targets' samples) both.
#   validate_desktop_files.sh <build folder> <scratch folder> <mime_type_of program> <source folder>
set -euo pipefail
build=$1
scratch=$2
type_of=$3
source=$4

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

# Each file: its name, its first bytes or the sample it copies, the type expected.
for tool in gio mimetype; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
done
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
samples="$source/fuzz/corpus"
cp "$samples/cr_file/two_values.cr" "$f/yard.cr"
cp "$samples/cr_file/two_values.cr" "$f/yard"
cp "$samples/report_file/four_entries.RPT" "$f/bol.RPT"
cp "$samples/display_file/two_items.DPT" "$f/bay.DPT"
cp "$samples/equation_file/five_lines.EQT" "$f/blend.EQT"
cp "$samples/translation_file/current.LGT" "$f/polish.LGT"
cp "$samples/translation_file/revision_017.LGT" "$f/polish.LXB"
cp "$samples/card_database_file/two_records.DDT" "$f/drivers.DDT"
cases="site.cr application/x-tolvane-configuration
old site.cr application/x-tolvane-configuration
ticket.RPT application/x-tolvane-report
screen.DPT application/x-tolvane-display
logic.EQT application/x-tolvane-equation-set
russian.LGT application/x-tolvane-translation
russian.LXB application/x-tolvane-translation-backup
cards.DDT application/x-tolvane-driver-database
check.MAC application/x-tolvane-macro
no-extension application/x-tolvane-configuration
yard.cr application/x-tolvane-configuration
yard application/x-tolvane-configuration
bol.RPT application/x-tolvane-report
bay.DPT application/x-tolvane-display
blend.EQT application/x-tolvane-equation-set
polish.LGT application/x-tolvane-translation
polish.LXB application/x-tolvane-translation-backup
drivers.DDT application/x-tolvane-driver-database"
names=$(sed 's/ [^ ]*$//' <<<"$cases")
expected=$(sed 's/.* //' <<<"$cases")
paths=()
while IFS= read -r n; do paths+=("$f/$n"); done <<<"$names"

# The installed types first, then the system's, as on a desktop.
finder() { XDG_DATA_HOME="$scratch/home" XDG_DATA_DIRS="$share:/usr/share" "$@"; }
each() { for p in "${paths[@]}"; do finder "$@" "$p"; done; }
qt=$(finder env QT_QPA_PLATFORM=offscreen "$type_of" "${paths[@]}")
glib=$(each gio info -a standard::content-type | sed -n 's/^ *standard::content-type: //p')
generic=$(each mimetype --brief --dereference)
for tool in qt glib generic; do
  got=${!tool}
  [ "$got" = "$expected" ] || fail "file types ($tool):
$(diff <(paste -d' ' <(echo "$names") <(echo "$expected")) <(paste -d' ' <(echo "$names") <(echo "$got")))"
done
echo "desktop files valid"
