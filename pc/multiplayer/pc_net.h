// The multiplayer: the UDP socket layer, the session protocol with its
// reliable delivery, rooms and room codes, the town transfer, and the glue to
// the running game. This header is the socket layer every part of it uses:
// IPv4 only, addresses kept in host byte order.
#pragma once
#include "pc_types.h"

#include <cstddef>

struct PcNet {
    int fd;
    u16 port;
};

struct PcNetAddr {
    u32 ip;
    u16 port;
};

PcNet* pc_net_open(u16 port);
// Also lets other sockets bind the same port (the LAN discovery port).
PcNet* pc_net_open_shared(u16 port);
void pc_net_close(PcNet* net);
u16 pc_net_port(const PcNet* net);
bool pc_net_send(PcNet* net, PcNetAddr to, const void* data, size_t len);
// The datagram's length and sender (0 is an empty datagram, which is one
// all the same), PC_NET_NONE when none waits, PC_NET_ERROR when the socket
// failed.
constexpr s32 PC_NET_NONE = -1;
constexpr s32 PC_NET_ERROR = -2;
s32 pc_net_recv(PcNet* net, PcNetAddr* from, void* buf, size_t size);
bool pc_net_resolve(const char* host, u16 port, PcNetAddr* out);
u32 pc_net_local_ip(void);
s32 pc_net_broadcast_addrs(u32* out, s32 capacity);
bool pc_net_addr_equal(PcNetAddr a, PcNetAddr b);
void pc_net_addr_str(PcNetAddr addr, char* out, size_t size);
bool pc_net_addr_parse(const char* text, u16 default_port, PcNetAddr* out);
bool pc_net_ip_private(u32 ip);
u32 pc_net_ms(void);
void pc_net_sleep(u32 ms);
s32 pc_net_tcp_exchange(PcNetAddr to, const void* request, size_t request_len, char* response, size_t capacity,
                        u32 timeout_ms);
// Fills the buffer from the system's random source; false when it cannot.
bool pc_net_random(void* out, size_t len);

// What stands under the datagram and clock calls: the system unless a test
// installs its own network (a lossy one, a clock it steps by hand). Each null
// member keeps the system's call.
struct PcNetHooks {
    bool (*send)(PcNet* net, PcNetAddr to, const void* data, size_t len);
    s32 (*recv)(PcNet* net, PcNetAddr* from, void* buf, size_t size);
    u32 (*ms)(void);
    s32 (*broadcast_addrs)(u32* out, s32 capacity);
};
extern PcNetHooks g_pc_net_hooks;
// The local address as a test sets it (null: the system's).
extern u32 (*g_pc_net_local_ip_hook)(void);
// Microseconds of a steady clock, for the budgets within a tick; a test may
// set its own (null: the system's).
extern u64 (*g_pc_net_us_hook)(void);
u64 pc_net_us(void);
