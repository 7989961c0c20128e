#!/usr/bin/env bash
# The logbook print in a real terminal: the menu's "PL", Yes to all contacts, Yes to the regular
# print and No to the note lines prints the logbook in date order into the printer file, one
# page of 66 lines, and returns to the menu. The selection is kwrank9's: until it is part of
# Kestrel the run is skipped (exit status 77).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/reports_lib.sh"

# Waits up to 10 seconds for one of two texts; prints the one that appeared.
wait_for_either() {
    local i
    for i in $(seq 1 100); do
        for text in "$1" "$2"; do
            e2e_screen | grep -qF -- "$text" && { echo "$text"; return 0; }
        done
        sleep 0.1
    done
    e2e_fail "neither \"$1\" nor \"$2\" appeared"
}

e2e_start 80 25
e2e_write_report_logbook "K1ABC|  1ABC K|03-01-88|1200|MA||YY" \
    "W8XYZ|  8XYZ W|01-15-88|1300|OH||YN" \
    "VE3KX|F 3KX VE|02-10-89|1400||CANADA|NN"
e2e_open_logbook
e2e_type Escape
e2e_wait_for "Main Menu"
e2e_type P L
if [ "$(wait_for_either "PL is not available" " contacts")" = "PL is not available" ]; then
    echo "SKIP: kwrank9 is not part of Kestrel yet"
    exit 77
fi
e2e_type y
e2e_wait_for "Print REGULAR TYPE Logbook"
e2e_type y
e2e_wait_for "Print 10-10# & NOTE line"
e2e_type n
e2e_wait_for "Type the 2 letters"

printed="$E2E_DIR/PRINTER.TXT"
[ "$(wc -l <"$printed")" -eq 66 ] || e2e_fail "not one page of 66 lines: $(wc -l <"$printed")"
[ "$(grep -c $'\r$' "$printed")" -eq 66 ] || e2e_fail "a line without CR LF"
[ "$(sed -n '9p;12p;15p' "$printed" | cut -c1-5 | tr '\n' ' ')" = "W8XYZ K1ABC VE3KX " ] ||
    e2e_fail "not in date order: $(sed -n '9p;12p;15p' "$printed" | cut -c1-24)"
sed -n 2p "$printed" | grep -qF "Complete QSL Contact List" || e2e_fail "the title"
e2e_type Q U
e2e_wait_for "exit=0"
e2e_expect_terminal_restored
echo PASS
