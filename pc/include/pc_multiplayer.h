// What the rest of the port asks of the multiplayer layer: hosting, joining
// and leaving a room, and the session's room code and port.
#pragma once
#include "pc_types.h"

struct PCMpSession;

// How a hosted room is offered.
struct PCMpHostOptions {
    char room_name[48];
    char password[32];
    s32 is_public;
    s32 max_players;
    char town_name[32];
};

// The player's multiplayer name and the town's name, as UTF-8.
void pc_mp_game_my_names(char name[32], char town[32]);
// 1 when a room is hosted (the session opened when needed).
s32 pc_mp_game_host(const PCMpHostOptions* options);
// The open session, or null.
PCMpSession* pc_mp_game_session(void);
u16 pc_mp_port(const PCMpSession* session);
// The session's room code as text.
void pc_mp_room_code(const PCMpSession* session, char code[32]);
// Joins by a room code or an address text (default port 47070); its result.
s32 pc_mp_game_join_text(const char* text, const char* password);
void pc_mp_game_leave(void);
void pc_mp_game_kick(s32 slot);
void pc_mp_game_chat(const char* text);
