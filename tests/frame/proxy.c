/* A TCP proxy for the tests, which stands between the engine and a server and plays the network's faults.
 *
 *     kavro_test_proxy HOST PORT [DELAY_MS]
 *
 * It listens on a port of loopback that it chooses, and prints that port as its first line. Then it reads one command
 * a line from its standard input, and answers each with "ok" once it holds:
 *
 *     forward     passes the bytes both ways, each chunk DELAY_MS after it came (0 at the start, or as given)
 *     delay MS    the same, each chunk MS milliseconds late (a delay may have a fraction: 1.25)
 *     mute        accepts connections and passes nothing more, either way: a server that never answers
 *     hold        passes the bytes of the connections under way, and accepts new ones and never answers them
 *     down        closes every connection, and resets new ones as they come: a server that is down
 *     cut         closes the connections that it has, and goes on as before
 *     held        answers with the number of connections that it accepted and never answered, each still open
 *
 * It ends when its standard input does. */

#define _GNU_SOURCE /* ppoll, which waits to the microsecond */

#include <arpa/inet.h>
#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

enum { most_pairs = 64, chunk_size = 16384, most_chunks = 256 };

/* The bytes that came from one side, waiting until they are due on the other. */
typedef struct {
    long long due_us;
    size_t size;
    size_t sent;
    char bytes[chunk_size];
} Chunk;

typedef struct {
    Chunk* chunks[most_chunks];
    int first, count;
} Queue;

/* A client's connection and the proxy's own to the server, and what waits to go each way. A connection that is held
 * has none to the server. */
typedef struct {
    int client, server;
    Queue to_server, to_client;
} Pair;

typedef enum { forwarding, muted, holding, down } Mode;

static Pair pairs[most_pairs];
static int pair_count;
static int listener = -1;
static unsigned short port;
static struct addrinfo* server_address;
static Mode mode = forwarding;
static long long delay_us;

static long long now_us(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

/* A delay in milliseconds, which may have a fraction. */
static long long microseconds_in(const char* milliseconds) { return (long long)(strtod(milliseconds, NULL) * 1000); }

static void empty(Queue* queue) {
    while (queue->count > 0) {
        free(queue->chunks[queue->first]);
        queue->first = (queue->first + 1) % most_chunks;
        --queue->count;
    }
}

static int is_held(const Pair* pair) { return pair->server < 0; }

static void close_pair(int at) {
    close(pairs[at].client);
    if (!is_held(&pairs[at])) close(pairs[at].server);
    empty(&pairs[at].to_server);
    empty(&pairs[at].to_client);
    pairs[at] = pairs[--pair_count];
}

static void close_all(void) {
    while (pair_count > 0) close_pair(pair_count - 1);
}

static int listen_on_loopback(void) {
    struct sockaddr_in address = {0};
    const int yes = 1;
    socklen_t size = sizeof address;
    listener = socket(AF_INET, SOCK_STREAM, 0);
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (bind(listener, (struct sockaddr*)&address, sizeof address) != 0 || listen(listener, 16) != 0) return -1;
    getsockname(listener, (struct sockaddr*)&address, &size);
    port = ntohs(address.sin_port);
    return 0;
}

/* A connection closed so is reset, as one that nothing listens for is refused. */
static void reset(int connection) {
    const struct linger at_once = {1, 0};
    setsockopt(connection, SOL_SOCKET, SO_LINGER, &at_once, sizeof at_once);
    close(connection);
}

static void accept_one(void) {
    const int client = accept(listener, NULL, NULL);
    const int yes = 1;
    int server = -1;
    if (client < 0) return;
    if (mode == down || pair_count == most_pairs) {
        reset(client);
        return;
    }
    if (mode == muted || mode == holding) {
        memset(&pairs[pair_count], 0, sizeof pairs[pair_count]);
        pairs[pair_count].client = client;
        pairs[pair_count++].server = server;
        return;
    }
    server = socket(server_address->ai_family, SOCK_STREAM, 0);
    if (server < 0 || connect(server, server_address->ai_addr, server_address->ai_addrlen) != 0) {
        close(client);
        if (server >= 0) close(server);
        return;
    }
    /* Each chunk goes as it is due, as over a wire, and not when the one before it is acknowledged. */
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    memset(&pairs[pair_count], 0, sizeof pairs[pair_count]);
    pairs[pair_count].client = client;
    pairs[pair_count].server = server;
    ++pair_count;
}

/* False when the side has closed its connection. */
static int take(int from, Queue* queue) {
    Chunk* chunk;
    ssize_t size;
    if (queue->count == most_chunks) return 1; /* read once there is room */
    chunk = malloc(sizeof *chunk);
    size = read(from, chunk->bytes, sizeof chunk->bytes);
    if (size <= 0) {
        free(chunk);
        return size < 0 && (errno == EINTR || errno == EAGAIN);
    }
    chunk->size = (size_t)size;
    chunk->sent = 0;
    chunk->due_us = now_us() + delay_us;
    queue->chunks[(queue->first + queue->count++) % most_chunks] = chunk;
    return 1;
}

/* Sends what is due. False when the side has closed its connection. */
static int pass(int to, Queue* queue) {
    while (queue->count > 0) {
        Chunk* chunk = queue->chunks[queue->first];
        ssize_t sent;
        if (chunk->due_us > now_us()) return 1;
        sent = send(to, chunk->bytes + chunk->sent, chunk->size - chunk->sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) return errno == EAGAIN || errno == EINTR;
        chunk->sent += (size_t)sent;
        if (chunk->sent < chunk->size) return 1;
        free(chunk);
        queue->first = (queue->first + 1) % most_chunks;
        --queue->count;
    }
    return 1;
}

/* Whether the bytes of the pair go through now. */
static int passes(const Pair* pair) { return !is_held(pair) && (mode == forwarding || mode == holding); }

static void answer(const char* text) {
    printf("%s\n", text);
    fflush(stdout);
}

/* False at the end of the commands. */
static int obey(void) {
    char line[64];
    if (fgets(line, sizeof line, stdin) == NULL) return 0;
    if (strncmp(line, "forward", 7) == 0 || strncmp(line, "delay", 5) == 0) {
        if (line[0] == 'd') delay_us = microseconds_in(line + 5);
        mode = forwarding;
    } else if (strncmp(line, "mute", 4) == 0) {
        mode = muted;
    } else if (strncmp(line, "hold", 4) == 0) {
        mode = holding;
    } else if (strncmp(line, "held", 4) == 0) {
        int held = 0, at;
        for (at = 0; at < pair_count; ++at) held += is_held(&pairs[at]);
        printf("%d\n", held);
        fflush(stdout);
        return 1;
    } else if (strncmp(line, "down", 4) == 0) {
        close_all();
        mode = down;
    } else if (strncmp(line, "cut", 3) == 0) {
        close_all();
    } else {
        answer("unknown command");
        return 1;
    }
    answer("ok");
    return 1;
}

int main(int argc, char** argv) {
    const struct addrinfo hints = {.ai_family = AF_UNSPEC, .ai_socktype = SOCK_STREAM};
    if (argc < 3 || getaddrinfo(argv[1], argv[2], &hints, &server_address) != 0) {
        fprintf(stderr, "usage: kavro_test_proxy HOST PORT [DELAY_MS]\n");
        return 2;
    }
    if (argc > 3) delay_us = microseconds_in(argv[3]);
    signal(SIGPIPE, SIG_IGN);
    if (listen_on_loopback() != 0) {
        perror("kavro_test_proxy");
        return 1;
    }
    printf("%u\n", port);
    fflush(stdout);

    for (;;) {
        struct pollfd watched[2 + 2 * most_pairs];
        int count = 0, at;
        long long soonest = -1;
        watched[count++] = (struct pollfd){.fd = STDIN_FILENO, .events = POLLIN};
        watched[count++] = (struct pollfd){.fd = listener, .events = POLLIN};
        for (at = 0; at < pair_count; ++at) {
            const Pair* pair = &pairs[at];
            const int passing = passes(pair);
            const short reading = passing ? POLLIN : 0;
            const Queue* queues[2] = {&pair->to_client, &pair->to_server};
            int side;
            watched[count++] = (struct pollfd){.fd = pair->client, .events = reading};
            watched[count++] = (struct pollfd){.fd = pair->server, .events = reading};
            for (side = 0; side < 2 && passing; ++side) {
                if (queues[side]->count == 0) continue;
                if (soonest < 0 || queues[side]->chunks[queues[side]->first]->due_us < soonest)
                    soonest = queues[side]->chunks[queues[side]->first]->due_us;
            }
        }
        {
            const long long wait_us = soonest < 0 ? 1000000 : soonest > now_us() ? soonest - now_us() : 0;
            const struct timespec wait = {(time_t)(wait_us / 1000000), (long)(wait_us % 1000000) * 1000};
            ppoll(watched, (nfds_t)count, &wait, NULL);
        }

        if ((watched[0].revents & (POLLIN | POLLHUP)) != 0 && !obey()) break;
        for (at = pair_count; at-- > 0;) {
            const int open =
                !passes(&pairs[at])
                || (((watched[2 + 2 * at].revents & (POLLIN | POLLHUP)) == 0
                     || take(pairs[at].client, &pairs[at].to_server))
                    && ((watched[3 + 2 * at].revents & (POLLIN | POLLHUP)) == 0
                        || take(pairs[at].server, &pairs[at].to_client))
                    && pass(pairs[at].server, &pairs[at].to_server) && pass(pairs[at].client, &pairs[at].to_client));
            if (!open && at < pair_count) close_pair(at);
        }
        /* Last, so that a new pair waits for the next poll to be read. */
        if ((watched[1].revents & POLLIN) != 0) accept_one();
    }
    close_all();
    freeaddrinfo(server_address);
    return 0;
}
