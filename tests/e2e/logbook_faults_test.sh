#!/usr/bin/env bash
# The logbook meets trouble as an operator would: " .... OK .... " stands on the screen while a
# slow printer takes a label; a contact layout whose Station Worked cannot be edited stops the
# logbook at start with the file named, without spinning and with its exit status; a logbook
# held by another run stops with the whole message, over two lines.
source "$(dirname "$0")/lib.sh"

# A printer that takes two seconds over each label.
e2e_start 80 25 xterm-256color
e2e_write_one_contact_logbook
e2e_open_logbook "KESTREL_PRINTER='|sleep 2; cat >> $E2E_DIR/labels.txt' "
e2e_type Down
e2e_wait_for "Station Worked : W8XYZ"
e2e_type q
e2e_wait_for "Prt Report Label"
e2e_type p
e2e_wait_for ".... OK ...."
[ -s "$E2E_DIR/labels.txt" ] && e2e_fail "the label was printed before OK was seen"
e2e_wait_for "Browse Selection"
grep -qF "    ARS W8XYZ          confirming" "$E2E_DIR/labels.txt" ||
    e2e_fail "the report label does not confirm W8XYZ with its field as the record holds it"
e2e_type Escape
e2e_wait_for "Main Menu"
e2e_type Q U
e2e_wait_for "exit=0"

# Programs on drive B, whose contact layout has a Station Worked that is not editable.
layouts="$(cd "$(dirname "$0")/../../layouts" && pwd)"
e2e_start 80 25
mkdir "$E2E_DIR/programs"
sed '1s/^ 27  14  12  0  0  1  1  1 / 27  14  12  0  0  1  1  0 /' \
    "$layouts/HAMFILE.B01" >"$E2E_DIR/programs/HAMFILE.B01"
cmp -s "$E2E_DIR/programs/HAMFILE.B01" "$layouts/HAMFILE.B01" &&
    e2e_fail "the layout was not damaged"
printf -- '-B\r\n' >"$E2E_DIR/DATAPROG"
cp "$E2E_DIR/HCONTACT.DAT" "$E2E_DIR/contacts-before"
e2e_type "clear; KESTREL_DRIVE_B='$E2E_DIR/programs' $E2E_BIN/kwstart; echo \"exit=\$?\"" Enter
e2e_wait_for "to view help screens"
e2e_type Escape
e2e_wait_for "kwdesk cannot use the screen layout $E2E_DIR/programs/HAMFILE.B01: field 1 (Station Worked) must be editable. Press a key." e2e_words
pid="$(e2e_program_pid)"
ticks="$(e2e_cpu_ticks "$pid")"
sleep 1
[ $(($(e2e_cpu_ticks "$pid") - ticks)) -le 5 ] || e2e_fail "the stopped logbook uses the CPU"
e2e_type a
e2e_wait_for "exit=78"
cmp -s "$E2E_DIR/HCONTACT.DAT" "$E2E_DIR/contacts-before" || e2e_fail "the logbook was changed"
rm "$E2E_DIR/DATAPROG"

# Another run holds the logbook.
e2e_start 80 25
e2e_type "clear; flock -x '$E2E_DIR' sleep 60 &" Enter
sleep 0.3
e2e_type "clear; $E2E_BIN/kwstart; echo \"exit=\$?\"" Enter
e2e_wait_for "to view help screens"
e2e_type Escape
e2e_wait_for "This logbook ($E2E_DIR) is open in another Kestrel run; nothing was changed. Press a key." e2e_words
e2e_type Enter
e2e_wait_for "exit=75"
e2e_type "kill %1" Enter
echo PASS
