// The game glue of the multiplayer: the one session of the process, the
// operations the menus and the input script use, the per-frame driver, the
// town handover and visits, names, the chat list and the status line.
#pragma once
#include "pc_mp.h"
#include "pc_types.h"

#include <cstddef>

// What the glue reads of (and asks of) the running game; the world unit
// fills it, tests put their own.
struct PcMpWorld {
    // The play scene of a game state, or null for another state.
    void* (*play_of)(void* game);
    bool (*has_player)(void);
    void (*player_name)(u8 out[6]);
    // The loaded town's name and land id; false when none is loaded.
    bool (*town)(u8 name[6], u16* land_id);
    s32 (*scene)(void);
    bool (*outside)(void);
    bool (*foreigner)(void);
    bool (*first_job)(void);
    // The save code keeps a town for the way back, or a card procedure
    // (such as the carriage's save) is still running.
    bool (*trip_pending)(void);
    u32 (*land_file)(const char** name, u32* size, u32* main_offset, u32* backup_offset);
    void (*snapshot)(u8* image);
    bool (*image_ok)(const u8* image);
    s32 (*land_slot)(void);
    // A screen wipe of that play scene is running (or about to start).
    bool (*wipe_running)(void* play);
};
extern PcMpWorld g_pc_mp_world;

enum : s32 {
    PC_MP_VISIT_NONE = 0,
    PC_MP_VISIT_ASKED = 1,
    PC_MP_VISIT_READY = 2,
    PC_MP_VISIT_THERE = 3,
    PC_MP_VISIT_REFUSED = 4,
};

void pc_mp_game_open(void);
PcMp* pc_mp_game_mp(void);
s32 pc_mp_game_join_room(const PcMpRoomInfo* room, const char* password);
void pc_mp_game_browse(bool on);
s32 pc_mp_game_visit(s32* progress);
void pc_mp_game_frame(void* game);
s32 pc_mp_game_chat_lines(char (*out)[192], s32 n);
u32 pc_mp_game_chat_serial(void);
void pc_mp_game_net_status(char* out, size_t size);
// A game name of `len` bytes as UTF-8.
void pc_mp_game_text_utf8(const u8* text, s32 len, char* out, size_t size);
// A 6-byte game name as UTF-8.
void pc_mp_game_name_utf8(const u8* name, char* out, size_t size);
// The 16-bit hash of a 6-byte town name above the land id.
u32 pc_mp_town_id(const u8 name[6], u16 land_id);
// A game message from a slot: 0 dropped, else the kind it was taken as.
s32 pc_mp_game_message(s32 from, const u8* msg, s32 len);
// Chat text and names as logs and the menus may show them: control
// characters become spaces.
void pc_mp_printable(const char* in, char* out, size_t size);
// Forgets everything the glue holds (tests).
void pc_mp_game_reset_for_test(void);
// A remote player's name tag as the overlay draws it: the name, what the
// player said lately (empty when nothing), the anchor in window pixels.
struct PcMpTag {
    char name[32];
    char text[160];
    f32 x;
    f32 y;
};
// The tags of the remote players drawn lately; returns their count.
s32 pc_mp_game_tags(PcMpTag* tags, s32 capacity);
// Design `index` (0..7) of room slot `slot` (0..7): 1 when known, with its
// palette number, its 512-byte texture (valid until the slot is forgotten)
// and the slot's change count; else 0.
s32 pc_mp_game_design(s32 slot, s32 index, u8* palette, const u8** texture, u32* changes);
// Chat list helpers (names unit).
void pc_mp_chat_add(const char* name, const char* text);
void pc_mp_said(s32 slot, const char* text, u32 ms);
