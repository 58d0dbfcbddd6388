// The villager room shell and the do-nothing kinds (see ac_arrange_room.h).
#include "actor/furniture/ac_arrange_room.h"

#include "actors/m_clip.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "player_records/m_room_type.h"
#include "villagers/m_npc_house.h"

// The shell's models come with the game data; until they are in, the lists
// only end.
alignas(16) Gfx rom_myhome2_floor_model[1] = {{(u64)0xDF000000, 0}};
alignas(16) Gfx rom_myhome2_wall_model[1] = {{(u64)0xDF000000, 0}};
alignas(16) Gfx rom_myhome2_wall_modelT[1] = {{(u64)0xDF000000, 0}};
PC_DATA_OBJECT(rom_myhome2_floor_model);
PC_DATA_OBJECT(rom_myhome2_wall_model);
PC_DATA_OBJECT(rom_myhome2_wall_modelT);

namespace {

void nothing(Actor*, Game_play*) {}

// The cast holds because the Actor is the first member of Arrange_Room_actor; it has to stay
// there.
Arrange_Room_actor* room_of(Actor* a) { return reinterpret_cast<Arrange_Room_actor*>(a); }
Arrange_Room_clip* clip() { return static_cast<Arrange_Room_clip*>(CLIP(aAR_CLIP_SLOT)); }

void put(THA_GA* buf, u32 w0, const void* p) { gfx_buf_append(buf, w0, gfx_addr(p)); }

// Sets the draw mode and loads a matrix that shrinks the model to a sixteenth, so 16 model units
// make one world unit. On false no matrix could be allocated, and the caller must not draw.
bool set_matrix(Graph* g, THA_GA* bg) {
    _texture_z_light_fog_prim_bg(g);
    Matrix_translate(0.0f, 0.0f, 0.0f, 0);
    Matrix_scale(0.0625f, 0.0625f, 0.0625f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m == nullptr) return false;
    put(bg, 0xDA380003u, m);
    return true;
}

void aAR_DrawFloor(Arrange_Room_actor* r, Game_play* play) {
    Graph* g = play->game.graph;
    THA_GA* bg = gfx_buf_bg(g);
    if (r->floor_buffer == nullptr || !set_matrix(g, bg)) return;
    // The low byte is the segment number times four. The palette goes to segment 12 and the four
    // textures to segments 8 to 11; the last texture starts at 0x1820 and ends at 0x2020, exactly
    // aAR_FLOOR_SIZE.
    put(bg, 0xDB060030u, r->floor_buffer);
    for (u32 i = 0; i < 4; i++) put(bg, 0xDB060020u + 4 * i, r->floor_buffer + 0x20 + 0x800 * i);
    put(bg, 0xDE000000u, rom_myhome2_floor_model);
}

void aAR_DrawWall(Arrange_Room_actor* r, Game_play* play) {
    Graph* g = play->game.graph;
    THA_GA* bg = gfx_buf_bg(g);
    if (r->wall_buffer == nullptr || !set_matrix(g, bg)) return;
    // The wall uses segments 8 and 9 for its textures and 10 for its palette. It overwrites the
    // floor's segments, so these commands have to follow the floor's model call.
    put(bg, 0xDB060020u, r->wall_buffer + 0x20);
    put(bg, 0xDB060024u, r->wall_buffer + 0x820);
    put(bg, 0xDB060028u, r->wall_buffer);
    put(bg, 0xDE000000u, rom_myhome2_wall_model);
    put(bg, 0xDE000000u, rom_myhome2_wall_modelT);
}

}  // namespace

Actor_profile actor_profile_17 = {
    aAR_PROFILE_ID, ACTOR_PART_FG, 0, 0x30, 0x8006, 3, {}, sizeof(Arrange_Room_actor),
    Arrange_Room_Actor_ct, Arrange_Room_Actor_dt, Arrange_Room_Actor_move, Arrange_Room_Actor_draw, nullptr,
};
// An alias needs its target defined in the same translation unit, so the numbered profiles can't
// be moved away from these names.
extern Actor_profile Arrange_Room_Profile __attribute__((alias("actor_profile_17")));

// Kinds that exist as profiles only.
Actor_profile actor_profile_16 = {
    16, ACTOR_PART_BG, 0, 0x30, 0x8004, 3, {}, sizeof(Actor), nothing, nothing, nothing, nothing, nullptr,
};
Actor_profile actor_profile_18 = {
    18, ACTOR_PART_BG, 0, 0x30, 0x8007, 3, {}, sizeof(Actor), nothing, nothing, nothing, nothing, nullptr,
};
Actor_profile actor_profile_14 = {
    14, ACTOR_PART_BG, 0, 0x30, 0x8005, 3, {}, sizeof(Actor), nothing, nothing, nothing, nothing, nullptr,
};
Actor_profile actor_profile_15 = {
    15, ACTOR_PART_BG, 0, 0, 0, 3, {}, sizeof(Actor), nothing, nothing, nothing, nothing, nullptr,
};
// The dummy kind: what a scene without an item layer makes in the item
// actor's place (Scene_Proc_Field_ct's kind 1).
Actor_profile actor_profile_180 = {
    180, ACTOR_PART_CONTROL, 0, 0x30, 0, 3, {}, sizeof(Actor), nothing, nothing, nothing, nothing, nullptr,
};
extern Actor_profile BoxManager_Profile __attribute__((alias("actor_profile_14")));
extern Actor_profile BoxMove_Profile __attribute__((alias("actor_profile_15")));
extern Actor_profile BoxTrick01_Profile __attribute__((alias("actor_profile_16")));
extern Actor_profile Arrange_Furniture_Profile __attribute__((alias("actor_profile_18")));
extern Actor_profile Dummy_Profile __attribute__((alias("actor_profile_180")));

// The memory is 32-byte aligned and belongs to the caller, who returns it with brevik_free. A null
// result is passed on.
void* aAR_SecureDmaRam(Game_play*, u32 size) { return brevik_malloc_align(size, 32); }

void aAR_SetClip(Arrange_Room_actor* r, s32 on) {
    if (on) {
        r->clip.owner = &r->actor;
        r->clip.reload = aAR_Redma;
        // The slot is cleared only while it still points at this actor, so a room torn down late
        // can't remove the clip of one set up after it.
        CLIP(aAR_CLIP_SLOT) = &r->clip;
    } else if (clip() == &r->clip) {
        CLIP(aAR_CLIP_SLOT) = nullptr;
    }
}

// Takes no argument, so it finds the actor through the clip slot. It refills the existing buffers
// from the stored pattern numbers and allocates nothing.
void aAR_Redma(void) {
    Arrange_Room_clip* c = clip();
    if (c == nullptr || c->owner == nullptr) return;
    Arrange_Room_actor* r = room_of(c->owner);
    if (r->wall_buffer != nullptr) mRmTp_CopyWallData(r->wall_buffer, r->wallpaper);
    if (r->floor_buffer != nullptr) mRmTp_CopyFloorData(r->floor_buffer, r->carpet);
}

void Arrange_Room_Actor_ct(Actor* actor, Game_play* play) {
    Arrange_Room_actor* r = room_of(actor);
    u16 room = 0;
    mNpc_RenewalNpcRoom(&room);
    // The unclamped value is kept in arg, while the fields below hold the clamped patterns. For
    // 0x4503 the wallpaper is 69, cut to 68, and the carpet is 3.
    actor->arg = (s16)room;
    aAR_SetClip(r, 1);
    const s32 wall = room >> 8;
    const s32 floor = room & 0xFF;
    r->wallpaper = wall > aAR_LAST_PATTERN ? aAR_LAST_PATTERN : wall;
    r->carpet = floor > aAR_LAST_PATTERN ? aAR_LAST_PATTERN : floor;
    common_data.floor_se_idx = (u8)r->carpet;
    r->wall_buffer = static_cast<u8*>(aAR_SecureDmaRam(play, aAR_WALL_SIZE));
    // A failed allocation does not stop the constructor; the matching draw function skips its part
    // when the buffer is null.
    if (r->wall_buffer != nullptr) mRmTp_CopyWallData(r->wall_buffer, r->wallpaper);
    r->floor_buffer = static_cast<u8*>(aAR_SecureDmaRam(play, aAR_FLOOR_SIZE));
    if (r->floor_buffer != nullptr) mRmTp_CopyFloorData(r->floor_buffer, r->carpet);
}

void Arrange_Room_Actor_dt(Actor* actor, Game_play*) {
    Arrange_Room_actor* r = room_of(actor);
    // The clip goes first, so no reload can reach the buffers once they are freed.
    aAR_SetClip(r, 0);
    if (r->wall_buffer != nullptr) brevik_free(r->wall_buffer);
    if (r->floor_buffer != nullptr) brevik_free(r->floor_buffer);
    r->wall_buffer = nullptr;
    r->floor_buffer = nullptr;
}

void Arrange_Room_Actor_move(Actor*, Game_play*) {}

void Arrange_Room_Actor_draw(Actor* actor, Game_play* play) {
    Arrange_Room_actor* r = room_of(actor);
    Global_kankyo_set_room_prim(play);
    aAR_DrawFloor(r, play);
    aAR_DrawWall(r, play);
}
