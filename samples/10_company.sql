-- Textiles La Ceiba S.A.S., an invented company: one monthly payroll on the 30-day calendar, in 2024.

INSERT INTO TNM (TIPO_NOM, DESCRIPCION, HORS_POR_MES, HRS_DIA, DIAS_P) VALUES ('01', 'Mensual', 240, 8, 30);
INSERT INTO CNM (CLASE_NOM, DESCRIPCION, DIAS_VAC, DIAS_P_SERV) VALUES ('01', 'General', 15, 30);
INSERT INTO NOM (TIPO_NOM, CLASE_NOM, DESCRIPCION, CALENDARIO, MND_PATRON, RAZON_SOCIAL)
VALUES ('01', '01', 'Nómina mensual', 'C', 'COP', 'Textiles La Ceiba S.A.S.');

-- The legal values of 2024. The labour relation of an integral salary is 'SI', and 30 % of it is not salary.
INSERT INTO VSY (SAL_MIN_LEGA, PORC_SAL_INT, REL_SALIN, CLASE_DIA, CPTO_BAS, POL_03)
VALUES (1300000, 30, 'SI', 'H', '1001', 'LQ003');
INSERT INTO ESSO (ANO, CODIGO, VALOR) VALUES
    ('2024', 'SALARIOS', 1300000),
    ('2024', 'SUBTRANSP', 162000),
    ('2024', 'UVT', 47065);

-- Every movement is rounded to whole pesos.
INSERT INTO VSV (CLAVE, VALOR) VALUES ('Liq:Redondeo', 'U');

INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, DESCRIPCION, F_INI, F_FIN, MES_CONTABLE) VALUES
    ('01', '01', '2024', '01', '01', 'Enero de 2024', '2024-01-01', '2024-01-31', '01'),
    ('01', '01', '2024', '02', '01', 'Febrero de 2024', '2024-02-01', '2024-02-29', '02'),
    ('01', '01', '2024', '03', '01', 'Marzo de 2024', '2024-03-01', '2024-03-31', '03'),
    ('01', '01', '2024', '04', '01', 'Abril de 2024', '2024-04-01', '2024-04-30', '04'),
    ('01', '01', '2024', '05', '01', 'Mayo de 2024', '2024-05-01', '2024-05-31', '05'),
    ('01', '01', '2024', '06', '01', 'Junio de 2024', '2024-06-01', '2024-06-30', '06'),
    ('01', '01', '2024', '07', '01', 'Julio de 2024', '2024-07-01', '2024-07-31', '07'),
    ('01', '01', '2024', '08', '01', 'Agosto de 2024', '2024-08-01', '2024-08-31', '08'),
    ('01', '01', '2024', '09', '01', 'Septiembre de 2024', '2024-09-01', '2024-09-30', '09'),
    ('01', '01', '2024', '10', '01', 'Octubre de 2024', '2024-10-01', '2024-10-31', '10'),
    ('01', '01', '2024', '11', '01', 'Noviembre de 2024', '2024-11-01', '2024-11-30', '11'),
    ('01', '01', '2024', '12', '01', 'Diciembre de 2024', '2024-12-01', '2024-12-31', '12');

-- Sundays and public holidays.
INSERT INTO DNH (CLASE, F_NOHABIL, CLASE_DIA) VALUES
    ('01', '2024-01-07', 'D'), ('01', '2024-01-14', 'D'), ('01', '2024-01-21', 'D'), ('01', '2024-01-28', 'D'),
    ('01', '2024-02-04', 'D'), ('01', '2024-02-11', 'D'), ('01', '2024-02-18', 'D'), ('01', '2024-02-25', 'D'),
    ('01', '2024-03-03', 'D'), ('01', '2024-03-10', 'D'), ('01', '2024-03-17', 'D'), ('01', '2024-03-24', 'D'),
    ('01', '2024-03-31', 'D'), ('01', '2024-04-07', 'D'), ('01', '2024-04-14', 'D'), ('01', '2024-04-21', 'D'),
    ('01', '2024-04-28', 'D'), ('01', '2024-05-05', 'D'), ('01', '2024-05-12', 'D'), ('01', '2024-05-19', 'D'),
    ('01', '2024-05-26', 'D'), ('01', '2024-06-02', 'D'), ('01', '2024-06-09', 'D'), ('01', '2024-06-16', 'D'),
    ('01', '2024-06-23', 'D'), ('01', '2024-06-30', 'D'), ('01', '2024-07-07', 'D'), ('01', '2024-07-14', 'D'),
    ('01', '2024-07-21', 'D'), ('01', '2024-07-28', 'D'), ('01', '2024-08-04', 'D'), ('01', '2024-08-11', 'D'),
    ('01', '2024-08-18', 'D'), ('01', '2024-08-25', 'D'), ('01', '2024-09-01', 'D'), ('01', '2024-09-08', 'D'),
    ('01', '2024-09-15', 'D'), ('01', '2024-09-22', 'D'), ('01', '2024-09-29', 'D'), ('01', '2024-10-06', 'D'),
    ('01', '2024-10-13', 'D'), ('01', '2024-10-20', 'D'), ('01', '2024-10-27', 'D'), ('01', '2024-11-03', 'D'),
    ('01', '2024-11-10', 'D'), ('01', '2024-11-17', 'D'), ('01', '2024-11-24', 'D'), ('01', '2024-12-01', 'D'),
    ('01', '2024-12-15', 'D'), ('01', '2024-12-22', 'D'), ('01', '2024-12-29', 'D');
INSERT INTO DNH (CLASE, F_NOHABIL, CLASE_DIA, IND_FEST) VALUES
    ('01', '2024-01-01', 'F', 'S'), ('01', '2024-01-08', 'F', 'S'), ('01', '2024-03-25', 'F', 'S'),
    ('01', '2024-03-28', 'F', 'S'), ('01', '2024-03-29', 'F', 'S'), ('01', '2024-05-01', 'F', 'S'),
    ('01', '2024-05-13', 'F', 'S'), ('01', '2024-06-03', 'F', 'S'), ('01', '2024-06-10', 'F', 'S'),
    ('01', '2024-07-01', 'F', 'S'), ('01', '2024-07-20', 'F', 'S'), ('01', '2024-08-07', 'F', 'S'),
    ('01', '2024-08-19', 'F', 'S'), ('01', '2024-10-14', 'F', 'S'), ('01', '2024-11-04', 'F', 'S'),
    ('01', '2024-11-11', 'F', 'S'), ('01', '2024-12-08', 'F', 'S'), ('01', '2024-12-25', 'F', 'S');

-- IND_P_LIQ is blank until an employee has been paid once.
INSERT INTO EMP (TIPO_NOM, CLASE_NOM, EMPLEADO, APELLIDO, NOMBRE, F_INGRESO, REL_LABORAL, CCOSTO, IND_P_LIQ) VALUES
    -- minimum wage, with overtime
    ('01', '01', '001', 'Rojas Pinzón', 'Ana Milena', '2021-02-01', '50', 'PLANTA', '1'),
    -- integral salary
    ('01', '01', '002', 'Echeverri Mora', 'Bernardo', '2018-08-15', 'SI', 'ADMIN', '1'),
    -- hired in mid-April
    ('01', '01', '003', 'Quintero Díaz', 'Camila', '2024-04-16', '50', 'VENTAS', ''),
    -- a raise on 16 April
    ('01', '01', '004', 'Salazar Peña', 'Diego', '2020-03-02', '50', 'ADMIN', '1'),
    -- fifteen working days of vacation from 8 April
    ('01', '01', '005', 'Muñoz Ortiz', 'Elena', '2022-04-01', '50', 'PLANTA', '1'),
    -- the last instalment of a loan
    ('01', '01', '006', 'Cárdenas Gil', 'Fabio', '2019-10-07', '50', 'PLANTA', '1'),
    -- retired in March
    ('01', '01', '007', 'Herrera Luna', 'Gloria', '2017-05-02', '50', 'PLANTA', '1'),
    -- two days of unpaid absence
    ('01', '01', '008', 'Patiño Vega', 'Héctor', '2023-01-16', '50', 'PLANTA', '1'),
    -- commissions, and a savings fund
    ('01', '01', '009', 'Londoño Ruiz', 'Isabel', '2021-07-01', '50', 'VENTAS', '1'),
    -- paid by the day
    ('01', '01', '010', 'Bernal Cruz', 'Jairo', '2022-09-01', '50', 'PLANTA', '1'),
    -- pays withholding tax, and takes vacation days in money
    ('01', '01', '011', 'Acosta Marín', 'Karen', '2016-11-01', '50', 'ADMIN', '1'),
    -- a garnishment, and union dues
    ('01', '01', '012', 'Zapata Rincón', 'Luis', '2015-06-01', '50', 'PLANTA', '1');
UPDATE EMP SET F_ANTIGUEDAD = F_INGRESO, F_ULT_SALAR = F_INGRESO, DOCTO_IDENT = EMPLEADO, PROCEDIMTO = '1';
UPDATE EMP SET FACT_PREST = 30 WHERE EMPLEADO = '002';
UPDATE EMP SET F_ULT_SALAR = '2024-04-16' WHERE EMPLEADO = '004';
UPDATE EMP SET ESTADO = 'R', F_RETIRO = '2024-03-15' WHERE EMPLEADO = '007';

INSERT INTO HSL (EMPLEADO, F_AUMENTO, SALARIO) VALUES
    ('001', '2021-02-01', 1300000),
    ('002', '2018-08-15', 20000000),
    ('003', '2024-04-16', 2000000),
    ('004', '2020-03-02', 3000000),
    ('004', '2024-04-16', 3600000),
    ('005', '2022-04-01', 3600000),
    ('006', '2019-10-07', 2800000),
    ('007', '2017-05-02', 2400000),
    ('008', '2023-01-16', 1800000),
    ('009', '2021-07-01', 5000000),
    ('010', '2022-09-01', 1500000),
    ('011', '2016-11-01', 9000000),
    ('012', '2015-06-01', 3200000);

INSERT INTO SER (SERVICIO, DESCRIPCION, APORTE, TIPO) VALUES ('SA', 'Salud', 4, 'S'), ('PE', 'Pensión', 4, 'P');
INSERT INTO ESE (EMPLEADO, EMP_SS, SERVICIO, F_VIGENCIA) SELECT EMPLEADO, 'E1', 'SA', F_INGRESO FROM EMP;
INSERT INTO ESE (EMPLEADO, EMP_SS, SERVICIO, F_VIGENCIA) SELECT EMPLEADO, 'P1', 'PE', F_INGRESO FROM EMP;

-- A run asks before it starts unless every module has sent its batch to the period. Here they all have.
UPDATE VSY SET ENVIO_TURNO = '11', ENVIO_EMB = '12', ENVIO_INCAP = '13', ENVIO_PREST = '14', ENVIO_AUX = '15',
    ENVIO_AUS = '16', ENVIO_IMP = '17', ENVIO_VIN = '18', ENVIO_AJU = '19', ENVIO_PEN = '20', ENVIO_AHE = '21';
INSERT INTO TEV (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ENVIO)
SELECT TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, MODULES.CODE FROM CPR, (
    SELECT '11' AS CODE UNION SELECT '12' UNION SELECT '13' UNION SELECT '14' UNION SELECT '15' UNION SELECT '16'
    UNION SELECT '17' UNION SELECT '18' UNION SELECT '19' UNION SELECT '20' UNION SELECT '21') MODULES;
