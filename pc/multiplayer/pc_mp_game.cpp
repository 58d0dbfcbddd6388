// The glue between the session and the running game: opening the one
// session, hosting, joining and leaving, the per-frame driver, session events
// turned into notices and visit steps, and the town handover with the visit
// that follows it.
#include "pc_mp_fx.h"
#include "pc_mp_game.h"
#include "pc_mp_houses.h"
#include "pc_mp_internal.h"
#include "pc_mp_items.h"
#include "pc_mp_players.h"
#include "pc_mp_regions.h"
#include "pc_mp_rendezvous.h"
#include "pc_mp_villagers.h"
#include "pc_multiplayer.h"
#include "pc_mp_world_hooks.h"

#include "pc_main.h"
#include "pc_port_menus.h"
#include "pc_settings.h"
#include "sdk/card.h"
#include "m_save_image_hooks.h"

#include <cerrno>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// Drives one multiplayer session from the game's frame: network events become notices and visit
// steps, while game messages go to the dispatcher and the replication units. Opening creates the
// session, and hosting, joining or browsing opens it on demand. A guest's visit runs from asking
// for the host's town, through storing it as slot B, to arriving and coming home. The file-level
// state carries that visit across frames, so slot B can stay redirected after the room has ended,
// until the player is back. Town ids, with 0 for no town, decide where the player stands.
PcMpWorld g_pc_mp_world = {};
bool pc_mp_game_shared_town(void);

namespace {

// Null until the session opens. A failed open leaves it null, so a later operation tries again.
PcMp* s_mp = nullptr;
u32 s_frame = 0;
void* s_play = nullptr;
// Id of the loaded town, refreshed in frames that have a play scene and a player. Otherwise it
// keeps its last value, as do the scene, outside and foreigner values below.
u32 s_my_town = 0;
s32 s_my_scene = -1;
bool s_my_outside = false;
bool s_foreigner = false;
s32 s_visit = PC_MP_VISIT_NONE;
// Id of the town last stored on slot B, made with the same hash as s_my_town so that arrival is a
// plain comparison. 0 means none has been stored.
u32 s_host_town = 0;
// True while slot B points at the network folder instead of the real card; slot_b_restore does
// nothing without it.
bool s_slot_b_net = false;
// Set on arrival in the host's town. It tells the guest's own town after the trip from the same
// town before departure, when the visit is still READY.
bool s_visited = false;
// The arrival requests for this stay have gone out. Cleared when a new town is stored, or when the
// player joins during a trip, so that they go out again.
bool s_fg_asked = false;
// Whether the guest was out in the host's town on the previous frame; the field is requested on
// the change from false to true.
bool s_was_out = false;

const char kNetFolder[] = "save/card_b_net";

// Text beyond 767 bytes is cut off by the copy.
void notify(const char* text) {
    char line[768];
    snprintf(line, sizeof line, "%s", text);
    pc_gui_notify(line);
}

// The land id of a town image, as the machine stores it.
u16 town_land(const u8* image) {
    u16 v;
    memcpy(&v, image + mSI_LAND_ID, 2);
    return v;
}

bool world_ready() { return g_pc_mp_world.has_player != nullptr; }

// Returns 0 when the world is not installed or no town is loaded; callers treat 0 as "no town".
u32 loaded_town() {
    u8 name[6];
    u16 land = 0;
    if (!world_ready() || !g_pc_mp_world.town(name, &land)) return 0;
    return pc_mp_town_id(name, land);
}

// The carriage home makes the player this town's own again before its save
// has written the passport on the other card: slot B stays as it is until
// the save has answered.
bool save_running() { return world_ready() && g_pc_mp_world.trip_pending(); }

// True from arrival until the visit is closed, and also while the game itself reports a pending
// trip or a foreign player. The live query matters because s_foreigner is refreshed once per frame
// and may lag behind. While this holds, slot B must not be switched back or overwritten.
bool trip_underway() {
    if (s_visit == PC_MP_VISIT_THERE || s_foreigner) return true;
    if (!world_ready()) return false;
    return g_pc_mp_world.trip_pending() || (g_pc_mp_world.has_player() && g_pc_mp_world.foreigner());
}

// Builds the path of the town file in the network folder under the game's own land file name. An
// empty suffix gives the final file, ".part" the one being written.
void net_file(char* out, size_t size, const char* suffix) {
    const char* name = "";
    if (world_ready()) g_pc_mp_world.land_file(&name, nullptr, nullptr, nullptr);
    snprintf(out, size, "%s/%s%s", kNetFolder, name, suffix);
}

// The card is switched back before the file is deleted, so slot B does not point at a folder whose
// town has just gone.
void slot_b_restore() {
    if (!s_slot_b_net) return;
    pc_card_set_slot_b(nullptr);
    s_slot_b_net = false;
    char path[256];
    net_file(path, sizeof path, "");
    remove(path);
    printf("[MP] slot B is the real card again\n");
}

// Ends the visit's clock at once but leaves slot B alone during a trip. visit_steps runs outside a
// room too, and finishes the restore once the player is home.
void end_of_visit() {
    pc_mp_clock_visit_end();
    if (trip_underway()) return;
    slot_b_restore();
    s_visit = PC_MP_VISIT_NONE;
}

// A session that is open but in some other mode, such as one still joining, does not count as
// being in a room.
bool in_room() {
    return s_mp != nullptr && (s_mp->mode == PC_MP_HOSTING || s_mp->mode == PC_MP_GUEST);
}

// ASKED is set together with the request, so visit_steps, which asks in state NONE, does not ask
// again on the next frame.
void ask_town() {
    s_visit = PC_MP_VISIT_ASKED;
    pc_mp_request_town(s_mp);
}

// The host hands the town of its own card slot, as last saved, with the
// running town's image in place of its part 1 (and part 2 a copy of it).
void host_give_town() {
    if (!world_ready()) return;
    const char* name = nullptr;
    u32 size = 0, main_ofs = 0, backup_ofs = 0;
    // land_file returns the length of one town image and fills in the file size and the two
    // offsets. Both image ranges must fit in the file before anything is copied into the buffer.
    const u32 image = g_pc_mp_world.land_file(&name, &size, &main_ofs, &backup_ofs);
    if (size == 0 || main_ofs + image > size || backup_ofs + image > size) return;
    u8* buf = static_cast<u8*>(calloc(size, 1));
    if (buf == nullptr) return;
    char path[256];
    snprintf(path, sizeof path, "%s/%s", pc_card_dir(g_pc_mp_world.land_slot()), name);
    FILE* f = fopen(path, "rb");
    if (f == nullptr) {
        notify(pc_gui_korean() ? "마을을 보내려면 먼저 한 번 저장하세요" : "Save once first to share your town");
        free(buf);
        return;
    }
    const size_t got = fread(buf, 1, size, f);
    fclose(f);
    // A short file is treated like a missing one: the parts outside the two images come from the
    // saved file, so it has to be complete.
    if (got != size) {
        notify(pc_gui_korean() ? "마을을 보내려면 먼저 한 번 저장하세요" : "Save once first to share your town");
        free(buf);
        return;
    }
    // Must follow the read, which would otherwise overwrite the running town with the last saved
    // one. The copy below then makes both parts identical, which guest_got_town insists on.
    g_pc_mp_world.snapshot(buf + main_ofs);
    memcpy(buf + backup_ofs, buf + main_ofs, image);
    pc_mp_set_town_blob(s_mp, buf, size);
    free(buf);
    printf("[MP] gave the town (%d bytes)\n", static_cast<s32>(size));
}

// Looks in the real card B folder, whatever slot B points at now. Redirecting slot B would hide a
// town kept there, so the visit is refused if the land name and id both match the loaded town. A
// missing or short file gives false.
bool own_town_on_card_b(const u8* loaded_name, u16 loaded_land, u32 size, u32 main_ofs) {
    const char* name = "";
    g_pc_mp_world.land_file(&name, nullptr, nullptr, nullptr);
    char path[256];
    snprintf(path, sizeof path, "save/card_b/%s", name);
    FILE* f = fopen(path, "rb");
    if (f == nullptr) return false;
    u8 head[32];
    const bool read = fseek(f, static_cast<long>(main_ofs), SEEK_SET) == 0 && fread(head, 1, sizeof head, f) == sizeof head;
    fclose(f);
    (void)size;
    return read && memcmp(head + mSI_LAND_NAME, loaded_name, mSI_LAND_NAME_LEN) == 0 && town_land(head) == loaded_land;
}

// The guest stores the host's town as slot B's town: checked whole first,
// written beside its place and renamed, so slot B never sees half a file.
void guest_got_town() {
    u64 len = 0;
    const u8* blob = pc_mp_town_blob(s_mp, &len);
    const char* name = "";
    u32 size = 0, main_ofs = 0, backup_ofs = 0;
    // With no world installed, size stays 0 and the test below refuses the town before
    // g_pc_mp_world is called. The length has to equal the local file size exactly, and the bounds
    // come before the comparison that reads both images.
    const u32 image = world_ready() ? g_pc_mp_world.land_file(&name, &size, &main_ofs, &backup_ofs) : 0;
    // The host sends its backup part as a copy of the main one: a backup of
    // its own would be loaded, unchecked, should the main part ever fail.
    if (blob == nullptr || size == 0 || len != size || main_ofs + image > size || backup_ofs + image > size ||
        memcmp(blob + main_ofs, blob + backup_ofs, image) != 0 || !g_pc_mp_world.image_ok(blob + main_ofs)) {
        printf("[MP] the host's town is not a good town file: not stored\n");
        s_visit = PC_MP_VISIT_REFUSED;
        return;
    }
    // During a trip the file on slot B may be in use, so it is not replaced. Going from ASKED back
    // to NONE lets visit_steps ask again once the trip is over.
    if (trip_underway()) {
        if (s_visit == PC_MP_VISIT_ASKED) s_visit = PC_MP_VISIT_NONE;
        return;
    }
    const u8* town = blob + main_ofs + mSI_LAND_NAME;
    const u16 land = town_land(blob + main_ofs);
    // These refusals need a loaded player to compare with; without one the town is stored straight
    // away.
    if (g_pc_mp_world.has_player()) {
        u8 my_name[6];
        u16 my_land = 0;
        const bool have = g_pc_mp_world.town(my_name, &my_land);
        const char* refusal = nullptr;
        // Arrival and return are told apart by town id, which is made of name and land id. With
        // two equal towns the guest would seem to have arrived while still at home.
        if (have && memcmp(my_name, town, 6) == 0 && my_land == land) {
            refusal = pc_gui_korean() ? "호스트 마을과 내 마을의 이름과 번호가 같아서 놀러 갈 수 없습니다."
                                      : "The host's town has the same name and number as yours: no trip there.";
        } else if (have && own_town_on_card_b(my_name, my_land, size, main_ofs)) {
            refusal = pc_gui_korean() ? "내 마을이 메모리 카드 B에 있어서 놀러 갈 수 없습니다. 카드 A로 옮겨 주세요."
                                      : "Your town is on memory card B: move it to card A to visit.";
        }
        if (refusal != nullptr) {
            notify(refusal);
            printf("[MP] no visit: %s\n", refusal);
            // REFUSED, unlike NONE, is not asked for again by visit_steps, so the same refusal
            // does not come back every frame.
            s_visit = PC_MP_VISIT_REFUSED;
            return;
        }
    }
    mkdir("save", 0755);
    mkdir(kNetFolder, 0755);
    char tmp[256], path[256];
    net_file(tmp, sizeof tmp, ".part");
    net_file(path, sizeof path, "");
    FILE* f = fopen(tmp, "wb");
    bool ok = f != nullptr && fwrite(blob, 1, size, f) == size;
    // The file is closed even after a failed write, and a failing close counts as failure too,
    // since buffered bytes may reach the disk only then.
    if (f != nullptr) ok = fclose(f) == 0 && ok;
    if (!ok || rename(tmp, path) != 0) {
        remove(tmp);
        printf("[MP] could not store the host's town\n");
        s_visit = PC_MP_VISIT_REFUSED;
        return;
    }
    // Reached only after the rename succeeded: the id is set and slot B redirected before READY,
    // so visit_steps never sees READY without a stored town.
    s_host_town = pc_mp_town_id(town, land);
    pc_card_set_slot_b(kNetFolder);
    s_slot_b_net = true;
    s_visit = PC_MP_VISIT_READY;
    s_fg_asked = false;
    if (g_pc_mp_world.has_player() && g_pc_mp_world.first_job()) {
        notify(pc_gui_korean()
                   ? "호스트 마을이 준비됐어요. 단, 탄버리 상점 아르바이트를 끝내야 기차를 탈 수 있어요(원래 게임의 규칙)."
                   : "The host's town is ready, but the train only runs once you have finished Tanbury's part-time job "
                     "(the original game's rule).");
    } else {
        notify(pc_gui_korean() ? "호스트 마을이 준비됐어요. 기차역 역무원에게 여행을 부탁하세요!"
                               : "The host's town is ready: ask the station master for a trip!");
    }
    printf("[MP] the host's town is on slot B (town %08x)\n", s_host_town);
}

// Sends three five-byte messages to slot 0, the host: the kind, then the host town's id. It runs
// once per stay, when the guest is first outdoors in that town.
void send_arrival_requests() {
    for (u8 kind : {u8{5}, u8{9}, u8{14}}) {
        u8 m[5] = {kind};
        mp_put32(m + 1, s_host_town);
        pc_mp_send_game(s_mp, 0, true, m, 5);
    }
    s_fg_asked = true;
    // The field was just asked for: stepping out in this same frame asks
    // for nothing more.
    s_was_out = true;
}

// Moves the visit on from where the player stands now. It runs in rooms and outside them, because
// the way home may end after the room has closed.
void visit_steps() {
    const bool room = in_room();
    const bool guest = s_mp->mode == PC_MP_GUEST;
    if (s_visit == PC_MP_VISIT_READY || s_visit == PC_MP_VISIT_THERE) {
        // READY becomes THERE the first time the loaded town's id equals the stored one. The
        // notice and the region reset belong to that change alone; later frames only repeat the
        // flags.
        if (s_host_town != 0 && s_host_town == s_my_town) {
            if (s_visit == PC_MP_VISIT_READY) {
                notify(pc_gui_korean() ? "호스트 마을에 도착했습니다" : "You are in the host's town");
                printf("[MP] in the host's town\n");
                pc_mp_regions_reset();
            }
            s_visit = PC_MP_VISIT_THERE;
            s_visited = true;
            if (!s_fg_asked && room && s_my_outside) send_arrival_requests();
        } else if (s_visited && !s_foreigner && s_my_town != 0 && !save_running()) {
            slot_b_restore();
            s_visited = false;
            s_visit = PC_MP_VISIT_NONE;
            pc_mp_clock_visit_end();
            printf("[MP] home again\n");
            // Still in the room, the guest asks for a fresh copy of the town, so another trip can
            // follow.
            if (room) ask_town();
        }
    }
    // Also accepts s_my_town being 0, which the homecoming branch above does not, so a visit can
    // close outside a room with no town loaded.
    if (!room && s_visit == PC_MP_VISIT_THERE && !s_foreigner && s_my_town != s_host_town && !save_running()) {
        slot_b_restore();
        s_visit = PC_MP_VISIT_NONE;
    }
    // Covers a town that was stored but never visited: the room ended while the guest was still at
    // home.
    if (!room && s_slot_b_net && !trip_underway()) {
        slot_b_restore();
        s_visit = PC_MP_VISIT_NONE;
    }
    // Asks again whenever the state falls back to NONE. ASKED, READY and REFUSED all hold the
    // request back.
    if (room && guest && s_visit == PC_MP_VISIT_NONE && !trip_underway()) ask_town();
}

// The index is the failure reason of the join event, 0 to 5; another value gives "?". Reason 0, no
// answer from the room, also gets router advice in handle_events.
const char* korean_reason(s32 reason) {
    static const char* const kTexts[] = {"방이 응답하지 않습니다", "방이 가득 찼습니다", "비밀번호가 틀렸습니다",
                                         "다른 버전의 게임입니다", "이 방에서 내보내졌습니다", "그런 방이 없습니다"};
    return reason >= 0 && reason <= 5 ? kTexts[reason] : "?";
}

// The players' names as the last frame left them: a line said just before
// its sayer left (or before the room ended, in the same tick) still has a
// name when it is shown.
char s_last_names[8][32];

// Slots outside 0..7 are skipped to stay inside the array. Names of players who have left are kept
// until a new player takes the slot.
void remember_names() {
    for (const PcMpPlayer& p : s_mp->players)
        if (p.used && p.slot >= 0 && p.slot < 8) memcpy(s_last_names[p.slot], p.name, sizeof s_last_names[0]);
}

// A current player wins over the remembered name, so a reused slot shows its new owner.
const char* name_of_slot(s32 slot) {
    for (const PcMpPlayer& p : s_mp->players)
        if (p.used && p.slot == slot) return p.name;
    if (slot >= 0 && slot < 8 && s_last_names[slot][0] != 0) return s_last_names[slot];
    return "?";
}

// What the shared parts held of a room goes with the room.
void reset_replication() {
    pc_mp_items_reset();
    pc_mp_home_reset();
    pc_mp_villagers_reset();
    pc_mp_design_reset();
    pc_mp_design_forget(-1);
    pc_mp_regions_reset();
}

// Drains the event queue. Logs and notices use the cleaned text, while the chat list and the
// speech tags receive the raw line.
void handle_events() {
    PcMpEvent e;
    char text[768], clean[200], who[64];
    while (pc_mp_poll_event(s_mp, &e)) {
        pc_mp_printable(e.text, clean, sizeof clean);
        switch (e.kind) {
            case PC_MP_EV_JOINED:
                snprintf(text, sizeof text, pc_gui_korean() ? "'%s' 방에 들어왔습니다" : "Joined '%s'", clean);
                notify(text);
                printf("[MP] joined the room %s as slot %d\n", clean, e.value);
                pc_mp_home_reset();
                pc_mp_design_reset();
                // Joining while already away, for instance after the room was lost during a visit,
                // keeps the stored town. Clearing the flag makes visit_steps send the arrival
                // requests again instead.
                if (trip_underway()) {
                    s_fg_asked = false;
                    pc_mp_regions_reset();
                } else {
                    ask_town();
                }
                break;
            case PC_MP_EV_PLAYER_IN:
                snprintf(text, sizeof text, pc_gui_korean() ? "%s 님이 들어왔습니다" : "%s joined", clean);
                notify(text);
                printf("[MP] %s is here\n", clean);
                if (s_mp->mode == PC_MP_HOSTING) pc_mp_design_reset();
                break;
            case PC_MP_EV_PLAYER_OUT:
                snprintf(text, sizeof text, pc_gui_korean() ? "%s 님이 나갔습니다" : "%s left", clean);
                notify(text);
                printf("[MP] %s left\n", clean);
                pc_mp_design_forget(e.value);
                pc_mp_home_forget(e.value);
                break;
            case PC_MP_EV_SENT_OUT:
            case PC_MP_EV_ROOM_END:
                notify(pc_gui_korean() ? (e.kind == PC_MP_EV_SENT_OUT ? "호스트가 방에서 내보냈습니다" : "방이 닫혔습니다")
                                       : clean);
                printf("[MP] %s\n", clean);
                reset_replication();
                end_of_visit();
                break;
            case PC_MP_EV_JOIN_FAILED: {
                const char* reason = pc_gui_korean() ? korean_reason(e.value) : clean;
                // Reason 0 has two explanations: when the NAT check returned 1, the text blames
                // this device's router; otherwise it gives the general port advice.
                if (e.value == 0 && pc_mp_nat_varies(s_mp) == 1) {
                    snprintf(text, sizeof text,
                             pc_gui_korean() ? "%s. 이 기기의 공유기가 상대마다 다른 바깥 포트를 써서(대칭형 NAT) 길을 뚫기 "
                                               "어렵습니다. 호스트 공유기에서 UPnP를 켜거나 UDP 47070을 포트포워딩하면 "
                                               "들어갈 수 있습니다."
                                             : "%s. This device's router gives each destination another outside port (a "
                                               "symmetric NAT). With UPnP on, or UDP 47070 forwarded, on the host's "
                                               "router you can get in.",
                             reason);
                } else if (e.value == 0) {
                    snprintf(text, sizeof text,
                             pc_gui_korean() ? "%s. 다른 네트워크라면 호스트 공유기에서 UPnP를 켜거나 UDP 47070을 호스트 기기로 "
                                               "포트포워딩해 주세요(방 화면에 \"공유기 포트 열림\"이 뜨면 됩니다)."
                                             : "%s. From another network: turn UPnP on, or forward UDP 47070 to the "
                                               "host's device, on the host's router (\"router port open\" then shows "
                                               "on its room page).",
                             reason);
                } else {
                    snprintf(text, sizeof text, "%s", reason);
                }
                notify(text);
                printf("[MP] join refused: %d %s\n", e.value, clean);
                end_of_visit();
                break;
            }
            case PC_MP_EV_CHAT:
                pc_mp_printable(name_of_slot(e.value), who, sizeof who);
                pc_mp_chat_add(name_of_slot(e.value), e.text);
                if (e.value >= 0 && e.value < 8) pc_mp_said(e.value, e.text, s_mp->now);
                printf("[MP] chat %s: %s\n", who, clean);
                break;
            case PC_MP_EV_TOWN_ARRIVED: guest_got_town(); break;
            case PC_MP_EV_TOWN_ASKED: host_give_town(); break;
            default: break;
        }
    }
}

}  // namespace

// Each step keeps 16 bits. For a first byte of 0x41, 0x9DC5 ^ 0x41 is 0x9D84, times 403 is
// 16250572, and the low 16 bits are 0xF6CC. After six bytes the hash goes into the high half: hash
// 0xF6CC with land id 0x3003 would give 0xF6CC3003. Host and guest must compute it alike.
u32 pc_mp_town_id(const u8 name[6], u16 land_id) {
    u32 h = 0x9DC5;
    for (int i = 0; i < 6; i++) h = ((h ^ name[i]) * 403) & 0xFFFF;
    return (h << 16) | land_id;
}

// Calling it again is harmless, so each operation can start with it. A configured port outside
// 1..65535, such as 0 or 70000, falls back to the default.
void pc_mp_game_open(void) {
    if (s_mp != nullptr) return;
    if (!world_ready()) pc_mp_world_install();
    const u16 port = g_pc_settings.mp_port > 0 && g_pc_settings.mp_port <= 65535 ? static_cast<u16>(g_pc_settings.mp_port)
                                                                                   : PC_MP_DEFAULT_PORT;
    s_mp = pc_mp_new(port);
    if (s_mp == nullptr) {
        printf("[MP] cannot open a UDP socket\n");
        return;
    }
    // Tests give each run a discovery port of its own, so that the rooms of
    // runs side by side on one machine never find each other.
    const char* lan = getenv("PC_MP_LAN_PORT");
    if (lan != nullptr) {
        char* end = nullptr;
        const long v = strtol(lan, &end, 10);
        // Accepts the value only if the whole string is a number in port range; "47x" leaves the
        // discovery port unchanged.
        if (end != lan && *end == 0 && v >= 1 && v <= 65535) pc_mp_set_lan_port(s_mp, static_cast<u16>(v));
    }
    printf("[MP] UDP port %u\n", static_cast<u32>(pc_mp_port(s_mp)));
    pc_mp_net_start();
}

PcMp* pc_mp_game_mp(void) { return s_mp; }
PCMpSession* pc_mp_game_session(void) { return reinterpret_cast<PCMpSession*>(s_mp); }
// The cast selects the overload taking a PcMp, so this is not a call to itself.
u16 pc_mp_port(const PCMpSession* session) { return pc_mp_port(reinterpret_cast<const PcMp*>(session)); }
void pc_mp_room_code(const PCMpSession* session, char code[32]) {
    code[0] = 0;
    if (session != nullptr) pc_mp_room_code(reinterpret_cast<const PcMp*>(session), code, 32);
}

static void update_me() { pc_mp_players_update_me(); }

// Returns 0 with visit and replication state untouched if the session cannot host. The player's
// own data is refreshed first, so the room opens with current values.
s32 pc_mp_game_host(const PCMpHostOptions* options) {
    pc_mp_game_open();
    if (s_mp == nullptr || options == nullptr) return 0;
    update_me();
    PcMpHostParams p{};
    mp_wstr(p.room_name, options->room_name, sizeof p.room_name);
    mp_wstr(p.password, options->password, sizeof p.password);
    p.listed = options->is_public;
    p.max_players = options->max_players;
    mp_wstr(p.town, options->town_name, sizeof p.town);
    if (!pc_mp_host(s_mp, &p)) return 0;
    s_visit = PC_MP_VISIT_NONE;
    pc_mp_items_reset();
    pc_mp_home_reset();
    pc_mp_villagers_reset();
    pc_mp_design_reset();
    pc_mp_regions_reset();
    if (world_ready()) {
        const char* file = nullptr;
        g_pc_mp_world.land_file(&file, nullptr, nullptr, nullptr);
        // Comes after pc_mp_items_reset, which would otherwise run on top of what is set here.
        pc_mp_items_keep_town(pc_card_dir(g_pc_mp_world.land_slot()), file);
    }
    pc_mp_upnp_hosting(s_mp);
    pc_mp_net_frame(s_mp);
    if (p.listed) pc_mp_publish_notice();
    return 1;
}

// Callers have already checked that the session exists. The result tells whether joining began;
// success or refusal arrives later as an event.
static s32 join(PcNetAddr addr, u32 room, const char* password) {
    update_me();
    char a[32];
    pc_net_addr_str(addr, a, sizeof a);
    printf("[MP] joining %s\n", a);
    return pc_mp_join(s_mp, addr, room, password);
}

s32 pc_mp_game_join_text(const char* text, const char* password) {
    pc_mp_game_open();
    if (s_mp == nullptr || text == nullptr) return 0;
    PcNetAddr addr{};
    u16 low = 0;
    // A room code is tried first and supplies both address and room number. A plain address joins
    // with room 0, using the default port if the text names none.
    if (pc_mp_code_parse(text, &addr, &low)) return join(addr, low, password);
    if (pc_net_addr_parse(text, PC_MP_DEFAULT_PORT, &addr)) return join(addr, 0, password);
    return 0;
}

s32 pc_mp_game_join_room(const PcMpRoomInfo* room, const char* password) {
    pc_mp_game_open();
    if (s_mp == nullptr || room == nullptr) return 0;
    return join(room->host, room->id, password);
}

void pc_mp_game_browse(bool on) {
    pc_mp_game_open();
    if (s_mp == nullptr) return;
    pc_mp_browse(s_mp, on);
    // The public DHT only once the page's note has been read; this
    // network's rooms meanwhile.
    s_mp->browse_lan_only = pc_mp_publish_note_pending() ? 1 : 0;
}

// The mode is read for the port mapping before pc_mp_leave ends the room. During a trip slot B
// stays redirected, and visit_steps restores it after the return.
void pc_mp_game_leave(void) {
    if (s_mp == nullptr) return;
    pc_mp_villagers_talk_reset();
    reset_replication();
    pc_mp_clock_visit_end();
    pc_mp_upnp_leaving(s_mp->mode == PC_MP_HOSTING);
    pc_mp_leave(s_mp);
    if (!trip_underway()) {
        slot_b_restore();
        s_visit = PC_MP_VISIT_NONE;
    }
    pc_mp_players_leave();
}

void pc_mp_game_kick(s32 slot) {
    if (s_mp != nullptr && s_mp->mode == PC_MP_HOSTING) pc_mp_kick(s_mp, slot);
}

// Progress is optional, and 0 without a session.
s32 pc_mp_game_visit(s32* progress) {
    if (progress != nullptr) *progress = s_mp != nullptr ? pc_mp_town_progress(s_mp) : 0;
    return s_visit;
}

s32 pc_mp_room_open(void) { return in_room() ? 1 : 0; }

// The order matters: place and names are refreshed before the tick, events and messages are
// handled next, and the visit moves on before replication reads its state.
void pc_mp_game_frame(void* game) {
    s_frame++;
    s_play = world_ready() && game != nullptr ? g_pc_mp_world.play_of(game) : nullptr;
    // Runs even without a session, so that the relay learns it is inactive.
    if (s_play != nullptr) pc_mp_fx_frame(in_room());
    if (s_mp == nullptr) return;
    pc_mp_net_frame(s_mp);
    if (s_play != nullptr && g_pc_mp_world.has_player()) {
        s_my_town = loaded_town();
        const s32 scene = g_pc_mp_world.scene();
        // The item unit hears of the change before this frame's messages are handled.
        if (scene != s_my_scene) pc_mp_items_scene_changed();
        s_my_scene = scene;
        s_my_outside = g_pc_mp_world.outside();
        s_foreigner = g_pc_mp_world.foreigner();
    }
    remember_names();
    pc_mp_tick(s_mp);
    handle_events();
    u8 buf[PC_MP_MAX_GAME];
    s32 from = 0, n;
    while ((n = pc_mp_poll_game(s_mp, &from, buf, sizeof buf)) > 0) {
        // A guest asks for the town's field when it steps out into it: off
        // the train, or out of a building.
        if (pc_mp_game_message(from, buf, n) == 5 && s_mp->mode == PC_MP_HOSTING) {
            char clean[64];
            pc_mp_printable(name_of_slot(from), clean, sizeof clean);
            printf("[MP] %s is out in the town\n", clean);
        }
    }
    visit_steps();
    // Events handled above may have ended the room, so the mode is tested again here.
    if (!in_room()) return;
    // The local player's state and the puppets, then the replication
    // steps, in their fixed order.
    pc_mp_players_my_state(s_play);
    if (s_play != nullptr) pc_mp_players_manage(s_play);
    pc_mp_home_frame();
    pc_mp_villagers_frame(s_play);
    pc_mp_design_frame();
    pc_mp_villagers_room_frame(s_play);
    pc_mp_regions_frame();
    if (s_mp->mode == PC_MP_GUEST) pc_mp_items_guest_frame();
    if (s_mp->mode == PC_MP_HOSTING && pc_mp_game_shared_town()) pc_mp_items_host_frame(s_frame);
    if (s_mp->mode == PC_MP_GUEST) {
        // Out in the town once the wipe into it is over: the host's field
        // answers what she sees, not the last frames of the old scene.
        const bool out = s_visit == PC_MP_VISIT_THERE && s_my_outside && s_play != nullptr &&
                         !g_pc_mp_world.wipe_running(s_play);
        // Fires on stepping out, not while staying out. In a building out is false; the first
        // frame outdoors after the wipe sends one request, and later frames find s_was_out true.
        // The first request of a stay is left to send_arrival_requests.
        if (out && !s_was_out && s_fg_asked) {
            u8 m[5] = {5};
            mp_put32(m + 1, s_host_town);
            pc_mp_send_game(s_mp, 0, true, m, 5);
        }
        s_was_out = out;
    }
    // Refreshes the player's own data every 30th frame, besides the updates made on hosting and
    // joining.
    if (s_frame % 30 == 0) update_me();
    pc_mp_clock_frame(s_play != nullptr);
}

void pc_multiplayer_frame(void* game) { pc_mp_game_frame(game); }

// For the dispatcher: the town identities the acceptance rules compare.
u32 pc_mp_game_my_town(void) { return s_my_town; }
// For the players' part: where this machine stands, and the frame count.
s32 pc_mp_game_my_scene(void) { return s_my_scene; }
bool pc_mp_game_my_outside(void) { return s_my_outside; }
u32 pc_mp_game_frame_count(void) { return s_frame; }
// True when this machine's loaded town is the room's town. For a host any loaded town will do. A
// guest must have the host's town loaded and be a foreigner in it, so a guest still at home gets
// false.
bool pc_mp_game_shared_town(void) {
    if (!in_room() || s_my_town == 0) return false;
    const u32 room_town = s_mp->mode == PC_MP_HOSTING ? s_my_town : s_host_town;
    return room_town == s_my_town && (s_mp->mode == PC_MP_HOSTING || s_foreigner);
}

void pc_mp_game_reset_for_test(void) {
    if (s_mp != nullptr) {
        // The room is reset and the owned buffers and socket are released before the session
        // itself, since they are reached through it.
        mp_reset_room(s_mp);
        free(s_mp->town);
        pc_net_close(s_mp->net);
        free(s_mp->game);
        free(s_mp);
    }
    s_mp = nullptr;
    s_frame = 0;
    s_play = nullptr;
    s_my_town = 0;
    s_my_scene = -1;
    s_my_outside = false;
    s_foreigner = false;
    s_visit = PC_MP_VISIT_NONE;
    s_host_town = 0;
    s_slot_b_net = false;
    s_visited = false;
    s_fg_asked = false;
    s_was_out = false;
    memset(s_last_names, 0, sizeof s_last_names);
    pc_mp_villagers_reset_for_test();
    pc_mp_regions_reset_for_test();
    pc_mp_players_reset_for_test();
    pc_mp_net_reset_for_test();
}
