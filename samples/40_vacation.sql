-- Vacations in time (005) and in money (011) in April, and the service bonus in June and December.

INSERT INTO CPT (CONCEPTO, DESCRIPCION, TIPO, PRIORIDAD, POL_PERIOD) VALUES
    ('1101', 'Vacaciones disfrutadas', '1', 101, 'LQ034'),
    ('1102', 'Vacaciones en dinero', '1', 102, 'LQ034'),
    ('1110', 'Prima de servicios', '1', 110, 'LQ092');

INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES
    ('VAC', '1101', '+', 100), ('SAL', '1101', '+', 100), ('GRAV', '1101', '+', 100), ('DEV', '1101', '+', 100),
    ('GRAV', '1102', '+', 100), ('DEV', '1102', '+', 100),
    ('DEV', '1110', '+', 100);

-- Both vacation concepts pay the current salary, an integral one too. The 31st is not paid.
INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES
    ('1101', 'No', 'No', 'PagVaDi', 'T'),
    ('1101', 'No', 'No', 'PagSalInt', 'S'),
    ('1101', 'No', 'No', 'VAC:DIA31', '1'),
    ('1101', 'No', 'No', 'MnjFeb', 'C'),
    ('1102', 'No', 'No', 'PagVaDi', 'S'),
    ('1102', 'No', 'No', 'PagSalInt', 'S');

-- Both are bound to April's pay period, so no other month pays them. Closing a period is the host's work: until it
-- sets their ESTADO to '3', a later month takes the days of 005 as a late vacation, and off her basic pay.
-- Fifteen working days from Monday 8 April are 17 calendar days, at 120,000: 2,040,000.
INSERT INTO VAC (EMPLEADO, ANO, CNS, ESTADO, INDPER, ANOP, MESP, PRDP, DIAS_P, DIAS_VAC, F_SAL_P, F_REG_P, F_SAL_R, F_REG_R)
VALUES ('005', 2023, 1, '1', '1', '2024', '04', '01', 15, 15, '2024-04-08', '2024-04-25', '2024-04-08', '2024-04-25');
-- Seven days in money, at 300,000: 2,100,000.
INSERT INTO VAC (EMPLEADO, ANO, CNS, ESTADO, INDPER, ANOP, MESP, PRDP, DIAS_P, IND_DINERO, DIAS_DIN)
VALUES ('011', 2023, 1, '1', '1', '2024', '04', '01', 15, '1', 7);

-- The service bonus is half a month's pay for each semester, in the periods that carry conditioner 1. It is valued at
-- the basic salary or the semester's average, whichever is higher, and to those who earn the transport allowance, a
-- basic salary of up to two minimum wages (system variable 1), the law adds the allowance's 162,000 a month. 003,
-- hired on 16 April, gets 75 days of 180 in June: (2,000,000 + 162,000) / 30 x 15 x 75 / 180 = 450,417. An integral
-- salary, which is 13 minimum wages or more, already includes it.
UPDATE CPR SET CON_PER_01 = 'S' WHERE MES IN ('06', '12');
UPDATE VSY SET D_CON_PER_01 = 'Prima', DESC_01 = 'Tope aux transp', VAR_SYS_01 = 2600000;
INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES
    ('1110', 'No', 'No', 'N_Con_Per', '1'),
    ('1110', 'No', 'No', 'MnjFechasInf', 'Semestre'),
    ('1110', 'No', 'No', 'F_FinSem', '99'),
    ('1110', 'No', 'No', 'Dias_Sem', '180'),
    ('1110', 'No', 'No', 'Dias_Pag', '15'),
    ('1110', 'No', 'No', 'Tipo_Sal', 'M'),
    ('1110', 'Ag', 'Ag', 'Agrup_Cpt_AC', 'SAL'),
    ('1110', 'No', 'No', 'VlrSub', '162000'),
    ('1110', 'No', 'No', 'Var_TopSub', '1'),
    ('1110', 'No', 'No', 'TopeSalarial', '16899999');
