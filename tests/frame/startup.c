/* A host that shuts the library down before starting it, and one whose last call failed before it shuts down. */

#include <kavro/kavro.h>
#include <string.h>

#include "c_host.h"

int main(void) {
    KAVRO_KILL(); /* nothing to shut down yet */
    KAVRO_INIT(NULL, NULL);
    CHECK(kavro_create(":memory:", ONE_EMPLOYEE_COMPANY) == KAVRO_DONE)
    CHECK(kavro_open("/nonexistent/payroll.db") == KAVRO_FAILED)
    KAVRO_KILL();
    CHECK(kavro_outcome() == KAVRO_DONE && strcmp(kavro_error(), "") == 0)
    CHECK(kavro_create(":memory:", NULL) == KAVRO_FAILED && strstr(kavro_error(), "shut down"))
    return 0;
}
