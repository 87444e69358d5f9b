-- The employee's contributions, on the month's salary between one and 25 minimum wages. An integral salary contributes
-- on 70 %: 002 pays 560,000 for health and for pension on 14,000,000, and 140,000 to the solidarity fund.
INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD, TABLA) VALUES
    ('2001', 'Aporte a salud', '2', 301, 'LQ67S', 'SS'),
    ('2002', 'Aporte a pensión', '2', 302, 'LQ67S', 'SS'),
    ('2003', 'Fondo de solidaridad', '2', 303, 'LQ67S', 'FS');

-- What each has already deducted in the month.
INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES
    ('APSA', '2001', '+', 100),
    ('APPE', '2002', '+', 100),
    ('APFS', '2003', '+', 100);

INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES
    ('2001', 'No', 'No', 'EssEpr', 'E1'), ('2001', 'No', 'No', 'EssSrv', 'SA'), ('2001', 'Ag', 'Ag', 'Agrup_Cpt_AC', 'APSA'),
    ('2002', 'No', 'No', 'EssEpr', 'P1'), ('2002', 'No', 'No', 'EssSrv', 'PE'), ('2002', 'Ag', 'Ag', 'Agrup_Cpt_AC', 'APPE'),
    ('2003', 'No', 'No', 'EssEpr', 'P1'), ('2003', 'No', 'No', 'EssSrv', 'PE'), ('2003', 'Ag', 'Ag', 'Agrup_Cpt_AC', 'APFS');

-- All three have the same base. Vacation pay is already in SAL, and cap and floor go by the days employed in the month.
INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO)
SELECT CPT.CONCEPTO, 'No', 'No', ALIKE.VARIABLE_, ALIKE.DATO
FROM CPT, (SELECT 'Agrup_Cpt_BA' AS VARIABLE_, 'SAL' AS DATO
           UNION ALL SELECT 'IndVac', 'N'
           UNION ALL SELECT 'TopeMax', '25'
           UNION ALL SELECT 'CtlMinimo', 'VSY'
           UNION ALL SELECT 'CtrolMinPrd', 'S') ALIKE
WHERE CPT.CONCEPTO IN ('2001', '2002', '2003');

-- Limits are minimum wages, and rates hundredths of a percent. A base on a limit that two rows share takes the first.
-- The fund's rate is followed by its two accounts, solidarity and subsistence.
INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01, VAR_IMP_02, VAR_IMP_03) VALUES
    ('SS', 0, 9999, 400, 0, 0),
    ('FS', 4, 15.99999999, 100, 50, 50),
    ('FS', 16, 17, 120, 50, 70),
    ('FS', 17, 18, 140, 50, 90),
    ('FS', 18, 19, 160, 50, 110),
    ('FS', 19, 20, 180, 50, 130),
    ('FS', 20, 9999, 200, 50, 150);
