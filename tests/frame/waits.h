/* What the hosts that wait for a lock share: a thread's work that asks the engine to stop after a while, as a
 * service's cancel would, and a clock. */
#ifndef KAVRO_TESTS_WAITS_H
#define KAVRO_TESTS_WAITS_H

#include <kavro/kavro.h>
#include <stddef.h>
#include <time.h>

static inline double seconds_since(const struct timespec* start) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - start->tv_sec) + (double)(now.tv_nsec - start->tv_nsec) / 1e9;
}

/* A request to stop that another thread makes after a while, and how long the request itself took. */
typedef struct {
    long pause_ms;
    double took;
} Request;

/* For pthread_create: sleeps for the request's pause, then asks the engine to stop. */
static inline void* interrupt_after(void* made) {
    Request* const request = made;
    const struct timespec pause = {request->pause_ms / 1000, request->pause_ms % 1000 * 1000 * 1000};
    struct timespec start;
    nanosleep(&pause, NULL);
    clock_gettime(CLOCK_MONOTONIC, &start);
    kavro_interrupt();
    request->took = seconds_since(&start);
    return NULL;
}

#endif
