-- Basic pay. In April it shows a full month, a hire (003), a raise (004) and an absence (008).

-- The worker grouping lists who does not get it: those who are paid by the day.
INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD, AGRUP_TRAB, DATO)
VALUES ('1001', 'Sueldo básico', '1', 10, 'LQ001', 'SINBASICO', 'S');
INSERT INTO OGR (OFICIO, AGRUPACION, DATO) VALUES ('010', 'SINBASICO', 'S');

-- Absences and incapacities are subtracted day by day.
INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES ('1001', 'No', 'No', 'Pm1Ps2', 'I');

INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES
    ('BAS', '1001', '+', 100),
    ('SAL', '1001', '+', 100),
    ('GRAV', '1001', '+', 100),
    ('DEV', '1001', '+', 100);

-- Two days of unpaid leave: 28 days at 60,000.
INSERT INTO APT (AUSENCIA, DESCRIPCION, RESTA_TIEMPO, RESTA_BASICO) VALUES ('LN', 'Licencia no remunerada', 'S', 'S');
INSERT INTO APE (N_AUSENCIA, EMPLEADO, AUSENCIA, F_INI, HORAS) VALUES ('1', '008', 'LN', '2024-04-10', 16);
