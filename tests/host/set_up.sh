#!/bin/bash
# Slips of a set-up, each made on the sample company: the run stores what the rules pay, tells the slip in words that
# name it, and ends with 4 under --strict. The right sample ends with 0.
source "$(dirname "$0")/support.sh"
unset KAVRO_DB

sample=$folder/sample.db
"$kavro" init --db "$sample" --sample > /dev/null || fail "no sample"
expect 0 "Done: 11 employees" run --db "$sample" "${april[@]}" --yes --strict

fortnight=(--type 02 --class 01 --year 2024 --month 4 --period 1)
payroll=("${april[@]}")

# slip TEXT SQL: the sample with that change tells the text, and ends with 4 under --strict, in the payroll of
# $payroll.
slip() {
    local text=$1 db=$folder/slip.db
    cp "$sample" "$db"
    sqlite3 -bail "$db" "$2" || fail "the slip does not load: $2"
    expect 4 "$text" run --db "$db" "${payroll[@]}" --yes --strict
}

# intended EMPLOYEES SQL: a set-up that may look like a slip but is meant; the run ends with 0.
intended() {
    local db=$folder/intended.db
    cp "$sample" "$db"
    sqlite3 -bail "$db" "$2" || fail "the set-up does not load: $2"
    expect 0 "Done: $1 employees" run --db "$db" "${payroll[@]}" --yes --strict
}

slip "concept 2001, 11 employees (first 011): it totals grouping SAL, whose concept 1O01 CPT lacks" \
    "UPDATE CAD SET CONCEPTO = '1O01' WHERE AGRUPACION = 'SAL' AND CONCEPTO = '1001'"
slip "concept 2001, 11 employees (first 011): grouping SALX has no rows in CAD" \
    "UPDATE CVR SET DATO = 'SALX' WHERE CONCEPTO = '2001' AND VARIABLE_ = 'Agrup_Cpt_BA'"
slip "employee 099: novelties of the period name an employee whom EMP lacks" \
    "UPDATE NVN SET EMPLEADO = '099' WHERE CNSNVN = 1"
slip "novelties of the period name concept 1O11, which CPT lacks" "UPDATE NVN SET CONCEPTO = '1O11' WHERE CNSNVN = 1"
slip "novelties are filed under period 2024-04-02, which the calendar (CPR) of payroll type 01, class 01 lacks" \
    "UPDATE NVN SET PERIODO = '02' WHERE CNSNVN = 1"
slip "concept 1011, employee 001: a novelty with a blank ENVIO" "UPDATE NVN SET ENVIO = '' WHERE CNSNVN = 1"
slip "concept 1011, employee 001: a novelty with negative hours" "UPDATE NVN SET HORAS = -2 WHERE CNSNVN = 1"
slip "concept 1011, employee 001: its factor is 0" "UPDATE CPT SET FACTOR = 0 WHERE CONCEPTO = '1011'"
slip "employee 006: two salary rows (HSL) on the date of the salary that he is paid by" \
    "INSERT INTO HSL (EMPLEADO, F_AUMENTO, SALARIO) VALUES ('006', '2019-10-07', 2800000)"
slip "employee 001: a retirement (EMP.F_RETIRO) dated before the hire" \
    "UPDATE EMP SET F_RETIRO = '2020-12-31', ESTADO = 'R' WHERE EMPLEADO = '001'"
slip "employee 003: a retirement (EMP.F_RETIRO) dated before the hire (F_INGRESO), so he is paid as one in service" \
    "UPDATE EMP SET F_RETIRO = '2024-04-10' WHERE EMPLEADO = '003'"
slip "employee 002: EMP names payroll class (CLASE_NOM) '1', which CNM lacks, so no run pays the employee" \
    "UPDATE EMP SET CLASE_NOM = '1' WHERE EMPLEADO = '002'"
slip "2 employees (first 002): EMP names payroll type (TIPO_NOM) '1', which TNM lacks" \
    "UPDATE EMP SET TIPO_NOM = '1' WHERE EMPLEADO IN ('002', '003')"
# A novelty filed under another payroll than the employee's: his payroll's runs read none of it, and the other's
# take no one of his; the same whether the other's calendar holds the period or not.
slip "employee 001: novelties are filed under payroll type 1, class 01, period 2024-04-02, but EMP holds the employee in payroll type 01, class 01, and are never paid; file them under one of the periods of his payroll" \
    "UPDATE NVN SET TIPO_NOM = '1', PERIODO = '02' WHERE CNSNVN = 1"
slip "employee 001: novelties are filed under payroll type 02, class 01, period 2024-04-02, but EMP holds the employee in payroll type 01, class 01" \
    "UPDATE NVN SET TIPO_NOM = '02', PERIODO = '02' WHERE CNSNVN = 1"
slip "concept 2201, employee 006: an instalment names a loan (N_PRESTAMO) that MSP lacks" \
    "UPDATE NVN SET N_PRESTAMO = 'P-9999' WHERE CNSNVN = 4"
slip "concept 2003, employee 002: TIM class FS has no row from 8 to 16" \
    "UPDATE TIM SET LIMITE_SUP = 8 WHERE CLASE_TIMP = 'FS' AND LIMITE_INF = 4"
slip "concept 2002, employee 003: no affiliation (ESE) to service PE, entity P1, which the concept needs, so it is not liquidated; add the affiliation; for one who pays no pension on purpose, set EMP.F_JUBILADO (a pensioner) or a contributor type (EMP.TIPO_COTIZANTE) whose TCOT row has COT_PENSION 0 and COT_SALUD 1 (an apprentice)" \
    "DELETE FROM ESE WHERE EMPLEADO = '003' AND SERVICIO = 'PE'"
slip "concept 2002, employee 003: no affiliation (ESE) to service PE" \
    "DELETE FROM ESE WHERE EMPLEADO = '003' AND SERVICIO = 'PE';
    INSERT INTO TCOT (TIPO_COTIZANTE, DESCRIPCION, COT_SALUD, COT_PENSION) VALUES ('01', 'Dependiente', 1, 1);
    UPDATE EMP SET TIPO_COTIZANTE = '01' WHERE EMPLEADO = '003'"
# A contributor type loaded without its flags has them all at 0, which says nothing of the pension.
slip "concept 2002, employee 003: no affiliation (ESE) to service PE" \
    "DELETE FROM ESE WHERE EMPLEADO = '003' AND SERVICIO = 'PE';
    INSERT INTO TCOT (TIPO_COTIZANTE, DESCRIPCION) VALUES ('01', 'Dependiente');
    UPDATE EMP SET TIPO_COTIZANTE = '01' WHERE EMPLEADO = '003'"
slip "employee 003: hired within the period but marked as paid before (EMP.IND_P_LIQ" \
    "UPDATE EMP SET IND_P_LIQ = '1' WHERE EMPLEADO = '003'"
slip "concept 2101, 11 employees (first 011): it totals grouping RSAL, whose concept 2001 is liquidated after it" \
    "UPDATE CPT SET PRIORIDAD = 290 WHERE CONCEPTO = '2101'"
slip "employee 005: a vacation (VAC) whose return (F_REG_R) comes before its departure" \
    "UPDATE VAC SET F_REG_R = '2024-04-05' WHERE EMPLEADO = '005'"
slip "the minimum wage of 2024 is 1,300,000 in ESSO (SALARIOS) but 1,160,000 in VSY.SAL_MIN_LEGA" \
    "UPDATE VSY SET SAL_MIN_LEGA = 1160000"
slip "affiliations (ESE) to service SX, which SER lacks" "UPDATE ESE SET SERVICIO = 'SX' WHERE EMPLEADO = '004' AND SERVICIO = 'SA'"
slip "PRF has no row, so there is no withholding table class" "DELETE FROM PRF"
slip "concept 2001 (LQ67S): key Liq:Debug is a system parameter" \
    "INSERT INTO CVR (CONCEPTO, VARIABLE_, DATO) VALUES ('2001', 'Liq:Debug', '1')"
slip "system parameter Npag is a concept's key" "INSERT INTO VSV (CLAVE, VALOR) VALUES ('Npag', '1')"

payroll=("${fortnight[@]}")
novelty="INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ENVIO, EMPLEADO, CONCEPTO, HORAS, F_NOVEDAD, F_P_LIQ)"
slip "employee 101: novelties are filed under period 2024-04-03, which the calendar (CPR) of payroll type 02, class 01 lacks" \
    "$novelty VALUES ('02', '01', '2024', '04', '03', '01', '101', '1011', 2, '2024-04-10', '2024-04-15')"
slip "employee 199: novelties of the period name an employee whom EMP lacks" \
    "$novelty VALUES ('02', '01', '2024', '04', '01', '01', '199', '1011', 2, '2024-04-10', '2024-04-15')"
slip "employee 101: hired within the period but marked as paid before (EMP.IND_P_LIQ" \
    "UPDATE EMP SET F_INGRESO = '2024-04-08', F_ANTIGUEDAD = '2024-04-08' WHERE EMPLEADO = '101';
    UPDATE HSL SET F_AUMENTO = '2024-04-08' WHERE EMPLEADO = '101'"
slip "concept 2002, employee 101: no affiliation (ESE) to service PE" \
    "DELETE FROM ESE WHERE EMPLEADO = '101' AND SERVICIO = 'PE'"
# The monthly payroll's slips are its own.
intended 9 "UPDATE NVN SET EMPLEADO = '099' WHERE CNSNVN = 1"
payroll=("${april[@]}")

# A health affiliation is everyone's: its line gives no pensioner's way out.
cp "$sample" "$folder/slip.db"
sqlite3 -bail "$folder/slip.db" "DELETE FROM ESE WHERE EMPLEADO = '003' AND SERVICIO = 'SA'" || fail "no slip"
told=$("$kavro" run --db "$folder/slip.db" "${april[@]}" --yes --strict 2>&1 < /dev/null)
[[ $? = 4 && $told == *"concept 2001, employee 003: no affiliation (ESE) to service SA, entity E1"* &&
    $told != *F_JUBILADO* ]] || fail "a missing health affiliation is told as: $told"

# A pensioner has no pension affiliation on purpose, and says so by the day his pension began, or by a contributor
# type marked as a pensioner's; an apprentice by a contributor type that pays no pension.
intended 11 "DELETE FROM ESE WHERE EMPLEADO = '011' AND SERVICIO = 'PE';
    UPDATE EMP SET F_JUBILADO = '2023-06-01' WHERE EMPLEADO = '011'"
intended 11 "DELETE FROM ESE WHERE EMPLEADO = '011' AND SERVICIO = 'PE';
    INSERT INTO TCOT (TIPO_COTIZANTE, DESCRIPCION, COT_SALUD, COT_PENSION, PENSIONADO) VALUES ('P', 'Pensionado', 1, 1, '1');
    UPDATE EMP SET TIPO_COTIZANTE = 'P' WHERE EMPLEADO = '011'"
intended 11 "DELETE FROM ESE WHERE EMPLEADO = '003' AND SERVICIO = 'PE';
    INSERT INTO TCOT (TIPO_COTIZANTE, DESCRIPCION, COT_SALUD, COT_PENSION) VALUES ('19', 'Aprendiz', 1, 0);
    UPDATE EMP SET TIPO_COTIZANTE = '19' WHERE EMPLEADO = '003'"

# One rehired keeps the date of his last retirement, which stops nothing while his state is blank.
intended 11 "UPDATE EMP SET F_RETIRO = '2020-12-31' WHERE EMPLEADO = '001'"

# A concept no longer in CPT stays in its grouping for the totals of what was paid with it (the service bonus's
# average of SAL); the paid history holds it, so it is no slip.
intended 11 "INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES ('SAL', '1099', '+', 100);
    INSERT INTO ACU (EMPLEADO, CONCEPTO, ANO, MES, PERIODO, TIPO_NOM, CLASE_NOM, F_P, VALOR)
    VALUES ('001', '1099', '2023', '12', '01', '01', '01', '2023-12-31', 50000)"

# A folder is no database, and a date that is not one is told for the employee whose row holds it.
expect 1 "$folder is a folder, not a database file; name the file in it" run --db "$folder" "${april[@]}" --yes
cp "$sample" "$folder/slip.db"
sqlite3 -bail "$folder/slip.db" "UPDATE VAC SET F_SAL_R = '2024-04-31' WHERE EMPLEADO = '005'" || fail "no wrong date"
expect 1 "VAC.F_SAL_R holds '2024-04-31', which is not a date (write it as YYYY-MM-DD), in the row with CNSVAC '1', EMPLEADO '005'" \
    run --db "$folder/slip.db" "${april[@]}" --yes
sqlite3 -bail "$folder/slip.db" "UPDATE VAC SET F_SAL_R = '2024-04-08' WHERE EMPLEADO = '005';
    UPDATE HSL SET F_AUMENTO = '2019-10-7' WHERE EMPLEADO = '006'" || fail "no wrong date"
expect 1 "HSL.F_AUMENTO holds '2019-10-7', which is not a date (write it as YYYY-MM-DD), in the row with CNSHSL '7', EMPLEADO '006', F_AUMENTO '2019-10-7'" \
    run --db "$folder/slip.db" "${april[@]}" --yes

# A leaver of the period without novelties, whom the default liq:CtrolRet does not pay up to his last day.
cp "$sample" "$folder/slip.db"
sqlite3 -bail "$folder/slip.db" "DELETE FROM VSV WHERE CLAVE IN ('liq:CtrolRet', 'Liq:CicloxEstado');
    UPDATE EMP SET ESTADO = 'R', F_RETIRO = '2024-04-20' WHERE EMPLEADO = '004'" || fail "no leaver"
expect 4 "employee 004: retired on 20.04.2024 with no novelty of the period; Liq:CicloxEstado S takes a retired employee only for his novelties; liq:CtrolRet N pays no leaver up to that day: set it to S, and Liq:CicloxEstado to N" \
    run --db "$folder/slip.db" "${april[@]}" --yes --strict
