// The field drawer: the actor that draws the outdoor field's ground. Every
// frame it takes the 3 x 3 blocks around the player (and the extra blocks of
// the upright far view), draws each block's opaque and translucent ground
// lists behind a culling box, scrolls the river and the sea and shifts the
// beach colour in step with the collision's wave, and keeps the water
// sounds (river, waves, pond, the summer frog chorus) on the nearest sound
// sources. The player makes it when the player is made; it offers nothing
// to other modules. A second kind (profile 3) only has empty functions.
#pragma once
#include "actors/m_actor.h"

struct Game_play;

#define aFD_PROFILE_ID 4
#define aFD_FIELDM_PROFILE_ID 3

#define aFD_BLOCK_NUM 9
#define aFD_OWN_BLOCK 4     // the player's own block among the nine
#define aFD_FAR_BLOCK_MAX 40  // blocks of the upright far view at most
#define aFD_SOURCES_PER_BLOCK 6

// Block-kind bits the drawer reads.
#define aFD_KIND_MARINE 0x800

// Sound-source kinds.
#define aFD_SOURCE_RIVER 1
#define aFD_SOURCE_WAVE 2
#define aFD_SOURCE_POND 3

// Sounds.
#define aFD_SOUND_RIVER 11
#define aFD_SOUND_POND 22
#define aFD_SOUND_WAVE 28
#define aFD_SOUND_FROG 161

// One wave every this many play frames.
#define aFD_WAVE_PERIOD 300

// A block to draw: its corner and base height, its numbers, and whether it
// is drawn (1).
struct aFD_block_entry {
    f32 x;
    f32 base_y;
    f32 z;
    s32 block_x;
    s32 block_z;
    s32 draw;
};

// The sea's scroll and the beach colour of this frame.
struct aFD_marine_info {
    s32 scroll_a;
    s32 scroll_b;
    u8 beach_r;
    u8 beach_g;
    u8 beach_b;
    u8 beach_a;
    s32 phase;  // 0 to 299
};

struct Field_Draw_actor {
    Actor actor;
    aFD_block_entry block[aFD_BLOCK_NUM];  // in the order of draw_block_offset_table
    aFD_marine_info marine;
};

// Block offsets (dx, dz) of the nine entries from the player's block.
extern const s8 draw_block_offset_table[aFD_BLOCK_NUM][2];
// The search order of the blocks whose sound sources are heard.
extern const s8 aFD_block_offset_table[aFD_BLOCK_NUM][2];
// How many blocks of that order a search pattern covers: 9, 1, 3.
extern const s32 ongen_block_count_table[3];

// The scroll and beach colour of play frame n (also tells the collision the
// wave cosine).
void aFD_MakeMarinScrollInfoBase(aFD_marine_info* info, u32 frame);
// Places the actor over the player, fills the nine entries and the marine
// information of this frame.
void aFD_PrepareFieldDraw(Field_Draw_actor* drawer, Game_play* play);
// Keeps the sound of kind on the nearest two matching sources of the blocks
// of the pattern around the listener; 1 when a sound was updated.
s32 aFD_OperateWaterSound(Field_Draw_actor* drawer, const xyz_t* listener, s32 kind, u8 sound, s32 pattern,
                          f32 x_offset, f32 z_offset);
// Whether the frog chorus sings at this month and hour.
s32 aFD_FrogChorusTime(s32 month, s32 hour);

// The sound call of the water sources; the positional sound by default.
extern void (*aFD_sound_pos)(s32 id, u8 sound, const xyz_t* pos);

void Bg_Draw_Actor_ct(Actor* actor, Game_play* play);
void Bg_Draw_Actor_dt(Actor* actor, Game_play* play);
void Bg_Draw_Actor_move(Actor* actor, Game_play* play);
void Bg_Draw_Actor_draw(Actor* actor, Game_play* play);

extern Actor_profile actor_profile_3;
extern Actor_profile actor_profile_4;
