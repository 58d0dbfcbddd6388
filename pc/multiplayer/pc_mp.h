// The multiplayer session: one record of everything the local player shares
// with the others (sockets, room, players, peers, rendezvous, the rings the
// game glue reads), driven once per game frame by `pc_mp_tick`. Main thread
// only.
#pragma once
#include "pc_mp_dht.h"
#include "pc_net.h"
#include "pc_types.h"

#include <cstddef>

enum : s32 {
    PC_MP_NONE = 0,
    PC_MP_HOSTING = 1,
    PC_MP_JOINING = 2,
    PC_MP_GUEST = 3,
};

// The protocol every packet speaks; a join or discover of another version is
// refused.
constexpr u16 PC_MP_PROTOCOL = 5;
constexpr u16 PC_MP_DEFAULT_PORT = 47070;
constexpr u16 PC_MP_LAN_PORT = 47071;
constexpr s32 PC_MP_MAX_GAME = 1100;
constexpr u64 PC_MP_TOWN_MAX = 8388608;

struct PcMpLook {
    u8 b[8];
};

// A player's state as the glue fills it; packed field after field on the wire.
struct PcMpState {
    u32 town;
    u16 scene;
    u8 outside;
    u8 move;
    f32 pos[3];
    s16 angle;
    u16 reserved;
    u16 field_id;
    u16 room;
    u16 anim;
    u8 upper_table;
    u8 held_kind;
    f32 anim_frame;
    u8 upper_anim;
    u8 held_class;
    u8 held_model;
    u8 held_anim;
    u8 held_scale;
    f32 upper_frame;
    f32 held_frame;
    s16 held_angle[3];
    u16 carried;
    u8 carried_scale;
    s16 carried_ofs[3];
};

struct PcMpRoomInfo {
    u32 id;
    PcNetAddr host;
    char name[48];
    char host_name[32];
    char town[32];
    u8 players;
    u8 max_players;
    u8 listed;
    u8 password;
    u8 korean;
    u8 this_network;
    // Its last room info answered this program's own discover (it echoed
    // the discover's nonce): a room no sender of made-up rooms can push out.
    u8 answered;
    u16 version;
    char version_text[16];
    u32 seen;
};

struct PcMpPlayer {
    s32 used;
    s32 slot;
    char name[32];
    PcMpLook look;
    PcMpState state;
    u32 state_ms;
    s32 rtt;
    s32 local;
};

struct PcMpHostParams {
    char room_name[48];
    char password[32];
    s32 listed;
    s32 max_players;
    char town[32];
};

struct PcMpEvent {
    s32 kind;
    s32 value;
    char text[160];
};

enum : s32 {
    PC_MP_EV_JOINED = 1,
    PC_MP_EV_PLAYER_IN = 2,
    PC_MP_EV_PLAYER_OUT = 3,
    PC_MP_EV_SENT_OUT = 4,
    PC_MP_EV_ROOM_END = 5,
    PC_MP_EV_JOIN_FAILED = 6,
    PC_MP_EV_CHAT = 7,
    PC_MP_EV_TOWN_ARRIVED = 8,
    PC_MP_EV_TOWN_ASKED = 9,
};

constexpr s32 PC_MP_QUEUE = 256;
constexpr s32 PC_MP_INFLIGHT = 48;
constexpr s32 PC_MP_WINDOW = 64;
constexpr s32 PC_MP_MAX_REL = 1180;

struct PcMpQueued {
    u16 seq;
    u8 type;
    u16 len;
    u8* data;
    u32 last_send;
    s32 sends;
};

struct PcMpWindowEntry {
    s32 present;
    u8 type;
    u16 len;
    u8* data;
};

struct PcMpPeer {
    s32 used;
    s32 slot;
    PcNetAddr addr;
    u32 last_heard;
    u16 next_send;
    PcMpQueued queue[PC_MP_QUEUE];
    s32 queue_len;
    u16 next_expected;
    PcMpWindowEntry window[PC_MP_WINDOW];
    u16 acks[PC_MP_INFLIGHT];
    s32 nacks;
    u32 last_ping;
    u64 town_sent;
    s32 town_state;
    u32 town_transfer;
    // The random word the host gave this peer in its welcome: every packet
    // between the two carries it behind its payload.
    u64 token;
    // Chat lines this peer may still send now (refilled with time).
    s32 chat_budget;
    u32 chat_refill;
    // Set when a reliable message to it went unanswered 60 times.
    s32 gave_up;
    // Its town requests in the window that began at `town_asks_since`.
    s32 town_asks;
    u32 town_asks_since;
};

// Addresses the host answers only so often: discovers, wrong passwords.
struct PcMpRate {
    u32 ip;
    u32 since;
    s32 count;
};

// The nonce a host handed one address with its room info; a password join
// from that address must prove the password over it.
struct PcMpNonce {
    PcNetAddr addr;
    u64 nonce;
    u32 made;
};

// One STUN server: where it is, the id and time of the last request, and
// the outside address it reported (zero until it answers).
struct PcMpStun {
    PcNetAddr server;
    u8 tid[12];
    u32 sent;
    s32 asked;
    PcNetAddr report;
};

// What the last tick did with the datagrams it read: how many it read, and
// how many of each kind (STUN, DHT, session) from addresses that were no
// peer it handled.
struct PcMpWork {
    s32 reads;
    s32 strangers[4];
};

// An address a discover went to, and when: only asked addresses (and, while
// looking on the LAN, this network's) may send a room info.
struct PcMpAsked {
    PcNetAddr addr;
    u32 at;
};

constexpr s32 PC_MP_RATES = 64;
constexpr s32 PC_MP_ASKED = 96;
// The rooms a browse lists, and how many of them one address (address and
// port) may answer for: one sender making up rooms cannot fill the list.
constexpr s32 PC_MP_ROOM_LIST = 32;
constexpr s32 PC_MP_ROOMS_PER_ADDRESS = 4;
// Rooms whose listing was said lately, each said once.
constexpr s32 PC_MP_ROOMS_LOGGED = 64;
constexpr s32 PC_MP_NONCES = 64;

struct PcMp {
    PcNet* net;
    PcNet* lan;
    s32 mode;
    u32 now;
    char name[32];
    PcMpLook look;
    PcMpState state;
    s32 state_changed;
    u32 state_sent;
    PcMpRoomInfo room;
    PcMpHostParams params;
    s32 my_slot;
    PcMpPlayer players[8];
    PcMpPeer peers[8];
    // Addresses sent out of the room: barred, whatever their port, until
    // the room closes.
    u32* sent_out;
    s32 nsent_out;
    s32 sent_out_cap;
    // Joining.
    PcNetAddr join_target;
    u32 join_room;
    u8 join_hash[32];
    char join_pass[32];
    u32 join_start;
    u32 join_sent;
    u64 join_nonce;
    s32 join_have_nonce;
    // Browsing; only on this network (no DHT look-up) while lan_only.
    s32 browse;
    s32 browse_lan_only;
    u32 lan_discover;
    s32 lan_discovered;
    u32 discover_nonce;
    PcMpRoomInfo rooms[PC_MP_ROOM_LIST];
    s32 nrooms;
    u32 rooms_logged[PC_MP_ROOMS_LOGGED];
    s32 rooms_logged_next;
    PcMpAsked asked[PC_MP_ASKED];
    s32 asked_next;
    // Rendezvous.
    u32 map_ip;
    u16 map_port;
    u32 punch_logged;
    // Host's secrets.
    u8 pass_key[32];
    PcMpNonce nonces[PC_MP_NONCES];
    PcMpRate discover_rate[PC_MP_RATES];
    PcMpRate fail_rate[PC_MP_RATES];
    // Rings.
    PcMpEvent events[32];
    s32 ev_read, ev_count;
    struct GameMsg {
        s32 from;
        u16 len;
        u8 data[PC_MP_MAX_GAME];
    }* game;
    s32 game_read, game_write;
    // Town transfer: the host's data, the guest's reception.
    u8* town;
    u64 town_size;
    u8* town_rx;
    u64 town_expected;
    u64 town_received;
    s32 town_requested;
    s32 town_complete;
    u32 town_transfer;
    u8 town_cover[1024];
    // Internet rendezvous: the DHT node on the game socket, the two STUN
    // servers, the lookups' last runs (a zero `*_ran` runs it at the next
    // tick) and what the DHT-found addresses were sent.
    PcDht dht;
    PcMpStun stun[2];
    s32 punch_alt;
    s32 rooms_ran, seek_ran, punch_ran;
    u32 rooms_at, seek_at, punch_at;
    s32 rooms_looking, seek_pending, punch_pending;
    s32 dht_asked;
    u32 local_ip;
    u32 local_checked;
    PcMpRate dht_sends[PC_MP_RATES];
    PcMpWork work;
    // The port rooms are looked for at and a host listens on for them
    // (PC_MP_LAN_PORT unless changed).
    u16 lan_port;
};

PcMp* pc_mp_new(u16 port);
u16 pc_mp_port(const PcMp* mp);
void pc_mp_set_me(PcMp* mp, const char* name, const PcMpLook* look);
void pc_mp_set_state(PcMp* mp, const PcMpState* state);
s32 pc_mp_host(PcMp* mp, const PcMpHostParams* params);
s32 pc_mp_join(PcMp* mp, PcNetAddr target, u32 room_id, const char* password);
void pc_mp_leave(PcMp* mp);
void pc_mp_kick(PcMp* mp, s32 slot);
s32 pc_mp_mode(const PcMp* mp);
s32 pc_mp_my_slot(const PcMp* mp);
const PcMpRoomInfo* pc_mp_room(const PcMp* mp);
s32 pc_mp_players(const PcMp* mp, PcMpPlayer* out, s32 capacity);
s32 pc_mp_poll_event(PcMp* mp, PcMpEvent* out);
void pc_mp_chat(PcMp* mp, const char* text);
s32 pc_mp_send_game(PcMp* mp, s32 to, bool reliable, const void* msg, s32 len);
s32 pc_mp_poll_game(PcMp* mp, s32* from, void* buf, s32 capacity);
void pc_mp_tick(PcMp* mp);

// Room codes, discovery and the outside address.
void pc_mp_code_make(u32 ip, u16 port, u16 room_low, char* out, size_t size);
s32 pc_mp_code_parse(const char* text, PcNetAddr* addr, u16* room_low);
void pc_mp_room_code(const PcMp* mp, char* out, size_t size);
void pc_mp_browse(PcMp* mp, bool on);
// The discovery port for the rooms hosted and looked for from now on (0:
// any free port, which no one finds).
void pc_mp_set_lan_port(PcMp* mp, u16 port);
s32 pc_mp_rooms(const PcMp* mp, PcMpRoomInfo* out, s32 capacity);
void pc_mp_set_port_mapping(PcMp* mp, u32 ip, u16 port);
bool pc_mp_port_mapped(const PcMp* mp);
s32 pc_mp_external_addr(const PcMp* mp, PcNetAddr* out);
bool pc_mp_ip_is_public(u32 ip);
bool pc_mp_external_port_known(const PcMp* mp);
bool pc_mp_internet_ready(const PcMp* mp);
void pc_mp_add_bootstrap(PcMp* mp, PcNetAddr addr);
void pc_mp_set_stun(PcMp* mp, PcNetAddr addr);
void pc_mp_set_stun2(PcMp* mp, PcNetAddr addr);
// -1 while either STUN server has not answered; 0 when both saw the same
// outside address and port, 1 when they differ (a symmetric NAT).
s32 pc_mp_nat_varies(const PcMp* mp);

// Town transfer.
void pc_mp_request_town(PcMp* mp);
void pc_mp_set_town_blob(PcMp* mp, const void* data, u64 size);
s32 pc_mp_town_progress(const PcMp* mp);
const u8* pc_mp_town_blob(const PcMp* mp, u64* size);

// The refuse reason's text.
const char* pc_mp_refuse_text(s32 reason);
