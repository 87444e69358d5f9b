/* A host in C: it liquidates a small payroll through libkavro.so and kavro/kavro.h alone. */

#include <kavro/kavro.h>
#include <string.h>

#include "c_host.h"

extern void LQ018(void);
extern void RTGEN(void);

static const char* const company = ONE_EMPLOYEE_COMPANY;

static int answer_ok(void* user, const char* caption, const char* text) {
    (void)user, (void)caption, (void)text;
    return 1;
}

static void add_up(void* total, const kavro_movement* movement) { *(double*)total += movement->value; }

int main(void) {
    const kavro_period april = {"01", "01", "2024", "04", "01"};
    const kavro_host host = {.ask = answer_ok};
    double total = 0;

    CHECK(kavro_open(":memory:") == KAVRO_FAILED && strstr(kavro_error(), "KAVRO_INIT"))
    KAVRO_INIT(NULL, NULL);
    CHECK(kavro_create(":memory:", company) == KAVRO_DONE)
    O_LQD("");
    CHECK(kavro_outcome() == KAVRO_FAILED && strstr(kavro_error(), "kavro_prepare"))
    CHECK(kavro_prepare(&april) == KAVRO_DONE)

    /* Nobody answers the first question. */
    O_LQD("");
    CHECK(kavro_outcome() == KAVRO_DECLINED)

    kavro_set_host(&host);
    KAVRO_INIT(NULL, NULL);
    O_LQD("");
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)

    LQ018();
    CHECK(kavro_outcome() == KAVRO_FAILED && strstr(kavro_error(), "LQ018 was called outside a run"))
    RTGEN();
    CHECK(kavro_outcome() == KAVRO_FAILED)
    CHECK(kavro_list_movements(NULL, add_up, &total) == KAVRO_DONE && total == 3000000)

    KAVRO_KILL();
    KAVRO_KILL();
    CHECK(kavro_prepare(&april) == KAVRO_FAILED)
    return 0;
}
