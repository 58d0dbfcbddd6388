// Material animation: each frame, short display lists for animated
// materials (scrolling textures, cycling colours, swapped textures), bound
// to segments that a model's lists refer to.
#pragma once
#include "pc_types.h"
#include "libvinery/dlemu/dlemu.h"

struct Game_play;

enum {
    EVW_ANIME_TYPE_SCROLL1 = 0,
    EVW_ANIME_TYPE_SCROLL2 = 1,
    EVW_ANIME_TYPE_COLREG_MANUAL = 2,
    EVW_ANIME_TYPE_COLREG_LINEAR = 3,
    EVW_ANIME_TYPE_COLREG_NONLINEAR = 4,
    EVW_ANIME_TYPE_TEXANIME = 5,
};

#define EVW_ANIME_LAGRANGE_KEY_MAX 50

// One entry of a list: the segment used is |segment| + 7; a negative
// segment marks the last entry.
typedef struct Evw_Anime {
    s8 segment;
    u8 pad0;
    s16 type;
    u8 pad1[4];
    void* data;
} Evw_Anime;
static_assert(sizeof(Evw_Anime) == 16, "material animation entries are 16 bytes");

typedef struct EVW_ANIME_SCROLL {
    s8 x;
    s8 y;
    u8 width;
    u8 height;
} EVW_ANIME_SCROLL;

typedef struct EVW_ANIME_COL_PRIM {
    u8 r, g, b, a, l;
} EVW_ANIME_COL_PRIM;

typedef struct EVW_ANIME_COL_ENV {
    u8 r, g, b, a;
} EVW_ANIME_COL_ENV;

typedef struct EVW_ANIME_COLREG_MANUAL_DATA {
    u16 key_count;
    EVW_ANIME_COL_PRIM* prim;
    EVW_ANIME_COL_ENV* env;
} EVW_ANIME_COLREG_MANUAL_DATA;

// Colours at key frames (rising, first 0, last the period).
typedef struct EVW_ANIME_COLREG {
    u16 frame_count;
    u16 key_count;
    EVW_ANIME_COL_PRIM* prim;
    EVW_ANIME_COL_ENV* env;
    u16* keyframes;
} EVW_ANIME_COLREG;

typedef struct EVW_ANIME_TEXANIME {
    u16 frame_count;
    Gfx** texture_table;
    u8* pattern;
} EVW_ANIME_TEXANIME;

void Evw_Anime_Set(Game_play* play, const Evw_Anime* list);

typedef void (*evw_anime_proc_t)(Game_play* play, int segment, void* data);
extern const evw_anime_proc_t evw_anime_proc[6];
void evw_anime_scroll1(Game_play* play, int segment, void* data);
void evw_anime_scroll2(Game_play* play, int segment, void* data);
void evw_anime_colreg_manual(Game_play* play, int segment, void* data);
void evw_anime_colreg_linear(Game_play* play, int segment, void* data);
void evw_anime_colreg_nonlinear(Game_play* play, int segment, void* data);
void evw_anime_texanime(Game_play* play, int segment, void* data);
