-- A fortnightly payroll beside the monthly one, for the plant's second shift. Its salaries are a fortnight's pay, and
-- it shares the monthly payroll's concepts but for two allowances whose amounts are a month's.

INSERT INTO TNM (TIPO_NOM, DESCRIPCION, HORS_POR_MES, HRS_DIA, DIAS_P) VALUES ('02', 'Quincenal', 240, 8, 15);
INSERT INTO NOM (TIPO_NOM, CLASE_NOM, DESCRIPCION, CALENDARIO, MND_PATRON, RAZON_SOCIAL)
VALUES ('02', '01', 'Nómina quincenal', 'C', 'COP', 'Textiles La Ceiba S.A.S.');
INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, DESCRIPCION, F_INI, F_FIN, MES_CONTABLE) VALUES
    ('02', '01', '2024', '01', '01', 'Primera quincena de enero', '2024-01-01', '2024-01-15', '01'),
    ('02', '01', '2024', '01', '02', 'Segunda quincena de enero', '2024-01-16', '2024-01-31', '01'),
    ('02', '01', '2024', '02', '01', 'Primera quincena de febrero', '2024-02-01', '2024-02-15', '02'),
    ('02', '01', '2024', '02', '02', 'Segunda quincena de febrero', '2024-02-16', '2024-02-29', '02'),
    ('02', '01', '2024', '03', '01', 'Primera quincena de marzo', '2024-03-01', '2024-03-15', '03'),
    ('02', '01', '2024', '03', '02', 'Segunda quincena de marzo', '2024-03-16', '2024-03-31', '03'),
    ('02', '01', '2024', '04', '01', 'Primera quincena de abril', '2024-04-01', '2024-04-15', '04'),
    ('02', '01', '2024', '04', '02', 'Segunda quincena de abril', '2024-04-16', '2024-04-30', '04'),
    ('02', '01', '2024', '05', '01', 'Primera quincena de mayo', '2024-05-01', '2024-05-15', '05'),
    ('02', '01', '2024', '05', '02', 'Segunda quincena de mayo', '2024-05-16', '2024-05-31', '05'),
    ('02', '01', '2024', '06', '01', 'Primera quincena de junio', '2024-06-01', '2024-06-15', '06'),
    ('02', '01', '2024', '06', '02', 'Segunda quincena de junio', '2024-06-16', '2024-06-30', '06'),
    ('02', '01', '2024', '07', '01', 'Primera quincena de julio', '2024-07-01', '2024-07-15', '07'),
    ('02', '01', '2024', '07', '02', 'Segunda quincena de julio', '2024-07-16', '2024-07-31', '07'),
    ('02', '01', '2024', '08', '01', 'Primera quincena de agosto', '2024-08-01', '2024-08-15', '08'),
    ('02', '01', '2024', '08', '02', 'Segunda quincena de agosto', '2024-08-16', '2024-08-31', '08'),
    ('02', '01', '2024', '09', '01', 'Primera quincena de septiembre', '2024-09-01', '2024-09-15', '09'),
    ('02', '01', '2024', '09', '02', 'Segunda quincena de septiembre', '2024-09-16', '2024-09-30', '09'),
    ('02', '01', '2024', '10', '01', 'Primera quincena de octubre', '2024-10-01', '2024-10-15', '10'),
    ('02', '01', '2024', '10', '02', 'Segunda quincena de octubre', '2024-10-16', '2024-10-31', '10'),
    ('02', '01', '2024', '11', '01', 'Primera quincena de noviembre', '2024-11-01', '2024-11-15', '11'),
    ('02', '01', '2024', '11', '02', 'Segunda quincena de noviembre', '2024-11-16', '2024-11-30', '11'),
    ('02', '01', '2024', '12', '01', 'Primera quincena de diciembre', '2024-12-01', '2024-12-15', '12'),
    ('02', '01', '2024', '12', '02', 'Segunda quincena de diciembre', '2024-12-16', '2024-12-31', '12');
INSERT INTO TEV (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ENVIO)
SELECT CPR.TIPO_NOM, CPR.CLASE_NOM, CPR.ANO, CPR.MES, CPR.PERIODO, MODULES.ENVIO
FROM CPR, (SELECT DISTINCT ENVIO FROM TEV) MODULES
WHERE CPR.TIPO_NOM = '02';

INSERT INTO EMP (TIPO_NOM, CLASE_NOM, EMPLEADO, APELLIDO, NOMBRE, F_INGRESO, REL_LABORAL, CCOSTO, IND_P_LIQ) VALUES
    -- minimum wage, with overtime in January
    ('02', '01', '101', 'Vargas Leal', 'Julián', '2022-07-01', '50', 'PLANTA', '1'),
    -- hired on Monday 22 January
    ('02', '01', '102', 'Cárdenas Ruiz', 'Sofía', '2024-01-22', '50', 'PLANTA', ''),
    -- leaves on Friday 8 March: the company then marks him retired, as docs/company.md says
    ('02', '01', '103', 'Ospina Toro', 'Mario', '2020-05-04', '50', 'PLANTA', '1'),
    -- a raise on Tuesday 20 February
    ('02', '01', '104', 'Restrepo Gómez', 'Natalia', '2019-09-02', '50', 'PLANTA', '1'),
    -- fifteen working days of vacation from Monday 22 January
    ('02', '01', '105', 'Mejía Duque', 'Olga', '2018-02-05', '50', 'PLANTA', '1'),
    -- a loan that runs out in February
    ('02', '01', '106', 'Gaviria Soto', 'Pedro', '2021-03-01', '50', 'PLANTA', '1'),
    -- the solidarity fund from the month's second fortnight
    ('02', '01', '107', 'Montoya Arango', 'Raquel', '2017-01-16', '50', 'PLANTA', '1'),
    -- the solidarity fund, and withholding tax on the month
    ('02', '01', '108', 'Uribe Castaño', 'Tomás', '2016-08-01', '50', 'PLANTA', '1'),
    -- above the cap of 25 minimum wages in the month, at the fund's highest rate
    ('02', '01', '109', 'Duque Salazar', 'Victoria', '2015-03-02', '50', 'PLANTA', '1');
UPDATE EMP SET F_ANTIGUEDAD = F_INGRESO, F_ULT_SALAR = F_INGRESO, DOCTO_IDENT = EMPLEADO, PROCEDIMTO = '1',
    REL_SINDICAL = 'NO'
WHERE TIPO_NOM = '02';
UPDATE EMP SET F_ULT_SALAR = '2024-02-20' WHERE EMPLEADO = '104';

INSERT INTO HSL (EMPLEADO, F_AUMENTO, SALARIO) VALUES
    ('101', '2022-07-01', 650000),
    ('102', '2024-01-22', 1000000),
    ('103', '2020-05-04', 1200000),
    ('104', '2019-09-02', 1500000),
    ('104', '2024-02-20', 1800000),
    ('105', '2018-02-05', 1500000),
    ('106', '2021-03-01', 900000),
    ('107', '2017-01-16', 3000000),
    ('108', '2016-08-01', 6000000),
    ('109', '2015-03-02', 20000000);

INSERT INTO ESE (EMPLEADO, EMP_SS, SERVICIO, F_VIGENCIA)
SELECT EMPLEADO, 'E1', 'SA', F_INGRESO FROM EMP WHERE TIPO_NOM = '02'
UNION ALL SELECT EMPLEADO, 'P1', 'PE', F_INGRESO FROM EMP WHERE TIPO_NOM = '02';

-- The service bonus goes with the fortnight that ends June's semester, and with the first of December, so that it is
-- paid by the 20th, as the law wants.
UPDATE CPR SET CON_PER_01 = 'S' WHERE TIPO_NOM = '02' AND (MES = '06' AND PERIODO = '02' OR MES = '12' AND PERIODO = '01');

-- A leaver without a settlement is paid in full up to his last day.
INSERT INTO VSV (CLAVE, VALOR) VALUES ('liq:CtrolRet', 'S'), ('Liq:CicloxEstado', 'N');

-- The transport allowance of the fortnightly payroll pays 5,400 for each day of the period: 15 in every fortnight, on
-- the 30-day calendar. The monthly one counts to the end of the month, and would pay a month in the first fortnight.
-- The worker grouping QUIN, which holds the fortnightly payroll's employees, keeps each to its own payroll.
INSERT INTO OGR (OFICIO, AGRUPACION, DESCRIPCION)
SELECT EMPLEADO, 'QUIN', 'Nómina quincenal' FROM EMP WHERE TIPO_NOM = '02';
UPDATE CPT SET AGRUP_TRAB = 'QUIN' WHERE CONCEPTO = '1201';
INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD, VALOR, AGRUP_TRAB)
VALUES ('1202', 'Auxilio de transporte', '1', 202, 'LQ26A', 30, 'QUIN');
INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES
    ('1202', 'No', 'No', 'Pm1Ps1', 'I'),
    ('1202', 'No', 'No', 'TpPago', 'D'),
    ('1202', 'No', 'No', 'CtlDiasMes', 'N'),
    ('1202', 'No', 'No', 'TpOrdinario', 'L'),
    ('1202', 'No', 'No', 'DivisorDIAS', '30'),
    ('1202', 'No', 'No', 'Ctl_min', 'S'),
    ('1202', 'No', 'No', 'SalariosTope', 'Legal'),
    ('1202', 'No', 'No', 'NSalTope', '2'),
    ('1202', 'No', 'No', 'GrbHoras', 'S');
INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES ('GRAV', '1202', '+', 100), ('DEV', '1202', '+', 100);

-- The food allowance's table gives a month's amount by the month's salary; the fortnightly one, a fortnight's. Each is
-- kept to its payroll by a period conditioner that only that payroll's periods hold.
UPDATE CPR SET CON_PER_02 = 'S' WHERE TIPO_NOM = '01';
UPDATE CPR SET CON_PER_03 = 'S' WHERE TIPO_NOM = '02';
UPDATE VSY SET D_CON_PER_02 = 'Mensual', D_CON_PER_03 = 'Quincenal';
INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES ('1250', 'No', 'No', 'N_Con_Per', '2');
INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD)
VALUES ('1251', 'Auxilio de alimentación', '1', 251, 'LQ090');
INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES
    ('1251', 'No', 'No', 'TpBase', 'T'),
    ('1251', 'No', 'No', 'TABLAIMP', 'AQ'),
    ('1251', 'Ag', 'Ag', 'Agrup_Cpt_AC', 'BAS'),
    ('1251', 'No', 'No', 'N_Con_Per', '3');
INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01) VALUES
    ('AQ', 0, 1500000, 60000),
    ('AQ', 1500000, 2000000, 45000);
INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES ('DEV', '1251', '+', 100);

-- Two hours of daytime overtime, and the instalments of a loan of 500,000: the third is stopped at the 100,000 left.
INSERT INTO MSP (EMPLEADO, N_PRESTAMO, DESCRIPCION, F_PRESTAMO, MONTO_T, ACUM_PAG, CUOTA)
VALUES ('106', 'P-0101', 'Préstamo de vivienda', '2023-12-20', 500000, 0, 200000);
INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ENVIO, EMPLEADO, CCOSTO, CONCEPTO, HORAS, VALOR, N_PRESTAMO, CUOTA_P, F_NOVEDAD, F_P_LIQ) VALUES
    ('02', '01', '2024', '01', '02', '01', '101', 'PLANTA', '1011', 2, 0, '', '', '2024-01-23', '2024-01-31'),
    ('02', '01', '2024', '01', '01', '01', '106', 'PLANTA', '2201', 0, 200000, 'P-0101', '001', '2024-01-15', '2024-01-15'),
    ('02', '01', '2024', '01', '02', '01', '106', 'PLANTA', '2201', 0, 200000, 'P-0101', '002', '2024-01-31', '2024-01-31'),
    ('02', '01', '2024', '02', '01', '01', '106', 'PLANTA', '2201', 0, 200000, 'P-0101', '003', '2024-02-15', '2024-02-15');

-- Fifteen working days from Monday 22 January run to Wednesday 7 February. The vacation is paid period by period
-- (TIPO_PAG 'S'), so that each month's contributions take its own days: 9 in January (the 31st is not paid) and 7 in
-- February.
INSERT INTO VAC (EMPLEADO, ANO, CNS, ESTADO, TIPO_PAG, DIAS_P, DIAS_VAC, F_SAL_P, F_REG_P, F_SAL_R, F_REG_R)
VALUES ('105', 2023, 1, '1', 'S', 15, 15, '2024-01-22', '2024-02-08', '2024-01-22', '2024-02-08');
