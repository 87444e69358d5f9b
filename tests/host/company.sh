#!/bin/bash
# The first company of docs/company.md, set up and paid as the page says.
source "$(dirname "$0")/support.sh"
unset KAVRO_DB
db=$folder/payroll.db
page=$(dirname "$0")/../../docs/company.md

sed -n '/^```sql$/,/^```$/{/^```/d;p}' "$page" > "$folder/company.sql"
[ -s "$folder/company.sql" ] || fail "the page has no SQL"
expect 0 "" init --db "$db"
sqlite3 -bail "$db" < "$folder/company.sql" || fail "the page's SQL does not load"
expect 3 "nothing was changed" run --db "$db" "${april[@]}"
expect 0 "Done: 1 employee, 1 movement" run --db "$db" "${april[@]}" --yes
payslip=$("$kavro" show --db "$db" "${april[@]}")
[[ $payslip =~ 1001\ Sueldo\ básico\ +240.00\ +1,800,000.00 ]] || fail "the page's payslip is not paid: $payslip"
