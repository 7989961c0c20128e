#!/usr/bin/env bash
# kwstart in a real 80x25 terminal: the opening screen, the help screens, the logbook after them,
# a key that passes the opening screen's pauses, the terminal restored afterwards (also after a
# signal), no CPU used while waiting, and a clear refusal of a smaller terminal.
source "$(dirname "$0")/lib.sh"

e2e_start 80 25
e2e_type "$E2E_BIN/kwstart; echo \"exit=\$?\"" Enter
e2e_wait_for "06-01-89"
[[ "$(e2e_row 1)" == " XQ0Z's Logbook "* ]] || e2e_fail "title not on row 1"
[[ "$(e2e_row 1 | cut -c70-77)" == "06-01-89" ]] || e2e_fail "date not from column 70"
e2e_screen_colours | head -n 1 | grep -qE $'\e\\[[0-9;]*(30;47|47;30|7)m XQ0Z' ||
    e2e_screen_colours | head -n 1 | grep -qE $'\e\\[30m\e\\[47m XQ0Z' ||
    e2e_fail "title not highlighted"
e2e_wait_for "to view help screens"

pid="$(e2e_program_pid)"
before="$(e2e_cpu_ticks "$pid")"
sleep 2
after="$(e2e_cpu_ticks "$pid")"
[ $((after - before)) -le 5 ] || e2e_fail "waiting for a key used $((after - before)) ticks of CPU"

e2e_type Enter
e2e_wait_for "CQ ENTRY MENU OPTIONS"
e2e_type Enter
e2e_wait_for "MORE CQ MENU OPTIONS"
e2e_type Up
e2e_wait_for "CQ ENTRY MENU OPTIONS"
e2e_type Up
e2e_wait_for "to view help screens"
e2e_type Enter
e2e_wait_for "CQ ENTRY MENU OPTIONS"
e2e_type Escape
e2e_wait_for "Owner Info has"
e2e_type Enter
e2e_wait_for "Station Worked"
e2e_leave_new_logbook
e2e_expect_terminal_restored

# A key typed while the opening screen pauses passes the screen and is not otherwise used: the
# prompt waits for a key of its own (the x would have led on to the help screens).
e2e_type "clear; $E2E_BIN/kwstart; echo \"exit=\$?\"" Enter
e2e_wait_for "06-01-89"
e2e_type x
e2e_wait_for "to view help screens"
e2e_wait_for "and of the main menu."
e2e_screen | grep -qF "CQ ENTRY MENU OPTIONS" && e2e_fail "the key of the pause was taken by the prompt"
e2e_type Escape
e2e_wait_for "Owner Info has"
e2e_type Enter
e2e_wait_for "Station Worked"
e2e_leave_new_logbook

# A signal from outside ends the program with the terminal restored.
e2e_type "clear; $E2E_BIN/kwstart; echo \"exit=\$?\"" Enter
e2e_wait_for "to view help screens"
kill -TERM "$(e2e_program_pid)"
e2e_wait_for "exit=143"
e2e_expect_terminal_restored

e2e_start 80 24
e2e_type "$E2E_BIN/kwstart; echo \"exit=\$?\"" Enter
e2e_wait_for "needs a terminal of at least 80 columns and 25 lines"
e2e_wait_for "exit=1"
e2e_expect_terminal_restored
echo PASS
