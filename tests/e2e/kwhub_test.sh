#!/usr/bin/env bash
# kwhub started on its own in a real terminal: it starts kwstart afresh, whose opening screen
# comes up, and the run goes on to the logbook. Then a run from kwstart through the logbook to
# the menu, a choice that is not part of Kestrel, and "QU", which ends the run.
source "$(dirname "$0")/lib.sh"

e2e_start 80 25
e2e_type "$E2E_BIN/kwhub; echo \"exit=\$?\"" Enter
e2e_wait_for "to view help screens"
[[ "$(e2e_row 1)" == " XQ0Z's Logbook "* ]] || e2e_fail "kwstart's opening screen not shown"
e2e_screen | grep -qF "Main Menu" && e2e_fail "the menu was shown on a cold start"
[ -z "$(ls -A "$E2E_DIR")" ] || e2e_fail "a cold start created files: $(ls -A "$E2E_DIR")"
e2e_type Escape
e2e_wait_for "Owner Info has"
e2e_type Enter
e2e_wait_for "Station Worked"
e2e_leave_new_logbook

# A logbook with a contact and its index: leaving it goes to the menu.
e2e_write_one_contact_logbook
e2e_open_logbook
e2e_type Escape
e2e_wait_for "Main Menu"
e2e_type P W
e2e_wait_for "PW is not available"
e2e_type Enter
e2e_wait_for "Type the 2 letters"
e2e_type Q U
e2e_wait_for "exit=0"
e2e_screen | grep -qF "73's from  XQ0Z's Logbook" || e2e_fail "the goodbye is not left on the terminal"
e2e_expect_terminal_restored
echo PASS
