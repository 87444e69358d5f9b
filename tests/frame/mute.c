/* A service whose server (that of KAVRO_TEST_SERVER, through the tests' proxy) goes down and comes back, or accepts
 * connections and never answers: no call holds the host beyond its bound, and a request to stop ends a run within a
 * second, an opening too. The first argument is the proxy's program. */

#define _POSIX_C_SOURCE 200809L /* nanosleep and clock_gettime in C99 */

#include <kavro/kavro.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "c_host.h"
#include "proxy.h"
#include "waits.h"

/* The server's location with another port and database, and what follows it. */
static void located(char* location, size_t size, const char* server, const char* port, const char* rest) {
    const int odbc = strncmp(server, "odbc:", 5) == 0;
    const char* const at = odbc ? strstr(server, "Port=") : strrchr(server, ':');
    const char* const after = odbc ? strchr(at, ';') : strchr(at, '/');
    if (odbc) {
        const char* const named = strstr(after, "Database=postgres");
        snprintf(location, size, "%.*sPort=%s%.*sDatabase=mute%s%s", (int)(at - server), server, port,
                 (int)(named - after), after, named + strlen("Database=postgres"), rest);
    } else {
        snprintf(location, size, "%.*s:%s/mute%s", (int)(at - server), server, port, rest);
    }
}

int main(int argc, char** argv) {
    const kavro_period april = {"01", "01", "2024", "04", "01"};
    const kavro_host host = {.ask = always_ok};
    const char* const server = getenv("KAVRO_TEST_SERVER");
    int odbc = 0;
    char database[1024], bounded[1024];
    Proxy proxy;
    Request request = {300, 0};
    pthread_t stopper;
    struct timespec start;

    if (server == NULL || argc < 2) return 77; /* no server to run on */
    odbc = strncmp(server, "odbc:", 5) == 0;
    CHECK(system("psql -qc 'DROP DATABASE IF EXISTS mute' && psql -qc 'CREATE DATABASE mute'") == 0)
    CHECK(start_proxy(&proxy, argv[1], getenv("PGHOST"), getenv("PGPORT")))
    located(database, sizeof database, server, proxy.port, "");
    located(bounded, sizeof bounded, server, proxy.port,
            odbc ? ";pqopt={connect_timeout=5 keepalives_idle=2 keepalives_interval=1 keepalives_count=1}"
                 : "?connect_timeout=5&keepalives_idle=2&keepalives_interval=1&keepalives_count=1");

    KAVRO_INIT(NULL, NULL);
    kavro_set_host(&host);
    CHECK(kavro_create(database, ONE_EMPLOYEE_COMPANY) == KAVRO_DONE && kavro_prepare(&april) == KAVRO_DONE)
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)

    /* The server goes down between runs: each kavro_prepare tries it again, and the first after it is back opens it. */
    CHECK(tell_proxy(&proxy, "down"))
    CHECK(kavro_prepare(&april) == KAVRO_FAILED && strstr(kavro_error(), "cannot connect"))
    CHECK(kavro_prepare(&april) == KAVRO_FAILED && strstr(kavro_error(), "cannot connect"))
    CHECK(tell_proxy(&proxy, "forward"))
    CHECK(kavro_prepare(&april) == KAVRO_DONE)
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)

    /* A server that accepts connections and never answers: opening it gives up at the bound that the location sets. */
    CHECK(tell_proxy(&proxy, "mute"))
    clock_gettime(CLOCK_MONOTONIC, &start);
    CHECK(kavro_open(bounded) == KAVRO_FAILED && strstr(kavro_error(), "cannot connect"))
    CHECK(seconds_since(&start) < 5 + 2)
    /* A request to stop ends the opening at once, the driver's login through ODBC too, and the request itself never
     * waits. */
    clock_gettime(CLOCK_MONOTONIC, &start);
    pthread_create(&stopper, NULL, interrupt_after, &request);
    CHECK(kavro_open(database) == KAVRO_FAILED && strcmp(kavro_error(), "interrupted: nothing was changed") == 0)
    pthread_join(stopper, NULL);
    CHECK(seconds_since(&start) < 0.3 + 1 && request.took < 1)

    /* A request to stop ends a run whose server stops answering in the middle, at once, and never waits itself. */
    CHECK(tell_proxy(&proxy, "forward"))
    CHECK(kavro_open(database) == KAVRO_DONE && kavro_prepare(&april) == KAVRO_DONE)
    CHECK(tell_proxy(&proxy, "mute"))
    clock_gettime(CLOCK_MONOTONIC, &start);
    request.pause_ms = 500;
    pthread_create(&stopper, NULL, interrupt_after, &request);
    O_LQD(NULL);
    pthread_join(stopper, NULL);
    CHECK(kavro_outcome() == KAVRO_FAILED && strcmp(kavro_error(), "interrupted: nothing was changed") == 0)
    CHECK(seconds_since(&start) < 0.5 + 1 && request.took < 1)

    /* Left alone, such a run ends by itself once the server has been silent for the location's keep-alive time and a
     * new connection finds it mute. */
    CHECK(tell_proxy(&proxy, "forward"))
    CHECK(kavro_open(bounded) == KAVRO_DONE && kavro_prepare(&april) == KAVRO_DONE)
    CHECK(tell_proxy(&proxy, "mute"))
    clock_gettime(CLOCK_MONOTONIC, &start);
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_FAILED && strstr(kavro_error(), "nothing was changed"))
    CHECK(seconds_since(&start) < 3 + 5 + 2)

    /* The server answers again, on a new connection: the next kavro_prepare opens one, and the run is stored. */
    CHECK(tell_proxy(&proxy, "cut") && tell_proxy(&proxy, "forward"))
    CHECK(kavro_prepare(&april) == KAVRO_DONE)
    O_LQD(NULL);
    CHECK(kavro_outcome() == KAVRO_DONE)

    stop_proxy(&proxy);
    KAVRO_KILL();
    return 0;
}
