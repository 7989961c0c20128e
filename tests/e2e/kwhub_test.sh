#!/usr/bin/env bash
# kwhub started on its own in a real terminal: it starts kwstart afresh, whose opening screen
# comes up, and the run goes on from there.
source "$(dirname "$0")/lib.sh"

e2e_start 80 25
e2e_type "$E2E_BIN/kwhub; echo \"exit=\$?\"" Enter
e2e_wait_for "to view help screens"
[[ "$(e2e_row 1)" == " XQ0Z's Logbook "* ]] || e2e_fail "kwstart's opening screen not shown"
e2e_screen | grep -qF "Main Menu" && e2e_fail "the menu was shown on a cold start"
[ -z "$(ls -A "$E2E_DIR")" ] || e2e_fail "a cold start created files: $(ls -A "$E2E_DIR")"
e2e_type Escape
e2e_wait_for "Cannot start kwdesk"
e2e_type Enter
e2e_wait_for "exit=1"
e2e_expect_terminal_restored
echo PASS
