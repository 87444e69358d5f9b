/* What the hosts in C share: a check that ends the program, an answer of OK, and a company of one employee, paid
 * 3,000,000 a month by the basic concept, with the calendar of April 2024. */
#ifndef KAVRO_TESTS_C_HOST_H
#define KAVRO_TESTS_C_HOST_H

#include <kavro/kavro.h>
#include <stdio.h>

#define CHECK(condition)                                                       \
    if (!(condition)) {                                                        \
        printf("line %d: not %s (%s)\n", __LINE__, #condition, kavro_error()); \
        return 1;                                                              \
    }

/* The answer of a host whose user agrees to everything. */
static inline int always_ok(void* user, const char* caption, const char* text) {
    (void)user, (void)caption, (void)text;
    return 1;
}

#define ONE_EMPLOYEE_COMPANY                                                                                           \
    "INSERT INTO TNM (TIPO_NOM, HORS_POR_MES, HRS_DIA, DIAS_P) VALUES ('01', 240, 8, 30);"                             \
    "INSERT INTO CNM (CLASE_NOM) VALUES ('01');"                                                                       \
    "INSERT INTO VSY (CPTO_BAS) VALUES ('1001');"                                                                      \
    "INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, F_INI, F_FIN) VALUES ('01', '01', '2024', '04', '01', "  \
    "'2024-04-01', '2024-04-30');"                                                                                     \
    "INSERT INTO CPT (CONCEPTO, TIPO, POL_PERIOD) VALUES ('1001', '1', 'LQ001');"                                      \
    "INSERT INTO EMP (EMPLEADO, TIPO_NOM, CLASE_NOM, F_ANTIGUEDAD, IND_P_LIQ) VALUES ('7', '01', '01', '2020-01-01', " \
    "'1');"                                                                                                            \
    "INSERT INTO HSL (EMPLEADO, F_AUMENTO, SALARIO) VALUES ('7', '2020-01-01', 3000000);"

#endif
