-- A commission (009), the last instalment of a loan (006), and a worker paid by the day with his Sundays (010).

INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD, MOD_PREST) VALUES
    ('1002', 'Jornal', '1', 12, 'LQ030', ''),
    ('1003', 'Descanso dominical y festivo', '1', 13, 'LQ030', ''),
    ('1010', 'Comisiones', '1', 20, 'LQ003', ''),
    ('2201', 'Cuota de préstamo', '2', 501, 'LQ003', 'S');

INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES
    ('BAS', '1002', '+', 100), ('SAL', '1002', '+', 100), ('GRAV', '1002', '+', 100), ('DEV', '1002', '+', 100),
    ('BAS', '1003', '+', 100), ('SAL', '1003', '+', 100), ('GRAV', '1003', '+', 100), ('DEV', '1003', '+', 100),
    ('SAL', '1010', '+', 100), ('GRAV', '1010', '+', 100), ('DEV', '1010', '+', 100);

-- ManejoRep 'R' walks the days only for those who have a novelty of the concept. A Sunday takes a full week of 48 hours.
INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES
    ('1002', 'No', 'No', 'ManejoRep', 'R'),
    ('1002', 'No', 'No', 'TiposdeDias', 'H'),
    ('1003', 'No', 'No', 'ManejoRep', 'R'),
    ('1003', 'No', 'No', 'TiposdeDias', 'DF'),
    ('1003', 'No', 'No', 'ControlSemPdS', 'S');

-- 150,000 is still owed, so the instalment of 250,000 stops there.
INSERT INTO MSP (EMPLEADO, N_PRESTAMO, DESCRIPCION, F_PRESTAMO, MONTO_T, ACUM_PAG, CUOTA)
VALUES ('006', 'P-0001', 'Préstamo de calamidad', '2023-06-15', 2400000, 2250000, 250000);

-- The day worker's novelties bring no amount: he is paid 26 days and 4 Sundays at 50,000.
INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ENVIO, EMPLEADO, CCOSTO, CONCEPTO, VALOR, N_PRESTAMO, CUOTA_P, F_NOVEDAD, F_P_LIQ) VALUES
    ('01', '01', '2024', '04', '01', '01', '006', 'PLANTA', '2201', 250000, 'P-0001', '010', '2024-04-30', '2024-04-30'),
    ('01', '01', '2024', '04', '01', '01', '009', 'VENTAS', '1010', 850000, '', '', '2024-04-30', '2024-04-30'),
    ('01', '01', '2024', '04', '01', '01', '010', 'PLANTA', '1002', 0, '', '', '2024-04-30', '2024-04-30'),
    ('01', '01', '2024', '04', '01', '01', '010', 'PLANTA', '1003', 0, '', '', '2024-04-30', '2024-04-30');
