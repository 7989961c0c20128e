#!/usr/bin/env bash
# The radio in a real terminal: with hamlib's rigctld and its dummy rig at 14.074 MHz USB, the
# add of a contact types "14.074" and "SSB" for the frequency and the mode left blank; with
# KESTREL_RIG naming a port where nothing listens, or once rigctld is gone while the form is
# open, the add goes on at once with a notice and the values the operator types.
source "$(dirname "$0")/lib.sh"

command -v rigctld >/dev/null && command -v rigctl >/dev/null || {
    echo "rigctld is not installed" >&2
    exit 77
}

# A port of 127.0.0.1 that was free a moment ago.
free_port() {
    perl -MIO::Socket::INET -e \
        'print IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1", LocalPort => 0)->sockport'
}

rigctld_pid=""
stop_rigctld() {
    if [ -n "$rigctld_pid" ]; then
        kill -9 "$rigctld_pid" 2>/dev/null || true
        wait "$rigctld_pid" 2>/dev/null || true
    fi
    rigctld_pid=""
}
trap 'stop_rigctld; e2e_cleanup' EXIT

port="$(free_port)"
rigctld -m 1 -T 127.0.0.1 -t "$port" >/dev/null 2>&1 &
rigctld_pid=$!
rig=(rigctl -m 2 -r "127.0.0.1:$port")
for _ in $(seq 1 100); do
    "${rig[@]}" f >/dev/null 2>&1 && break
    sleep 0.05
done
"${rig[@]}" F 14074000 && "${rig[@]}" M USB 2400 || e2e_fail "rigctl cannot set the dummy rig"

# Field by field from Station Worked: date, frequency, power, Time On, RST Sent and Received,
# mode; Esc then goes to "Is Entry Correct".
record_field() { dd if="$E2E_DIR/HCONTACT.DAT" bs=1 skip=$(($1 * 255 + $2 - 1)) count="$3" 2>/dev/null; }

e2e_start 80 25 xterm-256color
e2e_open_logbook "KESTREL_RIG=127.0.0.1:$port "
e2e_type a
e2e_wait_for "Rig   :   14.074 MHz  USB"
e2e_type K9AAA Enter Enter Enter 100 Enter Enter 59 Enter Enter Enter Escape
e2e_wait_for "Is Entry Correct"
e2e_screen | grep -qF "Frequency      :   14.074" || e2e_fail "the frequency is not the rig's"
e2e_type y
e2e_wait_for "Last QSO : K9AAA"
[ "$(record_field 1 46 8)" = "  14.074" ] || e2e_fail "the record holds \"$(record_field 1 46 8)\""
[ "$(record_field 1 15 3)" = "SSB" ] || e2e_fail "the record's mode is \"$(record_field 1 15 3)\""
[ "$(record_field 1 18 4)" = "100 " ] || e2e_fail "a key typed after the frequency was lost"

# rigctld goes away while the form is open: the frequency stays blank, the notice comes at once.
stop_rigctld
e2e_type W1BBB Enter Enter Enter
e2e_wait_for "refuses the connection: is rigctld running?"
e2e_type 100 Enter Enter Enter Enter CW Enter Escape
e2e_wait_for "Is Entry Correct"
e2e_type y
e2e_wait_for "Last QSO : W1BBB"
[ "$(record_field 2 46 8)" = "        " ] || e2e_fail "a frequency came from no rig"
[ "$(record_field 2 15 3)" = "CW " ] || e2e_fail "the typed mode is not saved"
e2e_type Escape
e2e_wait_for "Browse Selection"
e2e_leave_new_logbook

# A port where nothing listens: the form opens at once with the notice, and takes what is typed.
e2e_open_logbook "KESTREL_RIG=127.0.0.1:$(free_port) "
e2e_type a
e2e_wait_for "refuses the connection: is rigctld running?"
e2e_wait_for "Rig   : not read"
e2e_type W2CCC Enter Enter 3.573 Enter 5 Enter Enter Enter Enter RTTY Enter Escape
e2e_wait_for "Is Entry Correct"
e2e_type y
e2e_wait_for "Last QSO : W2CCC"
[ "$(record_field 3 46 8)" = "   3.573" ] || e2e_fail "the typed frequency is \"$(record_field 3 46 8)\""
[ "$(record_field 3 15 3)" = "RTT" ] || e2e_fail "the typed mode is \"$(record_field 3 15 3)\""
e2e_type Escape
e2e_wait_for "Browse Selection"
e2e_screen | grep -qF "Rig   :" && e2e_fail "the rig's line stayed after the series"
e2e_type Escape
e2e_wait_for "Main Menu"
e2e_type Q U
e2e_wait_for "exit=0"
