# Shared by the tests that drive the console host. The first argument of each is the kavro program.

kavro=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
april=(--type 01 --class 01 --year 2024 --month 4 --period 1)
root=$(dirname "$0")/../..

fail() {
    echo "FAILED: $*"
    exit 1
}

# expect STATUS TEXT ARGUMENT...: kavro ends with that status and prints that text. A failure prints one line.
expect() {
    local status=$1 text=$2 output
    shift 2
    output=$("$kavro" "$@" 2>&1 < /dev/null)
    [ $? = "$status" ] && [[ $output == *"$text"* ]] || fail "kavro $* should give $status and \"$text\", but printed: $output"
    [ "$status" = 0 ] || [ "$status" = 3 ] || [ "$(grep -c '^kavro: ' <<< "$output")" = 1 ] || fail "kavro $* printed: $output"
}

# recipe N: the Nth block of SQL of docs/company.md.
recipe() {
    awk -v n="$1" '/^```sql$/ { block++; inside = block == n; next } /^```$/ { inside = 0; next } inside' \
        "$root/docs/company.md"
}

# close_period TYPE MONTH PERIOD CLIENT...: the closing of docs/company.md, for that period of class 01 in 2024,
# through the database's client.
close_period() {
    local april="'01' AS TIPO_NOM, '01' AS CLASE_NOM, '2024' AS ANO, '04' AS MES, '01' AS PERIODO"
    local period="'$1' AS TIPO_NOM, '01' AS CLASE_NOM, '2024' AS ANO, '$2' AS MES, '$3' AS PERIODO"
    recipe 2 | sed "s/SELECT $april/SELECT $period/" | "${@:4}" > /dev/null ||
        fail "the closing of $1 $2 $3 does not load"
}

# pay_quarter DB CLIENT...: the sample's fortnightly payroll from January to March 2024, each fortnight closed. Prints
# each movement of the quarter: month-fortnight, employee, concept, hours, amount.
pay_quarter() {
    local db=$1 period month fortnight
    shift
    for period in 01-01 01-02 02-01 02-02 03-01 03-02; do
        month=${period%-*} fortnight=${period#*-}
        # 103 leaves on Friday 8 March, and the company records it before it pays March.
        [ "$period" = 03-01 ] && { echo "UPDATE EMP SET ESTADO = 'R', F_RETIRO = '2024-03-08' WHERE EMPLEADO = '103'" |
            "$@" > /dev/null || fail "the leaver is not recorded"; }
        expect 0 "Done" run --db "$db" --type 02 --class 01 --year 2024 --month "$month" --period "$fortnight" --yes
        close_period 02 "$month" "$fortnight" "$@"
    done
    echo "SELECT MES || '-' || PERIODO || ' ' || EMPLEADO || ' ' || CONCEPTO || ' ' ||
        CAST(CAST(HORAS AS INTEGER) AS VARCHAR(20)) || ' ' || CAST(CAST(VALOR AS INTEGER) AS VARCHAR(20))
        FROM ACU WHERE TIPO_NOM = '02'" | "$@" | sort
}
