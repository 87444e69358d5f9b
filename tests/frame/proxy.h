/* The tests' proxy (proxy.c), started by a host in C: it stands between the engine and the server of
 * KAVRO_TEST_SERVER, and is told to forward, to go mute or to go down. A host in C++ includes it too. */
#ifndef KAVRO_TESTS_PROXY_H
#define KAVRO_TESTS_PROXY_H

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

typedef struct {
    pid_t pid;
    FILE* commands;
    FILE* answers;
    char port[16];
} Proxy;

/* Starts the proxy to the server at host and port; false when it could not. */
static inline int start_proxy(Proxy* proxy, const char* program, const char* host, const char* port) {
    int to_proxy[2], from_proxy[2], at;
    if (pipe(to_proxy) != 0 || pipe(from_proxy) != 0) return 0;
    /* Another proxy started later must not hold this one's commands open, which would keep it from ending. */
    for (at = 0; at < 2; ++at) {
        fcntl(to_proxy[at], F_SETFD, FD_CLOEXEC);
        fcntl(from_proxy[at], F_SETFD, FD_CLOEXEC);
    }
    proxy->pid = fork();
    if (proxy->pid == 0) {
        dup2(to_proxy[0], STDIN_FILENO);
        dup2(from_proxy[1], STDOUT_FILENO);
        close(to_proxy[1]);
        close(from_proxy[0]);
        execl(program, program, host, port, (char*)NULL);
        _exit(127);
    }
    close(to_proxy[0]);
    close(from_proxy[1]);
    proxy->commands = fdopen(to_proxy[1], "w");
    proxy->answers = fdopen(from_proxy[0], "r");
    if (fgets(proxy->port, sizeof proxy->port, proxy->answers) == NULL) return 0;
    proxy->port[strcspn(proxy->port, "\n")] = '\0';
    return 1;
}

/* "forward", "delay MS", "mute", "hold", "down" or "cut"; true once the proxy has done it. */
static inline int tell_proxy(Proxy* proxy, const char* command) {
    char answer[64];
    fprintf(proxy->commands, "%s\n", command);
    fflush(proxy->commands);
    return fgets(answer, sizeof answer, proxy->answers) != NULL && strcmp(answer, "ok\n") == 0;
}

/* How many connections the proxy has accepted and never answered; -1 when it does not say. */
static inline int proxy_held(Proxy* proxy) {
    char answer[64];
    fprintf(proxy->commands, "held\n");
    fflush(proxy->commands);
    return fgets(answer, sizeof answer, proxy->answers) != NULL ? atoi(answer) : -1;
}

static inline void stop_proxy(Proxy* proxy) {
    fclose(proxy->commands);
    fclose(proxy->answers);
    waitpid(proxy->pid, NULL, 0);
}

#endif
