-- A garnishment and union dues, both of employee 012, who earns 3,200,000.

INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD, FACTOR) VALUES
    ('2210', 'Embargo judicial', '2', 510, 'LQ027', 0),
    ('2220', 'Cuota sindical', '2', 520, 'LQ008', 1);

INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES
    ('2210', 'Ag', 'Ag', 'Agrup_Cpt_BA', 'SAL'),
    ('2210', 'No', 'No', 'MnjNoEmb', 'S'),
    ('2210', 'No', 'No', 'SalariosTope', 'Legal'),
    ('2220', 'Ag', 'Ag', 'Agrup_Cpt_BA', 'BAS'),
    ('2220', 'RS', 'SIND', 'Rel_Sindical', 'SIND');

-- The order takes a fifth of what exceeds the minimum wage, 380,000, but only 300,000 of it is still owed.
INSERT INTO EBE (EMPLEADO, EMBARGO, CONCEPTO, FORMA_D, SLD_MXM, PAG_ACM)
VALUES ('012', 'CIV', '2210', 'D', 4100000, 3800000);
INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ENVIO, EMPLEADO, CCOSTO, CONCEPTO, VALOR, N_PRESTAMO)
VALUES ('01', '01', '2024', '04', '01', '01', '012', 'PLANTA', '2210', 20, '1');

-- Members pay 1 % of their basic pay: 32,000. A blank union relation would match the concept's blank key, so the
-- others are given one too.
UPDATE EMP SET REL_SINDICAL = 'NO';
UPDATE EMP SET REL_SINDICAL = 'SIND' WHERE EMPLEADO = '012';
