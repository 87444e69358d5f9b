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

# reopen_period TYPE MONTH PERIOD: the reopening of docs/company.md, for that period of class 01 in 2024, on db.
reopen_period() {
    local april="'01' AS TIPO_NOM, '01' AS CLASE_NOM, '2024' AS ANO, '04' AS MES, '01' AS PERIODO"
    local period="'$1' AS TIPO_NOM, '01' AS CLASE_NOM, '2024' AS ANO, '$2' AS MES, '$3' AS PERIODO"
    recipe 3 | sed "s/SELECT $april/SELECT $period/" | sqlite3 -bail "$db" > /dev/null ||
        fail "the reopening of $1 $2 $3 does not load"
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
state() {
    sqlite3 "$db" "SELECT COUNT(*), SUM(VALOR), MIN(F_P), MAX(F_P) FROM ACU;
        SELECT COUNT(*), SUM(VALOR) FROM MLQ WHERE ESTADO <> '1';
        SELECT IND_P_LIQ FROM EMP WHERE EMPLEADO = '003';
        SELECT ACUM_PAG FROM MSP WHERE N_PRESTAMO = 'P-0001';
        SELECT GROUP_CONCAT(STATE) FROM (SELECT EMPLEADO || ESTADO AS STATE FROM VAC ORDER BY EMPLEADO)"
}
# fails_halfway RECIPE: that recipe, stopped at its vacations, leaves April as it was, to be run again whole.
fails_halfway() {
    local before
    before=$(state)
    sqlite3 "$db" "CREATE TRIGGER HALT BEFORE UPDATE ON VAC BEGIN SELECT RAISE(ABORT, 'held'); END" || fail "no trigger"
    recipe "$1" | sqlite3 -bail "$db" > /dev/null 2>&1 && fail "recipe $1 went on past a failure"
    sqlite3 "$db" "DROP TRIGGER HALT" || fail "no trigger to drop"
    [ "$(state)" = "$before" ] || fail "recipe $1, failed half-way, left: $(state)"
}
fails_halfway 2
close_period 01 04 01 sqlite3 -bail "$db"
closed=$(state)
moved=$(sed -n 2p <<< "$closed")
[[ $closed == "${moved%%|*}|${moved#*|}|2024-04-30|2024-04-30"$'\n'"$moved"$'\n1\n2400000.0\n0053,0113,1051' ]] ||
    fail "closing April left: $closed"
close_period 01 04 01 sqlite3 -bail "$db"
[ "$(state)" = "$closed" ] || fail "closing April again changed it: $(state)"

# Reopened, April is as its first run found it: nothing in the history, 006 owing 150,000, 003 not yet paid once, the
# vacations to be paid. Run again, it pays its 59 movements, and closed again, it is as it was closed.
fails_halfway 3
reopen_period 01 04 01
[ "$(state)" = "0|||"$'\n'"$moved"$'\n\n2250000.0\n0051,0111,1051' ] || fail "reopening April left: $(state)"
[ "$(sqlite3 "$db" "SELECT COUNT(*) FROM CIERRE")" = 0 ] || fail "reopening April kept its record"
expect 0 "Done: 11 employees, 59 movements" run --db "$db" "${april[@]}" --yes
close_period 01 04 01 sqlite3 -bail "$db"
[ "$(state)" = "$closed" ] || fail "closing April once more left: $(state)"
# A fortnight's late correction. 108 owes 600,000 of a loan at 250,000 a fortnight. Closing the first fortnight twice
# by mistake changes nothing, so the second pays the solidarity fund and the withholding of the month less the first
# fortnight's (60,000 and 787,120, as the quarter test works them out) and a whole instalment of the 350,000 left. The
# second, closed and reopened, pays the same again; closed again, 750,000 of the loan is paid.
quincena=$folder/quincena.db
expect 0 "" init --db "$quincena" --sample
sqlite3 -bail "$quincena" "INSERT INTO MSP (EMPLEADO, N_PRESTAMO, DESCRIPCION, F_PRESTAMO, MONTO_T, ACUM_PAG, CUOTA)
        VALUES ('108', 'P-0108', 'Préstamo', '2024-03-20', 850000, 250000, 250000);
    INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ENVIO, EMPLEADO, CONCEPTO, VALOR, N_PRESTAMO, F_NOVEDAD,
                     F_P_LIQ) VALUES
        ('02', '01', '2024', '04', '01', '01', '108', '2201', 250000, 'P-0108', '2024-04-15', '2024-04-15'),
        ('02', '01', '2024', '04', '02', '01', '108', '2201', 250000, 'P-0108', '2024-04-30', '2024-04-30')" ||
    fail "no loan"
second=("${fortnight[@]}" --period 2)
second_fortnight_pays() {
    paid "$quincena" "${second[@]}" --employee 108 \
        '2003 Fondo de solidaridad +60,000.00.*2101 Retención en la fuente +787,120.00.*'\
'2201 Cuota de préstamo +250,000.00'
}
expect 0 "Done" run --db "$quincena" "${fortnight[@]}" --period 1 --yes
close_period 02 04 01 sqlite3 -bail "$quincena"
close_period 02 04 01 sqlite3 -bail "$quincena"
expect 0 "Done" run --db "$quincena" "${second[@]}" --yes
second_fortnight_pays
close_period 02 04 02 sqlite3 -bail "$quincena"
history() {
    sqlite3 "$quincena" "SELECT COUNT(*), SUM(VALOR) FROM ACU; SELECT ACUM_PAG FROM MSP WHERE EMPLEADO = '108'"
}
first_closing=$(history)
db=$quincena reopen_period 02 04 02
expect 0 "Done" run --db "$quincena" "${second[@]}" --yes
second_fortnight_pays
close_period 02 04 02 sqlite3 -bail "$quincena"
closed=$(history)
[ "$closed" = "$first_closing" ] && [ "${closed##*$'\n'}" = 750000.0 ] ||
    fail "closed again: $closed, once: $first_closing"

may=(--type 01 --class 01 --year 2024 --month 5 --period 1)
expect 0 "Done" run --db "$db" "${may[@]}" --yes
paid "$db" "${may[@]}" --employee 005 '1001 Sueldo básico +240.00 +3,600,000.00'

# A fortnightly payroll beside the monthly one, with one transport allowance for both.
company fortnightly 4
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
company leaver 5
expect 0 "Done: 1 employee, 1 movement" run --db "$db" "${april[@]}" --yes
paid "$db" "${april[@]}" '1001 Sueldo básico +160.00 +1,200,000.00'
company settled 6
expect 0 "Done: 1 employee, 2 movements" run --db "$db" "${april[@]}" --yes
paid "$db" "${april[@]}" '1001 Sueldo básico +160.00 +1,200,000.00.*1301 Cesantías +599,500.00'
# His contributions of those days, and without liq:CtrolRet H none.
company settled-contributions 6 7
expect 0 "Done: 1 employee, 4 movements" run --db "$db" "${april[@]}" --yes
paid "$db" "${april[@]}" '1001 Sueldo básico +160.00 +1,200,000.00.*1301 Cesantías +599,500.00.*'\
'2001 Aporte a salud +48,000.00.*2002 Aporte a pensión +48,000.00'
sqlite3 "$db" "DELETE FROM VSV WHERE CLAVE = 'liq:CtrolRet'" || fail "no change"
expect 0 "Done: 1 employee, 2 movements" run --db "$db" "${april[@]}" --yes

# A sick leave.
company sick 8
expect 0 "Done: 1 employee, 2 movements" run --db "$db" "${april[@]}" --yes
paid "$db" "${april[@]}" '1001 Sueldo básico +216.00 +1,620,000.00.*1401 Incapacidad por enfermedad general +24.00 +130,000.00'
company sick-with-allowance 4 8
expect 0 "Done" run --db "$db" "${april[@]}" --yes
paid "$db" "${april[@]}" '1201 Auxilio de transporte +216.00 +145,800.00'

# The README's C example, built as it says, runs from another folder.
library=$(cd "$(dirname "$kavro")" && pwd)
awk '/^```c$/ { inside = 1; next } /^```$/ { inside = 0 } inside' "$root/README.md" > "$folder/host.c"
build=$(grep -o 'cc host.c [^`]*' "$root/README.md") || fail "the README does not say how to build its C example"
build=${build//\$PWD\/build/$library}
build=${build//-Lbuild/-L$library}
# A library built with the sanitizers runs only in a program that is built with them too.
if ldd "$library/libkavro.so" | grep -q libasan; then build="$build -fsanitize=address,undefined"; fi
(cd "$root" && eval "${build/host.c/$folder/host.c -o $folder/host}") || fail "the C example does not build"
mkdir -p "$folder/elsewhere/build"
"$kavro" init --db "$folder/elsewhere/build/demo.db" --sample > /dev/null || fail "no sample"
(cd "$folder/elsewhere" && "$folder/host") || fail "the C example does not run from another folder"
