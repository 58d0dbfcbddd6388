// The input script's multiplayer commands: host, join, leave a room, send a
// player out or chat, each logged with its whole text first.
//   MPHOST [private] [max=N] [password=WORD]   (four players, no password)
//   MPJOIN CODE-OR-ADDRESS [PASSWORD]
//   MPLAN ADDRESS   (the broadcast address rooms are looked for at, in
//                    place of the machine's networks': a test's rooms on
//                    127.0.0.1 are found at 127.255.255.255)
//   MPDELAY FRAMES  (the item messages this program receives wait that many
//                    frames, as over a slow network: two players can then
//                    take one item in a test)
//   MPDESIGNS       (logs the room's designs this side keeps)
#include "pc_input_script.h"
#include "pc_multiplayer.h"
#include "pc_mp_items.h"
#include "pc_net.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

u32 s_lan[4];
s32 s_nlan = 0;

s32 script_lan(u32* out, s32 capacity) {
    s32 n = 0;
    for (; n < s_nlan && n < capacity; n++) out[n] = s_lan[n];
    return n;
}

}  // namespace

void pc_mp_design_log(void);

void pc_script_mp_command(const char* text, u32 frame) {
    printf("[INPUT] frame %u: %s\n", frame, text);
    const char* blank = strchr(text, ' ');
    const char* arg = blank != nullptr ? blank + 1 : "";
    if (strncmp(text, "MPHOST", 6) == 0) {
        PCMpHostOptions options{};
        char name[32];
        pc_mp_game_my_names(name, options.town_name);
        if (options.town_name[0] != 0) {
            snprintf(options.room_name, sizeof options.room_name, "%s", options.town_name);
        } else {
            snprintf(options.room_name, sizeof options.room_name, "%s's room", name);
        }
        options.is_public = strstr(arg, "private") == nullptr;
        options.max_players = 4;
        if (const char* max = strstr(arg, "max=")) options.max_players = static_cast<s32>(strtol(max + 4, nullptr, 10));
        if (const char* pass = strstr(arg, "password=")) {
            snprintf(options.password, sizeof options.password, "%.*s", static_cast<int>(strcspn(pass + 9, " ")),
                     pass + 9);
        }
        PCMpSession* session = pc_mp_game_host(&options) ? pc_mp_game_session() : nullptr;
        if (session == nullptr) {
            printf("[MP] cannot host a room\n");
            return;
        }
        char code[32];
        pc_mp_room_code(session, code);
        code[sizeof code - 1] = 0;
        printf("[MP] hosting on port %u, code %s\n", static_cast<u32>(pc_mp_port(session)), code);
    } else if (strncmp(text, "MPJOIN", 6) == 0) {
        char target[64];
        const size_t n = strcspn(arg, " ");
        snprintf(target, sizeof target, "%.*s", static_cast<int>(n < sizeof target ? n : sizeof target - 1), arg);
        const char* password = arg[n] == ' ' ? arg + n + 1 : "";
        printf("[MP] join %s: %d\n", target, pc_mp_game_join_text(target, password));
    } else if (strncmp(text, "MPLEAVE", 7) == 0) {
        pc_mp_game_leave();
    } else if (strncmp(text, "MPKICK", 6) == 0) {
        pc_mp_game_kick(static_cast<s32>(strtol(arg, nullptr, 10)));
    } else if (strncmp(text, "MPLAN", 5) == 0) {
        PcNetAddr addr{};
        if (pc_net_addr_parse(arg, 1, &addr) && s_nlan < 4) {
            s_lan[s_nlan++] = addr.ip;
            g_pc_net_hooks.broadcast_addrs = script_lan;
        } else {
            printf("[MP] not an address: %s\n", arg);
        }
    } else if (strncmp(text, "MPDELAY", 7) == 0) {
        pc_mp_items_delay(static_cast<s32>(strtol(arg, nullptr, 10)));
    } else if (strncmp(text, "MPCHAT", 6) == 0) {
        pc_mp_game_chat(arg);
    } else if (strncmp(text, "MPDESIGNS", 9) == 0) {
        pc_mp_design_log();
    }
}
