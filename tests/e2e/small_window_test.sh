#!/usr/bin/env bash
# A window below 80x25 shows only the notice and drops the keys typed meanwhile: D and Y typed
# while the logbook's delete question is hidden delete nothing. Made large enough again, the
# window shows the screen exactly as it was, colours, border area and cursor included, and the
# question still waits for its answer.
source "$(dirname "$0")/lib.sh"

e2e_start 90 30
e2e_write_one_contact_logbook
e2e_open_logbook
e2e_type Down
e2e_wait_for "Station Worked : W8XYZ"
e2e_type d
e2e_wait_for "Delete ABOVE Record, Are You Sure"
cp "$E2E_DIR/HCONTACT.DAT" "$E2E_DIR/contacts-before"
screen_before="$(e2e_screen_colours)"
cursor_before="$(e2e_cursor)"

e2e_resize 60 20
e2e_wait_for "Kestrel needs 80x25: please make the window larger (keys are ignored until then)." e2e_words
e2e_type D Y y Enter
sleep 0.5
e2e_resize 79 25
e2e_wait_for "please make the window larger" e2e_words
e2e_type y
sleep 0.5
e2e_resize 90 30
e2e_wait_for "Delete ABOVE Record, Are You Sure"
[ "$(e2e_screen_colours)" = "$screen_before" ] || {
    diff <(echo "$screen_before") <(e2e_screen_colours) >&2 || true
    e2e_fail "the screen is not as it was before the window shrank"
}
[ "$(e2e_cursor)" = "$cursor_before" ] || e2e_fail "the cursor moved from $cursor_before"
cmp -s "$E2E_DIR/HCONTACT.DAT" "$E2E_DIR/contacts-before" ||
    e2e_fail "keys typed while the window was too small changed the contact file"

e2e_type n Escape
e2e_wait_for "Main Menu"
e2e_type Q U
e2e_wait_for "exit=0"
e2e_expect_terminal_restored
echo PASS
