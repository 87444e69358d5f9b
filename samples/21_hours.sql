-- Overtime (001) and the prestational part of an integral salary (002).

INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD, FACTOR) VALUES
    ('1011', 'Hora extra diurna', '1', 21, 'LQ002', 1.25),
    ('1012', 'Hora extra nocturna', '1', 22, 'LQ002', 1.75),
    ('1013', 'Recargo nocturno', '1', 23, 'LQ002', 0.35);

INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES
    ('SAL', '1011', '+', 100), ('GRAV', '1011', '+', 100), ('DEV', '1011', '+', 100),
    ('SAL', '1012', '+', 100), ('GRAV', '1012', '+', 100), ('DEV', '1012', '+', 100),
    ('SAL', '1013', '+', 100), ('GRAV', '1013', '+', 100), ('DEV', '1013', '+', 100);

-- An hour at the minimum wage is 5,416.67, so these pay 13,542, 18,958 and 15,167.
INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ENVIO, EMPLEADO, CCOSTO, CONCEPTO, HORAS, F_NOVEDAD, F_P_LIQ) VALUES
    ('01', '01', '2024', '04', '01', '01', '001', 'PLANTA', '1011', 2, '2024-04-09', '2024-04-30'),
    ('01', '01', '2024', '04', '01', '01', '001', 'PLANTA', '1012', 2, '2024-04-18', '2024-04-30'),
    ('01', '01', '2024', '04', '01', '01', '001', 'PLANTA', '1013', 8, '2024-04-25', '2024-04-30');

-- The basic pay is the whole integral salary, 20,000,000. So its prestational part, 6,000,000, is shown as an earning
-- and taken off again, and the pair changes neither the net pay nor any base.
INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD) VALUES
    ('1005', 'Factor prestacional', '1', 15, 'LQ056'),
    ('2299', 'Factor incluido en el sueldo', '2', 599, 'LQ056');
INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES
    ('1005', 'Ag', 'Ag', 'Agrup_Cpt_AC', 'BAS'),
    ('2299', 'Ag', 'Ag', 'Agrup_Cpt_AC', 'BAS');
