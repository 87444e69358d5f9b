-- The transport allowance (001, 003, 008, 010) and a savings fund (009).

-- 162,000 for 30 days, up to a salary of two minimum wages. A day is 5,400: the hire of 16 April (003) gets 81,000, and
-- two days of absence (008) leave 151,200. It is not salary.
INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD, VALOR)
VALUES ('1201', 'Auxilio de transporte', '1', 201, 'LQ26A', 30);
INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES
    ('1201', 'No', 'No', 'TpPago', 'D'),
    ('1201', 'No', 'No', 'CtlDiasMes', 'S'),
    ('1201', 'No', 'No', 'TiposdeDias', 'HDF'),
    ('1201', 'No', 'No', 'Ctl_min', 'S'),
    ('1201', 'No', 'No', 'SalariosTope', 'Legal'),
    ('1201', 'No', 'No', 'NSalTope', '2'),
    ('1201', 'No', 'No', 'GrbHoras', 'S');
INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES ('GRAV', '1201', '+', 100), ('DEV', '1201', '+', 100);

-- Each member chooses a percentage of the basic pay: 5 % of 5,000,000 is 250,000.
INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD, ASOCIACION)
VALUES ('2250', 'Fondo de empleados', '2', 550, 'LQ012', 'FEMP');
INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES ('2250', 'Ag', 'Ag', 'Agrup_Cpt_BA', 'BAS');
INSERT INTO ASE (EMPLEADO, CONCEPTO, ASOCIACION, PORCENT) VALUES ('009', '2250', 'FEMP', 5);
