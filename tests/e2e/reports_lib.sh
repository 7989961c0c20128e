# A logbook for the report runs, sourced after lib.sh: record 1 the default record, then
# contacts given as "call|key|date|time on|state|country|qsl", with a key file that chains them
# in the order given (their keys must ascend) and a deleted-entry list without free records.

# text put into the record string r at the 1-based position, padded or cut to length.
e2e_put() {
    local at=$(($1 - 1)) text
    text="$(printf "%-${2}.${2}s" "$3")"
    r="${r:0:$at}$text${r:$((at + $2))}"
}

# A whole number from 1 up as a Microsoft Binary Format double: seven bytes of mantissa, lowest
# first, whose top bit (always 1) holds the sign, then the exponent 128 + the number's bits.
e2e_mbf_double() {
    local n=$1 bits=0 mantissa i
    while (((n >> bits) > 0)); do bits=$((bits + 1)); done
    mantissa=$(((n << (56 - bits)) & ~(1 << 55)))
    for ((i = 0; i < 7; i++)); do
        printf "\\$(printf '%03o' $(((mantissa >> (8 * i)) & 255)))"
    done
    printf "\\$(printf '%03o' $((128 + bits)))"
}

e2e_write_report_logbook() {
    local contacts=("$@") count=$(($# + 1)) i call key date on state country qsl r
    r="$(printf '%255s' '')"
    e2e_put 1 8 "06-01-89"
    printf '%s' "$r" >"$E2E_DIR/HCONTACT.DAT"
    printf '   0%4d   0 ' 2 >"$E2E_DIR/HCONTACT.KEY"
    for ((i = 0; i < $#; i++)); do
        IFS='|' read -r call key date on state country qsl <<<"${contacts[$i]}"
        r="$(printf '%255s' '')"
        e2e_put 1 8 "$date"
        e2e_put 22 4 "$on"
        e2e_put 27 14 "$call"
        e2e_put 124 8 "$key"
        e2e_put 192 2 "$state"
        e2e_put 224 15 "$country"
        e2e_put 254 2 "$qsl"
        printf '%s' "$r" >>"$E2E_DIR/HCONTACT.DAT"
        local right=$((i + 3)) parent=$((i + 1))
        ((i + 1 == $#)) && right=0
        printf '   0%4d%4dR' "$right" "$parent" >>"$E2E_DIR/HCONTACT.KEY"
    done
    # N (the record count) and T (2: no free record) as Microsoft Binary Format doubles.
    { e2e_mbf_double "$count"; e2e_mbf_double 2; } >"$E2E_DIR/QXDELF01.DAT"
}
