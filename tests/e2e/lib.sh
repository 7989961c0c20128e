# Helpers for end-to-end runs of the real programs in a tmux terminal of its own.
# Source it, then: e2e_start COLUMNS ROWS [TERM]; e2e_type KEYS...; e2e_wait_for TEXT; e2e_screen.
set -euo pipefail

E2E_BIN="$(cd "$1" && pwd)"
E2E_SOCKET=""
E2E_SESSIONS=0
E2E_DIR="$(mktemp -d)"
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"

e2e_stop() {
    [ -n "$E2E_SOCKET" ] && tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
    E2E_SOCKET=""
}

e2e_cleanup() {
    e2e_stop
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    e2e_screen >&2 || true
    exit 1
}

# A shell in a terminal of COLUMNS x ROWS, in the test's logbook folder; each on a tmux server
# of its own. TERM names the terminal to the programs (tmux-256color unless given).
e2e_start() {
    e2e_stop
    E2E_SESSIONS=$((E2E_SESSIONS + 1))
    E2E_SOCKET="kestrel-e2e-$$-$E2E_SESSIONS"
    tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -s e2e -x "$1" -y "$2" \
        "cd '$E2E_DIR' && env -i PATH=/usr/bin:/bin HOME='$E2E_DIR' HISTFILE= TERM=${3:-tmux-256color} LANG=C.UTF-8 PS1='$ ' ASAN_OPTIONS='$ASAN_OPTIONS' bash --norc --noprofile -i"
    tmux -L "$E2E_SOCKET" set-option -g status off >/dev/null
    tmux -L "$E2E_SOCKET" resize-window -t e2e -x "$1" -y "$2" >/dev/null 2>&1 || true
    e2e_wait_for '$'
}

e2e_type() { tmux -L "$E2E_SOCKET" send-keys -t e2e "$@"; }

# Bytes typed as they stand, as a terminal sends them for a key (e2e_bytes $'\e[7~').
e2e_bytes() { tmux -L "$E2E_SOCKET" send-keys -t e2e -l "$1"; }

e2e_resize() { tmux -L "$E2E_SOCKET" resize-window -t e2e -x "$1" -y "$2"; }

# Where the cursor stands, as "column,row" counted from 0.
e2e_cursor() { tmux -L "$E2E_SOCKET" display-message -p -t e2e '#{cursor_x},#{cursor_y}'; }

# Starts kwstart in the shell (after the environment settings given, if any), its exit status
# echoed when it ends, and goes past its opening screen into the logbook.
e2e_open_logbook() {
    e2e_type "clear; ${1:-}$E2E_BIN/kwstart; echo \"exit=\$?\"" Enter
    e2e_wait_for "to view help screens"
    e2e_type Escape
    e2e_wait_for "Owner Info has"
    e2e_type Enter
    e2e_wait_for "Station Worked"
}

# Leaves a new logbook, which asks for its index: the index is rebuilt on the way to the menu,
# where QU ends the run.
e2e_leave_new_logbook() {
    e2e_type Escape
    e2e_wait_for "Main Menu"
    e2e_type Q U
    e2e_wait_for "exit=0"
}

# A logbook of one contact, W8XYZ, with its index and deleted-entry list.
e2e_write_one_contact_logbook() {
    blank() { printf "%${1}s" ""; }
    {
        blank 255
        blank 26; printf 'W8XYZ'; blank 92; printf '  8XYZ W'; blank 124
    } >"$E2E_DIR/HCONTACT.DAT"
    printf '   0   2   0 ''   0   0   1R' >"$E2E_DIR/HCONTACT.KEY"
    printf '\0\0\0\0\0\0\0\x82\0\0\0\0\0\0\0\x82' >"$E2E_DIR/QXDELF01.DAT"
}

# The records of HCONTACT.KEY in key order, by a walk of its tree from the header; "bad" where a
# record's parent link or side disagrees with where the walk found it.
e2e_index_order() {
    LC_ALL=C awk -v RS='\001' '
        function walk(n, p, s,   r) {
            if (n == 0) return
            r = substr(keys, (n - 1) * 13 + 1, 13)
            if (substr(r, 9, 4) + 0 != p || substr(r, 13, 1) != s) { print "bad"; return }
            walk(substr(r, 1, 4) + 0, n, "L"); print n; walk(substr(r, 5, 4) + 0, n, "R")
        }
        { keys = $0 }
        END { walk(substr(keys, 5, 4) + 0, 1, "R") }
    ' < <(tr '\0' ' ' <"$E2E_DIR/HCONTACT.KEY")
}

# Checks that HCONTACT.KEY indexes COUNT contacts, each once and hung where its links say, in
# the order of their call-district keys; leaves their record numbers in key order in index_order.
e2e_expect_index() {
    local r key previous=""
    mapfile -t index_order < <(e2e_index_order)
    [ "${#index_order[@]}" -eq "$1" ] || e2e_fail "the index holds ${#index_order[@]} records"
    printf '%s\n' "${index_order[@]}" | grep -qx bad && e2e_fail "a link of the key file disagrees"
    [ "$(printf '%s\n' "${index_order[@]}" | sort -n | uniq | wc -l)" -eq "$1" ] ||
        e2e_fail "a record is twice in the index"
    for r in "${index_order[@]}"; do
        key="$(dd if="$E2E_DIR/HCONTACT.DAT" bs=255 skip=$((r - 1)) count=1 2>/dev/null | cut -c124-131)"
        [ -n "${key// /}" ] || e2e_fail "record $r has no key"
        [[ "$previous" < "$key" || "$previous" == "$key" ]] || e2e_fail "record $r out of key order"
        previous="$key"
    done
}

e2e_screen() { tmux -L "$E2E_SOCKET" capture-pane -p -t e2e; }

# The screen with its colour sequences.
e2e_screen_colours() { tmux -L "$E2E_SOCKET" capture-pane -p -e -t e2e; }

# The screen as one line of words: runs of blanks and line ends become one blank, so a text
# is found whichever lines the window breaks it into.
e2e_words() { e2e_screen | tr -s ' \n' '  '; }

# Waits up to 10 seconds for TEXT to appear on the screen, or in what the command given (such
# as e2e_words) makes of it.
e2e_wait_for() {
    local i
    for i in $(seq 1 100); do
        "${2:-e2e_screen}" | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    e2e_fail "\"$1\" never appeared"
}

e2e_row() { e2e_screen | sed -n "${1}p"; }

# The pid of the program running in the shell of the pane.
e2e_program_pid() {
    local shell
    shell="$(tmux -L "$E2E_SOCKET" display-message -p -t e2e '#{pane_pid}')"
    pgrep -P "$shell" | head -n 1
}

# CPU time (clock ticks) a process has used.
e2e_cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Checks that the shell's terminal is back in its normal (canonical, echoing) mode.
e2e_expect_terminal_restored() {
    e2e_type 'clear; stty -a | tr " ;" "\n\n" | grep -xE -- "-?(icanon|echo)" | tr "\n" " "; echo' Enter
    e2e_wait_for 'icanon echo'
}

# The colours in effect at a cell (ROW and COLUMN counted from 1) as tmux shows it:
# "fg=F bg=B bold=0|1 reverse=0|1", F and B the terminal's colour numbers (0-7 and the bright
# 8-15 or beyond) or d for the terminal's default.
e2e_cell_colours() {
    tmux -L "$E2E_SOCKET" capture-pane -p -e -N -t e2e | LC_ALL=C awk -v row="$1" -v col="$2" '
        function sgr(params,   n, a, k, v) {
            n = split(params, a, ";")
            if (n == 0) { a[1] = 0; n = 1 }
            for (k = 1; k <= n; k++) {
                v = a[k] + 0
                if (v == 0) { fg = "d"; bg = "d"; bold = 0; reverse = 0 }
                else if (v == 1) bold = 1
                else if (v == 22) bold = 0
                else if (v == 7) reverse = 1
                else if (v == 27) reverse = 0
                else if (v >= 30 && v <= 37) fg = v - 30
                else if (v == 39) fg = "d"
                else if (v >= 40 && v <= 47) bg = v - 40
                else if (v == 49) bg = "d"
                else if (v >= 90 && v <= 97) fg = v - 82
                else if (v >= 100 && v <= 107) bg = v - 92
                else if ((v == 38 || v == 48) && a[k + 1] == 5) {
                    if (v == 38) fg = a[k + 2] + 0; else bg = a[k + 2] + 0
                    k += 2
                }
            }
        }
        BEGIN { fg = "d"; bg = "d"; bold = 0; reverse = 0; esc = sprintf("%c", 27) }
        {
            line = $0; n = length(line); column = 0
            for (i = 1; i <= n; i++) {
                ch = substr(line, i, 1)
                if (ch == esc && substr(line, i + 1, 1) == "[") {
                    j = i + 2
                    while (j <= n && substr(line, j, 1) !~ /[A-Za-z]/) j++
                    if (substr(line, j, 1) == "m") sgr(substr(line, i + 2, j - i - 2))
                    i = j
                    continue
                }
                if (ch < "\200" || ch >= "\300") column++  # not the rest of a UTF-8 character
                if (NR == row && column == col) {
                    print "fg=" fg " bg=" bg " bold=" bold " reverse=" reverse
                    exit
                }
            }
        }'
}

# The menu's PL up to the print, all contacts, no note lines.
print_all_from_menu() {
    e2e_type P L
    e2e_wait_for " contacts"
    e2e_type y
    e2e_wait_for "Print REGULAR TYPE Logbook"
    e2e_type y
    e2e_wait_for "Print 10-10# & NOTE line"
    e2e_type n
}
