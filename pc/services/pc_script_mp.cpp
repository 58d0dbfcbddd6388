// The input script's multiplayer commands: host, join, leave a room, send a
// player out or chat, each logged with its whole text first.
#include "pc_input_script.h"
#include "pc_multiplayer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void pc_script_mp_command(const char* text, u32 frame) {
    printf("[INPUT] frame %u: %s\n", frame, text);
    const char* blank = strchr(text, ' ');
    const char* arg = blank != nullptr ? blank + 1 : "";
    if (strncmp(text, "MPHOST", 6) == 0) {
        PCMpHostOptions options{};
        char name[32];
        pc_mp_game_my_names(name, options.town_name);
        snprintf(options.room_name, sizeof options.room_name, "%s", options.town_name);
        options.is_public = strstr(arg, "private") == nullptr;
        options.max_players = 4;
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
        printf("[MP] join %s: %d\n", arg, pc_mp_game_join_text(arg, ""));
    } else if (strncmp(text, "MPLEAVE", 7) == 0) {
        pc_mp_game_leave();
    } else if (strncmp(text, "MPKICK", 6) == 0) {
        pc_mp_game_kick(static_cast<s32>(strtol(arg, nullptr, 10)));
    } else if (strncmp(text, "MPCHAT", 6) == 0) {
        pc_mp_game_chat(arg);
    }
}
