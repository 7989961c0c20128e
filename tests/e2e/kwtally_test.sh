#!/usr/bin/env bash
# The QSL totals in a real terminal. From the menu, "QT" counts the contacts by state and
# country and shows the page and the totals line; the window shrunk and grown meanwhile shows
# the page again; Enter goes back to the menu. From the logbook, Q then T shows the totals and
# Enter returns to the logbook.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/reports_lib.sh"

e2e_start 80 25
e2e_write_report_logbook "K1ABC|  1ABC K|01-15-88|1200|MA||YY" \
    "W8XYZ|  8XYZ W|03-01-88|1300|OH||YN" \
    "VE3KX|F 3KX VE|02-10-89|1400||CANADA|NN" \
    "N5QQ|  5QQ  N|04-01-88|1500|XX||YY"
e2e_open_logbook
e2e_type Escape
e2e_wait_for "Main Menu"
e2e_type q t
e2e_wait_for "Total =     3   Total Sent =     2   Total Received =     1"
[[ "$(e2e_row 1)" == "TOTAL QSNT QREC  STATE     TOTAL QSNT QREC  STATE     TOTAL QSNT QREC  STATE"* ]] ||
    e2e_fail "the column headers"
[[ "$(e2e_row 18)" == *"    1    1    0  Ohio"* ]] || e2e_fail "Ohio: 1 contact, 1 QSL sent"
[[ "$(e2e_row 14)" == *"    0    0    0  UNKNOWN" ]] || e2e_fail "UNKNOWN after the states"
[[ "$(e2e_row 15)" == *"    1    0    0  CANADA" ]] || e2e_fail "CANADA after UNKNOWN"
e2e_resize 70 20
e2e_wait_for "Kestrel needs 80x25"
e2e_resize 100 30
e2e_wait_for "Total =     3"
e2e_type Enter
e2e_wait_for "Type the 2 letters"

e2e_type C Q
e2e_wait_for "Owner Info has"
e2e_type Enter
e2e_wait_for "Station Worked"
e2e_type q
e2e_wait_for "Prt Report Label"
e2e_type t
e2e_wait_for "Total =     3"
e2e_type Enter
e2e_wait_for "Owner Info has"
e2e_type Enter
e2e_wait_for "Browse Selection"
e2e_type Escape
e2e_wait_for "Main Menu"
e2e_type Q U
e2e_wait_for "exit=0"
e2e_expect_terminal_restored

# A run killed while the totals are shown leaves the terminal usable and the logbook unchanged.
cp "$E2E_DIR/HCONTACT.DAT" "$E2E_DIR/contacts-before"
e2e_start 80 25 xterm-256color
e2e_open_logbook
e2e_type Escape
e2e_wait_for "Main Menu"
e2e_type Q T
e2e_wait_for "Total =     3"
kill -TERM "$(e2e_program_pid)"
e2e_wait_for "exit="
cmp -s "$E2E_DIR/HCONTACT.DAT" "$E2E_DIR/contacts-before" || e2e_fail "the totals changed the logbook"
e2e_expect_terminal_restored
echo PASS
