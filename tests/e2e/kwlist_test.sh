#!/usr/bin/env bash
# The logbook print in a real terminal: the menu's "PL", Yes to all contacts, Yes to the regular
# print and No to the note lines prints the logbook in date order into the printer file, one
# page of 66 lines, and returns to the menu. With a printer that takes its time, the screen shows
# how far the report came while it waits, and an Esc typed then does not end the run at the menu.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/reports_lib.sh"

e2e_start 80 25
e2e_write_report_logbook "K1ABC|  1ABC K|03-01-88|1200|MA||YY" \
    "W8XYZ|  8XYZ W|01-15-88|1300|OH||YN" \
    "VE3KX|F 3KX VE|02-10-89|1400||CANADA|NN"
e2e_open_logbook
e2e_type Escape
e2e_wait_for "Main Menu"
print_all_from_menu
e2e_wait_for "Type the 2 letters"

printed="$E2E_DIR/PRINTER.TXT"
[ "$(wc -l <"$printed")" -eq 66 ] || e2e_fail "not one page of 66 lines: $(wc -l <"$printed")"
[ "$(grep -c $'\r$' "$printed")" -eq 66 ] || e2e_fail "a line without CR LF"
[ "$(sed -n '9p;12p;15p' "$printed" | cut -c1-5 | tr '\n' ' ')" = "W8XYZ K1ABC VE3KX " ] ||
    e2e_fail "not in date order: $(sed -n '9p;12p;15p' "$printed" | cut -c1-24)"
sed -n 2p "$printed" | grep -qF "Complete QSL Contact List" || e2e_fail "the title"
e2e_type Q U
e2e_wait_for "exit=0"

e2e_open_logbook "KESTREL_PRINTER='|sleep 2; cat >slow.txt' "
e2e_type Escape
e2e_wait_for "Main Menu"
print_all_from_menu
e2e_wait_for " 1  3  2  4  0"
e2e_type Escape
e2e_wait_for "Type the 2 letters"
sleep 0.5
e2e_screen | grep -qF "Main Menu" || e2e_fail "the Esc typed while the printer worked reached the menu"
[ "$(wc -l <"$E2E_DIR/slow.txt")" -eq 66 ] || e2e_fail "the slow printer did not get the page"
e2e_type Q U
e2e_wait_for "exit=0"
e2e_expect_terminal_restored
echo PASS
