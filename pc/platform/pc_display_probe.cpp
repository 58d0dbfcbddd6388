// The X server's answer to a connection, waited for with a limit: a server
// that accepted the socket and says nothing, or only part of its reply
// (stuck, or still starting under load), would hold SDL's own connect for
// ever.
#include "pc_display_probe.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace {

s64 now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<s64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

s32 left_ms(s64 deadline) {
    const s64 left = deadline - now_ms();
    return left < 0 ? 0 : static_cast<s32>(left);
}

// Waits for the events on the socket until the deadline; false when they
// did not come.
bool wait_for(int fd, short events, s64 deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, left_ms(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

// The connection's opening with no authorization: little-endian, protocol
// 11.0. A server answers it at once, with its setup or with a refusal.
const u8 kOpening[12] = {0x6C, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

s32 pc_x_local_display(const char* display) {
    if (display == nullptr) return -1;
    const char* p = display;
    if (strncmp(p, "unix:", 5) == 0) p += 4;
    if (*p != ':') return -1;
    p++;
    if (*p < '0' || *p > '9') return -1;
    s32 number = 0;
    while (*p >= '0' && *p <= '9') {
        number = number * 10 + (*p - '0');
        if (number > 65535) return -1;
        p++;
    }
    if (*p == '.') {
        p++;
        if (*p < '0' || *p > '9') return -1;
        while (*p >= '0' && *p <= '9') p++;
    }
    return *p == '\0' ? number : -1;
}

PCXAnswer pc_x_probe_socket(const char* path, bool abstract, s32 timeout_ms) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const size_t length = strlen(path);
    const size_t start = abstract ? 1 : 0;
    if (length + start >= sizeof addr.sun_path) return PC_X_ABSENT;
    memcpy(addr.sun_path + start, path, length);
    const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + length + (abstract ? 0 : 1));
    const s64 deadline = now_ms() + timeout_ms;
    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return PC_X_ABSENT;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), size) != 0) {
            const int e = errno;
            close(fd);
            // A full queue of connections waiting to be taken: the server
            // is there but not taking them; asked again until the deadline.
            if (e == EAGAIN) {
                if (left_ms(deadline) == 0) return PC_X_SILENT;
                usleep(20000);
                continue;
            }
            return PC_X_ABSENT;
        }
        PCXAnswer answer = PC_X_SILENT;
        size_t sent = 0;
        while (sent < sizeof kOpening && answer == PC_X_SILENT) {
            const ssize_t n = send(fd, kOpening + sent, sizeof kOpening - sent, MSG_NOSIGNAL);
            if (n > 0) sent += static_cast<size_t>(n);
            else if (n < 0 && errno == EINTR) continue;
            else if (n < 0 && errno == EAGAIN) {
                if (!wait_for(fd, POLLOUT, deadline)) break;
            } else {
                answer = PC_X_ANSWERS;  // closed on us: a connect fails, it does not hang
            }
        }
        // The whole reply: its 8-byte header, whose last two bytes give the
        // length of the rest in 4-byte units (the same for a setup, a
        // refusal or an authentication request), then that many. Xlib reads
        // all of it before it returns, so a server that sends a part and
        // no more holds the connect as one that sends nothing.
        u8 header[8];
        size_t have = 0;
        size_t rest = 0;
        while (sent == sizeof kOpening && answer == PC_X_SILENT && wait_for(fd, POLLIN, deadline)) {
            u8 chunk[4096];
            const size_t want = have < sizeof header ? sizeof header - have : (rest < sizeof chunk ? rest : sizeof chunk);
            const ssize_t n = recv(fd, chunk, want, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) {
                answer = PC_X_ANSWERS;  // closed or reset: a connect fails, it does not hang
                break;
            }
            const size_t got = static_cast<size_t>(n);
            if (have < sizeof header) {
                memcpy(header + have, chunk, got);
                have += got;
                if (have == sizeof header) rest = 4 * static_cast<size_t>(header[6] | header[7] << 8);
            } else {
                rest -= got;
            }
            if (have == sizeof header && rest == 0) answer = PC_X_ANSWERS;
        }
        close(fd);
        return answer;
    }
}

PCXAnswer pc_x_probe_display(const char* display, s32 timeout_ms) {
    const s32 number = pc_x_local_display(display);
    if (number < 0) return PC_X_ANSWERS;
    char path[64];
    snprintf(path, sizeof path, "/tmp/.X11-unix/X%d", number);
    // Xlib asks the abstract name first and the socket file after it.
    const s64 deadline = now_ms() + timeout_ms;
    const PCXAnswer abstract = pc_x_probe_socket(path, true, timeout_ms);
    if (abstract != PC_X_ABSENT) return abstract;
    return pc_x_probe_socket(path, false, left_ms(deadline));
}
