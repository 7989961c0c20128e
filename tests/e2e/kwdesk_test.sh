#!/usr/bin/env bash
# The logbook in a real terminal: from kwstart into a new logbook, two contacts added as a
# series, and leaving. Started again, the logbook knows them: the dupe check finds the station
# through the index, the Down arrow steps through them in call-district order, QL prints a
# mailing label into the printer file, and leaving goes to the menu. With a printer that takes
# its time, an Esc typed while it takes a label does not leave the logbook afterwards.
source "$(dirname "$0")/lib.sh"

e2e_start 80 25
first_day="$(date -u +%m-%d-%y)"
e2e_open_logbook
[[ "$(e2e_row 1)" == *" DEFAULT        0"* ]] || e2e_fail "the default record is not shown"

e2e_type a
e2e_wait_for "Previous Question"
e2e_type K9AAA Enter Escape
e2e_wait_for "Is Entry Correct"
e2e_type y
e2e_wait_for "Last QSO : K9AAA"
e2e_type W1BBB Enter Escape
e2e_wait_for "Is Entry Correct"
e2e_type y
e2e_wait_for "Last QSO : W1BBB"
[[ "$(e2e_row 1)" == *"    2"* ]] || e2e_fail "the entry number of the second contact is not shown"
e2e_type Escape
e2e_wait_for "Browse Selection"
e2e_screen | grep -qF "Last QSO" && e2e_fail "the last contact's line stayed after the series"
e2e_leave_new_logbook
[ "$(stat -c %s "$E2E_DIR/HCONTACT.DAT")" -eq $((3 * 255)) ] || e2e_fail "not three records"
# The contacts carry the date of the day they were added on, UTC (the run may cross midnight).
w1bbb_date="$(dd if="$E2E_DIR/HCONTACT.DAT" bs=1 skip=$((2 * 255)) count=8 2>/dev/null)"
[ "$w1bbb_date" = "$first_day" ] || [ "$w1bbb_date" = "$(date -u +%m-%d-%y)" ] ||
    e2e_fail "W1BBB is dated $w1bbb_date"

e2e_open_logbook "KESTREL_PRINTER='$E2E_DIR/labels.txt' "
e2e_type a
e2e_wait_for "Previous Question"
e2e_type W1BBB Enter
e2e_wait_for "Last QSO Date : $w1bbb_date"
e2e_type Escape
e2e_wait_for "Is Entry Correct"
e2e_type Escape
e2e_wait_for "Browse Selection"
[ "$(stat -c %s "$E2E_DIR/HCONTACT.DAT")" -eq $((3 * 255)) ] || e2e_fail "an abandoned add wrote"
e2e_type Down
e2e_wait_for "Station Worked : W1BBB"
[[ "$(e2e_row 1)" == *"    2"* ]] || e2e_fail "district 1 first: entry 2"
e2e_type Down
e2e_wait_for "Station Worked : K9AAA"
[[ "$(e2e_row 1)" == *"    1"* ]] || e2e_fail "district 9 next: entry 1"
e2e_type q
e2e_wait_for "Prt Report Label"
e2e_type l
# The command bars come back once the label is printed.
e2e_wait_for "Browse Selection"
[ "$(head -n 1 "$E2E_DIR/labels.txt")" = $'    K9AAA\r' ] || e2e_fail "no mailing label printed"
[ "$(wc -l < "$E2E_DIR/labels.txt")" -eq 8 ] || e2e_fail "the label is not 8 lines high"
e2e_type Down
e2e_wait_for " DEFAULT "
e2e_type Escape
e2e_wait_for "Main Menu"
e2e_type Q U
e2e_wait_for "exit=0"

e2e_open_logbook "KESTREL_PRINTER='|sleep 2; cat >slow.txt' "
e2e_type Down
e2e_wait_for "Station Worked : W1BBB"
e2e_type q
e2e_wait_for "Prt Report Label"
e2e_type l
e2e_wait_for ".... OK ...."
e2e_type Escape
e2e_wait_for "Browse Selection"
sleep 0.5
e2e_screen | grep -qF "Main Menu" && e2e_fail "the Esc typed while the label printed left the logbook"
[ "$(wc -l <"$E2E_DIR/slow.txt")" -eq 8 ] || e2e_fail "the slow printer did not get the label"
e2e_type Escape
e2e_wait_for "Main Menu"
e2e_type Q U
e2e_wait_for "exit=0"
e2e_expect_terminal_restored
echo PASS
