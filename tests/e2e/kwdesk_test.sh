#!/usr/bin/env bash
# The logbook in a real terminal: from kwstart into a new logbook, two contacts added as a
# series, and leaving. Started again, the logbook knows them: the dupe check finds the station
# through the index, and leaving goes to the menu.
source "$(dirname "$0")/lib.sh"

e2e_start 80 25
e2e_type "$E2E_BIN/kwstart; echo \"exit=\$?\"" Enter
e2e_wait_for "to view help screens"
e2e_type Escape
e2e_wait_for "Owner Info has"
e2e_type Enter
e2e_wait_for "Station Worked"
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
# A new logbook asks for its index on leaving; the index programs are not part of Kestrel yet.
e2e_type Escape
e2e_wait_for "Cannot start kwrank5"
e2e_type Enter
e2e_wait_for "exit=1"
[ "$(stat -c %s "$E2E_DIR/HCONTACT.DAT")" -eq $((3 * 255)) ] || e2e_fail "not three records"

e2e_type "clear; $E2E_BIN/kwstart; echo \"exit=\$?\"" Enter
e2e_wait_for "to view help screens"
e2e_type Escape
e2e_wait_for "Owner Info has"
e2e_type Enter
e2e_wait_for "Station Worked"
e2e_type a
e2e_wait_for "Previous Question"
e2e_type W1BBB Enter
e2e_wait_for "Last QSO Date : $(date -u +%m-%d-%y)"
e2e_type Escape
e2e_wait_for "Is Entry Correct"
e2e_type Escape
e2e_wait_for "Browse Selection"
[ "$(stat -c %s "$E2E_DIR/HCONTACT.DAT")" -eq $((3 * 255)) ] || e2e_fail "an abandoned add wrote"
e2e_type Escape
e2e_wait_for "Main Menu"
e2e_type Q U
e2e_wait_for "exit=0"
e2e_expect_terminal_restored
echo PASS
