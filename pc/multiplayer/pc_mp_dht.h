// A small client of the public BitTorrent mainline DHT, used only as a
// meeting board: it looks up the peers stored under a 20-byte key and can
// announce itself there. It keeps no routing table, serves no node except by
// answering pings, and shares the game's UDP socket. Main thread only.
#pragma once
#include "pc_net.h"
#include "pc_types.h"

#include <cstddef>

constexpr s32 PC_DHT_SLOTS = 4;
constexpr s32 PC_DHT_CANDIDATES = 96;
constexpr s32 PC_DHT_PEERS = 128;
constexpr s32 PC_DHT_BOOTSTRAP = 8;

struct PcDhtCandidate {
    u8 id[20];
    s32 has_id;
    PcNetAddr addr;
    // 0 new, 1 asked, 2 answered, 3 failed or timed out.
    s32 state;
    u32 asked;
    u8 token[40];
    s32 token_len;
};

struct PcDhtLookup {
    s32 in_use;
    s32 running;
    s32 announce;
    s32 announced;
    // 0: announce with the implied port (the socket's).
    u16 announce_port;
    u8 info_hash[20];
    u8 counter;
    u32 start;
    PcDhtCandidate cands[PC_DHT_CANDIDATES];
    s32 ncands;
    PcNetAddr peers[PC_DHT_PEERS];
    s32 npeers;
    s32 responses;
    // Random bytes every transaction id of this run carries, so that an
    // answer must come from a node that saw the query.
    u8 secret[4];
};

struct PcDht {
    PcNet* net;
    u8 node_id[20];
    PcNetAddr boot[PC_DHT_BOOTSTRAP];
    s32 nboot;
    PcDhtLookup slots[PC_DHT_SLOTS];
    u32 external_ip;
};

// Length of the transaction id of every query: slot, candidate index (255
// for announces), the slot's counter, then the run's four random bytes.
constexpr s32 PC_DHT_TID = 7;

PcDht* pc_dht_new(PcNet* net);
void pc_dht_free(PcDht* dht);
// Sets up a node held elsewhere (the session embeds its own).
void pc_dht_init(PcDht* dht, PcNet* net);
void pc_dht_add_bootstrap(PcDht* dht, PcNetAddr addr);
s32 pc_dht_bootstrap_count(const PcDht* dht);
u32 pc_dht_external_ip(const PcDht* dht);
// Forgets the external address the responders reported (the local address
// changed).
void pc_dht_forget_external(PcDht* dht);
void pc_dht_key(const char* text, u8 out[20]);
void pc_dht_lookup(PcDht* dht, s32 slot, const u8 key[20], bool announce, u32 now);
void pc_dht_lookup_port(PcDht* dht, s32 slot, u16 port);
bool pc_dht_lookup_running(const PcDht* dht, s32 slot);
s32 pc_dht_lookup_peers(const PcDht* dht, s32 slot, PcNetAddr* out, s32 capacity);
s32 pc_dht_lookup_responses(const PcDht* dht, s32 slot);
void pc_dht_tick(PcDht* dht, u32 now);
void pc_dht_handle(PcDht* dht, PcNetAddr from, const u8* data, s32 len);

// Bencoding. The writers append to a bounded buffer and clear *ok when the
// value does not fit.
struct PcBenc {
    u8* buf;
    s32 cap;
    s32 len;
    bool ok;
};
void b_raw(PcBenc* b, const char* text);
void b_str(PcBenc* b, const void* bytes, s32 len);
void b_cstr(PcBenc* b, const char* text);
void b_int(PcBenc* b, s64 value);
// The end of the one value at p, or null when it is malformed, runs past
// `end`, nests deeper than 32 or holds a string longer than 1 MiB.
const u8* pc_bdec_skip(const u8* p, const u8* end);
// A string value's bytes and length; the end of the value or null.
const u8* pc_bdec_str(const u8* p, const u8* end, const u8** bytes, s32* len);
// The value of `key` in the dictionary at p, or null.
const u8* pc_bdec_dict_get(const u8* dict, const u8* end, const char* key);
