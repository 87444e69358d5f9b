/* A host whose database another program holds locked: the waits of kavro_open, kavro_prepare and a run are told
 * through the progress callback, and a request to stop ends them at once, from the callback or from another thread.
 * A request that comes while the file is opened, with no wait, fails the opening too. */

#define _POSIX_C_SOURCE 200809L /* mkstemp, clock_gettime and nanosleep in C99 */

#include <kavro/kavro.h>
#include <pthread.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "c_host.h"
#include "waits.h"

typedef struct {
    int waits_told;
    int stop_after; /* told waits; 0 for never */
} Waiting;

static void on_progress(void* user, const kavro_progress* progress) {
    Waiting* waiting = user;
    if (!progress->is_waiting) return;
    if (++waiting->waits_told == waiting->stop_after) kavro_interrupt();
}

typedef struct {
    pthread_mutex_t lock;
    int is_done;
} Requests;

/* For pthread_create: asks the engine to stop again and again, until the requests are done. */
static void* interrupt_until_done(void* requests) {
    Requests* const made = requests;
    for (int is_done = 0; !is_done;) {
        kavro_interrupt();
        pthread_mutex_lock(&made->lock);
        is_done = made->is_done;
        pthread_mutex_unlock(&made->lock);
    }
    return NULL;
}

int main(void) {
    const kavro_period april = {"01", "01", "2024", "04", "01"};
    char file[] = "/tmp/kavro_waiting_XXXXXX";
    Waiting waiting = {0, 3};
    Requests requests = {PTHREAD_MUTEX_INITIALIZER, 0};
    kavro_status opened = KAVRO_DONE;
    const kavro_host host = {.user = &waiting, .ask = always_ok, .progress = on_progress};
    sqlite3* other = NULL;
    pthread_t stopper;
    Request request = {300, 0};
    struct timespec start;

    close(mkstemp(file));
    unlink(file);
    KAVRO_INIT(NULL, NULL);
    kavro_set_host(&host);
    CHECK(kavro_create(file, ONE_EMPLOYEE_COMPANY) == KAVRO_DONE)
    CHECK(sqlite3_open(file, &other) == SQLITE_OK)

    /* Another program writes the file: opening it waits, says so, and stops when asked from the callback. */
    CHECK(sqlite3_exec(other, "BEGIN EXCLUSIVE", NULL, NULL, NULL) == SQLITE_OK)
    CHECK(kavro_open(file) == KAVRO_FAILED && strcmp(kavro_error(), "interrupted: nothing was changed") == 0)
    CHECK(waiting.waits_told == 3)
    sqlite3_exec(other, "ROLLBACK", NULL, NULL, NULL);

    /* So does preparing a period, which reads the file too. */
    waiting = (Waiting){0, 3};
    CHECK(kavro_open(file) == KAVRO_DONE)
    CHECK(sqlite3_exec(other, "BEGIN EXCLUSIVE", NULL, NULL, NULL) == SQLITE_OK)
    CHECK(kavro_prepare(&april) == KAVRO_FAILED && strcmp(kavro_error(), "interrupted: nothing was changed") == 0)
    CHECK(waiting.waits_told == 3)
    sqlite3_exec(other, "ROLLBACK", NULL, NULL, NULL);

    /* A run that waits for the lock stops when another thread asks, as a service's cancel would. */
    waiting = (Waiting){0, 0};
    CHECK(kavro_open(file) == KAVRO_DONE && kavro_prepare(&april) == KAVRO_DONE)
    CHECK(sqlite3_exec(other, "BEGIN IMMEDIATE", NULL, NULL, NULL) == SQLITE_OK)
    clock_gettime(CLOCK_MONOTONIC, &start);
    pthread_create(&stopper, NULL, interrupt_after, &request);
    O_LQD(NULL);
    pthread_join(stopper, NULL);
    CHECK(kavro_outcome() == KAVRO_FAILED && strcmp(kavro_error(), "interrupted: nothing was changed") == 0)
    CHECK(waiting.waits_told >= 1 && seconds_since(&start) < 3)
    sqlite3_exec(other, "ROLLBACK", NULL, NULL, NULL);

    /* The request is spent: the next run goes on. */
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)

    /* An opening that is stopped changes nothing: the database that was open keeps its prepared period. */
    waiting = (Waiting){0, 3};
    CHECK(sqlite3_exec(other, "BEGIN EXCLUSIVE", NULL, NULL, NULL) == SQLITE_OK)
    CHECK(kavro_open(file) == KAVRO_FAILED && strcmp(kavro_error(), "interrupted: nothing was changed") == 0)
    sqlite3_exec(other, "ROLLBACK", NULL, NULL, NULL);
    waiting = (Waiting){0, 0};
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)

    /* A request that comes while kavro_open reads the file fails it, though nothing waits; and one that comes as the
     * failed opening closes the file does not reach what is closed. */
    pthread_create(&stopper, NULL, interrupt_until_done, &requests);
    clock_gettime(CLOCK_MONOTONIC, &start);
    do opened = kavro_open(file);
    while (opened == KAVRO_DONE && seconds_since(&start) < 10);
    pthread_mutex_lock(&requests.lock);
    requests.is_done = 1;
    pthread_mutex_unlock(&requests.lock);
    pthread_join(stopper, NULL);
    CHECK(opened == KAVRO_FAILED && strcmp(kavro_error(), "interrupted: nothing was changed") == 0)

    sqlite3_close(other);
    KAVRO_KILL();
    unlink(file);
    return 0;
}
