// What the session's units share among themselves: the wire layout of the
// packets, and the operations one unit offers the others.
#pragma once
#include "pc_mp.h"

#include <cstring>

enum : u8 {
    PKT_DISCOVER = 1,
    PKT_ROOM_INFO = 2,
    PKT_JOIN = 3,
    PKT_WELCOME = 4,
    PKT_REFUSE = 5,
    PKT_LEAVE = 6,
    PKT_SENT_OUT = 7,
    PKT_PLAYERS = 8,
    PKT_STATE = 9,
    PKT_GAME = 10,
    PKT_TOWN_REQUEST = 11,
    PKT_TOWN_CHUNK = 12,
    PKT_CHAT = 13,
    PKT_PING = 14,
    PKT_PONG = 15,
    PKT_ACKS = 16,
    PKT_PUNCH = 17,
    PKT_LOOK = 18,
};

constexpr s32 MP_HEADER = 16;
constexpr s32 MP_MAX_PAYLOAD = 1200;
constexpr s32 MP_DATAGRAM = 2048;
constexpr s32 MP_TOKEN = 8;
constexpr s32 MP_ROOM_INFO = 138;
// The room info as a host sends it: the record, then the nonce a password
// join from that address must prove the password over.
constexpr s32 MP_ROOM_INFO_SENT = MP_ROOM_INFO + 8;
// An answer to a discover: that, then the discover's nonce echoed (0 in a
// room info no discover asked for). Readers of the record alone stop before it.
constexpr s32 MP_ROOM_INFO_ANSWER = MP_ROOM_INFO_SENT + 4;
constexpr s32 MP_DISCOVER = 10;
constexpr s32 MP_JOIN = 78;
// The welcome: slot, maximum, the room record, then the peer's token.
constexpr s32 MP_WELCOME = 140 + MP_TOKEN;
constexpr s32 MP_STATE = 65;
constexpr s32 MP_PLAYER_ENTRY = 41;
constexpr s32 MP_CHUNK = 1024;
constexpr s32 MP_CHUNK_HEAD = 12;
constexpr char MP_VERSION_TEXT[] = "1.8.4";

// What a received datagram is.
enum MpClass : s32 {
    MP_CLASS_DROP = 0,
    MP_CLASS_STUN = 1,
    MP_CLASS_DHT = 2,
    MP_CLASS_SESSION = 3,
};

// How long one tick reads at most from the game socket and from the LAN
// socket (microseconds: a quarter of a frame and less, however fast the
// machine reads), and how many datagrams of each kind from addresses that
// are no peer it handles (by class: none of the dropped, STUN answers, DHT
// messages, session packets such as joins and discovers).
constexpr u64 MP_TICK_READ_US = 4000;
constexpr u64 MP_TICK_LAN_READ_US = 1000;
constexpr s32 MP_STRANGER_WORK[4] = {0, 8, 128, 64};

struct MpHeader {
    u8 type;
    u8 flags;
    u8 slot;
    u8 version;
    u32 room;
    u16 seq;
    u16 len;
};

static inline void mp_put16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}
static inline void mp_put32(u8* p, u32 v) {
    for (int i = 0; i < 4; i++) p[i] = static_cast<u8>(v >> (8 * i));
}
static inline void mp_put64(u8* p, u64 v) {
    for (int i = 0; i < 8; i++) p[i] = static_cast<u8>(v >> (8 * i));
}
static inline u16 mp_get16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }
static inline u32 mp_get32(const u8* p) {
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
           (static_cast<u32>(p[3]) << 24);
}
static inline u64 mp_get64(const u8* p) {
    u64 v = 0;
    for (int i = 7; i >= 0; i--) v = (v << 8) | p[i];
    return v;
}

// Packet layout (pc_mp_packet.cpp).
MpClass mp_classify(const u8* data, s32 len, MpHeader* header);
s32 mp_write_header(u8* out, u8 type, bool reliable, u8 slot, u32 room, u16 seq, u16 len);
void mp_wstr(char* field, const char* text, size_t size);
// A text field from a peer: its last byte forced to 0, every byte that is
// not part of a whole UTF-8 character made '?' (as the menus show broken
// text), so that no name or line that reaches the log or the menus is
// other than text.
void mp_rstr(char* out, const u8* field, size_t size);
void mp_text_clean(char* text);
// A room's player counts as a peer told them, made sane: a maximum of 2 to
// 8, never more players than that.
void mp_clamp_counts(PcMpRoomInfo* r);
void mp_pack_room(const PcMp* mp, u8* out);
void mp_unpack_room(const u8* in, PcMpRoomInfo* out);
void mp_pack_state(const PcMpState* s, u8* out);
void mp_unpack_state(const u8* in, PcMpState* s);
void mp_pass_hash(u32 room_id, const char* password, u8 out[32]);
void mp_pass_proof(const u8 key[32], u64 nonce, u8 out[32]);
bool mp_equal_secret(const u8* a, const u8* b, size_t len);
u64 mp_random64(void);
// Sends one packet: header, payload and, to a peer, its token.
bool mp_raw_send(PcMp* mp, PcNetAddr to, u8 type, bool reliable, u16 seq, const void* payload, s32 len,
                 u64 token);

// Reliable delivery (pc_mp_reliable.cpp).
bool mp_send_rel(PcMp* mp, PcMpPeer* peer, u8 type, const void* payload, s32 len);
void mp_send_acks(PcMp* mp, PcMpPeer* peer);
void mp_receive_reliable(PcMp* mp, PcMpPeer* peer, const MpHeader& h, const u8* payload);
void mp_receive_acks(PcMpPeer* peer, const u8* payload, s32 len);
// False when the peer was given up (60 sends unanswered).
bool mp_resend(PcMp* mp, PcMpPeer* peer);
void mp_peer_clear(PcMpPeer* peer);

// Session core (pc_mp_session.cpp).
void mp_event(PcMp* mp, s32 kind, s32 value, const char* text);
void mp_deliver(PcMp* mp, PcMpPeer* peer, u8 type, const u8* payload, s32 len);
void mp_reset_room(PcMp* mp);
PcMpPeer* mp_peer_of(PcMp* mp, PcNetAddr from);

// Membership (pc_mp_room.cpp).
void mp_handle_join(PcMp* mp, PcNetAddr from, bool lan, const u8* payload, s32 len);
void mp_handle_refuse(PcMp* mp, PcNetAddr from, const u8* payload, s32 len);
void mp_handle_welcome(PcMp* mp, const u8* payload, s32 len);
void mp_handle_players(PcMp* mp, const u8* payload, s32 len);
void mp_handle_look(PcMp* mp, PcMpPeer* peer, const u8* payload, s32 len);
void mp_handle_leave(PcMp* mp, PcMpPeer* peer);
void mp_handle_sent_out(PcMp* mp);
void mp_joiner_room_info(PcMp* mp, PcNetAddr from, const u8* payload, s32 len);
void mp_send_players(PcMp* mp);
void mp_send_join(PcMp* mp);
void mp_send_discover(PcMp* mp, PcNetAddr to, u16 room_low);
void mp_drop_guest(PcMp* mp, s32 slot);
void mp_join_tick(PcMp* mp);
// The count of one address within its window (a fresh window once the old
// one is over); `add` counts one more.
s32 mp_rate_count(PcMpRate* table, u32 ip, u32 now, u32 window_ms, bool add);

// Discovery and codes (pc_mp_rendezvous.cpp).
void mp_handle_discover(PcMp* mp, PcNetAddr from, const u8* payload, s32 len, s32 datagram_len);
void mp_handle_room_info(PcMp* mp, PcNetAddr from, const u8* payload, s32 len);
void mp_handle_punch(PcMp* mp, PcNetAddr from, const MpHeader& h);
void mp_browse_tick(PcMp* mp);
// The Internet side of the tick: the local address watch, STUN requests and
// the DHT lookups of the mode.
void mp_internet_tick(PcMp* mp);
void mp_handle_stun(PcMp* mp, PcNetAddr from, const u8* data, s32 len);
// The punch lookup a join starts, so that the host learns where it is.
void mp_rendezvous_join(PcMp* mp);
// Clears the lookups' times and flags when a room ends.
void mp_rendezvous_reset(PcMp* mp);
// A room info (with the nonce a password join proves over) to one address.
void mp_send_room_info(PcMp* mp, PcNetAddr to, u32 echo);

// Town transfer (pc_mp_town.cpp).
void mp_town_request(PcMp* mp, PcMpPeer* peer, const u8* payload, s32 len);
void mp_town_chunk(PcMp* mp, const u8* payload, s32 len);
void mp_town_tick(PcMp* mp, PcMpPeer* peer);
void mp_town_reset(PcMp* mp);
