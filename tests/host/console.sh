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
expect 1 "has no period 2031-04-01" run --db "$db" --type 01 --class 01 --year 2031 --month 4 --period 1

expect 0 "Done: 3 employees" "${run[@]}" --select Ccosto --from ADMIN --to ADMIN
expect 0 "Done: 1 employee," "${run[@]}" --where "EMPLEADO = '003'"
expect 0 "Done: 11 employees" "${run[@]}" --yes
first=$(payslips)
[[ $first =~ Diego[^$'\n']*$'\n'\ +1001[^$'\n']*3,300,000.00 ]] || fail "the raise is not on the payslips: $first"

# None of these changes what the period holds.
expect 3 "nothing was changed" "${run[@]}"
expect 0 "Done: 1 employee," "${run[@]}" --employee "004 " --yes
KAVRO_DB=$db expect 0 "Done: 11 employees" run "${april[@]}" --yes
KAVRO_DB=$folder/other.db expect 0 "Done: 11 employees" "${run[@]}" --yes
expect 1 "kavro: " "${run[@]}" --where "1 = 1; DELETE FROM MLQ" --yes
sqlite3 "$db" "UPDATE HSL SET F_AUMENTO = '16/04/2024' WHERE EMPLEADO = '012'"
expect 1 "HSL.F_AUMENTO holds '16/04/2024'" "${run[@]}" --yes
sqlite3 "$db" "UPDATE HSL SET F_AUMENTO = '2015-06-01' WHERE EMPLEADO = '012'"
sqlite3 "$db" "UPDATE HSL SET SALARIO = '1,300,000' WHERE EMPLEADO = '001'"
expect 1 "HSL.SALARIO holds '1,300,000'" "${run[@]}" --yes
sqlite3 "$db" "UPDATE HSL SET SALARIO = 1300000 WHERE EMPLEADO = '001'"

# Stopped by a signal while the last employee's movements are stored: the run rolls back, writes its trace and says so.
sqlite3 "$db" "CREATE TRIGGER SLOW BEFORE INSERT ON MLQ WHEN NEW.EMPLEADO = '012' BEGIN SELECT COUNT(*) FROM
    (WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000000) SELECT I FROM N); END"
interrupted="interrupted: nothing was changed"
traced() { sqlite3 "$db" "SELECT COUNT(*) FROM RRU WHERE NOMBRE = '$interrupted'"; }
before=$(traced)
for signal in TERM INT HUP; do
    output=$(timeout --preserve-status --signal "$signal" 0.5 "$kavro" "${run[@]}" --yes 2>&1 < /dev/null)
    status=$?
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

coproc holder { sqlite3 "$db"; }
echo "BEGIN IMMEDIATE; SELECT 'locked';" >&"${holder[1]}"
read -r <&"${holder[0]}"
expect 1 "locked by another program" "${run[@]}" --yes
echo ".quit" >&"${holder[1]}"
wait

# Killed in the middle: the last employee's first movement never finishes being stored.
sqlite3 "$db" "CREATE VIEW ENDLESS AS WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N) SELECT I FROM N;
    CREATE TRIGGER STALL BEFORE INSERT ON MLQ WHEN NEW.EMPLEADO = '012' BEGIN SELECT COUNT(*) FROM ENDLESS; END"
(timeout --signal KILL 2 "$kavro" "${run[@]}" --yes) > /dev/null 2>&1 && fail "the stalled run reported success"

[ "$(payslips)" = "$first" ] || fail "the period's movements changed"
