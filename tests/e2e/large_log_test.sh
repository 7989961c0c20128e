#!/usr/bin/env bash
# A logbook of years of contacts in a real terminal: 30,000 QSOs imported by kwadif into an empty
# folder take the logbook past what the narrow index links. The suite then opens it, finds a
# station, steps from it in key order both ways, gets entry 29999 by number and adds a contact;
# the menu's QSL totals count every contact and the print lists every one, in date order.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C

qsos=30000
bash "$(dirname "$0")/../support/large_adi.sh" "$qsos" >"$E2E_DIR/log.adi"

# Run here, not in the terminal: under a sanitizer the import may take longer than a screen wait.
(cd "$E2E_DIR" && "$E2E_BIN/kwadif" import log.adi 2>import.log) || e2e_fail "the import: $(tail -n 5 "$E2E_DIR/import.log")"
grep -qxF "kwadif: log.adi: $qsos QSOs read: $qsos new, 0 duplicates skipped (in the logbook or earlier in the files), 0 refused, 0 broken, 0 with a value cut or changed" "$E2E_DIR/import.log" ||
    e2e_fail "the summary: $(tail -n 5 "$E2E_DIR/import.log")"
grep -qxF "kwadif: Index now wide: programs of the original kind cannot read it." "$E2E_DIR/import.log" ||
    e2e_fail "the move to the wide index is not told: $(tail -n 5 "$E2E_DIR/import.log")"
[ "$(stat -c %s "$E2E_DIR/HCONTACT.DAT")" -eq $(((qsos + 1) * 255)) ] || e2e_fail "contact file size"

# Entry N is record N + 1: its call, and the calls of every record in key order.
call_of() { dd if="$E2E_DIR/HCONTACT.DAT" bs=255 skip="$1" count=1 2>/dev/null | cut -c27-40 | sed 's/ *$//'; }
mapfile -t calls_in_key_order < <(tail -c +256 "$E2E_DIR/HCONTACT.DAT" | fold -b -w 255 |
    cut -c124-131,27-40 | awk '{ print substr($0, 15) "|" substr($0, 1, 14) }' | sort -s -t'|' -k1,1 |
    cut -d'|' -f2 | sed 's/ *$//')
[ "${#calls_in_key_order[@]}" -eq "$qsos" ] || e2e_fail "the contact file holds ${#calls_in_key_order[@]} contacts"
# A station worked once, the last such of the log, away from either end of the key order.
found_entry=$(awk -F'[:>< ]+' '/<call:/ { n++; entry[$4] = n; seen[$4]++ }
    END { for (c in seen) if (seen[c] == 1 && entry[c] > entry[pick]) pick = c; print entry[pick] }' \
    "$E2E_DIR/log.adi")
found_call="$(call_of "$found_entry")"
for ((at = 0; at < qsos; at++)); do [ "${calls_in_key_order[$at]}" = "$found_call" ] && break; done
((at > 2 && at < qsos - 3)) || e2e_fail "$found_call is at $at of the key order"

bars_gone() { e2e_screen | grep -qF "Browse Selection" || echo "no command bars"; }

e2e_start 80 25 xterm-256color
e2e_open_logbook
e2e_type f
e2e_wait_for "no command bars" bars_gone
e2e_type "$found_call" Enter
e2e_wait_for "Station Worked : $found_call "
[[ "$(e2e_row 1)" == *" $found_entry" ]] || e2e_fail "$found_call is not shown as entry $found_entry"
for step in 1 2 3; do
    e2e_type Down
    e2e_wait_for "Station Worked : ${calls_in_key_order[$((at + step))]} "
done
for step in 2 1 0 -1 -2; do
    e2e_type Up
    e2e_wait_for "Station Worked : ${calls_in_key_order[$((at + step))]} "
done
e2e_type g
e2e_wait_for "ENTRY #"
e2e_type 29999 Enter
e2e_wait_for "Station Worked : $(call_of 29999) "
[[ "$(e2e_row 1)" == *" 29999" ]] || e2e_fail "entry 29999 is not shown by its number"

e2e_type a
e2e_wait_for "Previous Question"
e2e_type W9NEW Enter Escape
e2e_wait_for "Is Entry Correct"
e2e_type y
e2e_wait_for "Last QSO : W9NEW"
[[ "$(e2e_row 1)" == *" $((qsos + 1))" ]] || e2e_fail "the new contact is not entry $((qsos + 1))"
e2e_type Escape
e2e_wait_for "Browse Selection"
e2e_type Escape
e2e_wait_for "Main Menu"
[ "$(stat -c %s "$E2E_DIR/HCONTACT.DAT")" -eq $(((qsos + 2) * 255)) ] || e2e_fail "the add did not write"

# The totals count every contact (W9NEW, of no state, with no QSL sent or received).
sent=$(grep -c '<qsl_sent:1>Y' "$E2E_DIR/log.adi")
received=$(grep -c '<qsl_rcvd:1>Y' "$E2E_DIR/log.adi")
e2e_type Q T
e2e_wait_for "To continue, press"
e2e_type Enter
e2e_wait_for "$(printf 'Total = %5d   Total Sent = %5d   Total Received = %5d' $((qsos + 1)) "$sent" "$received")"
e2e_type Enter
e2e_wait_for "Type the 2 letters"

# The print lists every contact once, in date order, in pages of 66 lines.
print_all_from_menu
e2e_wait_for "Type the 2 letters"
printed="$E2E_DIR/PRINTER.TXT"
[ $(($(wc -l <"$printed") % 66)) -eq 0 ] || e2e_fail "the print is not whole pages of 66 lines"
grep -E '^[A-Z0-9/]+ +[0-9]{2}-[0-9]{2}-[0-9]{2}' "$printed" | awk '{ print $1 " " $2 ($3 ~ /^[0-9][0-9][0-9][0-9]$/ ? " " $3 : "") }' >"$E2E_DIR/printed"
{
    awk -F'[:>< ]+' '/<call:/ { d = $7; print $4 " " substr(d, 5, 2) "-" substr(d, 7, 2) "-" substr(d, 3, 2) " " $10 }' "$E2E_DIR/log.adi"
    echo "W9NEW $(dd if="$E2E_DIR/HCONTACT.DAT" bs=255 skip=$((qsos + 1)) count=1 2>/dev/null | cut -c1-8)"
} >"$E2E_DIR/expected"
[ "$(wc -l <"$E2E_DIR/printed")" -eq $((qsos + 1)) ] || e2e_fail "the print lists $(wc -l <"$E2E_DIR/printed") contacts"
cmp -s <(sort "$E2E_DIR/printed") <(sort "$E2E_DIR/expected") || e2e_fail "the print's contacts are not the logbook's"
awk '{ split($2, d, "-"); at = d[3] d[1] d[2] $3; if (at < last) { print "out of order: " $0; exit 1 } last = at }' \
    "$E2E_DIR/printed" || e2e_fail "the print is not in date order"
e2e_type Q U
e2e_wait_for "exit=0"
echo PASS
