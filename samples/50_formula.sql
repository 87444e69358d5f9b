-- A food allowance for the lower salaries, by the general formula: the range table AL gives a month's amount, and it is
-- prorated by the hours of basic pay. It is not salary.

INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD)
VALUES ('1250', 'Auxilio de alimentación', '1', 250, 'LQ090');

INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES
    ('1250', 'No', 'No', 'TpBase', 'T'),
    ('1250', 'No', 'No', 'TABLAIMP', 'AL'),
    ('1250', 'Ag', 'Ag', 'Agrup_Cpt_AC', 'BAS');

-- 001 gets 120,000 for the whole month; 003, hired in mid-April, half of 90,000; and 008, absent two days, 84,000.
INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01) VALUES
    ('AL', 0, 1500000, 120000),
    ('AL', 1500000, 2000000, 90000);

INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES ('DEV', '1250', '+', 100);
