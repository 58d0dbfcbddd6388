// The glue's Internet threads: "mpnet" resolves the DHT bootstrap nodes and
// the two STUN servers once, "upnp" maps the hosted room's port on the
// router, renews the lease while the room is open and removes the mapping
// when it closes. Neither touches the session: the main thread takes their
// results each frame.
//
// Every address is injectable: PC_MP_DHT_BOOTSTRAP and PC_MP_STUN hold
// comma-separated "host:port" lists used instead of the public servers, and
// PC_MP_SSDP an "a.b.c.d:port" the router search goes to instead of the
// multicast group (set to anything else, no router is searched for). Under CI (the CI variable set) no public name is
// resolved; deterministic runs start no thread at all.
#include "pc_mp_rendezvous.h"

#include "pc_mp_upnp.h"

#include "pc_main.h"
#include "pc_port_menus.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

struct Named {
    const char* host;
    u16 port;
};
const Named kBootstrap[] = {
    {"router.bittorrent.com", 6881}, {"dht.transmissionbt.com", 6881}, {"router.utorrent.com", 6881}, {"dht.libtorrent.org", 25401}};
const Named kStun[] = {{"stun.l.google.com", 19302}, {"stun.cloudflare.com", 3478}};

std::mutex* s_lock = new std::mutex;
PcNetAddr s_boot[8];
std::atomic<s32> s_nboot{0};
s32 s_boot_given = 0;
PcNetAddr s_stun{}, s_stun2{};
bool s_stun_given = false, s_stun2_given = false;
std::atomic<bool> s_net_started{false};

// The mapping: the state words the main thread reads, and what the thread
// waits on between renewals.
std::atomic<s32> s_upnp{0};
std::atomic<u32> s_upnp_ext{0};
std::atomic<u32> s_upnp_port{0};
std::mutex* s_map_lock = new std::mutex;
std::condition_variable* s_map_wake = new std::condition_variable;
bool s_map_alive = false;
bool s_map_stop = false;
bool s_map_renew = false;
u32 s_seen_local = 0;
bool s_notice_given = false;
bool s_upnp_off = false;

// Splits "host:port" (or a bare host) into the host and its port.
bool split(const char* item, size_t len, u16 default_port, char* host, size_t size, u16* port) {
    while (len > 0 && *item == ' ') {
        item++;
        len--;
    }
    while (len > 0 && item[len - 1] == ' ') len--;
    if (len == 0 || len >= size) return false;
    memcpy(host, item, len);
    host[len] = 0;
    *port = default_port;
    char* colon = strrchr(host, ':');
    if (colon != nullptr) {
        char* end = nullptr;
        const long p = strtol(colon + 1, &end, 10);
        if (end == colon + 1 || *end != 0 || p <= 0 || p > 65535) return false;
        *port = static_cast<u16>(p);
        *colon = 0;
    }
    return host[0] != 0;
}

template <typename Take>
void resolve_list(const char* env, const Named* defaults, s32 ndefaults, u16 default_port, Take take) {
    const char* list = getenv(env);
    if (list != nullptr) {
        for (const char* p = list; *p != 0;) {
            const char* comma = strchr(p, ',');
            const size_t len = comma != nullptr ? static_cast<size_t>(comma - p) : strlen(p);
            char host[256];
            u16 port = 0;
            PcNetAddr a{};
            if (split(p, len, default_port, host, sizeof host, &port) && pc_net_resolve(host, port, &a)) take(a);
            p += len + (comma != nullptr ? 1 : 0);
        }
        return;
    }
    if (getenv("CI") != nullptr) return;
    for (s32 i = 0; i < ndefaults; i++) {
        PcNetAddr a{};
        if (pc_net_resolve(defaults[i].host, defaults[i].port, &a)) take(a);
    }
}

void net_thread() {
    pthread_setname_np(pthread_self(), "mpnet");
    // A mapping a crashed run left open is closed before its lease ends.
    pc_upnp_clear_stale();
    pc_mp_net_lookups();
}

void upnp_exit() {
    if (s_upnp.load(std::memory_order_acquire) != 2) return;
    pc_upnp_unmap(static_cast<u16>(s_upnp_port.load()));
    s_upnp.store(0, std::memory_order_release);
}

void upnp_thread() {
    pthread_setname_np(pthread_self(), "upnp");
    static bool s_exit_hook = false;
    pc_upnp_clear_stale();
    std::unique_lock<std::mutex> lk(*s_map_lock);
    for (;;) {
        const u16 port = static_cast<u16>(s_upnp_port.load());
        lk.unlock();
        u32 ext = 0;
        const bool ok = pc_upnp_map(port, &ext) != 0;
        s_upnp_ext.store(ext);
        s_upnp.store(ok ? 2 : 3, std::memory_order_release);
        printf("[MP] UPnP: %s\n", ok ? "port forwarded" : "no router answered");
        lk.lock();
        if (!ok) {
            // A room already left may try again when the next one opens.
            if (s_map_stop) s_upnp.store(0, std::memory_order_release);
            break;
        }
        if (!s_exit_hook) {
            s_exit_hook = true;
            atexit(upnp_exit);
        }
        // Renewed at half the lease while the room stays open.
        while (!s_map_stop) {
            s_map_wake->wait_for(lk, std::chrono::seconds(PC_UPNP_LEASE / 2), [] { return s_map_stop || s_map_renew; });
            if (s_map_stop) break;
            s_map_renew = false;
            lk.unlock();
            if (!pc_upnp_renew(port)) printf("[MP] UPnP: the router did not renew the port mapping\n");
            lk.lock();
        }
        lk.unlock();
        const bool removed = pc_upnp_unmap(port);
        printf("[MP] UPnP: %s\n", removed ? "port mapping removed" : "the router did not confirm the removal");
        s_upnp_ext.store(0);
        s_upnp.store(0, std::memory_order_release);
        lk.lock();
        // Hosting again while the mapping was being removed maps anew.
        if (s_map_stop) break;
        s_upnp.store(1, std::memory_order_release);
    }
    s_map_alive = false;
}

}  // namespace

void pc_mp_net_lookups(void) {
    resolve_list("PC_MP_DHT_BOOTSTRAP", kBootstrap, 4, 6881, [](PcNetAddr a) {
        std::lock_guard<std::mutex> hold(*s_lock);
        const s32 n = s_nboot.load();
        if (n < 8) {
            s_boot[n] = a;
            s_nboot.store(n + 1);
        }
    });
    resolve_list("PC_MP_STUN", kStun, 2, 3478, [](PcNetAddr a) {
        std::lock_guard<std::mutex> hold(*s_lock);
        if (s_stun.ip == 0) {
            s_stun = a;
        } else if (s_stun2.ip == 0) {
            s_stun2 = a;
        }
    });
}

void pc_mp_net_start(void) {
    if (s_net_started.load() || g_pc_deterministic) return;
    const char* ssdp = getenv("PC_MP_SSDP");
    PcNetAddr to{};
    // Set but not an address (empty, "off"): no router is searched for.
    if (ssdp != nullptr) {
        if (pc_net_addr_parse(ssdp, 1900, &to)) {
            pc_upnp_set_ssdp(to, 2200);
        } else {
            s_upnp_off = true;
        }
    }
    s_net_started.store(true);
    std::thread(net_thread).detach();
}

void pc_mp_net_frame(PcMp* mp) {
    {
        std::lock_guard<std::mutex> hold(*s_lock);
        const s32 n = s_nboot.load();
        for (; s_boot_given < n; s_boot_given++) pc_mp_add_bootstrap(mp, s_boot[s_boot_given]);
        if (s_stun.ip != 0 && !s_stun_given) {
            pc_mp_set_stun(mp, s_stun);
            s_stun_given = true;
        }
        if (s_stun2.ip != 0 && !s_stun2_given) {
            pc_mp_set_stun2(mp, s_stun2);
            s_stun2_given = true;
        }
    }
    if (pc_mp_mode(mp) != PC_MP_HOSTING) return;
    if (s_upnp.load(std::memory_order_acquire) == 2) {
        pc_mp_set_port_mapping(mp, s_upnp_ext.load(), static_cast<u16>(s_upnp_port.load()));
        // The router forwards to the address the device had: a new one is
        // mapped again at once.
        if (mp->local_ip != 0 && s_seen_local != 0 && mp->local_ip != s_seen_local) {
            std::lock_guard<std::mutex> hold(*s_map_lock);
            s_map_renew = true;
            s_map_wake->notify_all();
        }
    } else {
        pc_mp_set_port_mapping(mp, 0, 0);
    }
    s_seen_local = mp->local_ip;
}

void pc_mp_upnp_hosting(PcMp* mp) {
    if (g_pc_deterministic || s_upnp_off) return;
    std::lock_guard<std::mutex> hold(*s_map_lock);
    if (s_map_alive) {
        // The thread of the last room is still at work: it keeps (or maps)
        // the port for this one.
        s_map_stop = false;
        return;
    }
    if (s_upnp.load() != 0) return;
    s_upnp.store(1, std::memory_order_release);
    s_upnp_port.store(pc_mp_port(mp));
    s_map_stop = false;
    s_map_renew = false;
    s_map_alive = true;
    std::thread(upnp_thread).detach();
}

void pc_mp_upnp_leaving(bool host) {
    std::lock_guard<std::mutex> hold(*s_map_lock);
    if (host && s_map_alive) {
        s_map_stop = true;
        s_map_wake->notify_all();
    }
    if (s_upnp.load() == 3) s_upnp.store(0, std::memory_order_release);
}

s32 pc_mp_upnp_status(u32* outside) {
    const s32 state = s_upnp.load(std::memory_order_acquire);
    if (outside != nullptr) *outside = s_upnp_ext.load();
    return state;
}

s32 pc_mp_net_boot_count(void) { return s_nboot.load(); }
bool pc_mp_net_started(void) { return s_net_started.load(); }

void pc_mp_publish_notice(void) {
    // Without the look-up thread nothing reaches the DHT.
    if (s_notice_given || !s_net_started.load()) return;
    s_notice_given = true;
    pc_gui_notify(pc_gui_korean() ? "방을 공개하거나 방을 찾으면 이 기기의 인터넷 주소가 공개 DHT(BitTorrent)에 올라가 "
                                    "누구나 볼 수 있습니다."
                                  : "Listing a room or browsing for rooms puts this device's Internet address on the "
                                    "public BitTorrent DHT, where anyone can read it.");
}

bool pc_mp_publish_note_pending(void) { return !s_notice_given && s_net_started.load(); }

void pc_mp_publish_note_seen(void) { s_notice_given = true; }

void pc_mp_net_reset_for_test(void) {
    std::lock_guard<std::mutex> hold(*s_lock);
    s_nboot.store(0);
    s_boot_given = 0;
    s_stun = s_stun2 = PcNetAddr{};
    s_stun_given = s_stun2_given = false;
    s_net_started.store(false);
    s_notice_given = false;
    s_seen_local = 0;
    s_upnp_off = false;
}
