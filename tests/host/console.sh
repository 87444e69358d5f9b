#!/bin/bash
# The console host on SQLite, as a user drives it.
source "$(dirname "$0")/support.sh"
unset KAVRO_DB
db=$folder/payroll.db
run=(run --db "$db" "${april[@]}")
payslips() { "$kavro" show --db "$db" "${april[@]}"; }

expect 1 "there is no database" "${run[@]}"
[ ! -e "$db" ] || fail "a run created a database"
echo "a letter, not a database; long enough to be read as a header by SQLite" > "$folder/letter.txt"
expect 1 "not a payroll database" run --db "$folder/letter.txt" "${april[@]}"
sqlite3 "$folder/other.db" "CREATE TABLE T (A)"
expect 1 "not a payroll database" show --db "$folder/other.db" "${april[@]}"

expect 0 "sample company" init --db "$db" --sample
expect 1 "already has a table" init --db "$db"
expect 0 "--employee" run --help
expect 2 "--month" run --db "$db" --type 01 --class 01 --year 2024 --month 13 --period 1
expect 2 "--from" "${run[@]}" --select Ccosto --to B
expect 2 "--where" "${run[@]}" --select web --from A --to B
# A misspelt word is named, with the nearest that is known; nothing else of the arguments is repeated.
expect 2 "unknown option --peroid (did you mean --period?); see --help" run --db "$db" "${april[@]:0:8}" --peroid 1
expect 2 "unknown option --xyz; see --help" "${run[@]}" --xyz
expect 2 "unknown subcommand rn (did you mean run?)" rn --db "$db"
output=$("$kavro" run --dbb="odbc:PWD=Wr0ngSecret" "${april[@]}" 2>&1)
[ "$output" = "kavro: unknown option --dbb (did you mean --db?); see --help" ] || fail "a misspelt --db printed: $output"
[[ $("$kavro" run --db "$db" "${april[@]}" "PWD=Wr0ngSecret" 2>&1) != *Wr0ngSecret* ]] || fail "an extra was repeated"
expect 1 "has no period 2031-04-01" run --db "$db" --type 01 --class 01 --year 2031 --month 4 --period 1

expect 0 "Done: 3 employees" "${run[@]}" --select Ccosto --from ADMIN --to ADMIN
expect 0 "Done: 1 employee," "${run[@]}" --where "EMPLEADO = '003'"
expect 0 "Done: 11 employees" "${run[@]}" --yes
expect 0 "Done: 1 employee, 8 movements" "${run[@]}" --where "EMPLEADO = '001'" --yes  # the payslip of the README
expect 0 "Done: 11 employees" "${run[@]}" --yes
expect 0 "It replaced the earlier results of 2 employees." "${run[@]}" --kind P --yes
expect 0 "It replaced the earlier results of 11 employees." "${run[@]}" --yes
first=$(payslips)
[[ $first =~ Diego[^$'\n']*$'\n'\ +1001[^$'\n']*3,300,000.00 ]] || fail "the raise is not on the payslips: $first"

# None of these changes what the period holds.
expect 3 "nothing was changed" "${run[@]}"
expect 0 "Done: 1 employee," "${run[@]}" --employee "004 " --yes
expect 1 'there is no employee "10" in payroll type 01, class 01' "${run[@]}" --employee 10 --yes
sqlite3 "$db" "INSERT INTO EMP (EMPLEADO, TIPO_NOM, CLASE_NOM) VALUES ('004 ', '01', '01')"
expect 1 'the code "004" is that of 2 employees of payroll type 01, class 01' "${run[@]}" --employee 004 --yes
sqlite3 "$db" "DELETE FROM EMP WHERE EMPLEADO = '004 '"
expect 0 'no employee of payroll type 01, class 01 is in the selection: Ccosto from "NONE" to "NONE"' \
    "${run[@]}" --select Ccosto --from NONE --to NONE --yes
expect 0 "is in the selection: the condition EMPLEADO = '099'" "${run[@]}" --where "EMPLEADO = '099'" --yes
KAVRO_DB=$db expect 0 "Done: 11 employees" run "${april[@]}" --yes
KAVRO_DB=$folder/other.db expect 0 "Done: 11 employees" "${run[@]}" --yes
expect 1 "kavro: " "${run[@]}" --where "1 = 1; DELETE FROM MLQ" --yes
sqlite3 "$db" "UPDATE HSL SET F_AUMENTO = '16/04/2024' WHERE EMPLEADO = '012'"
expect 1 "HSL.F_AUMENTO holds '16/04/2024'" "${run[@]}" --yes
sqlite3 "$db" "UPDATE HSL SET F_AUMENTO = '2015-06-01' WHERE EMPLEADO = '012'"
sqlite3 "$db" "UPDATE HSL SET SALARIO = '1,300,000' WHERE EMPLEADO = '001'"
expect 1 "HSL.SALARIO holds '1,300,000'" "${run[@]}" --yes
# An error that quotes the data shows its control characters escaped, as kavro show does.
sqlite3 "$db" "UPDATE HSL SET SALARIO = '1' || char(27) || '[2J' WHERE EMPLEADO = '001'"
expect 1 "HSL.SALARIO holds '1\x1B[2J'" "${run[@]}" --yes
sqlite3 "$db" "UPDATE HSL SET SALARIO = 1300000 WHERE EMPLEADO = '001'"
# A whole number wider than the engine's is refused, as a code is: brought into its range it would order the concepts
# otherwise.
priority=$(sqlite3 "$db" "SELECT PRIORIDAD FROM CPT WHERE CONCEPTO = '1001'")
sqlite3 "$db" "UPDATE CPT SET PRIORIDAD = 3000000000 WHERE CONCEPTO = '1001'"
expect 1 "CPT.PRIORIDAD holds '3000000000', which is not a whole number from -2147483647 to 2147483647" "${run[@]}" --yes
sqlite3 "$db" "UPDATE CPT SET PRIORIDAD = $priority WHERE CONCEPTO = '1001'"
# A surname wider than the engine keeps changes no pay: the run is stored with it cut, and tells it.
sqlite3 "$db" "UPDATE EMP SET APELLIDO = APELLIDO || '|' || replace(hex(zeroblob(150)), '0', 'a') WHERE EMPLEADO = '001'"
characters=$(sqlite3 "$db" "SELECT length(APELLIDO) FROM EMP WHERE EMPLEADO = '001'")
expect 4 "EMP.APELLIDO holds a text of $characters characters, cut to 160, in the row with EMPLEADO '001'" \
    "${run[@]}" --yes --strict
[ "$(sqlite3 "$db" "SELECT DISTINCT length(APELLIDO) FROM MLQ WHERE EMPLEADO = '001'")" = 160 ] ||
    fail "the movements do not hold the surname cut to 160 characters"
sqlite3 "$db" "UPDATE EMP SET APELLIDO = substr(APELLIDO, 1, instr(APELLIDO, '|') - 1) WHERE EMPLEADO = '001'"

# awaited PID FILE CONDITION...: waits, for a minute at most, until the condition holds while the run of that process,
# which writes FILE, goes on. A loaded machine may take long to start a sanitized program, and a signal that comes
# before its handler is set would only kill it.
awaited() {
    local run=$1 output=$2
    shift 2
    for _ in $(seq 1200); do
        "$@" && return
        kill -0 "$run" 2> /dev/null || fail "the run ended before it was under way: $(cat "$output")"
        sleep 0.05
    done
    fail "the run was not under way after a minute: $(cat "$output")"
}
# Whether a run holds the database's write lock, and so is inside its transaction.
is_locked() { ! sqlite3 "$db" "BEGIN IMMEDIATE; ROLLBACK" 2> /dev/null; }

# Stopped by a signal in the middle of its transaction, slowed at the last employee's movements: the run rolls back,
# writes its trace and says so.
sqlite3 "$db" "CREATE TRIGGER SLOW BEFORE INSERT ON MLQ WHEN NEW.EMPLEADO = '012' BEGIN SELECT COUNT(*) FROM
    (WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000000) SELECT I FROM N); END"
interrupted="interrupted: nothing was changed"
traced() { sqlite3 "$db" "SELECT COUNT(*) FROM RRU WHERE NOMBRE = '$interrupted'"; }
before=$(traced)
for signal in TERM INT HUP; do
    # A job in the background starts with SIGINT ignored, which the run would keep.
    env --default-signal=INT "$kavro" "${run[@]}" --yes > "$folder/signalled" 2>&1 < /dev/null &
    awaited $! "$folder/signalled" is_locked
    kill -"$signal" $!
    wait $!
    status=$?
    output=$(cat "$folder/signalled")
    [ $status = 1 ] && [ "$(grep '^kavro: ' <<< "$output")" = "kavro: $interrupted" ] ||
        fail "SIG$signal ended the run with $status, and it printed: $output"
done
[ "$(traced)" = $((before + 3)) ] || fail "an interrupted run left no trace"
sqlite3 "$db" "DROP TRIGGER SLOW"
[ "$(payslips)" = "$first" ] || fail "an interrupted run changed the period's movements"

# The host's condition chooses before the run takes the write lock, and for no longer than Liq:LimiteWeb.
sqlite3 "$db" "INSERT INTO VSV (CLAVE, VALOR) VALUES ('Liq:LimiteWeb', '2')"
"$kavro" "${run[@]}" --yes --where "EMPLEADO IN (WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N)
    SELECT I FROM N)" > "$folder/endless" 2>&1 &
sleep 0.5
sqlite3 -cmd ".timeout 200" "$db" "BEGIN IMMEDIATE; ROLLBACK" || fail "the host's condition held the write lock"
wait $! && fail "an endless condition ended well"
grep -q "^kavro: the condition on the employees failed: it took longer" "$folder/endless" || fail "$(cat "$folder/endless")"
sqlite3 "$db" "DELETE FROM VSV WHERE CLAVE = 'Liq:LimiteWeb'"

# Runs take turns: a run waits for the lock as long as it is held, past SQLite's usual time-out, and on a terminal
# says so.
coproc holder { sqlite3 "$db"; }
exec 3>&"${holder[1]}"
echo "BEGIN IMMEDIATE; SELECT 'locked';" >&3
read -r <&"${holder[0]}"
started=$SECONDS
(sleep 6 && printf 'COMMIT;\n.quit\n' >&3) &
waited=$(script -qec "$kavro ${run[*]} --yes" /dev/null)
[[ $waited == *"Waiting for another run to end"*"Done: 11 employees"* ]] || fail "the waiting run printed: $waited"
[ $((SECONDS - started)) -ge 5 ] || fail "the run did not wait for the lock"
exec 3>&-
wait

# Without a terminal a wait is told in one line, and a signal stops the run that waits at once: a wait to write, and
# one to read the database at all, which opening it and preparing the period wait for.
for lock in IMMEDIATE EXCLUSIVE; do
    coproc holder { sqlite3 "$db"; }
    exec 3>&"${holder[1]}"
    echo "BEGIN $lock; SELECT 'locked';" >&3
    read -r <&"${holder[0]}"
    "$kavro" "${run[@]}" --yes > "$folder/stopped" 2>&1 &
    waiting=$!
    awaited $waiting "$folder/stopped" grep -q "^Waiting" "$folder/stopped"
    kill -TERM $waiting
    started=$SECONDS
    wait $waiting
    [ $? = 1 ] || fail "a run stopped while it waited did not fail: $(cat "$folder/stopped")"
    [ $((SECONDS - started)) -le 2 ] || fail "a run that waited for the lock did not stop at once"
    [ "$(grep -c "^Waiting for another run on the database to end.$" "$folder/stopped")" = 1 ] ||
        fail "a wait without a terminal was told as: $(cat "$folder/stopped")"
    grep -q "^kavro: interrupted: nothing was changed$" "$folder/stopped" || fail "$(cat "$folder/stopped")"
    printf 'COMMIT;\n.quit\n' >&3
    exec 3>&-
    wait
done

# What a run leaves undone is told after "Done", and nothing when there is nothing to say.
copy=$folder/copy.db
cp "$db" "$copy"
copied=(run --db "$copy" "${april[@]}" --yes)
[[ $("$kavro" "${copied[@]}" 2>&1) != *"Left undone"* ]] || fail "a complete run reported something left undone"
# A trace that cannot be stored is told after "Done", and the run is stored all the same.
sqlite3 "$copy" "CREATE TRIGGER FULL BEFORE INSERT ON RRU BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"
told=$("$kavro" "${copied[@]}" 2>&1)
[[ $? = 0 && $told == *"Done: 11 employees"*$'\n'"kavro: the run's trace could not be stored in RRU: the disk is full"* ]] ||
    fail "a run without its trace printed: $told"
sqlite3 "$copy" "DROP TRIGGER FULL"
expect 0 "Done: 11 employees" "${copied[@]}" --strict
# A key that the concept's own policy never reads pays as if it were not there: it is told with the policy that does.
sqlite3 "$copy" "INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES ('2001', 'No', 'No', 'Vlr_Tope', '900000')"
expect 4 "concept 2001 (LQ67S): key Vlr_Tope is read by LQ67S nowhere; LQ008 reads it"$'\n' "${copied[@]}" --strict
sqlite3 "$copy" "DELETE FROM CVR WHERE VARIABLE_ = 'Vlr_Tope'"
sqlite3 "$copy" "DELETE FROM ESSO WHERE CODIGO = 'UVT';
    INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD) VALUES ('1299', 'Nada', '1', 299, 'LQ999');
    UPDATE HSL SET SALARIO = 0 WHERE EMPLEADO = '005';
    UPDATE CVR SET DATO = '2,5' WHERE CONCEPTO = '1201' AND VARIABLE_ = 'NSalTope';
    INSERT INTO VSV (CLAVE, VALOR) VALUES ('liq:DiasVcmtCtr', 'ten')"
expect 0 "ESSO has no UVT for 2024; computed without it: 2101" "${copied[@]}"
# Every employee but 005, who has no salary, reaches the concept of an unknown policy: one cause, told once.
expect 0 "1 policy or restriction code not found:"$'\n'"    concept 1299, 10 employees (first " "${copied[@]}"
expect 0 "): Politica de Liquidacion LQ999 No encontrada Liquidacion Concepto 1299"$'\n' "${copied[@]}"
expect 0 "1 employee without salary, not liquidated:"$'\n'"    employee 005" "${copied[@]}"
expect 0 "1 message for the payroll user; kavro show" "${copied[@]}"
# Values that are no numbers: each once, the allowance's with the ten employees with a salary, who reach it.
expect 0 "2 values that are not numbers, read as 0; write decimals with a point:
    system parameter: key liq:DiasVcmtCtr holds \"ten\", which is not a number: read as 0 for the whole run
    concept 1201: key NSalTope holds \"2,5\", which is not a number: read as 0 for 10 employees" "${copied[@]}"
# For a script: the same run is stored as without --strict, and ends with 4.
lenient=$("$kavro" show --db "$copy" "${april[@]}")
sqlite3 "$copy" "DELETE FROM MLQ"
expect 4 "kavro: the run is stored, but left undone what is listed above" "${copied[@]}" --strict
[ "$("$kavro" show --db "$copy" "${april[@]}")" = "$lenient" ] || fail "a strict run stored other movements"
# June pays the service bonus to ten employees. Here it names a range table that does not exist, and the nine of
# them who have a salary go without it.
june=(run --db "$copy" --type 01 --class 01 --year 2024 --month 6 --period 1 --yes)
sqlite3 "$copy" "INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES ('1110', 'No', 'No', 'TABLAIMP', 'NOPE')"
expect 0 "1 missing setting left a concept not liquidated:"$'\n'"    concept 1110, 9 employees (first " "${june[@]}"
expect 0 "): TIM has no row of table class NOPE"$'\n' "${june[@]}"
# A seniority bonus with no table is a missing setting that its rule traces only when asked: the report is the same
# with the concept's trace off and on. The ten employees with a salary reach it.
sqlite3 "$copy" "INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD) VALUES ('1298', 'Antiguedad', '1', 298, 'LQ007')"
unset_line="1 missing setting left a concept not liquidated:"$'\n'"    concept 1298, 10 employees (first "
expect 0 "$unset_line" "${copied[@]}"
expect 0 "): No liquidado por Tabla de Antiguedad"$'\n' "${copied[@]}"
sqlite3 "$copy" "INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES ('1298', 'No', 'No', 'Debug', '1')"
expect 0 "$unset_line" "${copied[@]}"
[ "$(sqlite3 "$copy" "SELECT COUNT(*) FROM RRU WHERE NOMBRE LIKE '%No liquidado por Tabla de Antiguedad%'")" = 10 ] \
    || fail "the traced concept's lines are not in RRU"
# A contribution without its rate table pays nobody's; each cause is told once, with how many it touched.
sqlite3 "$copy" "UPDATE CPT SET TABLA = '' WHERE CONCEPTO = '2001'"
expect 0 "    concept 2001, 10 employees (first " "${copied[@]}"
expect 0 "): its table class is blank"$'\n' "${copied[@]}"
# A key that no rule reads is named with the nearest that one does; a name read under another case is no slip, and
# neither is one that a rule reads only on a path that this run did not take.
sqlite3 "$copy" "UPDATE CVR SET VARIABLE_ = 'TopMax' WHERE CONCEPTO = '2001' AND VARIABLE_ = 'TopeMax';
    INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES ('2002', 'No', 'No', 'TOPEMAX', '25'),
        ('2002', 'RL', '01', 'ForzVConPer', 'S'), ('9999', 'No', 'No', 'Nothing', 'S');
    INSERT INTO VSV (CLAVE, VALOR) VALUES ('Liq:CicloXestado', 'N'), ('Liq:BloqueoEmp', '10'), ('Liq:CajaCFF0202', 'S')"
unread=$("$kavro" "${copied[@]}" 2>&1)
[[ $unread == *"2 settings under a name that nothing reads, so the run went without them:"$'\n'* ]] \
    || fail "the unread keys are not counted: $unread"
[[ $unread == *"concept 2001 (LQ67S): key TopMax is read by nothing; did you mean TopeMax?"* ]] \
    || fail "a misspelt key is not told: $unread"
[[ $unread == *"system parameter Liq:BloqueoEmp is read by nothing; did you mean Liq:BloqueEmp?"* ]] \
    || fail "a misspelt system parameter is not told: $unread"
[[ $unread != *TOPEMAX* && $unread != *ForzVConPer* && $unread != *Nothing* && $unread != *CajaCFF* ]] \
    || fail "a key that a rule can read, or one of a concept of no run, was told: $unread"
[ "$(sqlite3 "$copy" "SELECT COUNT(*) FROM RRU WHERE NOMBRE LIKE '%TopMax is read by nothing%'")" = 1 ] \
    || fail "the trace does not tell the unread key"
# By state, an employee retired in the period without novelties is not paid, and is named; liq:CtrolRet N would not
# pay him either (below, one whom it would).
sqlite3 "$copy" "UPDATE EMP SET ESTADO = 'R', F_RETIRO = '2024-04-20' WHERE EMPLEADO = '003';
    DELETE FROM VSV WHERE CLAVE = 'Liq:CicloXestado'; UPDATE VSV SET VALOR = 'S' WHERE CLAVE = 'Liq:CicloxEstado';
    UPDATE VSV SET VALOR = 'N' WHERE CLAVE = 'liq:CtrolRet'"
expect 0 "1 employee of the payroll not liquidated:"$'\n'"    employee 003: retired on 20.04.2024 with no novelty of the period" \
    "${copied[@]}"
sqlite3 "$copy" "DELETE FROM VSY"
expect 1 "VSY has no system record; add it" "${copied[@]}"
sqlite3 "$copy" "ALTER TABLE CPT DROP COLUMN VALOR"
expect 1 "has no column VALOR; add it as kavro init creates it, or check --db" "${copied[@]}"
sqlite3 "$copy" "DROP TABLE CPT"
expect 1 "the database has no table CPT; create the tables with kavro init, or check --db" "${copied[@]}"

# Totals of ten thousand million widen the columns; a cut description ends at a word; the data's control characters
# are shown escaped.
cp "$db" "$copy"
sqlite3 "$copy" "UPDATE MLQ SET VALOR = 12345678901 WHERE EMPLEADO = '001' AND CONCEPTO = '1001';
    UPDATE CPT SET DESCRIPCION = 'Sueldo básico de la quincena ordinaria' || char(27) || '[2J' WHERE CONCEPTO = '1001'"
payslip=$("$kavro" show --db "$copy" "${april[@]}" --employee 001)
# 12,345,678,901 + 13,542 + 18,958 + 15,167 + 162,000 + 120,000 = 12,346,008,568, two wider than a column's room.
[[ $payslip == *"1001 Sueldo básico de la quincena         240.00  12,345,678,901.00"* ]] || fail "the payslip: $payslip"
[[ $payslip == *"Total                                             12,346,008,568.00         107,814.00"* ]] \
    || fail "the totals merge: $payslip"
sqlite3 "$copy" "UPDATE CPT SET DESCRIPCION = 'Sueldo' || char(27) || '[2J' WHERE CONCEPTO = '1001'"
[[ $("$kavro" show --db "$copy" "${april[@]}" --employee 001) == *'Sueldo\x1B[2J'* ]] || fail "an escape reached the terminal"

# A leaver whom liq:CtrolRet would pay up to his last day, but whom the run does not take without novelties.
cp "$db" "$copy"
sqlite3 "$copy" "UPDATE EMP SET ESTADO = 'R', F_RETIRO = '2024-04-20' WHERE EMPLEADO = '004';
    DELETE FROM VSV WHERE CLAVE = 'Liq:CicloxEstado'; INSERT INTO VSV (CLAVE, VALOR) VALUES ('liq:CtrolRet', 'S')"
expect 0 "Done: 10 employees" run --db "$copy" "${april[@]}" --yes
expect 0 "1 employee who retired in the period, not liquidated for how liq:CtrolRet and Liq:CicloxEstado combine:
    employee 004: retired on 20.04.2024; liq:CtrolRet S pays him up to that day, but Liq:CicloxEstado S takes a retired employee only in state R and with novelties of the period; set Liq:CicloxEstado to N to pay him" \
    run --db "$copy" "${april[@]}" --yes
sqlite3 "$copy" "INSERT INTO VSV (CLAVE, VALOR) VALUES ('Liq:CicloxEstado', 'N')"
leaver=$("$kavro" run --db "$copy" "${april[@]}" --yes)
[[ $leaver == "Done: 11 employees"* && $leaver != *"retired in the period"* ]] || fail "the leaver's run printed: $leaver"

# The last run's trace of an employee, in the order written; of one concept when asked. Here the transport allowance
# is traced, and paid only when reported, which it is for nobody.
cp "$db" "$copy"
expect 0 ", the last, wrote no trace line of employee 002, concept 1201. To trace a concept, give it the key Debug" \
    trace --db "$copy" --employee 002 --concept 1201
expect 2 "--employee is required" trace --db "$copy"
sqlite3 "$copy" "INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES
    ('1201', 'No', 'No', 'Debug', '1'), ('1201', 'No', 'No', 'SoloNVN', 'S')"
"$kavro" run --db "$copy" "${april[@]}" --yes > /dev/null && "$kavro" run --db "$copy" "${april[@]}" --yes > /dev/null
traced=$("$kavro" trace --db "$copy" --employee 002 --concept 1201)
[[ $traced == "Run "*", employee 002:"$'\n'"1201   ------------INICIA CONCEPTO 1201 EMPLEADO 002 "*$'\n'*"1201   Concepto 1201 No liquidado por SoloNVN S sin novedades w_Rep# 0" ]] \
    || fail "the trace of a concept passed over: $traced"
[ "$(grep -c 'INICIA CONCEPTO' <<< "$traced")" = 1 ] || fail "the trace of the last run holds an earlier one's: $traced"
# A re-run of one employee hides no other's trace: it points to the run that has it, which --run lists.
"$kavro" run --db "$copy" "${april[@]}" --yes --employee 001 > /dev/null
last=$(sqlite3 "$copy" "SELECT MAX(CORRIDA) FROM RRU")
expect 0 "Run $last, the last, wrote no trace line of employee 002, concept 1201. Run $((last - 1)) did: kavro trace --run $((last - 1)) --employee 002 --concept 1201. The concept has the key Debug, so run $last did not reach his concepts" \
    trace --db "$copy" --employee 002 --concept 1201
expect 0 "Run $((last - 1)), employee 002:"$'\n'"1201   ------------INICIA CONCEPTO 1201 EMPLEADO 002" \
    trace --db "$copy" --employee 002 --concept 1201 --run $((last - 1))
expect 0 "Run $last (the last), employee 001:" trace --db "$copy" --employee 001 --concept 1201
expect 2 "there is no run $((last + 1)); the last is $last" trace --db "$copy" --employee 001 --run $((last + 1))
expect 0 "No employee has the code 10, and no run traced one." trace --db "$copy" --employee 10
# A trace table that an earlier version created, with another program's line, gets its columns from the next run.
sqlite3 "$copy" "DROP TABLE RRU; CREATE TABLE RRU (NOMBRE VARCHAR(1500) NOT NULL DEFAULT '');
    INSERT INTO RRU VALUES ('an earlier line')"
# Listing it changes nothing of it.
expect 0 "The trace table holds no numbered run yet." trace --db "$copy" --employee 002
expect 2 "there is no run 1; the trace holds none yet" trace --db "$copy" --employee 002 --run 1
[ "$(sqlite3 "$copy" "SELECT COUNT(*) FROM pragma_table_info('RRU')")" = 1 ] || fail "listing the trace changed RRU"
"$kavro" run --db "$copy" "${april[@]}" --yes > /dev/null
expect 0 "No liquidado por SoloNVN" trace --db "$copy" --employee 002 --concept 1201
[ "$(sqlite3 "$copy" "SELECT CORRIDA FROM RRU WHERE NOMBRE = 'an earlier line'")" = 0 ] || fail "an earlier line was lost"

# Killed in the middle: the last employee's first movement never finishes being stored.
sqlite3 "$db" "CREATE VIEW ENDLESS AS WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N) SELECT I FROM N;
    CREATE TRIGGER STALL BEFORE INSERT ON MLQ WHEN NEW.EMPLEADO = '012' BEGIN SELECT COUNT(*) FROM ENDLESS; END"
(timeout --signal KILL 2 "$kavro" "${run[@]}" --yes) > /dev/null 2>&1 && fail "the stalled run reported success"

[ "$(payslips)" = "$first" ] || fail "the period's movements changed"
