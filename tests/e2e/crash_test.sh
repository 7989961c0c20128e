#!/usr/bin/env bash
# The logbook killed (kill -9) in the middle of a series of adds typed fast, a few times over,
# each kill just after a save was asked for, inside it or around it: the next start says an
# interrupted change was undone whenever the kill fell inside one, and every contact saved before the kill is there,
# in the order saved, and the Down arrow steps through them in that order. SIGTERM and SIGHUP
# just after a save leave the save whole and the terminal restored.
source "$(dirname "$0")/lib.sh"

# Calls whose key order is the order they are typed in: district 1, suffixes AAA, AAB, ...
letters=(A B C D E F G H I J K L M N O P Q R S T U V W X Y Z)
call_of() { echo "W1${letters[$(($1 / 676))]}${letters[$(($1 / 26 % 26))]}${letters[$(($1 % 26))]}"; }

typed=0   # calls typed so far, in order
saved=0   # contacts the logbook holds
undone=0  # starts that told of an interrupted change

# One add of the series: the call, the walk left with Esc, then Y once the question is asked
# (typed at once after Esc, Y would make Alt+Y); unless told "now", the add is seen saved.
type_add() {
    local call
    call="$(call_of "$typed")"
    e2e_type "$call" Enter Escape
    e2e_wait_for "Is Entry Correct"
    e2e_type y
    typed=$((typed + 1))
    [ "${1:-}" = now ] || e2e_wait_for "Last QSO : $call"
}

# The contacts the contact file holds, one call a line.
stored_calls() {
    fold -b -w 255 "$E2E_DIR/HCONTACT.DAT" | tail -n +2 | cut -c27-40 | sed 's/ *$//'
}

# Starts the logbook; a journal left with a change in it must be told of, and the change undone
# or, when the kill came once every file held it whole, kept.
start_logbook() {
    local interrupted=0
    [ -s "$E2E_DIR/kestrel-journal" ] && interrupted=1
    e2e_type "clear; $E2E_BIN/kwstart; echo \"exit=\$?\"" Enter
    e2e_wait_for "to view help screens"
    e2e_type Escape
    if [ "$interrupted" = 1 ]; then
        e2e_wait_for "An interrupted change was "
        if e2e_screen | grep -qF "An interrupted change was found complete and kept, press  ENTER"; then
            e2e_wait_for "Every file holds that change whole: nothing was undone."
        else
            e2e_wait_for "An interrupted change was undone, press  ENTER"
            e2e_wait_for "The logbook is as it was before that change."
        fi
        e2e_type Enter
        undone=$((undone + 1))
    fi
    e2e_wait_for "Owner Info has"
    e2e_screen | grep -qF "interrupted change" && e2e_fail "a note without an interrupted change"
    e2e_type Enter
    e2e_wait_for "Station Worked"
    [ -s "$E2E_DIR/kestrel-journal" ] && e2e_fail "the journal still holds a change"
    true
}

# What the logbook holds after a start: the calls typed, in order, none lost before the last
# one the operator saw saved (least), none twice.
check_contacts() {
    local least="$1" calls expected
    calls="$(stored_calls)"
    saved="$(printf '%s' "$calls" | grep -c . || true)"
    [ "$saved" -ge "$least" ] || e2e_fail "$saved contacts, $least were saved"
    [ "$saved" -le "$typed" ] || e2e_fail "$saved contacts, only $typed typed"
    expected="$(for ((i = 0; i < saved; i++)); do call_of "$i"; done)"
    [ "$calls" = "$expected" ] || e2e_fail "the contacts are not those saved, in order: $calls"
    # An add the kill cut off before its save is typed again as the next one.
    typed=$saved
}

# Ends the run as a kill -9 does, and gives the shell its terminal back.
kill_run() {
    kill -9 "$1"
    e2e_wait_for "exit=137"
    e2e_type "stty sane; tput rmcup; clear" Enter
    e2e_wait_for '$'
}

e2e_start 80 25
for round in 1 2 3 4 5 6; do
    start_logbook
    check_contacts "$saved"
    e2e_type a
    e2e_wait_for "Previous Question"
    adds=$((RANDOM % 4 + 2))
    for ((n = 1; n < adds; n++)); do type_add; done
    seen=$typed
    pid="$(e2e_program_pid)"
    type_add now
    # The kill falls in the save just asked for, as soon as its journal is seen, every other
    # round; and at a random moment around it in the others.
    if ((round % 2)); then
        for ((wait = 0; wait < 20000; wait++)); do [ -s "$E2E_DIR/kestrel-journal" ] && break; done
    else
        sleep "0.00$((RANDOM % 8))"
    fi
    kill_run "$pid"
    start_logbook
    check_contacts "$seen"
    # Killed while it waits, the run leaves nothing to undo.
    kill_run "$(e2e_program_pid)"
done
echo "kills inside a change: $undone of 6"

# The index holds them all, in the order saved.
start_logbook
for ((i = 0; i < saved; i++)); do
    e2e_type Down
    e2e_wait_for "Station Worked : $(call_of "$i")"
done
e2e_type Down
e2e_wait_for " DEFAULT "

# SIGTERM and SIGHUP just after a save: the save is whole, the terminal restored.
for signal in TERM HUP; do
    e2e_type a
    e2e_wait_for "Previous Question"
    pid="$(e2e_program_pid)"
    type_add now
    sleep 0.002
    kill -"$signal" "$pid"
    e2e_wait_for "exit="
    e2e_expect_terminal_restored
    start_logbook
    check_contacts "$saved"
done
e2e_type Escape
e2e_wait_for "Main Menu"
e2e_type Q U
e2e_wait_for "exit=0"
echo PASS
