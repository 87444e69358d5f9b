/* A host that calls the engine as it should not: with NULL, from inside a listing, with what it does not know. */

#include <kavro/kavro.h>
#include <string.h>

#include "c_host.h"

/* Each ends in a failure with its reason on one line, and leaves the engine working. */
#define FAILS(call, reason)                                                                        \
    CHECK((call) == KAVRO_FAILED && strstr(kavro_error(), reason) && !strchr(kavro_error(), '\n')) \
    CHECK(kavro_summarise(&summary) == KAVRO_DONE)

static const char* const company = ONE_EMPLOYEE_COMPANY
    "INSERT INTO MGL (EMPLEADO, MENSAJE) VALUES ('7', 'one'), ('7', 'two');"
    "INSERT INTO RRU (CORRIDA, LINEA, EMPLEADO, CONCEPTO, NOMBRE) VALUES (1, 1, '7', '1001', 'a line');";

/* What a callback's calls gave, and how often it was called. */
typedef struct {
    int calls;
    kavro_status opened, listed, prepared, summarised, killed;
} Inside;

static void ignore_movement(void* user, const kavro_movement* movement) { (void)user, (void)movement; }
static void count_movement(void* count, const kavro_movement* movement) { (void)movement, ++*(int*)count; }
static void count_message(void* count, const char* employee, const char* text) {
    (void)employee, (void)text, ++*(int*)count;
}
static void ignore_trace_line(void* user, const kavro_trace_line* line) { (void)user, (void)line; }

static void count_trace_line(void* count, const kavro_trace_line* line) { (void)line, ++*(int*)count; }

static void misbehave(Inside* inside) {
    const kavro_period april = {"01", "01", "2024", "04", "01"};
    kavro_summary summary;
    if (++inside->calls > 10) return; /* a listing that restarts for ever */
    inside->opened = kavro_open(":memory:");
    inside->listed = kavro_list_movements("", ignore_movement, NULL);
    inside->prepared = kavro_prepare(&april);
    inside->summarised = kavro_summarise(&summary);
    KAVRO_KILL();
    inside->killed = kavro_outcome();
}

static void on_movement(void* user, const kavro_movement* movement) {
    (void)movement;
    misbehave(user);
}

static void on_message(void* user, const char* employee, const char* text) {
    (void)employee, (void)text;
    misbehave(user);
}

static void on_trace_line(void* user, const kavro_trace_line* line) {
    (void)line;
    misbehave(user);
}

static int refused_everything(const Inside* inside, int calls) {
    return inside->calls == calls && inside->opened == KAVRO_FAILED && inside->listed == KAVRO_FAILED
        && inside->prepared == KAVRO_FAILED && inside->summarised == KAVRO_FAILED && inside->killed == KAVRO_FAILED;
}

static int answer_ok(void* user, const char* caption, const char* text) {
    (void)user, (void)caption, (void)text;
    return 1;
}

/* Asks the run to stop, then calls it again. */
static void stop_and_run_again(void* user, const kavro_progress* progress) {
    (void)progress;
    kavro_interrupt();
    O_LQD(NULL);
    *(kavro_status*)user = kavro_outcome();
}

int main(void) {
    const kavro_period april = {"01", "01", "2024", "04", "01"};
    const kavro_host host = {.ask = answer_ok};
    kavro_status nested = KAVRO_DONE;
    const kavro_host stopping = {.user = &nested, .ask = answer_ok, .progress = stop_and_run_again};
    const kavro_period blank = {NULL, NULL, NULL, NULL, NULL};
    kavro_summary summary;
    Inside inside = {0};
    int counted = 0;
    kavro_trace_runs runs;

    KAVRO_INIT(NULL, NULL);
    kavro_set_host(&host);
    CHECK(kavro_create(":memory:", company) == KAVRO_DONE && kavro_prepare(&april) == KAVRO_DONE)

    CHECK(kavro_list_messages("7 ", count_message, &counted) == KAVRO_DONE && counted == 2)
    counted = 0;

    /* From inside a listing: the engine stays as it was, and the listing ends. A run empties the messages. */
    CHECK(kavro_list_messages(NULL, on_message, &inside) == KAVRO_DONE)
    CHECK(refused_everything(&inside, 2))
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)
    inside = (Inside){0};
    CHECK(kavro_list_movements("", on_movement, &inside) == KAVRO_DONE)
    CHECK(refused_everything(&inside, 1))
    CHECK(kavro_summarise(&summary) == KAVRO_DONE && summary.movements == 1)

    /* A run's trace from inside its listing, and a run that the trace does not hold, however large its number. */
    inside = (Inside){0};
    CHECK(kavro_list_run_trace(1, "7", NULL, on_trace_line, &inside) == KAVRO_DONE)
    CHECK(refused_everything(&inside, 1))
    counted = 0;
    CHECK(kavro_list_run_trace(4294967297L, "7", "", count_trace_line, &counted) == KAVRO_DONE && counted == 0)
    FAILS(kavro_list_run_trace(-1, "7", NULL, ignore_trace_line, NULL), "there is no run -1")

    /* NULL where a pointer is needed. */
    FAILS(kavro_summarise(NULL), "no place for the summary")
    FAILS(kavro_count_replaced(NULL), "no place for the count")
    FAILS(kavro_list_movements("", NULL, NULL), "no callback")
    FAILS(kavro_list_messages("", NULL, NULL), "no callback")
    FAILS(kavro_list_trace("7", NULL, NULL, NULL), "no callback")
    FAILS(kavro_list_trace(NULL, "1001", ignore_trace_line, NULL), "no employee was given")
    FAILS(kavro_list_run_trace(1, "7", NULL, NULL, NULL), "no callback")
    FAILS(kavro_find_trace("7", NULL, NULL), "no place for what the trace holds")
    FAILS(kavro_find_trace(NULL, "1001", &runs), "no employee was given")
    FAILS(kavro_prepare(NULL), "no period")
    CHECK(kavro_set(KAVRO_USUARIO, NULL) == KAVRO_DONE)

    /* What the engine does not know. */
    FAILS(kavro_set((kavro_variable)99, "N"), "no variable number 99")
    FAILS(kavro_set((kavro_variable)-1, "N"), "no variable")
    FAILS(kavro_set(KAVRO_TIPNMN, "X"), "no kind of run \"X\"")
    FAILS(kavro_set(KAVRO_TIPNMN, "PX"), "no kind of run \"PX\"")
    FAILS(kavro_set(KAVRO_IND_CONVENIO, "7"), "\"7\" is neither 1 nor 0")
    FAILS(kavro_set(KAVRO_ASKS_NOTHING, "2"), "\"2\" is neither 1 nor 0")
    CHECK(kavro_set(KAVRO_TIPNMN, "p ") == KAVRO_DONE)
    CHECK(kavro_set(KAVRO_TIPNMN, NULL) == KAVRO_DONE) /* blank: a normal run, as the runs below */

    /* Asked to stop from inside a run, which a call that is refused there does not undo. */
    kavro_set_host(&stopping);
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_FAILED && strcmp(kavro_error(), "interrupted: nothing was changed") == 0)
    CHECK(nested == KAVRO_FAILED)
    kavro_set_host(&host);

    /* A request to stop: the next run fails and changes nothing, and the one after it goes on. */
    kavro_interrupt();
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_FAILED && strcmp(kavro_error(), "interrupted: nothing was changed") == 0)
    CHECK(kavro_summarise(&summary) == KAVRO_DONE && summary.movements == 0)
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)
    CHECK(kavro_summarise(&summary) == KAVRO_DONE && summary.employees == 1)

    /* A code is matched with its trailing blanks set aside, in the listings as in the run. */
    CHECK(kavro_list_movements("7   ", count_movement, &counted) == KAVRO_DONE && counted == 1)

    /* A trace that cannot be stored leaves the run done, and kavro_error says why it is missing. */
    CHECK(kavro_create(":memory:", ONE_EMPLOYEE_COMPANY "DROP TABLE RRU; CREATE TABLE RRU (NOMBRE VARCHAR(1500)"
                                                        " NOT NULL DEFAULT '' CHECK (NOMBRE = 'full'))")
          == KAVRO_DONE)
    CHECK(kavro_prepare(&april) == KAVRO_DONE)
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE && strstr(kavro_error(), "trace could not be stored in RRU: CHECK constraint"))
    CHECK(kavro_summarise(&summary) == KAVRO_DONE && summary.employees == 1 && strcmp(kavro_error(), "") == 0)

    /* An opening that fails leaves the database that was open, and its prepared period. */
    CHECK(kavro_open(NULL) == KAVRO_FAILED && strstr(kavro_error(), "no database was named"))
    CHECK(kavro_open("file:payroll.db?nolock=1") == KAVRO_FAILED && strstr(kavro_error(), "without file:"))
    CHECK(kavro_open("/nowhere/payroll.db") == KAVRO_FAILED && strstr(kavro_error(), "there is no database"))
    CHECK(kavro_create(NULL, NULL) == KAVRO_FAILED && strstr(kavro_error(), "no database was named"))
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)

    CHECK(kavro_prepare(&blank) == KAVRO_FAILED && strstr(kavro_error(), "has no period"))
    KAVRO_KILL();
    CHECK(kavro_prepare(&april) == KAVRO_FAILED && strstr(kavro_error(), "shut down"))
    return 0;
}
