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
e2e_type Escape
e2e_wait_for "Cannot start kwrank5"
e2e_type Enter
e2e_wait_for "exit=1"

# A logbook of one contact, W8XYZ, with its index: leaving it goes to the menu.
blank() { printf "%${1}s" ""; }
{
    blank 255
    blank 26; printf 'W8XYZ'; blank 92; printf '  8XYZ W'; blank 124
} >"$E2E_DIR/HCONTACT.DAT"
printf '   0   2   0 ''   0   0   1R' >"$E2E_DIR/HCONTACT.KEY"
printf '\0\0\0\0\0\0\0\x82\0\0\0\0\0\0\0\x82' >"$E2E_DIR/QXDELF01.DAT"

e2e_type "clear; $E2E_BIN/kwstart; echo \"exit=\$?\"" Enter
e2e_wait_for "to view help screens"
e2e_type Escape
e2e_wait_for "Owner Info has"
e2e_type Enter
e2e_wait_for "Station Worked"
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
