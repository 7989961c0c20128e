#!/usr/bin/env bash
# Keys as terminals send them, whatever their description says: with TERM=xterm-256color inside
# tmux, Home, End and Ctrl+End arrive as "ESC [ 1 ~", "ESC [ 4 ~" and "ESC [ 1 ; 5 F", which
# that description does not name. They edit the call of an add, typed fast; so do the sequences
# of rxvt and the Linux console; a mouse report and a focus event change nothing; Esc still
# answers at once.
source "$(dirname "$0")/lib.sh"

call_field() { e2e_row 4 | cut -c19-32; }

expect_call() {
    local i
    for i in $(seq 1 50); do
        [ "$(call_field)" = "$1" ] && return 0
        sleep 0.1
    done
    e2e_fail "the call field reads \"$(call_field)\", not \"$1\""
}

e2e_start 80 25 xterm-256color
e2e_open_logbook
e2e_type a
e2e_wait_for "Previous Question"

e2e_type K9AAA Home W End /P
expect_call "W9AAA/P       "
e2e_type Home Right Right C-End
expect_call "W9            "

# rxvt's Home, End and Ctrl+End; the Linux console's; xterm's in application mode.
e2e_bytes $'AAA\e[7~K\e[8~/M\e[7~\e[C\e[C\e[8^'
expect_call "K9            "
e2e_bytes $'\e[4~XYZ\e[1~\e[4;5~'
expect_call "              "
e2e_bytes $'W1BBB\eOHN\eOF/P'
expect_call "N1BBB/P       "

# Reports the suite never asked for are dropped whole, never read as Esc and characters.
e2e_bytes $'\e[<0;10;5M\e[I\e[O\e[200~'
sleep 0.3
expect_call "N1BBB/P       "
e2e_screen | grep -qF "Previous Question" || e2e_fail "a report ended the add"

e2e_type Enter
for i in $(seq 1 50); do [ "$(e2e_cursor)" = 44,3 ] && break; sleep 0.1; done
[ "$(e2e_cursor)" = 44,3 ] || e2e_fail "Enter did not go on to the date"
# A lone Esc answers by itself, with no key after it.
e2e_type Escape
e2e_wait_for "Is Entry Correct"
e2e_type y
e2e_wait_for "Last QSO : N1BBB/P"
e2e_type Escape
e2e_wait_for "Browse Selection"
e2e_leave_new_logbook
[ "$(dd if="$E2E_DIR/HCONTACT.DAT" bs=1 skip=$((255 + 26)) count=14 2>/dev/null)" = "N1BBB/P       " ] ||
    e2e_fail "the contact was not saved with the edited call"
e2e_expect_terminal_restored
echo PASS
