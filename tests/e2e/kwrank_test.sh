#!/usr/bin/env bash
# The index rebuild in a real terminal. A logbook of 1,500 records whose index holds only its
# header and whose contacts have no call-district keys: the menu's "SF" rebuilds the index
# (the keys are given on the way), comes back to the menu, and the logbook then steps through
# the contacts in key order, which a walk of the key file read here confirms. A new logbook
# left after one add reaches the menu through the rebuild. "PL" asks its questions and Esc
# goes back to the menu.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C

records=1500
# Unique calls of six prefixes, every district and two-letter suffixes; no keys, no list.
awk -v n="$records" 'BEGIN {
    split("W K N AA G DL", prefix, " ")
    printf "%-255s", "06-01-89"
    for (i = 0; i < n - 1; i++) {
        s = int(i / 60)
        call = prefix[i % 6 + 1] int(i / 6) % 10 sprintf("%c%c", 65 + int(s / 26), 65 + s % 26)
        printf "%-26s%-14s%-213sNN", "01-15-24", call, ""
    }
}' >"$E2E_DIR/HCONTACT.DAT"
printf '   0   0   0 ' >"$E2E_DIR/HCONTACT.KEY"
[ "$(stat -c %s "$E2E_DIR/HCONTACT.DAT")" -eq $((records * 255)) ] || e2e_fail "bad fixture"

call_of() { dd if="$E2E_DIR/HCONTACT.DAT" bs=255 skip=$(($1 - 1)) count=1 2>/dev/null | cut -c27-40 | sed 's/ *$//'; }

e2e_start 80 25 xterm-256color
# An index that knows none of the contacts is rebuilt before the logbook shows them.
e2e_type "clear; $E2E_BIN/kwstart; echo \"exit=\$?\"" Enter
e2e_wait_for "to view help screens"
e2e_type Escape
e2e_wait_for "Owner Info has"
e2e_type Enter
e2e_wait_for "File is Sorted"
e2e_wait_for "Owner Info has"
e2e_type Enter
e2e_wait_for "Station Worked"
e2e_type Escape
e2e_wait_for "Main Menu"
e2e_type S F
e2e_wait_for "QSO Info  by  Station Call"
e2e_type y
e2e_wait_for "Main Menu"

e2e_expect_index $((records - 1))
order=("${index_order[@]}")
head -c 20 "$E2E_DIR/QXALPHA.KEY" | grep -q "^ 1 " || e2e_fail "QXALPHA.KEY not in the merged form"

# The logbook steps through them in that order, first and last.
e2e_type C Q
e2e_wait_for "Owner Info has"
e2e_type Enter
e2e_wait_for " DEFAULT "
for i in 0 1 2; do
    e2e_type Down
    e2e_wait_for "Station Worked : $(call_of "${order[$i]}") "
done
last=${order[$((records - 2))]}
e2e_type g
e2e_wait_for "ENTRY #"
e2e_type "$((last - 1))" Enter
e2e_wait_for "Station Worked : $(call_of "$last") "
e2e_type Up
e2e_wait_for "Station Worked : $(call_of "${order[$((records - 3))]}") "
e2e_type Down
e2e_wait_for "Station Worked : $(call_of "$last") "
e2e_type Down
e2e_wait_for " DEFAULT "
e2e_type Escape
e2e_wait_for "Main Menu"

# PL asks for all contacts or a date; Esc at the date goes back to the menu.
e2e_type P L
e2e_wait_for "Print QSL Log for"
e2e_type n
e2e_wait_for "Print only QSL's on/after : $(date -u +%m-%d-%y)"
e2e_type Escape
e2e_wait_for "Main Menu"
# Esc typed while the sort runs is read once after it: back to the menu, nothing printed.
e2e_type P L
e2e_wait_for "Print QSL Log for"
e2e_type y Escape
e2e_wait_for "Type the 2 letters"
sleep 0.5
e2e_screen | grep -qF "Main Menu" || e2e_fail "the Esc typed during the sort did not lead back to the menu"
[ ! -e "$E2E_DIR/PRINTER.TXT" ] || e2e_fail "printed after an Esc during the sort"
e2e_type Q U
e2e_wait_for "exit=0"
e2e_expect_terminal_restored

# A new logbook left after one add: the rebuild indexes the contact on the way to the menu.
rm -f "$E2E_DIR"/*.DAT "$E2E_DIR"/*.KEY "$E2E_DIR"/*.key
e2e_type clear Enter
e2e_open_logbook
e2e_type a
e2e_wait_for "Previous Question"
e2e_type W8XYZ Enter Escape
e2e_wait_for "Is Entry Correct"
e2e_type y
e2e_wait_for "Last QSO : W8XYZ"
e2e_type Escape
e2e_wait_for "Browse Selection"
e2e_leave_new_logbook
[ "$(tail -c 13 "$E2E_DIR/HCONTACT.KEY")" = "   0   0   1R" ] || e2e_fail "the contact is not indexed"
[ "$(head -c 8 "$E2E_DIR/HCONTACT.KEY")" = "   0   2" ] || e2e_fail "the header does not hang it"
echo PASS
