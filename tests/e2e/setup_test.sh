#!/usr/bin/env bash
# The set-up programs in a real terminal. SU: the owner call and the label height are saved; the
# logbook shows the call and prints a label of that height. SS: blue on white is chosen, the
# screen is drawn in it as soon as the border is accepted, and every screen after it keeps it,
# the area beyond 80x25 in the border colour. The same set-up on an eight-colour terminal shows
# the bright colours as bold, and on a terminal without colour the two schemes apart by reverse
# video.
source "$(dirname "$0")/lib.sh"

expect_colours() {  # ROW COLUMN WHAT EXPECTED: the cell's colours start with EXPECTED
    local got
    got="$(e2e_cell_colours "$1" "$2")"
    [[ "$got" == "$4"* ]] || e2e_fail "$3 at row $1, column $2: $got, not $4"
}

setup_bytes() { dd if="$E2E_DIR/KWOWNER.DAT" bs=1 skip=$(($1 - 1)) count="$2" 2>/dev/null; }

set_colours() { printf '%s' "$1" | dd of="$E2E_DIR/KWOWNER.DAT" bs=1 seek=8 conv=notrunc 2>/dev/null; }

# The logbook, set up: no notice on the way in.
open_set_up_logbook() {
    e2e_type "clear; ${1:-}$E2E_BIN/kwstart; echo \"exit=\$?\"" Enter
    e2e_wait_for "to view help screens"
    e2e_type Escape
    e2e_wait_for "Station Worked"
}

e2e_start 90 30
e2e_write_one_contact_logbook
e2e_open_logbook "KESTREL_PRINTER='$E2E_DIR/labels.txt' "
e2e_type Escape
e2e_wait_for "KESTREL   Main Menu"

e2e_type S U
e2e_wait_for "Examine/Change Owner/Label Defaults"
e2e_type y
e2e_wait_for "Call Sign"
e2e_type N0CALL Enter Enter Enter Enter Enter Enter 12 Escape
e2e_wait_for "Is Entry Correct"
e2e_type y
e2e_wait_for "KESTREL   Main Menu"
[ "$(stat -c %s "$E2E_DIR/KWOWNER.DAT")" -eq 255 ] || e2e_fail "the set-up file is not one record"
[ "$(setup_bytes 27 6)" = "N0CALL" ] || e2e_fail "the owner call was not saved"
[ "$(setup_bytes 112 10)" = "12 33 1  5" ] || e2e_fail "the label settings: $(setup_bytes 112 10)"
[ ! -e "$E2E_DIR/KWOWNER.DAT.kestrel-new" ] || e2e_fail "the replacement was left beside the file"

e2e_type C Q
e2e_wait_for "Station Worked"
[[ "$(e2e_row 1)" == "  N0CALL "* ]] || e2e_fail "the logbook does not show the owner call"
e2e_type Down
e2e_wait_for "Station Worked : W8XYZ"
e2e_type q
e2e_wait_for "Prt Report Label"
e2e_type l
e2e_wait_for "Browse Selection"
[ "$(head -n 1 "$E2E_DIR/labels.txt")" = $'    W8XYZ\r' ] || e2e_fail "no mailing label printed"
[ "$(wc -l <"$E2E_DIR/labels.txt")" -eq 12 ] || e2e_fail "the label is not 12 lines high"
e2e_type Escape
e2e_wait_for "KESTREL   Main Menu"

e2e_type S S
e2e_wait_for "Examine/Change Screen Color Defaults"
e2e_type y
e2e_wait_for "RECOMMENDED"
expect_colours 3 36 "the input foreground being edited" "fg=0 bg=7"
# Input white on blue, normal blue on white; the border, white, last.
e2e_type " 7" " 1" " 1" " 7"
e2e_wait_for "NORMAL Background Color :  7   White"
expect_colours 3 10 "a label before the border is chosen" "fg=7 bg=0"
e2e_type " 7"
e2e_wait_for "Is Entry Correct"
expect_colours 3 10 "a label once the border is chosen" "fg=4 bg=7"
expect_colours 1 3 "the heading" "fg=7 bg=4"
expect_colours 28 3 "the border area" "fg=0 bg=7"
e2e_type y
e2e_wait_for "KESTREL   Main Menu"
[ "$(setup_bytes 9 10)" = " 7 1 1 7 7" ] || e2e_fail "the colours saved: $(setup_bytes 9 10)"
expect_colours 1 20 "the menu" "fg=4 bg=7"
expect_colours 25 25 "the Esc key label" "fg=7 bg=4"
expect_colours 1 85 "the border area" "fg=0 bg=7"
e2e_resize 100 35
sleep 0.5
expect_colours 33 95 "the border area of a larger window" "fg=0 bg=7"
e2e_type C Q
e2e_wait_for "Station Worked"
expect_colours 4 3 "the logbook" "fg=4 bg=7"
expect_colours 1 3 "the owner call" "fg=7 bg=4"
e2e_type Escape
e2e_wait_for "KESTREL   Main Menu"
e2e_type Q U
e2e_wait_for "exit=0"
e2e_expect_terminal_restored

# Bright colours: yellow on blue for input, high-intensity white on blue for normal.
set_colours "14 115 1 1"
for terminal in xterm tmux-256color; do
    e2e_start 80 25 "$terminal"
    open_set_up_logbook
    if [ "$terminal" = xterm ]; then
        expect_colours 4 3 "bright white on eight colours" "fg=7 bg=4 bold=1"
        expect_colours 1 3 "yellow on eight colours" "fg=3 bg=4 bold=1"
    else
        expect_colours 4 3 "bright white" "fg=15 bg=4 bold=0"
        expect_colours 1 3 "yellow" "fg=11 bg=4 bold=0"
    fi
    e2e_type Escape
    e2e_wait_for "KESTREL   Main Menu"
    e2e_type Q U
    e2e_wait_for "exit=0"
done

# Without colour: blue on white is the lighter background, so reverse; its inverse is not.
set_colours " 7 1 1 7 7"
e2e_start 80 25 vt100
open_set_up_logbook
expect_colours 4 3 "normal text without colour" "fg=d bg=d bold=0 reverse=1"
expect_colours 1 3 "highlighted text without colour" "fg=d bg=d bold=0 reverse=0"
e2e_type Escape
e2e_wait_for "KESTREL   Main Menu"
e2e_type Q U
e2e_wait_for "exit=0"
e2e_expect_terminal_restored
echo PASS
