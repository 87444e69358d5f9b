-- Withholding tax by procedure 1, with the table of 2024 and 25 % of exempt income.
--
-- 002 earns 20,000,000 and contributes 1,260,000. His exempt income stops at 790 / 12 UVT, 3,098,446, which leaves
-- 15,641,554, or 332.34 UVT: 28 % of what passes 150 UVT, and 10 UVT more, is 2,873,555.
INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD)
VALUES ('2101', 'Retención en la fuente', '2', 401, 'LQ074');

-- Voluntary savings count up to 30 % of the income. Worker variables 1 and 2 would hold an employee's housing interest
-- and prepaid health.
INSERT INTO PRF (CLASE_TIMP, PRC_DED, PRC_OBL, N_VAR_TRAB, VRB_SLD) VALUES ('RF', 25, 30, 1, 2);

-- In UVT: the limits, the marginal rate, where it starts, and the tax up to there.
INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01, VAR_IMP_02, VAR_IMP_03) VALUES
    ('RF', 0, 95, 0, 0, 0),
    ('RF', 95, 150, 19, 95, 0),
    ('RF', 150, 360, 28, 150, 10),
    ('RF', 360, 640, 33, 360, 69),
    ('RF', 640, 945, 35, 640, 162),
    ('RF', 945, 2300, 37, 945, 268),
    ('RF', 2300, 999999999, 39, 2300, 770);

INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES
    ('RPRI', '1110', '+', 100),
    ('RPEN', '2002', '+', 100), ('RPEN', '2003', '+', 100),
    ('RSAL', '2001', '+', 100),
    ('RFTE', '2101', '+', 100);

INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES
    ('2101', 'Ag', 'Ag', 'Grv_Ord', 'GRAV'),
    ('2101', 'Ag', 'Ag', 'Grv_Leg', 'RPRI'),
    ('2101', 'Ag', 'Ag', 'Ded_STp', 'RPEN'),
    ('2101', 'No', 'No', 'Agrup_Cpt_Sl', 'RSAL'),
    ('2101', 'Ag', 'Ag', 'Cpt_Rft', 'RFTE'),
    ('2101', 'No', 'No', 'Pm1Ps2', 'A'),
    ('2101', 'No', 'No', 'VarAlMes', 'M');
