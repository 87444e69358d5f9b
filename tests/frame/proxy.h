/* The tests' proxy (proxy.c), started by a host in C: it stands between the engine and the server of
 * KAVRO_TEST_SERVER, and is told to forward, to go mute or to go down. */
#ifndef KAVRO_TESTS_PROXY_H
#define KAVRO_TESTS_PROXY_H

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
    int to_proxy[2], from_proxy[2];
    if (pipe(to_proxy) != 0 || pipe(from_proxy) != 0) return 0;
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

/* "forward", "mute", "down" or "cut"; true once the proxy has done it. */
static inline int tell_proxy(Proxy* proxy, const char* command) {
    char answer[64];
    fprintf(proxy->commands, "%s\n", command);
    fflush(proxy->commands);
    return fgets(answer, sizeof answer, proxy->answers) != NULL && strcmp(answer, "ok\n") == 0;
}

static inline void stop_proxy(Proxy* proxy) {
    fclose(proxy->commands);
    fclose(proxy->answers);
    waitpid(proxy->pid, NULL, 0);
}

#endif
