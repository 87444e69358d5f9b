#!/bin/bash
# The console host on the PostgreSQL of scripts/with-postgresql.
[ -n "${KAVRO_TEST_SERVER:-}" ] || exit 77
source "$(dirname "$0")/support.sh"
# A database of its own on the server, for each pass of the tests, and its location.
new_database() {
    psql -qc "DROP DATABASE IF EXISTS $1" && psql -qc "CREATE DATABASE $1" || fail "no database"
    case $KAVRO_TEST_SERVER in
        odbc:*) location=${KAVRO_TEST_SERVER/Database=postgres/Database=$1} ;;
        *) location=${KAVRO_TEST_SERVER%/postgres}/$1 ;;
    esac
}
new_database console
export KAVRO_DB=$location PGDATABASE=console
case $KAVRO_DB in
    odbc:*) wrong=${KAVRO_DB/PWD=*/PWD=Wr0ngSecret} ;;
    *) wrong=${KAVRO_DB/:\/\/$PGUSER@/://$PGUSER:Wr0ngSecret@} ;;
esac

liquidate_sample() {
    local db=$1 payslips=$2
    expect 0 "sample company" init --db "$db" --sample
    for month in 4 6; do
        period=(--type 01 --class 01 --year 2024 --month "$month" --period 1)
        expect 0 "Done" run --db "$db" "${period[@]}" --yes
        "$kavro" show --db "$db" "${period[@]}" >> "$payslips"
    done
}
liquidate_sample "$KAVRO_DB" "$folder/on-server"
liquidate_sample "$folder/payroll.db" "$folder/on-sqlite"
diff "$folder/on-server" "$folder/on-sqlite" || fail "the two databases pay differently"

# The closing of docs/company.md runs on the server as it does on SQLite.
new_database closing
closing=$location
expect 0 "sample company" init --db "$closing" --sample
expect 0 "Done" run --db "$closing" "${april[@]}" --yes
close_period 01 04 01 psql -q -v ON_ERROR_STOP=1 -d closing
closed=$(psql -d closing -Atc "SELECT COUNT(*), SUM(VALOR), MAX(F_P) FROM ACU; SELECT ACUM_PAG FROM MSP WHERE N_PRESTAMO = 'P-0001';
    SELECT IND_P_LIQ FROM EMP WHERE EMPLEADO = '003'")
[ "$closed" = "$(psql -d closing -Atc "SELECT COUNT(*), SUM(VALOR) FROM MLQ WHERE ESTADO <> '1'")|2024-04-30 00:00:00"$'\n2400000\n1' ] ||
    fail "closing April on the server left: $closed"
# So does the reopening: April reopened is as its first run found it, and closed again as it was closed.
recipe 3 | psql -q -v ON_ERROR_STOP=1 -d closing > /dev/null || fail "the reopening does not load on the server"
reopened=$(psql -d closing -Atc "SELECT COUNT(*) FROM ACU; SELECT ACUM_PAG FROM MSP WHERE N_PRESTAMO = 'P-0001';
    SELECT IND_P_LIQ FROM EMP WHERE EMPLEADO = '003'")
[ "$reopened" = $'0\n2250000' ] || fail "reopening April on the server left: $reopened"
close_period 01 04 01 psql -q -v ON_ERROR_STOP=1 -d closing
again=$(psql -d closing -Atc "SELECT COUNT(*), SUM(VALOR), MAX(F_P) FROM ACU;
    SELECT ACUM_PAG FROM MSP WHERE N_PRESTAMO = 'P-0001'; SELECT IND_P_LIQ FROM EMP WHERE EMPLEADO = '003'")
[ "$again" = "$closed" ] || fail "closing April again on the server left: $again"
# And the sample's fortnightly quarter pays the same on both.
new_database quarter
quarter=$location
expect 0 "sample company" init --db "$quarter" --sample
expect 0 "sample company" init --db "$folder/quarter.db" --sample
on_server=$(pay_quarter "$quarter" psql -q -At -v ON_ERROR_STOP=1 -d quarter) || fail "$on_server"
on_sqlite=$(pay_quarter "$folder/quarter.db" sqlite3 -bail "$folder/quarter.db") || fail "$on_sqlite"
[ "$on_server" = "$on_sqlite" ] || fail "the quarter pays differently: $(diff <(echo "$on_sqlite") <(echo "$on_server"))"
expect 1 "already has a table" init

# Runs that start together pay once.
movements=$(psql -Atc "SELECT COUNT(*) FROM MLQ")
for _ in 1 2 3; do "$kavro" run "${april[@]}" --yes > /dev/null 2>&1 & done
wait
[ "$(psql -Atc "SELECT COUNT(*) FROM MLQ")" = "$movements" ] || fail "runs at once paid more than once"

# The host's condition chooses before the run locks MLQ.
"$kavro" run "${april[@]}" --yes --where "(SELECT pg_sleep(2)) IS NULL" > /dev/null 2>&1 &
sleep 0.5
psql -qc "BEGIN; LOCK TABLE MLQ IN EXCLUSIVE MODE NOWAIT; ROLLBACK" || fail "the host's condition held the lock on MLQ"
wait $! || fail "a run on a slow condition failed"
# A run that finds another's lock waits for it, and on a terminal says so.
psql -qc "BEGIN; LOCK TABLE MLQ IN EXCLUSIVE MODE; SELECT pg_sleep(3); COMMIT" > /dev/null &
held="SELECT COUNT(*) FROM pg_locks L JOIN pg_class C ON C.oid = L.relation WHERE C.relname = 'mlq' AND L.granted
    AND L.mode = 'ExclusiveLock'"
until [ "$(psql -Atc "$held")" = 1 ]; do sleep 0.1; done
waited=$(script -qec "$kavro run ${april[*]} --yes" /dev/null)
[[ $waited == *"Waiting for another run to end"*"Done: 11 employees"* ]] || fail "the waiting run printed: $waited"
wait
# SIGTERM stops a run that waits for another's lock at once: the server is asked to give up the wait.
psql -qc "BEGIN; LOCK TABLE MLQ IN EXCLUSIVE MODE; SELECT pg_sleep(5); COMMIT" > /dev/null &
until [ "$(psql -Atc "$held")" = 1 ]; do sleep 0.1; done
"$kavro" run "${april[@]}" --yes > "$folder/stopped" 2>&1 &
sleep 1
started=$(date +%s%N)
kill -TERM $!
wait $! && fail "a run stopped while waiting ended done"
(( ($(date +%s%N) - started) / 1000000 < 2500 )) || fail "a run waited for the lock after SIGTERM"
grep -q "interrupted: nothing was changed" "$folder/stopped" || fail "a run stopped while waiting printed: $(cat "$folder/stopped")"
wait

# A server that accepts connections and never answers, through the tests' proxy: a run ends by itself within the
# bounds that the address sets, and at SIGINT or SIGTERM within a second, saying so.
proxy_program=$2
coproc proxy { "$proxy_program" "$PGHOST" "$PGPORT"; }
read -r port <&"${proxy[0]}"
tell() {
    echo "$1" >&"${proxy[1]}"
    read -r answer <&"${proxy[0]}"
    [ "$answer" = ok ] || fail "the proxy did not $1"
}
milliseconds_since() { echo $((($(date +%s%N) - $1) / 1000000)); }
case $KAVRO_DB in
    odbc:*)
        muted="${KAVRO_DB/Port=$PGPORT/Port=$port};pqopt={connect_timeout=5 keepalives_idle=2 keepalives_interval=1"
        muted+=" keepalives_count=1}"
        ;;
    *) muted="${KAVRO_DB/:$PGPORT\//:$port/}?connect_timeout=5&keepalives_idle=2&keepalives_interval=1&keepalives_count=1" ;;
esac
tell mute
started=$(date +%s%N)
expect 1 "cannot connect" run --db "$muted" "${april[@]}" --yes
(($(milliseconds_since "$started") < 5000 + 2000)) || fail "a run waited for a mute server past its bound"
# A signal ends a run that is still connecting to it, at once.
env --default-signal=INT "$kavro" run --db "$muted" "${april[@]}" --yes > "$folder/muted" 2>&1 &
sleep 0.5 && kill -INT $! && started=$(date +%s%N)
wait $!
status=$? took=$(milliseconds_since "$started")
[[ $status = 1 && $took -lt 1000 && $(cat "$folder/muted") == *"kavro: interrupted: nothing was changed"* ]] ||
    fail "a run connecting to a mute server ended at SIGINT with $status after $took ms: $(cat "$folder/muted")"
sleeping="SELECT COUNT(*) FROM pg_stat_activity WHERE query LIKE '%pg_sleep(4)%' AND state = 'active'
    AND pid <> pg_backend_pid()"
for signal in none INT TERM; do
    tell forward
    # A job in the background starts with SIGINT ignored, which the run would keep.
    env --default-signal=INT "$kavro" run --db "$muted" "${april[@]}" --yes --where "(SELECT pg_sleep(4)) IS NULL" \
        > "$folder/muted" 2>&1 &
    until [ "$(psql -Atc "$sleeping")" = 1 ]; do
        kill -0 $! 2> /dev/null || fail "the run ended before it asked the server: $(cat "$folder/muted")"
        sleep 0.05
    done
    tell mute
    started=$(date +%s%N)
    [ $signal = none ] || { sleep 0.5 && kill -$signal $! && started=$(date +%s%N); }
    wait $!
    status=$? took=$(milliseconds_since "$started")
    case $signal in
        none) [[ $status = 1 && $took -lt $((3000 + 5000 + 2000)) && $(cat "$folder/muted") == *"nothing was changed"* ]] ;;
        *) [[ $status = 1 && $took -lt 1000 && $(cat "$folder/muted") == *"kavro: interrupted: nothing was changed"* ]] ;;
    esac || fail "a run on a mute server ($signal) ended with $status after $took ms: $(cat "$folder/muted")"
    psql -qAtc "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query LIKE '%pg_sleep(4)%'
        AND pid <> pg_backend_pid()" > /dev/null
done
tell forward
expect 0 "Done: 11 employees" run --db "$muted" "${april[@]}" --yes

expect 1 "cannot connect" run --db "$wrong" "${april[@]}"
expect 1 "cannot connect" run --db "odbc:Driver=Wr0ngSecret;PWD={Wr0ngSecret}" "${april[@]}"
for db in "$wrong" "${wrong#odbc:}" "odbc:Driver=x,PWD=Wr0ngSecret" "DSN=x;PWD = Wr0ngSecret" postgresql://u:Wr0ngSecret@h; do
    ! "$kavro" run --db "$db" "${april[@]}" 2>&1 | grep -q Wr0ngSecret || fail "an error shows the password"
done
# libpq takes the password from PGPASSWORD, as the whole script does, or from the password file.
if [[ $KAVRO_DB == postgresql://* ]]; then
    echo "$PGHOST:$PGPORT:console:$PGUSER:$PGPASSWORD" > "$folder/passwords"
    chmod 600 "$folder/passwords"
    PGPASSWORD= PGPASSFILE=$folder/passwords expect 0 "" show "${april[@]}"
    for db in "${wrong/Wr0ngSecret/Wr0ng%53ecret}" "$KAVRO_DB?password=Wr0ngSecret"; do
        ! "$kavro" run --db "$db" "${april[@]}" 2>&1 | grep -q -E "Wr0ngSecret|Wr0ng%53ecret" ||
            fail "an error shows the password"
    done
fi

# The server refuses the last employee's first movement, which waits in a batch: the run fails whole, and the trace,
# written after the rollback on the same connection, has the one report of a one-row insert.
before=$(psql -Atc "SELECT * FROM MLQ ORDER BY CNSMLQ")
psql -qc "DELETE FROM RRU; CREATE FUNCTION refuse() RETURNS trigger AS 'BEGIN RAISE EXCEPTION ''the movement is refused''; END' LANGUAGE plpgsql;
    CREATE TRIGGER refuse BEFORE INSERT ON MLQ FOR EACH ROW WHEN (NEW.EMPLEADO = '012') EXECUTE FUNCTION refuse()"
expect 1 "the movement is refused" run "${april[@]}" --yes
[ "$(psql -Atc "SELECT * FROM MLQ ORDER BY CNSMLQ")" = "$before" ] || fail "a refused batch changed the movements"
reports=$(psql -Atc "SELECT NOMBRE FROM RRU WHERE NOMBRE LIKE '%the movement is refused%'")
[[ $(wc -l <<< "$reports") = 1 && $reports == " ERROR "*"INSERT INTO MLQ ("* && $reports != *"), ("* ]] ||
    fail "a refused batch is reported as: $reports"
psql -qc "DROP TRIGGER refuse ON MLQ"

# The server ends the connection at the last employee's first movement.
before=$(psql -Atc "SELECT * FROM MLQ ORDER BY CNSMLQ")
psql -qc "CREATE FUNCTION hang_up() RETURNS trigger AS 'BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END' LANGUAGE plpgsql;
    CREATE TRIGGER hang_up BEFORE INSERT ON MLQ FOR EACH ROW WHEN (NEW.EMPLEADO = '012') EXECUTE FUNCTION hang_up()"
expect 1 "connection" run "${april[@]}" --yes
[ "$(psql -Atc "SELECT * FROM MLQ ORDER BY CNSMLQ")" = "$before" ] || fail "the period's movements changed"
psql -qc "ALTER TABLE CPT DROP COLUMN VALOR"
expect 1 "a table of the database has no column VALOR; add it as kavro init creates it" run "${april[@]}" --yes
psql -qc "DROP TABLE CPT"
expect 1 "the database has no table CPT; create the tables with kavro init, or check --db" run "${april[@]}" --yes
