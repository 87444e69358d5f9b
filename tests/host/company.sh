#!/bin/bash
# The recipes of docs/company.md, each set up and paid as the page says, and the README's C example.
source "$(dirname "$0")/support.sh"
unset KAVRO_DB
fortnight=(--type 02 --class 01 --year 2024 --month 4)

# paid DB PERIOD... PATTERN: the payslips of the period hold the pattern.
paid() {
    local db=$1 pattern=${*: -1} payslip
    payslip=$("$kavro" show --db "$db" "${@:2:$#-2}")
    [[ $payslip =~ $pattern ]] || fail "the payslips of ${*:2:$#-2} do not hold /$pattern/: $payslip"
}

# company NAME RECIPE...: db is the first company with those recipes loaded on top.
company() {
    local number
    db=$folder/$1.db
    shift
    "$kavro" init --db "$db" > /dev/null || fail "no database"
    for number in 1 "$@"; do recipe "$number" | sqlite3 -bail "$db" || fail "recipe $number does not load"; done
}

[ "$(recipe 1)" ] || fail "the page has no SQL"
company first
expect 3 "nothing was changed" run --db "$db" "${april[@]}"
expect 0 "Done: 1 employee, 1 movement" run --db "$db" "${april[@]}" --yes
paid "$db" "${april[@]}" '1001 Sueldo básico +240.00 +1,800,000.00'

# Closing April of the sample: every movement in the history by its pay date, the hire paid once, the loan paid off,
# and the vacations paid, so that May pays 005 her whole month; the fortnightly payroll's vacation is left as it was.
db=$folder/sample.db
expect 0 "" init --db "$db" --sample
expect 0 "Done: 11 employees" run --db "$db" "${april[@]}" --yes
close_period 01 04 01 sqlite3 -bail "$db"
closed=$(sqlite3 "$db" "SELECT COUNT(*), SUM(VALOR), MIN(F_P), MAX(F_P) FROM ACU;
    SELECT COUNT(*), SUM(VALOR) FROM MLQ WHERE ESTADO <> '1';
    SELECT IND_P_LIQ FROM EMP WHERE EMPLEADO = '003';
    SELECT ACUM_PAG FROM MSP WHERE N_PRESTAMO = 'P-0001';
    SELECT GROUP_CONCAT(STATE) FROM (SELECT EMPLEADO || ESTADO AS STATE FROM VAC ORDER BY EMPLEADO)")
moved=$(sed -n 2p <<< "$closed")
[[ $closed == "${moved%%|*}|${moved#*|}|2024-04-30|2024-04-30"$'\n'"$moved"$'\n1\n2400000.0\n0053,0113,1051' ]] ||
    fail "closing April left: $closed"
may=(--type 01 --class 01 --year 2024 --month 5 --period 1)
expect 0 "Done" run --db "$db" "${may[@]}" --yes
paid "$db" "${may[@]}" --employee 005 '1001 Sueldo básico +240.00 +3,600,000.00'

# A fortnightly payroll beside the monthly one, with one transport allowance for both.
company fortnightly 3
expect 0 "Done" run --db "$db" "${april[@]}" --yes
paid "$db" "${april[@]}" '1201 Auxilio de transporte +240.00 +162,000.00'
expect 0 "Done: 2 employees, 4 movements" run --db "$db" "${fortnight[@]}" --period 1 --yes
paid "$db" "${fortnight[@]}" --period 1 --employee 101 \
    '1001 Sueldo básico +120.00 +650,000.00.*1201 Auxilio de transporte +120.00 +81,000.00'
paid "$db" "${fortnight[@]}" --period 1 --employee 102 \
    '1001 Sueldo básico +64.00 +346,667.00.*1201 Auxilio de transporte +64.00 +43,200.00'
close_period 02 04 01 sqlite3 -bail "$db"
expect 0 "Done: 2 employees, 4 movements" run --db "$db" "${fortnight[@]}" --period 2 --yes
paid "$db" "${fortnight[@]}" --period 2 --employee 102 \
    '1001 Sueldo básico +120.00 +650,000.00.*1201 Auxilio de transporte +120.00 +81,000.00'

# A leaver paid up to his last day, and the same leaver settled.
company leaver 4
expect 0 "Done: 1 employee, 1 movement" run --db "$db" "${april[@]}" --yes
paid "$db" "${april[@]}" '1001 Sueldo básico +160.00 +1,200,000.00'
company settled 5
expect 0 "Done: 1 employee, 2 movements" run --db "$db" "${april[@]}" --yes
paid "$db" "${april[@]}" '1001 Sueldo básico +160.00 +1,200,000.00.*1301 Cesantías +599,500.00'

# A sick leave.
company sick 6
expect 0 "Done: 1 employee, 2 movements" run --db "$db" "${april[@]}" --yes
paid "$db" "${april[@]}" '1001 Sueldo básico +216.00 +1,620,000.00.*1401 Incapacidad por enfermedad general +24.00 +130,000.00'
company sick-with-allowance 3 6
expect 0 "Done" run --db "$db" "${april[@]}" --yes
paid "$db" "${april[@]}" '1201 Auxilio de transporte +216.00 +145,800.00'

# The README's C example, built as it says, runs from another folder.
library=$(cd "$(dirname "$kavro")" && pwd)
awk '/^```c$/ { inside = 1; next } /^```$/ { inside = 0 } inside' "$root/README.md" > "$folder/host.c"
build=$(grep -o 'cc host.c [^`]*' "$root/README.md") || fail "the README does not say how to build its C example"
build=${build//\$PWD\/build/$library}
build=${build//-Lbuild/-L$library}
(cd "$root" && eval "${build/host.c/$folder/host.c -o $folder/host}") || fail "the C example does not build"
mkdir -p "$folder/elsewhere/build"
"$kavro" init --db "$folder/elsewhere/build/demo.db" --sample > /dev/null || fail "no sample"
(cd "$folder/elsewhere" && "$folder/host") || fail "the C example does not run from another folder"
