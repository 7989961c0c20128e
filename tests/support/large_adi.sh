#!/usr/bin/env bash
# Writes an ADI file of COUNT QSOs (default 30000) to standard output, as a few years of an active
# station's log: calls of every call district and many prefixes (some worked again and again),
# DX stations among them, several bands and modes, one QSO every GAP minutes or so (default 170)
# from 2015 on, each at a time of its own so no two are the same QSO.
set -euo pipefail
LC_ALL=C awk -v n="${1:-30000}" -v gap="${2:-170}" 'BEGIN {
    split("W K N AA AB AC AD AE AF AG AI AJ AK KA KB KC KD KE KF KG KI KJ KK KN KO WA WB WD", us, " ")
    split("ME NH VT MA RI CT NY NJ PA DE MD VA NC SC GA FL AL TN KY MS OH MI WV IL IN WI MN IA MO KS NE ND SD CO TX OK AR LA NM CA OR WA ID MT WY NV UT AZ AK HI", states, " ")
    split("VE:CANADA DL:GERMANY JA:JAPAN G:ENGLAND F:FRANCE EA:SPAIN I:ITALY VK:AUSTRALIA", dx, " ")
    split("1.830 3.525 3.790 7.030 7.074 7.200 10.136 14.025 14.074 14.250 18.100 21.074 21.300 24.915 28.074 28.400", freq, " ")
    split("CW CW SSB CW FT8 SSB FT8 CW FT8 SSB FT8 FT8 SSB FT8 FT8 SSB", mode, " ")
    days[1] = 31; days[2] = 28; days[3] = 31; days[4] = 30; days[5] = 31; days[6] = 30
    days[7] = 31; days[8] = 31; days[9] = 30; days[10] = 31; days[11] = 30; days[12] = 31
    seed = 12345
    printf "Large log written for the tests\r\n<adif_ver:5>3.1.4 <programid:7>LARGELOG <eoh>\r\n"
    year = 2015; month = 1; day = 1; minute = 0
    for (i = 0; i < n; i++) {
        seed = (seed * 1103515245 + 12345) % 2147483648
        r = int(seed / 65536)
        # A station of the regulars one time in five, else one drawn from the whole range.
        pick = (r % 5 == 0) ? r % 40 : r
        district = pick % 10
        suffix = sprintf("%c", 65 + int(pick / 10) % 26)
        if (int(pick / 260) % 3 > 0) suffix = suffix sprintf("%c", 65 + int(pick / 260) % 26)
        if (int(pick / 780) % 2 > 0) suffix = suffix sprintf("%c", 65 + int(pick / 780) % 26)
        state = ""; country = ""
        if (int(pick / 7) % 9 == 0) {
            split(dx[int(pick / 63) % 8 + 1], d, ":")
            call = d[1] district suffix; country = d[2]
        } else {
            call = us[int(pick / 3) % 28 + 1] district suffix
            state = states[int(pick / 11) % 50 + 1]
        }
        b = r % 16 + 1
        printf "<call:%d>%s <qso_date:8>%04d%02d%02d <time_on:4>%02d%02d <freq:%d>%s <mode:%d>%s", length(call), call, year, month, day, int(minute / 60), minute % 60, length(freq[b]), freq[b], length(mode[b]), mode[b]
        if (state != "") printf " <state:2>%s", state
        if (country != "") printf " <country:%d>%s", length(country), country
        printf " <qsl_sent:1>%s <qsl_rcvd:1>%s <eor>\r\n", (r % 3 ? "Y" : "N"), (r % 4 ? "N" : "Y")
        minute += gap + r % 7
        while (minute >= 1440) {
            minute -= 1440
            leap = (month == 2 && year % 4 == 0)
            if (++day > days[month] + leap) { day = 1; if (++month > 12) { month = 1; year++ } }
        }
    }
}'
