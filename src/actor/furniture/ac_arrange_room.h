// The shell of a villager's room: one floor-and-wall model whose carpet and
// wallpaper textures are the house's, held in buffers of the actor's own and
// loaded again after the scene reloads its object banks. Beside it, actor
// kinds that exist as profiles only and do nothing.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

struct Game_play;

#define aAR_PROFILE_ID 17
#define aAR_CLIP_SLOT 47
#define aAR_WALL_SIZE 4128   // a 32-byte palette, then two 2,048-byte textures
#define aAR_FLOOR_SIZE 8224  // a 32-byte palette, then four 2,048-byte textures
#define aAR_LAST_PATTERN 68

// The scene's bank reload calls reload after every reload while the slot
// is set.
struct Arrange_Room_clip {
    Actor* owner;
    void (*reload)(void);
};

struct Arrange_Room_actor {
    Actor actor;  // arg holds the room value: wallpaper high byte, carpet low
    u8* wall_buffer;
    s32 wallpaper;
    u8* floor_buffer;
    s32 carpet;
    Arrange_Room_clip clip;
};

void Arrange_Room_Actor_ct(Actor* actor, Game_play* play);
void Arrange_Room_Actor_dt(Actor* actor, Game_play* play);
void Arrange_Room_Actor_move(Actor* actor, Game_play* play);
void Arrange_Room_Actor_draw(Actor* actor, Game_play* play);

void aAR_SetClip(Arrange_Room_actor* room, s32 on);
void aAR_Redma(void);
void* aAR_SecureDmaRam(Game_play* play, u32 size);
