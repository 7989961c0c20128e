#!/usr/bin/env bash
# kwadif in a real shell: an import of 3,000 QSOs as another program writes them (lower-case
# names, six-digit times, grid squares) into a logbook of one contact; the index then holds
# them all in key order, the logbook steps through them in that order, and the menu's QSL
# totals count them. A second import of the same file adds nothing, and the export lists every
# contact.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C

qsos=3000
e2e_write_one_contact_logbook
# Unique calls of five prefixes and every district, in states of the table.
awk -v n="$qsos" 'BEGIN {
    split("W K N DL VE", prefix, " "); split("MA OH CT TX CA", state, " ")
    printf "Exported by another logger\r\n<adif_ver:5>3.1.4 <programid:5>OTHER <eoh>\r\n"
    for (i = 0; i < n; i++) {
        s = int(i / 50)
        call = prefix[i % 5 + 1] int(i / 5) % 10 sprintf("%c%c%c", 65 + int(s / 26) % 26, 65 + s % 26, 65 + i % 26)
        printf "<call:%d>%s <qso_date:8>2024%02d%02d <time_on:6>%02d%02d%02d <freq:6>14.074 <mode:3>FT8 ", length(call), call, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 60
        printf "<gridsquare:4>FN42 <state:2>%s <qsl_sent:1>Y <qsl_rcvd:1>N <eor>\r\n", state[i % 5 + 1]
    }
}' >"$E2E_DIR/other.adi"

e2e_start 80 25 xterm-256color
e2e_type "clear; $E2E_BIN/kwadif import other.adi 2>import.log; echo \"exit=\$?\"" Enter
e2e_wait_for "exit=0"
grep -qxF "kwadif: other.adi: $qsos QSOs read: $qsos new, 0 duplicates skipped (in the logbook or earlier in the files), 0 refused, 0 broken, 0 with a value cut or changed" "$E2E_DIR/import.log" ||
    e2e_fail "the summary: $(cat "$E2E_DIR/import.log")"
grep -qxF "kwadif: other.adi: kept in the extension store, the contact record has no place for them: GRIDSQUARE ($qsos)" "$E2E_DIR/import.log" ||
    e2e_fail "the fields left out: $(cat "$E2E_DIR/import.log")"
[ "$(stat -c %s "$E2E_DIR/HCONTACT.DAT")" -eq $(((qsos + 2) * 255)) ] || e2e_fail "contact file size"
e2e_expect_index $((qsos + 1))

call_of() { dd if="$E2E_DIR/HCONTACT.DAT" bs=255 skip=$(($1 - 1)) count=1 2>/dev/null | cut -c27-40 | sed 's/ *$//'; }

e2e_open_logbook
e2e_type Escape
e2e_wait_for "Main Menu"
# The QSL totals count them, and W8XYZ (of no state, under UNKNOWN), which has no QSL sent.
e2e_type q t
e2e_wait_for "Total =  $((qsos + 1))   Total Sent =  $qsos   Total Received =     0"
e2e_wait_for "  600  600    0  Ohio"
e2e_type Enter
e2e_wait_for "Type the 2 letters"
# The logbook steps through them in key order.
e2e_type C Q
e2e_wait_for "Owner Info has"
e2e_type Enter
e2e_wait_for " DEFAULT "
for i in 0 1 2 3; do
    e2e_type Down
    e2e_wait_for "Station Worked : $(call_of "${index_order[$i]}") "
done
e2e_type Escape
e2e_wait_for "Main Menu"
e2e_type Q U
e2e_wait_for "exit=0"

# The same file again adds nothing; the export lists every contact.
before="$(md5sum <"$E2E_DIR/HCONTACT.DAT")"
e2e_type "clear; $E2E_BIN/kwadif import other.adi 2>&1 | tail -n 1; echo \"exit=\${PIPESTATUS[0]}\"" Enter
e2e_wait_for "exit=0"
e2e_wait_for "no new QSOs" e2e_words
[ "$(md5sum <"$E2E_DIR/HCONTACT.DAT")" = "$before" ] || e2e_fail "a second import changed the logbook"
"$E2E_BIN/kwadif" export --logbook "$E2E_DIR" -o "$E2E_DIR/out.adi" 2>/dev/null
[ "$(grep -o '<EOR>' "$E2E_DIR/out.adi" | wc -l)" -eq $((qsos + 1)) ] || e2e_fail "the export"
echo PASS
