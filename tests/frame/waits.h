/* What the hosts that wait for a lock share: a thread's work that asks the engine to stop after a while, as a
 * service's cancel would, and a clock. */
#ifndef KAVRO_TESTS_WAITS_H
#define KAVRO_TESTS_WAITS_H

#include <kavro/kavro.h>
#include <stddef.h>
#include <time.h>

/* For pthread_create: sleeps for the milliseconds that the argument points to, then asks the engine to stop. */
static inline void* interrupt_after(void* milliseconds) {
    const long pause_ms = *(const long*)milliseconds;
    const struct timespec pause = {pause_ms / 1000, pause_ms % 1000 * 1000 * 1000};
    nanosleep(&pause, NULL);
    kavro_interrupt();
    return NULL;
}

static inline double seconds_since(const struct timespec* start) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - start->tv_sec) + (double)(now.tv_nsec - start->tv_nsec) / 1e9;
}

#endif
