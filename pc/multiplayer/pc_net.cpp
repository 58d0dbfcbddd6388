// The UDP socket layer: non-blocking IPv4 datagram sockets, the addresses
// they talk to, a monotonic millisecond clock, and the one blocking TCP
// request/response exchange the router mapping needs. It prints nothing:
// every failure is its result.
#include "pc_net.h"

#include "libcq/csleep.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

// Each PcNet comes from open_udp, which pairs a heap block with the open descriptor and the port
// really bound; pc_net_close gives both back. Sends, receives, the millisecond clock and the
// broadcast list go to their member of g_pc_net_hooks when it is set and to the system otherwise,
// while the local address and the microsecond clock have hook pointers of their own. Addresses are
// converted to network byte order only on their way into a sockaddr_in and back on the way out.
// The TCP exchange uses no PcNet: it opens and closes its own socket within the call.
PcNetHooks g_pc_net_hooks = {};

static sockaddr_in to_sockaddr(PcNetAddr a) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(a.ip);
    sa.sin_port = htons(a.port);
    return sa;
}

// F_SETFL replaces the whole set of status flags, so the current ones are read first and
// O_NONBLOCK is added to them.
static bool set_nonblocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Port 0 asks the system for any free port. Once the socket exists, every failing path closes it
// before returning null.
static PcNet* open_udp(u16 port, bool shared) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return nullptr;
    const int on = 1;
    // Without this option the system refuses a send to a broadcast address.
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    if (shared) {
        // Both options must be set before bind, which is where the system decides whether the port
        // may be shared.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    }
    // Room for a burst of a few hundred thousand small datagrams between two
    // ticks (the system keeps to its own ceiling, net.core.rmem_max).
    const int rcvbuf = 8 << 20;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
    sockaddr_in sa = to_sockaddr(PcNetAddr{0, port});
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || !set_nonblocking(fd)) {
        close(fd);
        return nullptr;
    }
    // Reads the bound address back, because after a bind to port 0 only the system knows which
    // port was chosen.
    socklen_t len = sizeof sa;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        close(fd);
        return nullptr;
    }
    PcNet* net = static_cast<PcNet*>(calloc(1, sizeof(PcNet)));
    if (net == nullptr) {
        close(fd);
        return nullptr;
    }
    net->fd = fd;
    net->port = ntohs(sa.sin_port);
    return net;
}

PcNet* pc_net_open(u16 port) { return open_udp(port, false); }
PcNet* pc_net_open_shared(u16 port) { return open_udp(port, true); }

void pc_net_close(PcNet* net) {
    if (net == nullptr) return;
    close(net->fd);
    free(net);
}

u16 pc_net_port(const PcNet* net) { return net != nullptr ? net->port : 0; }

// An address with a zero IP or port is refused before the hook is asked. True means the system
// accepted the whole datagram, not that it arrived; the non-blocking socket gives false when it
// cannot take it now.
bool pc_net_send(PcNet* net, PcNetAddr to, const void* data, size_t len) {
    if (net == nullptr || to.ip == 0 || to.port == 0) return false;
    if (g_pc_net_hooks.send != nullptr) return g_pc_net_hooks.send(net, to, data, len);
    const sockaddr_in sa = to_sockaddr(to);
    const ssize_t n = sendto(net->fd, data, len, 0, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    return n >= 0 && static_cast<size_t>(n) == len;
}

s32 pc_net_recv(PcNet* net, PcNetAddr* from, void* buf, size_t size) {
    if (net == nullptr) return PC_NET_ERROR;
    if (g_pc_net_hooks.recv != nullptr) return g_pc_net_hooks.recv(net, from, buf, size);
    // At most 65 reads a call, so a run of pending errors cannot hold up the tick; after them the
    // answer is the same as for an empty queue.
    for (int attempt = 0; attempt <= 64; attempt++) {
        sockaddr_in sa{};
        socklen_t len = sizeof sa;
        // The buffer must fit the largest datagram expected: the system drops whatever lies beyond
        // size.
        const ssize_t n = recvfrom(net->fd, buf, size, 0, reinterpret_cast<sockaddr*>(&sa), &len);
        if (n >= 0) {
            if (from != nullptr) {
                from->ip = ntohl(sa.sin_addr.s_addr);
                from->port = ntohs(sa.sin_port);
            }
            return static_cast<s32>(n);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) return PC_NET_NONE;
        // A refused earlier datagram or an interruption: the next read may
        // hold a real one.
        if (errno != ECONNREFUSED && errno != EINTR) return PC_NET_ERROR;
    }
    return PC_NET_NONE;
}

// Blocks for as long as the name lookup takes. Only the first IPv4 result is used, and out is
// written only on success.
bool pc_net_resolve(const char* host, u16 port, PcNetAddr* out) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* res = nullptr;
    if (host == nullptr || getaddrinfo(host, nullptr, &hints, &res) != 0 || res == nullptr) return false;
    const u32 ip = ntohl(reinterpret_cast<const sockaddr_in*>(res->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(res);
    if (ip == 0) return false;
    out->ip = ip;
    out->port = port;
    return true;
}

u32 (*g_pc_net_local_ip_hook)(void) = nullptr;

// Gives the local address the system would use for outside traffic, or 0 without a socket or a
// route. With several interfaces it names just one of them.
u32 pc_net_local_ip(void) {
    if (g_pc_net_local_ip_hook != nullptr) return g_pc_net_local_ip_hook();
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    // Connecting a datagram socket sends nothing; it only picks the route.
    sockaddr_in sa = to_sockaddr(PcNetAddr{0x08080808u, 53});
    u32 ip = 0;
    if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
        socklen_t len = sizeof sa;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0) ip = ntohl(sa.sin_addr.s_addr);
    }
    close(fd);
    return ip;
}

s32 pc_net_broadcast_addrs(u32* out, s32 capacity) {
    if (capacity <= 0) return 0;
    if (g_pc_net_hooks.broadcast_addrs != nullptr) return g_pc_net_hooks.broadcast_addrs(out, capacity);
    s32 n = 0;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        // Stops one slot early so that the all-ones broadcast address added at the end has room: a
        // capacity of 4 takes at most three interface addresses, a capacity of 1 none.
        for (ifaddrs* i = list; i != nullptr && n < capacity - 1; i = i->ifa_next) {
            if (i->ifa_addr == nullptr || i->ifa_netmask == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
            if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
            const u32 ip = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
            const u32 mask = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
            // With no host bits in the mask, the result would be the interface's own address
            // rather than a broadcast one.
            if (mask == 0xFFFFFFFFu) continue;
            // Sets every host bit: a last byte of 20 under a mask ending in 0 becomes 255.
            out[n++] = ip | ~mask;
        }
        freeifaddrs(list);
    }
    out[n++] = 0xFFFFFFFFu;
    return n;
}

bool pc_net_addr_equal(PcNetAddr a, PcNetAddr b) { return a.ip == b.ip && a.port == b.port; }

// The longest text has 21 characters, so 22 bytes hold any address; a smaller buffer gets a
// shortened but terminated text.
void pc_net_addr_str(PcNetAddr a, char* out, size_t size) {
    if (size == 0) return;
    snprintf(out, size, "%u.%u.%u.%u:%u", a.ip >> 24, (a.ip >> 16) & 255, (a.ip >> 8) & 255, a.ip & 255, a.port);
}

bool pc_net_addr_parse(const char* text, u16 default_port, PcNetAddr* out) {
    if (text == nullptr) return false;
    unsigned a = 0, b = 0, c = 0, d = 0, port = 0;
    char extra = 0;
    const int n = sscanf(text, "%u.%u.%u.%u:%u%c", &a, &b, &c, &d, &port, &extra);
    if (n < 4 || n == 6) return false;
    if (a > 255 || b > 255 || c > 255 || d > 255) return false;
    if (n == 4) {
        if (default_port == 0) return false;
        port = default_port;
    } else if (port < 1 || port > 65535) {
        return false;
    }
    out->ip = (a << 24) | (b << 16) | (c << 8) | d;
    out->port = static_cast<u16>(port);
    return true;
}

bool pc_net_ip_private(u32 ip) {
    return (ip >> 24) == 10 || (ip & 0xFFF00000u) == 0xAC100000u || (ip & 0xFFFF0000u) == 0xC0A80000u ||
           (ip & 0xFFC00000u) == 0x64400000u || (ip >> 24) == 127 || (ip & 0xFFFF0000u) == 0xA9FE0000u;
}

u64 (*g_pc_net_us_hook)(void) = nullptr;

u64 pc_net_us(void) {
    if (g_pc_net_us_hook != nullptr) return g_pc_net_us_hook();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<u64>(ts.tv_sec) * 1000000u + static_cast<u64>(ts.tv_nsec) / 1000u;
}

// The cast keeps the low 32 bits, so the value wraps after about 49.7 days; measure spans by
// unsigned subtraction, not by comparing two readings.
u32 pc_net_ms(void) {
    if (g_pc_net_hooks.ms != nullptr) return g_pc_net_hooks.ms();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<u32>(static_cast<u64>(ts.tv_sec) * 1000u + static_cast<u64>(ts.tv_nsec) / 1000000u);
}

void pc_net_sleep(u32 ms) { cq_usleep(ms * 1000u); }

// getrandom may deliver fewer bytes than asked or be interrupted by a signal, hence the loop.
// After false the buffer may be partly filled.
bool pc_net_random(void* out, size_t len) {
    u8* p = static_cast<u8*>(out);
    while (len > 0) {
        const ssize_t n = getrandom(p, len, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

// poll also reports errors and hang-ups nobody asked for, so true means only that the next call on
// the socket will not wait.
static bool wait_fd(int fd, bool writable, u32 ms) {
    pollfd p{};
    p.fd = fd;
    p.events = writable ? POLLOUT : POLLIN;
    int r;
    do {
        r = poll(&p, 1, static_cast<int>(ms));
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

// The timeout covers each wait separately, so the whole exchange can last longer. The result is -1
// when connecting or sending fails, otherwise the bytes received, which may be 0.
s32 pc_net_tcp_exchange(PcNetAddr to, const void* request, size_t request_len, char* response, size_t capacity,
                        u32 timeout_ms) {
    if (capacity == 0) return -1;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    const sockaddr_in sa = to_sockaddr(to);
    bool ok = set_nonblocking(fd);
    if (ok && connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        ok = errno == EINPROGRESS && wait_fd(fd, true, timeout_ms);
        int err = 0;
        socklen_t len = sizeof err;
        // A socket turns writable when the connection attempt ends, whether it worked or not;
        // SO_ERROR tells which.
        if (ok) ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
    const char* p = static_cast<const char*>(request);
    size_t left = request_len;
    while (ok && left > 0) {
        // MSG_NOSIGNAL turns a connection closed by the peer into an error result; otherwise
        // SIGPIPE would by default end the program.
        const ssize_t n = send(fd, p, left, MSG_NOSIGNAL);
        if (n > 0) {
            p += n;
            left -= static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            ok = wait_fd(fd, true, timeout_ms);
        } else {
            ok = false;
        }
    }
    if (!ok) {
        close(fd);
        return -1;
    }
    size_t held = 0;
    // Reads until the peer closes, the buffer is full but for its terminator, or a wait times out.
    // A peer that keeps the connection open therefore costs one full timeout after its last byte.
    while (capacity > 1 && held < capacity - 1 && wait_fd(fd, false, timeout_ms)) {
        const ssize_t n = recv(fd, response + held, capacity - 1 - held, 0);
        if (n <= 0) break;
        held += static_cast<size_t>(n);
    }
    close(fd);
    response[held] = 0;
    return static_cast<s32>(held);
}
