/* A host as a long-running service calls it: many runs in one process, with calls made where they should not be. */

#include <kavro/kavro.h>
#include <string.h>

#include "c_host.h"

extern void LQ001(void);

static const char* const company = ONE_EMPLOYEE_COMPANY
    "INSERT INTO EMP (EMPLEADO, TIPO_NOM, CLASE_NOM, F_ANTIGUEDAD, IND_P_LIQ) VALUES ('77777777777777777777', '01', "
    "'01', '2020-01-01', '1');"
    "INSERT INTO HSL (EMPLEADO, F_AUMENTO, SALARIO) VALUES ('77777777777777777777', '2020-01-01', 1500000);"
    "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, PRIORIDAD, CONCEPTO, CANTIDAD, HORAS, VALOR,"
    " CCOSTO, N_PRESTAMO, BASE, TIPO_C) VALUES ('01', '01', '2024', '03', '01', '7', 1, '2500', 3, 0, 150000,"
    " 'CC-10', 'L-0042', 5000000, '2');"
    "INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, F_INI, F_FIN) VALUES ('01', '01', '2024', '03', '01', "
    "'2024-03-01', '2024-03-31');";

/* What the callbacks saw and what their calls to the engine gave. */
typedef struct {
    int answer;
    char question[32];
    int progressed;
    int refused;  /* calls made from inside a callback that failed */
    int accepted; /* and those that did not */
} Service;

static void tally(Service* service, kavro_status status) {
    if (status == KAVRO_FAILED)
        ++service->refused;
    else
        ++service->accepted;
}

static int answer(void* user, const char* caption, const char* text) {
    Service* service = user;
    (void)caption, (void)text;
    strncpy(service->question, kavro_question(), sizeof service->question - 1);
    return service->answer;
}

/* Every exported call that a callback has no business making, once. */
static void meddle(void* user, const kavro_progress* progress) {
    Service* service = user;
    const kavro_host nobody = {0};
    kavro_summary summary;
    int replaced = 0;
    (void)progress;
    if (service->progressed++ != 5) return;
    LQ001();
    tally(service, kavro_outcome());
    tally(service, kavro_set(KAVRO_E_D, "7"));
    tally(service, kavro_summarise(&summary));
    tally(service, kavro_count_replaced(&replaced));
    kavro_set_host(&nobody);
    tally(service, kavro_outcome());
    KAVRO_INIT(NULL, NULL);
    tally(service, kavro_outcome());
}

/* Asks the run to stop once it has liquidated an employee. */
static void stop_after_one(void* user, const kavro_progress* progress) {
    (void)user;
    if (progress->employees_liquidated == 1) kavro_interrupt();
}

static void count_movement(void* user, const kavro_movement* movement) {
    (void)movement;
    ++*(int*)user;
}

static void keep_movement(void* user, const kavro_movement* movement) {
    kavro_movement* kept = user;
    static char cost_centre[32], loan[32];
    *kept = *movement;
    strncpy(cost_centre, movement->cost_centre, sizeof cost_centre - 1);
    strncpy(loan, movement->loan, sizeof loan - 1);
    kept->cost_centre = cost_centre;
    kept->loan = loan;
}

static void keep_undone(void* user, const kavro_undone* undone) {
    if (undone->kind == KAVRO_UNUSABLE_SETTING) strncat(user, undone->text, 200);
}

static kavro_summary summary_now(void) {
    kavro_summary summary = {-1, -1};
    kavro_summarise(&summary);
    return summary;
}

int main(void) {
    const kavro_period march = {"01", "01", "2024", "03", "01"};
    const kavro_period april = {"01", "01", "2024", "04", "01"};
    Service service = {.answer = 1};
    const kavro_host host = {.user = &service, .ask = answer};
    const kavro_host meddling = {.user = &service, .ask = answer, .progress = meddle};
    const kavro_host stopping = {.user = &service, .ask = answer, .progress = stop_after_one};
    kavro_movement movement = {0};
    int movements = 0;
    char unusable[512] = "";

    KAVRO_INIT(NULL, NULL);
    kavro_set_host(&host);
    CHECK(kavro_create(":memory:", company) == KAVRO_DONE)

    /* The listing gives what a payslip and its booking need. */
    CHECK(kavro_prepare(&march) == KAVRO_DONE)
    CHECK(kavro_list_movements("7", keep_movement, &movement) == KAVRO_DONE)
    CHECK(movement.key == 1 && strcmp(movement.cost_centre, "CC-10") == 0 && strcmp(movement.loan, "L-0042") == 0)
    CHECK(movement.quantity == 3 && movement.base == 5000000 && movement.value == 150000 && movement.is_deduction)

    /* A refused code changes nothing: the re-run is still of employee 7, who has March's results, not of the one
     * whose code it would cut to, who has none and would be asked about: his basic pay replaces the deduction of
     * March. Nor does an unknown process run them all. */
    CHECK(kavro_set(KAVRO_TIPPRC, "R") == KAVRO_DONE && kavro_set(KAVRO_E_D, "7") == KAVRO_DONE)
    CHECK(kavro_set(KAVRO_E_D, "777777777777777777777") == KAVRO_FAILED && strstr(kavro_error(), "too long"))
    CHECK(kavro_set(KAVRO_TIPPRC, "Z") == KAVRO_FAILED && strstr(kavro_error(), "no process \"Z\""))
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE && summary_now().employees == 1 && service.question[0] == '\0')
    CHECK(kavro_list_movements("7", keep_movement, &movement) == KAVRO_DONE && !movement.is_deduction)

    CHECK(kavro_prepare(&april) == KAVRO_DONE)
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE && summary_now().employees == 2)

    /* Calls from inside a callback are refused, and the run stores what it would have stored. */
    CHECK(kavro_prepare(&april) == KAVRO_DONE)
    kavro_set_host(&meddling);
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE && service.refused == 6 && service.accepted == 0)
    /* Each question is named, while it is asked. */
    CHECK(strcmp(service.question, KAVRO_ASKS_REPLACE_RESULTS) == 0 && strcmp(kavro_question(), "") == 0)
    CHECK(summary_now().employees == 2 && summary_now().movements == 2)
    movements = 0;
    CHECK(kavro_list_movements("", count_movement, &movements) == KAVRO_DONE && movements == 2)
    kavro_set_host(&host);

    /* A run that does not end done leaves an empty summary. */
    service.answer = 0;
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DECLINED && summary_now().employees == 0 && summary_now().movements == 0)
    service.answer = 1;
    kavro_set_host(&stopping);
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_FAILED && strcmp(kavro_error(), "interrupted: nothing was changed") == 0)
    CHECK(summary_now().employees == 0 && summary_now().movements == 0)
    kavro_set_host(&host);

    /* A host that asks nothing is asked nothing, and takes the default answer. */
    service.answer = 0;
    service.question[0] = '\0';
    CHECK(kavro_set(KAVRO_ASKS_NOTHING, "1") == KAVRO_DONE)
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE && service.question[0] == '\0')
    CHECK(kavro_set(KAVRO_ASKS_NOTHING, "yes") == KAVRO_FAILED)
    service.answer = 1;

    /* A request to stop made between runs is for neither the next user's period nor his database. */
    kavro_interrupt();
    CHECK(kavro_prepare(&april) == KAVRO_DONE)
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)

    /* Counts that a run cannot use are said, and the run goes by their defaults: for a block, SQLite's. */
    for (int at = 0; at < 3; ++at) {
        static const char* const blocks[] = {"abc", "0", "-5"};
        char script[2048], expected[160], rows_expected[64];
        unusable[0] = '\0';
        snprintf(script, sizeof script,
                 "%sINSERT INTO VSV (CLAVE, VALOR) VALUES ('Liq:BloqueEmp', '%s'), "
                 "('Liq:BloqueFilas', '%s'), ('Liq:LimiteWeb', 'x');",
                 ONE_EMPLOYEE_COMPANY, blocks[at], blocks[at]);
        snprintf(expected, sizeof expected,
                 "Liq:BloqueEmp holds \"%s\", which is not a whole number of at least 1; the run took 100", blocks[at]);
        snprintf(rows_expected, sizeof rows_expected, "Liq:BloqueFilas holds \"%s\"", blocks[at]);
        CHECK(kavro_create(":memory:", script) == KAVRO_DONE && kavro_prepare(&april) == KAVRO_DONE)
        O_LQD(NULL);
        CHECK(kavro_outcome() == KAVRO_DONE && summary_now().employees == 1)
        CHECK(kavro_list_undone(keep_undone, unusable) == KAVRO_DONE)
        CHECK(strstr(unusable, expected) && strstr(unusable, rows_expected)
              && strstr(unusable, "Liq:LimiteWeb holds \"x\""))
    }
    KAVRO_KILL();
    CHECK(kavro_outcome() == KAVRO_DONE)
    return 0;
}
