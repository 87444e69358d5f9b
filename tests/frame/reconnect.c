/* A service on PostgreSQL (the server of KAVRO_TEST_SERVER): a connection that the server ends between runs is opened
 * again by the next kavro_prepare, and a run that waits for another session's lock stops when another thread asks. */

#define _POSIX_C_SOURCE 200809L /* nanosleep and clock_gettime in C99 */

#include <kavro/kavro.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "c_host.h"
#include "waits.h"

#define PSQL "psql -d service -qAtc "

int main(void) {
    const kavro_period april = {"01", "01", "2024", "04", "01"};
    const kavro_host host = {.ask = always_ok};
    const char* const server = getenv("KAVRO_TEST_SERVER");
    const char* const named = server != NULL ? strstr(server, "Database=postgres") : NULL;
    char database[1024];
    pthread_t stopper;
    Request request = {500, 0};
    struct timespec start;

    if (named == NULL) return 77; /* no server to run on */
    snprintf(database, sizeof database, "%.*sDatabase=service%s", (int)(named - server), server,
             named + strlen("Database=postgres"));
    CHECK(system("psql -qc 'DROP DATABASE IF EXISTS service' && psql -qc 'CREATE DATABASE service'") == 0)

    KAVRO_INIT(NULL, NULL);
    kavro_set_host(&host);
    CHECK(kavro_create(database, ONE_EMPLOYEE_COMPANY) == KAVRO_DONE && kavro_prepare(&april) == KAVRO_DONE)
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)

    /* The server ends the connection while the service is idle. */
    CHECK(system(PSQL "\"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = 'service'"
                      " AND pid <> pg_backend_pid()\" > /dev/null")
          == 0)
    CHECK(kavro_prepare(&april) == KAVRO_DONE)
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)

    /* Another session holds MLQ: the run waits on the server, and a cancel from another thread ends the wait. */
    CHECK(system(PSQL "'BEGIN; LOCK TABLE MLQ IN EXCLUSIVE MODE; SELECT pg_sleep(30); COMMIT' > /dev/null 2>&1 &") == 0)
    CHECK(system("until [ \"$(" PSQL "\"SELECT COUNT(*) FROM pg_locks L JOIN pg_class C ON C.oid = L.relation"
                 " WHERE C.relname = 'mlq' AND L.granted AND L.mode = 'ExclusiveLock'\")\" = 1 ]; do sleep 0.1; done")
          == 0)
    clock_gettime(CLOCK_MONOTONIC, &start);
    pthread_create(&stopper, NULL, interrupt_after, &request);
    O_LQD(NULL);
    pthread_join(stopper, NULL);
    CHECK(kavro_outcome() == KAVRO_FAILED && strcmp(kavro_error(), "interrupted: nothing was changed") == 0)
    CHECK(seconds_since(&start) < 5)
    CHECK(system(PSQL "\"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query LIKE '%pg_sleep(30)%'"
                      " AND pid <> pg_backend_pid()\" > /dev/null")
          == 0)
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)

    KAVRO_KILL();
    return 0;
}
