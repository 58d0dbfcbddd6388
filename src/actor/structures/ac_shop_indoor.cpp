// The shop rooms' walls and floor (see ac_shop_indoor.h). Each surface has
// two texture buffers: a change loads the one not drawn and then switches,
// so the frame being drawn always reads a complete texture.
#include "actor/structures/ac_shop_indoor.h"
#include "actor/structures/ac_structure_data.h"

#include "actors/m_clip.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "player_records/m_room_type.h"
#include "player_records/m_shop_calendar.h"
#include "sound/s_audio.h"

// Draws a shop room's interior and lets other code swap its wallpaper and carpet through the procs
// in a clip. The constructor works out the shop kind from the scene, picks the default textures,
// fills both buffers of each surface and then publishes the clip. The change procs take no actor,
// so they find theirs through the clip's owner and report 0 when there is none. Drawing reads the
// kind, the buffer numbers and the lottery flag, and puts out either wall and floor or the
// lottery-day model. The destructor withdraws the clip before it frees the buffers the procs write
// to.
Actor_profile actor_profile_51 = {aSI_PROFILE_ID,
                                  ACTOR_PART_FG,
                                  0,
                                  0x30,
                                  0,
                                  3,
                                  {},
                                  sizeof(Shop_Indoor_actor),
                                  Shop_Indoor_Actor_ct,
                                  Shop_Indoor_Actor_dt,
                                  Shop_Indoor_Actor_move,
                                  Shop_Indoor_Actor_draw,
                                  nullptr};
// A second name for the same object, not a copy. The alias attribute needs its target defined in
// this same source file, so the two must stay together.
extern Actor_profile Shop_Indoor_Profile __attribute__((alias("actor_profile_51")));

// The rooms' walls, floors and lottery-day models, each an opaque and a
// translucent list of its own, come with the game data. The department
// store's ground floor has walls and floor of the small shop's, its upper
// floor the small shop's lottery-day model.
#define aSI_LISTS(kind, part)                               \
    aSTR_DISC_MODEL(obj_shop_indoor##kind##_##part##_model); \
    aSTR_DISC_MODEL(obj_shop_indoor##kind##_##part##_modelT);
aSI_LISTS(0, wall)
aSI_LISTS(1, wall)
aSI_LISTS(2, wall)
aSI_LISTS(4, wall)
aSI_LISTS(0, floor)
aSI_LISTS(1, floor)
aSI_LISTS(2, floor)
aSI_LISTS(4, floor)
aSI_LISTS(0, fukubiki)
aSI_LISTS(1, fukubiki)
aSI_LISTS(2, fukubiki)
aSI_LISTS(3, fukubiki)
#undef aSI_LISTS
#define aSI_MODEL(kind, part) {obj_shop_indoor##kind##_##part##_model, obj_shop_indoor##kind##_##part##_modelT}
aSI_model aSI_wall_model[aSI_KIND_NUM] = {aSI_MODEL(0, wall), aSI_MODEL(1, wall), aSI_MODEL(2, wall),
                                          aSI_MODEL(0, wall), aSI_MODEL(4, wall)};
aSI_model aSI_floor_model[aSI_KIND_NUM] = {aSI_MODEL(0, floor), aSI_MODEL(1, floor), aSI_MODEL(2, floor),
                                           aSI_MODEL(0, floor), aSI_MODEL(4, floor)};
aSI_model aSI_fukubiki_model[aSI_KIND_NUM] = {aSI_MODEL(0, fukubiki), aSI_MODEL(1, fukubiki),
                                              aSI_MODEL(2, fukubiki), aSI_MODEL(3, fukubiki),
                                              aSI_MODEL(0, fukubiki)};
#undef aSI_MODEL

namespace {

// Indices counted from the first wallpaper item, one per shop kind. Kind 1 has 70, which is item
// 0x2746.
const s16 kDefaultWall[aSI_KIND_NUM] = {69, 70, 71, 70, 72};
// Counted from the first carpet item in the same way. These need not match the wall's: kind 3
// pairs wall 70 with carpet 72.
const s16 kDefaultCarpet[aSI_KIND_NUM] = {69, 70, 71, 72, 72};
// Which kind's models each kind draws.
const s32 kWallModelOf[aSI_KIND_NUM] = {0, 1, 2, 0, 4};
// The draw code passes the kind through these tables first and indexes the model arrays with the
// result. Kind 3 becomes 0, so its floor comes from aSI_floor_model[0], and a change to entry 3 of
// that array would not show.
const s32 kFloorModelOf[aSI_KIND_NUM] = {0, 1, 2, 0, 4};
// Kind 4 has an entry only to keep the table complete, as the constructor never sets the lottery
// flag for it.
const s32 kFukubikiModelOf[aSI_KIND_NUM] = {0, 1, 2, 3, 0};

// The last index is inclusive, so carpets run from 0x2600 to 0x2648 and wallpapers from 0x2700 to
// 0x2748.
constexpr u16 kCarpetFirst = 0x2600, kWallFirst = 0x2700, kLast = 72;

// Set while the defaults come back, so the pair of changes plays one sound.
bool aSI_quiet = false;

// The procs come without an actor, so this is their way to the one that holds the clip slot. Null
// means no shop interior has published itself.
Shop_Indoor_actor* owner() {
    Shop_Indoor_clip* c = static_cast<Shop_Indoor_clip*>(CLIP(CLIP_SHOP_INDOOR));
    return c != nullptr ? c->owner : nullptr;
}

void put(THA_GA* buf, u32 w0, const void* p) { gfx_buf_append(buf, w0, gfx_addr(p)); }

// buffer: 0, 1 or 2 for both.
void aSI_CopyFloorTexture(Shop_Indoor_actor* a, s32 index, s32 buffer) {
    // A buffer that could not be allocated is passed over, so a failed allocation costs the
    // texture and not a write through null.
    for (s32 b = 0; b < 2; b++)
        if ((buffer == 2 || buffer == b) && a->carpet_bank[b] != nullptr) mRmTp_CopyFloorData(a->carpet_bank[b], index);
}
void aSI_CopyWallTexture(Shop_Indoor_actor* a, s32 index, s32 buffer) {
    for (s32 b = 0; b < 2; b++)
        if ((buffer == 2 || buffer == b) && a->wall_bank[b] != nullptr) mRmTp_CopyWallData(a->wall_bank[b], index);
}
void aSI_CopyDefaultTexture(Shop_Indoor_actor* a) {
    aSI_CopyWallTexture(a, a->wall_idx, 2);
    aSI_CopyFloorTexture(a, a->carpet_idx, 2);
}
void aSI_GetShopIndoorBank(Shop_Indoor_actor* a) {
    // Four separate allocations, each aligned to 32 bytes. Any of them may come back null, and the
    // copy, draw and destructor code tests for that.
    for (u8*& w : a->wall_bank) w = static_cast<u8*>(brevik_malloc_align(aSI_WALL_BANK_SIZE, 32));
    for (u8*& c : a->carpet_bank) c = static_cast<u8*>(brevik_malloc_align(aSI_CARPET_BANK_SIZE, 32));
}
void aSI_SetClipProc(Shop_Indoor_actor* a, s32 clear) {
    if (clear) {
        // The slot is emptied only if it holds this actor's own clip. An actor that found the slot
        // taken must not withdraw the other one's.
        if (CLIP(CLIP_SHOP_INDOOR) == &a->clip) CLIP(CLIP_SHOP_INDOOR) = nullptr;
        return;
    }
    a->clip = {a, aSI_ChangeWall, aSI_ChangeCarpet, aSI_IndoorDmaAgain, aSI_Change2Default};
    // The first actor keeps the slot. A later one fills in its own clip but stays unpublished, and
    // the procs go on working on the first.
    if (CLIP(CLIP_SHOP_INDOOR) == nullptr) CLIP(CLIP_SHOP_INDOOR) = &a->clip;
}

// A specular highlight, as the opaque buffer's, written into the
// background buffer.
void aSI_HiliteReflect_bg_init(const xyz_t* object, Game_play* play) {
    THA_GA* bg = gfx_buf_bg(play->game.graph);
    // With too little room left in the background buffer the highlight is dropped for this frame,
    // before anything is written.
    if (THA_getFreeBytes(&bg->tha) < (s32)(8 * sizeof(Gfx)) + 64) return;
    const s8* d = play->kankyo.sun_direction;
    const xyz_t light = {(f32)d[0], (f32)d[1], (f32)d[2]};
    // The highlight commands are written at a local cursor. The buffer's head moves on only when a
    // highlight came back, so otherwise whatever was written there is overwritten by the next
    // command.
    Gfx* cursor = THA_GA_getHeadPtr(bg);
    Hilite* hilite = nullptr;
    HiliteReflect_new(object, &play->view.eye, &light, play->game.graph, &cursor, &hilite);
    if (hilite != nullptr) THA_GA_setHeadPtr(bg, cursor);
}
void aSI_Setpos_HiliteReflect_init(Shop_Indoor_actor* a, Game_play* play) {
    // Only kind 1, the corner shop, gets the highlight. The other kinds go without it.
    if (a->kind != 1) return;
    const xyz_t point = {10.0f, 10.0f, 10.0f};
    aSI_HiliteReflect_bg_init(&point, play);
}

// Identity translation at 1/16: the room models are built at 16 x scale.
TarnMtx* room_matrix(Graph* g) {
    // At 1/16 a model coordinate of 640 lands at 40 in the world. Null comes back when no matrix
    // could be made, and callers then skip the model.
    Matrix_translate(0.0f, 0.0f, 0.0f, 0);
    Matrix_scale(0.0625f, 0.0625f, 0.0625f, 1);
    return _Matrix_to_Mtx_new(g);
}

void wall_into(THA_GA* buf, Game_play* play, const u8* bank, Gfx* list) {
    // The bank starts with a 32-byte palette, so the two pieces lie at 32 and 32 + 2048 = 2080,
    // and the palette itself goes in last. These addresses must be in the buffer before the
    // model's list is called, since the list draws with them.
    put(buf, 0xDB060020, bank != nullptr ? bank + 32 : nullptr);
    put(buf, 0xDB060024, bank != nullptr ? bank + 2080 : nullptr);
    put(buf, 0xDB060028, bank);
    TarnMtx* m = room_matrix(play->game.graph);
    if (m == nullptr) return;
    put(buf, 0xDA380003, m);
    Global_kankyo_set_room_prim(play);
    aSTR_call_model(buf, list);
}

void floor_into(THA_GA* buf, Game_play* play, const u8* bank, Gfx* list) {
    // Four pieces of 2,048 bytes follow the palette, at 32, 2080, 4128 and 6176. The last ends at
    // 8224, the bank's size. The command word rises by 4 for each piece, and the palette takes the
    // next one, 0xDB060030.
    for (s32 i = 0; i < 4; i++) put(buf, 0xDB060020 + 4 * i, bank != nullptr ? bank + 32 + 2048 * i : nullptr);
    put(buf, 0xDB060030, bank);
    TarnMtx* m = room_matrix(play->game.graph);
    if (m == nullptr) return;
    put(buf, 0xDA380003, m);
    aSTR_call_model(buf, list);
}

void aSI_DrawShopWall(Shop_Indoor_actor* a, Game_play* play) {
    const aSI_model& model = aSI_wall_model[kWallModelOf[a->kind]];
    Graph* g = play->game.graph;
    // Both wall lists use the buffer that the latest change switched to.
    const u8* bank = a->wall_bank[a->wall_buf & 1];
    if (model.opaque != nullptr) {
        _texture_z_light_fog_prim_bg(g);
        // The highlight goes into the same buffer as the opaque list and has to come before it to
        // take effect on it.
        aSI_Setpos_HiliteReflect_init(a, play);
        wall_into(gfx_buf_bg(g), play, bank, model.opaque);
    }
    if (model.translucent != nullptr) {
        _texture_z_light_fog_prim_xlu(g);
        wall_into(gfx_buf_translucent(g), play, bank, model.translucent);
    }
}

void aSI_DrawShopFloor(Shop_Indoor_actor* a, Game_play* play) {
    const aSI_model& model = aSI_floor_model[kFloorModelOf[a->kind]];
    Graph* g = play->game.graph;
    _texture_z_light_fog_prim_xlu(g);
    _texture_z_light_fog_prim_bg(g);
    // Set once for both floor lists, while wall_into sets it anew for each list it draws.
    Global_kankyo_set_room_prim(play);
    const u8* bank = a->carpet_bank[a->carpet_buf & 1];
    if (model.opaque != nullptr) floor_into(gfx_buf_bg(g), play, bank, model.opaque);
    if (model.translucent != nullptr) floor_into(gfx_buf_translucent(g), play, bank, model.translucent);
}

void aSI_DrawShopFukubiki(Shop_Indoor_actor* a, Game_play* play) {
    // The lottery-day model is given no wall or carpet bank, so the textures chosen by the change
    // procs do not appear on it.
    const aSI_model& model = aSI_fukubiki_model[kFukubikiModelOf[a->kind]];
    Graph* g = play->game.graph;
    if (model.opaque != nullptr) {
        _texture_z_light_fog_prim_bg(g);
        aSI_Setpos_HiliteReflect_init(a, play);
        TarnMtx* m = room_matrix(g);
        // Without a matrix the whole model is given up for this frame, the translucent part
        // included.
        if (m == nullptr) return;
        THA_GA* bg = gfx_buf_bg(g);
        put(bg, 0xDA380003, m);
        Global_kankyo_set_room_prim(play);
        aSTR_call_model(bg, model.opaque);
    }
    if (model.translucent != nullptr) {
        _texture_z_light_fog_prim_xlu(g);
        TarnMtx* m = room_matrix(g);
        if (m == nullptr) return;
        THA_GA* xlu = gfx_buf_translucent(g);
        put(xlu, 0xDA380003, m);
        aSTR_call_model(xlu, model.translucent);
    }
}

void aSI_DrawShopIndoor(Shop_Indoor_actor* a, Game_play* play) {
    // The lottery-day model replaces wall and floor together; the two are never mixed.
    if (a->fukubiki) {
        aSI_DrawShopFukubiki(a, play);
        return;
    }
    aSI_DrawShopWall(a, play);
    aSI_DrawShopFloor(a, play);
}

}  // namespace

s32 aSI_SceneNo2ShopKind(s32 scene) {
    switch (scene) {
    case 9: return 0;
    case 23: return 1;
    case 24: return 2;
    case 25: return 3;
    case 29: return 4;
    // The constructor turns -1 into kind 0. Other callers must test for it before they use the
    // result as a table index.
    default: return -1;
    }
}

s32 aSI_ChangeCarpet(u16 item) {
    Shop_Indoor_actor* a = owner();
    // Both ends of the range are accepted. Item 0x2646 gives index 70, and 0x2649 is refused with
    // nothing changed.
    if (a == nullptr || item < kCarpetFirst || item > kCarpetFirst + kLast) return 0;
    a->carpet_idx = static_cast<s16>(item - kCarpetFirst);
    // The number flips between 0 and 1 first, and the load below then goes to the new buffer. The
    // old one, which the last frame was drawn from, is left as it was.
    a->carpet_buf = static_cast<s16>((a->carpet_buf + 1) & 1);
    aSI_CopyFloorTexture(a, a->carpet_idx, a->carpet_buf);
    if (!aSI_quiet) sAdo_SysTrgStart(aSI_CHANGE_SE);
    return 1;
}

s32 aSI_ChangeWall(u16 item) {
    Shop_Indoor_actor* a = owner();
    if (a == nullptr || item < kWallFirst || item > kWallFirst + kLast) return 0;
    a->wall_idx = static_cast<s16>(item - kWallFirst);
    a->wall_buf = static_cast<s16>((a->wall_buf + 1) & 1);
    aSI_CopyWallTexture(a, a->wall_idx, a->wall_buf);
    // Not held back by aSI_quiet: when the defaults come back, this is the one sound that is
    // heard.
    sAdo_SysTrgStart(aSI_CHANGE_SE);
    return 1;
}

s32 aSI_Change2Default(void) {
    Shop_Indoor_actor* a = owner();
    if (a == nullptr) return 0;
    aSI_quiet = true;
    // For kind 1 the pair is wallpaper 0x2746 and carpet 0x2646. Going through the change procs
    // keeps the buffer switching the same as for a change made by the clerk.
    aSI_ChangeWall(static_cast<u16>(kWallFirst + kDefaultWall[a->kind]));
    const s32 done = aSI_ChangeCarpet(static_cast<u16>(kCarpetFirst + kDefaultCarpet[a->kind]));
    // Must be cleared again, or later carpet changes would stay silent.
    aSI_quiet = false;
    return done;
}

void aSI_IndoorDmaAgain(void) {
    Shop_Indoor_actor* a = owner();
    if (a == nullptr) return;
    // Loads the current textures into both buffers again, without a switch or a sound. The indices
    // are kept in the actor, so a trial wallpaper comes back as that and not as the default.
    aSI_CopyWallTexture(a, a->wall_idx, 2);
    aSI_CopyFloorTexture(a, a->carpet_idx, 2);
}

void Shop_Indoor_Actor_ct(Actor* actor, Game_play*) {
    Shop_Indoor_actor* a = reinterpret_cast<Shop_Indoor_actor*>(actor);
    s32 kind = aSI_SceneNo2ShopKind(Save_Get(scene_no));
    // Outside the shop rooms the small shop's room is as good as any.
    if (kind < 0) kind = 0;
    a->kind = static_cast<s16>(kind);
    actor->arg = a->kind;
    // Decided once here, so the room keeps its look until the actor is built again. The department
    // store's upper floor, kind 4, keeps its usual walls and floor even on the lottery day.
    a->fukubiki = !mSP_force_opend() && common_data.shop_status == 3 && kind != 4;
    a->carpet_idx = kDefaultCarpet[kind];
    a->wall_idx = kDefaultWall[kind];
    a->carpet_buf = 0;
    a->wall_buf = 0;
    // The banks must exist before the textures are copied, and the clip goes out last, so a proc
    // called through it finds the indices and buffers ready.
    aSI_GetShopIndoorBank(a);
    aSI_CopyDefaultTexture(a);
    aSI_SetClipProc(a, 0);
}

void Shop_Indoor_Actor_dt(Actor* actor, Game_play*) {
    Shop_Indoor_actor* a = reinterpret_cast<Shop_Indoor_actor*>(actor);
    // Withdrawn first, so that no change proc can reach this actor while its banks are being
    // freed.
    aSI_SetClipProc(a, 1);
    for (u8*& b : a->carpet_bank) {
        if (b != nullptr) brevik_free(b);
        b = nullptr;
    }
    for (u8*& b : a->wall_bank) {
        if (b != nullptr) brevik_free(b);
        b = nullptr;
    }
}

// Nothing to do per frame: changes arrive through the clip, and drawing picks them up.
void Shop_Indoor_Actor_move(Actor*, Game_play*) {}

void Shop_Indoor_Actor_draw(Actor* actor, Game_play* play) {
    aSI_DrawShopIndoor(reinterpret_cast<Shop_Indoor_actor*>(actor), play);
}
