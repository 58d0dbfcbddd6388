// Fuzzes the bencode reader and the DHT client's handling of a message: the
// bytes as one value, the keys a message is asked for, then as a message
// to a node with a lookup running (whose answers the first bytes steer).
#include "pc_mp_dht.h"

#include <cstring>
#include <vector>

namespace {

bool drop_send(PcNet*, PcNetAddr, const void*, size_t) { return true; }
s32 no_recv(PcNet*, PcNetAddr*, void*, size_t) { return PC_NET_NONE; }

PcDht* node() {
    static PcNet net{-1, 47070};
    static PcDht* dht = nullptr;
    if (dht == nullptr) {
        g_pc_net_hooks = PcNetHooks{drop_send, no_recv, nullptr, nullptr};
        dht = pc_dht_new(&net);
        pc_dht_add_bootstrap(dht, PcNetAddr{0x7F000001u, 6881});
    }
    return dht;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const u8* end = data + size;
    pc_bdec_skip(data, end);
    for (const char* key : {"t", "y", "r", "ip", "nodes", "values"}) {
        const u8* v = pc_bdec_dict_get(data, end, key);
        const u8* s = nullptr;
        s32 n = 0;
        if (v != nullptr) pc_bdec_str(v, end, &s, &n);
    }
    PcDht* dht = node();
    const u8 key[20] = {};
    pc_dht_lookup(dht, 0, key, true, 1000);
    pc_dht_tick(dht, 1000);
    // A copy whose transaction id names the running lookup, where the
    // input leaves room for one: "1:t7:" then slot, index, counter, secret.
    std::vector<u8> m(data, end);
    static const char kTid[] = "1:t7:";
    for (size_t i = 0; i + 5 + 7 <= m.size(); i++) {
        if (memcmp(&m[i], kTid, 5) != 0) continue;
        m[i + 5] = 0;
        m[i + 7] = dht->slots[0].counter;
        memcpy(&m[i + 8], dht->slots[0].secret, 4);
        break;
    }
    pc_dht_handle(dht, PcNetAddr{0x7F000001u, 6881}, m.data(), static_cast<s32>(m.size()));
    pc_dht_handle(dht, PcNetAddr{0x08080808u, 6881}, data, static_cast<s32>(size));
    pc_dht_tick(dht, 1100);
    pc_dht_tick(dht, 30000);
    return 0;
}
