#!/bin/bash
# The sample's fortnightly payroll, January to March 2024, each fortnight closed by the SQL of docs/company.md, and the
# service bonus of both payrolls in June, against amounts worked by hand.
source "$(dirname "$0")/support.sh"
unset KAVRO_DB
db=$folder/sample.db
expect 0 "" init --db "$db" --sample

paid=$(pay_quarter "$db" sqlite3 -bail "$db") || fail "$paid"

# Each movement of the quarter, worked by hand.
#
# A fortnight is 15 days on the 30-day calendar, the 31st unpaid, February's end counted to the 30th. The salary in
# HSL is a fortnight's pay, so a day is a fifteenth of it and an hour 1/120: the minimum wage's 650,000 is 5,416.67
# an hour, the month's 1,300,000.
# Transport allowance (1202), up to a month's salary of 2,600,000: 162,000 / 30 = 5,400 a day worked.
# Food allowance (1251), by the month's salary: 60,000 a fortnight up to 1,500,000, 45,000 up to 2,000,000, by the
# hours of basic pay out of 120.
# Health (2001) and pension (2002): 4 % of the month's salary, less what the month's first fortnight deducted; at
# least the minimum wage for the days of the month. Solidarity fund (2003): 1 % from 4 minimum wages, 5,200,000.
# Withholding (2101), procedure 1 on the month: (income - health - pension - fund) less 25 % exempt (at most 790 / 12
# UVT, 3,098,446), in UVT of 47,065, by the table of 2024 (0 up to 95 UVT).
#
# 101: 2 hours of daytime overtime are 2 x 5,416.67 x 1.25 = 13,542; January's health is 4 % of 1,313,542,
#      52,542, of which the second fortnight deducts 52,542 - 26,000 = 26,542.
# 102: hired on 22 January, 9 days (22 to 30): 600,000 and 9 x 5,400 = 48,600; his month's salary of 2,000,000
#      gives 45,000 x 72 / 120 = 27,000 of food allowance; health 4 % of 600,000 (more than the minimum for 10
#      days of January, 433,333).
# 103: leaves on 8 March, 8 days: 640,000 and 43,200; health 25,600 (the minimum for 8 days is 346,667).
# 104: 100,000 a day to 19 February, 120,000 from the raise of the 20th: 4 x 100,000 + 11 x 120,000 = 1,720,000;
#      February's health 4 % of 3,220,000 = 128,800 less 60,000. No transport allowance: 3,000,000 a month.
# 105: 100,000 a day, 12,500 an hour. Fifteen working days of vacation from Monday 22 January (Sundays and the
#      holidays are not working days) run to Wednesday 7 February: the second fortnight of January pays 6 days of
#      basic pay (16 to 21) and 9 of vacation (22 to 30, the 31st unpaid), the first of February 7 of vacation and 8
#      of basic pay (8 to 15). Each month's base is 3,000,000: its health 120,000, 60,000 a fortnight.
# 106: a loan of 500,000 at 200,000 a fortnight: the third instalment is the 100,000 left.
# 107: 6,000,000 a month: the fund's 1 % falls on the second fortnight, when the month reaches 5,200,000. Tax base
#      6,000,000 - 540,000 = 5,460,000, less 25 %: 4,095,000, 87.01 UVT: no withholding.
# 108: 12,000,000 a month; each fortnight reaches 4 minimum wages, so each pays the fund: 60,000, then 120,000 less
#      60,000. First fortnight: 6,000,000 - 540,000 = 5,460,000, 87.01 UVT: nothing. The month: 12,000,000 -
#      1,080,000 = 10,920,000, less 25 % (2,730,000): 8,190,000, 174.0147 UVT; 28 % of 24.0147 UVT + 10 UVT =
#      16.7241 UVT, 787,120.
# 109: 40,000,000 a month, capped at 25 minimum wages, 32,500,000; the first fortnight's cap goes by its 15 days,
#      16,250,000. Health 650,000, then 1,300,000 less 650,000; the fund 1 % of 12.5 minimum wages, 162,500, then 2 %
#      of 25, 650,000, less 162,500. Withholding, first fortnight: 20,000,000 - 1,462,500 = 18,537,500, less the
#      25 % cut to 3,098,446: 328.0368 UVT; 28 % of 178.0368 UVT + 10 UVT = 59.8503 UVT, 2,816,855. The month:
#      40,000,000 - 3,250,000 = 36,750,000, less 3,098,446: 715.0017 UVT; 35 % of 75.0017 UVT + 162 UVT = 188.2506
#      UVT, 8,860,014, less 2,816,855.
expected=$(sort <<'AMOUNTS'
01-01 101 1001 120 650000
01-01 101 1202 120 81000
01-01 101 1251 120 60000
01-01 101 2001 0 26000
01-01 101 2002 0 26000
01-02 101 1001 120 650000
01-02 101 1011 2 13542
01-02 101 1202 120 81000
01-02 101 1251 120 60000
01-02 101 2001 0 26542
01-02 101 2002 0 26542
02-01 101 1001 120 650000
02-01 101 1202 120 81000
02-01 101 1251 120 60000
02-01 101 2001 0 26000
02-01 101 2002 0 26000
02-02 101 1001 120 650000
02-02 101 1202 120 81000
02-02 101 1251 120 60000
02-02 101 2001 0 26000
02-02 101 2002 0 26000
03-01 101 1001 120 650000
03-01 101 1202 120 81000
03-01 101 1251 120 60000
03-01 101 2001 0 26000
03-01 101 2002 0 26000
03-02 101 1001 120 650000
03-02 101 1202 120 81000
03-02 101 1251 120 60000
03-02 101 2001 0 26000
03-02 101 2002 0 26000
01-02 102 1001 72 600000
01-02 102 1202 72 48600
01-02 102 1251 72 27000
01-02 102 2001 0 24000
01-02 102 2002 0 24000
02-01 102 1001 120 1000000
02-01 102 1202 120 81000
02-01 102 1251 120 45000
02-01 102 2001 0 40000
02-01 102 2002 0 40000
02-02 102 1001 120 1000000
02-02 102 1202 120 81000
02-02 102 1251 120 45000
02-02 102 2001 0 40000
02-02 102 2002 0 40000
03-01 102 1001 120 1000000
03-01 102 1202 120 81000
03-01 102 1251 120 45000
03-01 102 2001 0 40000
03-01 102 2002 0 40000
03-02 102 1001 120 1000000
03-02 102 1202 120 81000
03-02 102 1251 120 45000
03-02 102 2001 0 40000
03-02 102 2002 0 40000
01-01 103 1001 120 1200000
01-01 103 1202 120 81000
01-01 103 2001 0 48000
01-01 103 2002 0 48000
01-02 103 1001 120 1200000
01-02 103 1202 120 81000
01-02 103 2001 0 48000
01-02 103 2002 0 48000
02-01 103 1001 120 1200000
02-01 103 1202 120 81000
02-01 103 2001 0 48000
02-01 103 2002 0 48000
02-02 103 1001 120 1200000
02-02 103 1202 120 81000
02-02 103 2001 0 48000
02-02 103 2002 0 48000
03-01 103 1001 64 640000
03-01 103 1202 64 43200
03-01 103 2001 0 25600
03-01 103 2002 0 25600
01-01 104 1001 120 1500000
01-01 104 2001 0 60000
01-01 104 2002 0 60000
01-02 104 1001 120 1500000
01-02 104 2001 0 60000
01-02 104 2002 0 60000
02-01 104 1001 120 1500000
02-01 104 2001 0 60000
02-01 104 2002 0 60000
02-02 104 1001 120 1720000
02-02 104 2001 0 68800
02-02 104 2002 0 68800
03-01 104 1001 120 1800000
03-01 104 2001 0 72000
03-01 104 2002 0 72000
03-02 104 1001 120 1800000
03-02 104 2001 0 72000
03-02 104 2002 0 72000
01-01 105 1001 120 1500000
01-01 105 2001 0 60000
01-01 105 2002 0 60000
01-02 105 1001 48 600000
01-02 105 1101 72 900000
01-02 105 2001 0 60000
01-02 105 2002 0 60000
02-01 105 1101 56 700000
02-01 105 1001 64 800000
02-01 105 2001 0 60000
02-01 105 2002 0 60000
02-02 105 1001 120 1500000
02-02 105 2001 0 60000
02-02 105 2002 0 60000
03-01 105 1001 120 1500000
03-01 105 2001 0 60000
03-01 105 2002 0 60000
03-02 105 1001 120 1500000
03-02 105 2001 0 60000
03-02 105 2002 0 60000
01-01 106 1001 120 900000
01-01 106 1202 120 81000
01-01 106 1251 120 45000
01-01 106 2001 0 36000
01-01 106 2002 0 36000
01-01 106 2201 0 200000
01-02 106 1001 120 900000
01-02 106 1202 120 81000
01-02 106 1251 120 45000
01-02 106 2001 0 36000
01-02 106 2002 0 36000
01-02 106 2201 0 200000
02-01 106 1001 120 900000
02-01 106 1202 120 81000
02-01 106 1251 120 45000
02-01 106 2001 0 36000
02-01 106 2002 0 36000
02-01 106 2201 0 100000
02-02 106 1001 120 900000
02-02 106 1202 120 81000
02-02 106 1251 120 45000
02-02 106 2001 0 36000
02-02 106 2002 0 36000
03-01 106 1001 120 900000
03-01 106 1202 120 81000
03-01 106 1251 120 45000
03-01 106 2001 0 36000
03-01 106 2002 0 36000
03-02 106 1001 120 900000
03-02 106 1202 120 81000
03-02 106 1251 120 45000
03-02 106 2001 0 36000
03-02 106 2002 0 36000
AMOUNTS
)
for employee in 107 108; do
    for month in 01 02 03; do
        salary=$([ $employee = 107 ] && echo 3000000 || echo 6000000)
        for fortnight in 01 02; do
            expected+=$'\n'"$month-$fortnight $employee 1001 120 $salary"
            expected+=$'\n'"$month-$fortnight $employee 2001 0 $((salary / 25))"
            expected+=$'\n'"$month-$fortnight $employee 2002 0 $((salary / 25))"
        done
        expected+=$'\n'"$month-02 $employee 2003 0 60000"
        [ $employee = 107 ] || expected+=$'\n'"$month-01 108 2003 0 60000"$'\n'"$month-02 108 2101 0 787120"
    done
done
for month in 01 02 03; do
    expected+=$'\n'$(sed "s/^/$month-/" <<'AMOUNTS'
01 109 1001 120 20000000
01 109 2001 0 650000
01 109 2002 0 650000
01 109 2003 0 162500
01 109 2101 0 2816855
02 109 1001 120 20000000
02 109 2001 0 650000
02 109 2002 0 650000
02 109 2003 0 487500
02 109 2101 0 6043159
AMOUNTS
)
done
expected=$(sort <<< "$expected")
[ "$paid" = "$expected" ] || fail "the quarter paid otherwise: $(diff <(echo "$expected") <(echo "$paid"))"

# The service bonus. The fortnightly payroll carries its conditioner in the second fortnight of June; April to June are
# paid and closed as the quarter was. The bonus is 15 days of 180 for each semester: (the greater of the basic salary
# and the semester's average of SAL, both a month's, plus the transport allowance's 162,000 to a basic salary of up to
# 2,600,000) / 30 x 15 x the days of the semester from the hire date / 180.
#
# 101: SAL is 12 x 650,000 + 13,542 of overtime, 7,813,542, a month's 1,302,257 over 180 days, above the basic
#      1,300,000: (1,302,257 + 162,000) / 2 = 732,128.5, 732,129.
# 102: hired on 22 January, 159 days of the semester (the 30-day calendar): SAL 600,000 + 10 x 1,000,000 over those 159
#      days is a month's 2,000,000: 2,162,000 / 30 x 15 x 159 / 180 = 954,883, for 106 hours of 120.
# 103: left in March, and is not paid. 104: the basic 3,600,000 from the raise is above the average of 20,620,000 over
#      180 days (3,436,667): 1,800,000. 105 (vacation pay counts as salary), 107 and 108: half a month's salary. 106:
#      (1,800,000 + 162,000) / 2. 109: above the ceiling of 16,899,999 a month.
for period in 04-01 04-02 05-01 05-02 06-01 06-02; do
    expect 0 "Done" run --db "$db" --type 02 --class 01 --year 2024 --month "${period%-*}" --period "${period#*-}" --yes
    close_period 02 "${period%-*}" "${period#*-}" sqlite3 -bail "$db"
done
bonus=$(sqlite3 "$db" "SELECT MES || '-' || PERIODO || ' ' || EMPLEADO || ' ' || CAST(HORAS AS INTEGER) || ' ' ||
    CAST(VALOR AS INTEGER) FROM ACU WHERE TIPO_NOM = '02' AND CONCEPTO = '1110' ORDER BY EMPLEADO")
[ "$bonus" = "06-02 101 120 732129
06-02 102 106 954883
06-02 104 120 1800000
06-02 105 120 1500000
06-02 106 120 981000
06-02 107 120 3000000
06-02 108 120 6000000" ] || fail "the fortnightly payroll's service bonus: $bonus"

# The monthly payroll's June, on the salary alone: 001, at the minimum wage, gets (1,300,000 + 162,000) / 2; 003,
# hired on 16 April, 75 days of 180 at 2,162,000, 450,417; 006, at 2,800,000, no allowance.
expect 0 "Done" run --db "$db" --type 01 --class 01 --year 2024 --month 6 --period 1 --yes
bonus=$(sqlite3 "$db" "SELECT EMPLEADO || ' ' || CAST(HORAS AS INTEGER) || ' ' || CAST(VALOR AS INTEGER) FROM MLQ
    WHERE TIPO_NOM = '01' AND CONCEPTO = '1110' AND EMPLEADO IN ('001', '003', '006') ORDER BY EMPLEADO")
[ "$bonus" = $'001 120 731000\n003 50 450417\n006 120 1400000' ] || fail "the monthly payroll's service bonus: $bonus"
