/* A host in C: it liquidates a small payroll through libkavro.so and kavro/kavro.h alone. */

#include <kavro/kavro.h>
#include <stdio.h>
#include <string.h>

/* Declared here so that main can call them directly, outside a run, where both must fail. */
extern void LQ018(void);
extern void RTGEN(void);

/* Returns from the calling function, so it fits only one that returns int. It expands to a whole
   if statement and needs no semicolon. */
#define CHECK(condition)                                                       \
    if (!(condition)) {                                                        \
        printf("line %d: not %s (%s)\n", __LINE__, #condition, kavro_error()); \
        return 1;                                                              \
    }

/* One salary of 3000000 and a period that spans April give the total that main expects at the end. */
static const char* const company =
    "INSERT INTO TNM (TIPO_NOM, HORS_POR_MES, HRS_DIA, DIAS_P) VALUES ('01', 240, 8, 30);"
    "INSERT INTO CNM (CLASE_NOM) VALUES ('01');"
    "INSERT INTO VSY (CPTO_BAS) VALUES ('1001');"
    "INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, F_INI, F_FIN) VALUES ('01', '01', '2024', '04', '01', "
    "'2024-04-01', '2024-04-30');"
    "INSERT INTO CPT (CONCEPTO, TIPO, POL_PERIOD) VALUES ('1001', '1', 'LQ001');"
    "INSERT INTO EMP (EMPLEADO, TIPO_NOM, CLASE_NOM, F_ANTIGUEDAD, IND_P_LIQ) VALUES ('7', '01', '01', '2020-01-01', "
    "'1');"
    "INSERT INTO HSL (EMPLEADO, F_AUMENTO, SALARIO) VALUES ('7', '2020-01-01', 3000000);";

static int answer_ok(void* user, const char* caption, const char* text) {
    (void)user, (void)caption, (void)text;
    return 1;
}

/* Adds to what the caller's double already holds, so main starts it at 0. */
static void add_up(void* total, const kavro_movement* movement) { *(double*)total += movement->value; }

int main(void) {
    const kavro_period april = {"01", "01", "2024", "04", "01"};
    const kavro_host host = {.ask = answer_ok};
    double total = 0;

    CHECK(kavro_open(":memory:") == KAVRO_FAILED && strstr(kavro_error(), "KAVRO_INIT"))
    KAVRO_INIT(NULL, NULL);
    CHECK(kavro_create(":memory:", company) == KAVRO_DONE)
    O_LQD("");
    /* O_LQD is called for no result here, so its failure is read from kavro_outcome. */
    CHECK(kavro_outcome() == KAVRO_FAILED && strstr(kavro_error(), "kavro_prepare"))
    CHECK(kavro_prepare(&april) == KAVRO_DONE)

    /* Nobody answers the first question. */
    O_LQD("");
    /* No host is set yet, and the unanswered question counts as declined, not failed. */
    CHECK(kavro_outcome() == KAVRO_DECLINED)

    kavro_set_host(&host);
    /* A second KAVRO_INIT must keep the database and the prepared period, since neither is set up
       again before the runs. */
    KAVRO_INIT(NULL, NULL);
    O_LQD("");
    /* The second run replaces the first one's movements: the total below stays 3000000, not
       6000000. */
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)

    LQ018();
    CHECK(kavro_outcome() == KAVRO_FAILED && strstr(kavro_error(), "LQ018 was called outside a run"))
    RTGEN();
    CHECK(kavro_outcome() == KAVRO_FAILED)
    CHECK(kavro_list_movements(NULL, add_up, &total) == KAVRO_DONE && total == 3000000)

    KAVRO_KILL();
    /* Shutting down twice must do no harm, and kavro_prepare must then fail, not crash. */
    KAVRO_KILL();
    CHECK(kavro_prepare(&april) == KAVRO_FAILED)
    return 0;
}
