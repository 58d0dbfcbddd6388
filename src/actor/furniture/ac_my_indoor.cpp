// The floor and wallpaper actor: two complete buffer sets, so that a new
// carpet or wallpaper is loaded beside the one shown and swapped in once the
// submenu has closed.
#include "actor/furniture/ac_my_indoor.h"
#include "actors/m_clip.h"
#include "field/m_field_info.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "sound/s_audio.h"
#include "pc_data_objects.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_home_info_types.h"

void mRmTp_CopyFloorData(u8* bank, s32 index);
void mRmTp_CopyWallData(u8* bank, s32 index);
s32 mRmTp_GetNowSceneOriginalFloorStatus(void);
s32 mRmTp_GetNowSceneOriginalWallStatus(void);
void mRmTp_SetNowSceneOriginalFloorStatus(s32 flag);
void mRmTp_SetNowSceneOriginalWallStatus(s32 flag);
void mMkRm_ReportChangePlayerRoom(void);

Actor_profile actor_profile_89 = {aMI_PROFILE_ID,
                                   ACTOR_PART_FG,
                                   0,
                                   0x30,
                                   0,
                                   3,
                                   {},
                                   sizeof(My_Indoor_actor),
                                   My_Indoor_Actor_ct,
                                   My_Indoor_Actor_dt,
                                   My_Indoor_Actor_move,
                                   My_Indoor_Actor_draw,
                                   nullptr};
// The header declares the profile under this name. An alias must name something defined in the
// same translation unit, so this line has to stay in the file that defines actor_profile_89.
extern Actor_profile My_Indoor_Profile __attribute__((alias("actor_profile_89")));

// The room models of the disc: until the disc's list is in, each only ends
// and the room kind draws nothing there.
#define aMI_DISC_MODEL(name)                            \
    alignas(16) Gfx name[128] = {{(u64)0xDF000000, 0}}; \
    static const PCDataObjectRegistration name##_registration(name, static_cast<u32>(sizeof(name)), 0, #name)
#define aMI_ROOM_MODELS(room)                   \
    aMI_DISC_MODEL(rom_##room##_floor_model);    \
    aMI_DISC_MODEL(rom_##room##_wall_model);     \
    aMI_DISC_MODEL(rom_##room##_floor_new_model);  \
    aMI_DISC_MODEL(rom_##room##_floor_new2_model); \
    aMI_DISC_MODEL(rom_##room##_wall_new_model);   \
    aMI_DISC_MODEL(rom_##room##_wall_new2_model)
aMI_ROOM_MODELS(myhome1);
aMI_ROOM_MODELS(myhome2B);
aMI_ROOM_MODELS(myhome3);
aMI_ROOM_MODELS(myhome4_1);
aMI_ROOM_MODELS(myhome4_2);
aMI_DISC_MODEL(rom_myhome_ug_model);
aMI_DISC_MODEL(obj_myhome_step_down_model);
aMI_DISC_MODEL(obj_myhome_step_up_model);
#undef aMI_ROOM_MODELS
#undef aMI_DISC_MODEL

// The fields follow the member order of aMI_room_models, and the last one, stair, picks a row of
// kStepPos.
#define aMI_ROW(room, stair)                                                                                  \
    {rom_##room##_floor_model, rom_##room##_wall_model, {rom_##room##_floor_new_model, rom_##room##_floor_new2_model}, \
     {rom_##room##_wall_new_model, rom_##room##_wall_new2_model}, stair}
// Rows are indexed by room_kind, so their order must match the numbers aMR_GetSceneRoomKind
// returns. Scene 40, for example, gives kind 3, the myhome4_1 row, whose step position 2 places
// its stairs at 200, 40, 380.
aMI_room_models aMI_size_dsp_table[6] = {
    aMI_ROW(myhome1, 0),   aMI_ROW(myhome2B, 1),  aMI_ROW(myhome3, 2),
    aMI_ROW(myhome4_1, 2), aMI_ROW(myhome4_2, 1),
    // The basement has one list for every carpet and no wall.
    {rom_myhome_ug_model, nullptr, {rom_myhome_ug_model, rom_myhome_ug_model}, {nullptr, nullptr}, 2},
};
#undef aMI_ROW
// Entries share their index with step_flags and kStepSign. The last two reuse the first two
// models, and the negative X scale from kStepSign mirrors them.
Gfx* aMI_step_data[4] = {obj_myhome_step_down_model, obj_myhome_step_up_model, obj_myhome_step_down_model,
                         obj_myhome_step_up_model};

namespace {

const f32 kStepPos[3][3] = {{120, 40, 220}, {160, 40, 300}, {200, 40, 380}};
const f32 kStepSign[4] = {1.0f, 1.0f, -1.0f, -1.0f};

// The slot is filled at the end of the constructor and emptied first in the destructor, so callers
// must expect null whenever no room actor is alive.
My_Indoor_actor* indoor(void) {
    My_Indoor_clip* c = static_cast<My_Indoor_clip*>(CLIP(aMI_CLIP_SLOT));
    return c != nullptr ? c->actor : nullptr;
}

// Own designs lie above the item indexes 0 to 72, so the index alone tells which kind of surface
// it is and no second flag is needed to choose the draw routine.
bool own_floor(s32 i) { return i >= 90 && i <= 97; }
bool own_wall(s32 i) { return i >= 74 && i <= 81; }

// The room record's carpet and wallpaper bytes.
u8* room_bytes(const My_Indoor_actor* a) {
    if (common_data.save.save.scene_no == 47) {
        // Without an island record there is nowhere to read or store the choice. Callers test for
        // null: the constructor then uses index 0, and a change is still shown but not written.
        if (common_data.island_home != nullptr) return &common_data.island_home->island.cottage.room.carpet;
        return nullptr;
    }
    // The floor number selects the room record, so house_floor has to be set before this is
    // called.
    Player_room& r = common_data.save.save.homes[aMI_GetPlayerRoomIdx()].room[a->house_floor];
    // Callers use this pointer as a pair, [0] for the carpet and [1] for the wallpaper, so the
    // wallpaper byte must directly follow carpet in the record.
    return &r.carpet;
}

void put(THA_GA* buf, u32 w0, const void* p) { gfx_buf_append(buf, w0, gfx_addr(p)); }

// Draws one surface from its bank: matrix first, then the texture addresses, then the model that
// uses them, because the commands run in the order they are appended. The parts count is 4 for a
// floor and 2 for a wall.
void draw_surface(My_Indoor_actor* a, Game_play* play, Gfx* model, const u8* bank, s32 parts) {
    Global_kankyo_set_room_prim(play);
    // Covers both the basement's null wall and lists the disc has not filled in yet; in either
    // case no geometry is queued.
    if (!aMI_ModelPresent(model)) return;
    Graph* g = play->game.graph;
    THA_GA* bg = gfx_buf_bg(g);
    _texture_z_light_fog_prim_bg(g);
    Matrix_translate(0.0f, 0.0f, 0.0f, 0);
    Matrix_scale(0.0625f, 0.0625f, 0.0625f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m == nullptr) return;
    put(bg, 0xDA380003, m);
    // The first 32 bytes of a bank are set apart and 2048-byte parts follow. A floor's four parts
    // start at 32, 2080, 4128 and 6176 and end at 8224, which is aMI_FLOOR_BANK_SIZE; a wall's two
    // end at 4128. A null bank is passed on as null, not as a small offset from it.
    for (s32 i = 0; i < parts; i++) put(bg, 0xDB060020 + 4 * i, bank != nullptr ? bank + 32 + 2048 * i : nullptr);
    // The head of the bank goes into the slot after the last part, so a floor uses 0xDB060030 and
    // a wall 0xDB060028.
    put(bg, 0xDB060020 + 4 * parts, bank);
    put(bg, 0xDE000000, model);
    (void)a;
}

void draw_floor(My_Indoor_actor* a, Game_play* play) {
    draw_surface(a, play, aMI_size_dsp_table[a->room_kind].floor, a->sets[a->floor_set].floor_bank, 4);
}
void draw_own_floor(My_Indoor_actor* a, Game_play* play) {
    // The flag picks between the two own-design models. Any nonzero value counts as 1, which keeps
    // the index inside the array.
    draw_surface(a, play, aMI_size_dsp_table[a->room_kind].own_floor[a->floor_own ? 1 : 0],
                 a->sets[a->floor_set].floor_bank, 4);
}
void draw_wall(My_Indoor_actor* a, Game_play* play) {
    draw_surface(a, play, aMI_size_dsp_table[a->room_kind].wall, a->sets[a->wall_set].wall_bank, 2);
}
void draw_own_wall(My_Indoor_actor* a, Game_play* play) {
    draw_surface(a, play, aMI_size_dsp_table[a->room_kind].own_wall[a->wall_own ? 1 : 0],
                 a->sets[a->wall_set].wall_bank, 2);
}

// Loads one carpet into set 0 or 1, or into both when set is 2. The draw routine is chosen along
// with the bank, so a set never pairs an own design with the ordinary model: index 95 gets
// draw_own_floor, index 12 gets draw_floor.
void copy_floor(My_Indoor_actor* a, s32 index, s32 set) {
    for (s32 s = 0; s < 2; s++) {
        if (set != 2 && s != (set & 1)) continue;
        mRmTp_CopyFloorData(a->sets[s].floor_bank, index);
        a->sets[s].floor_draw = own_floor(index) ? draw_own_floor : draw_floor;
    }
}

void copy_wall(My_Indoor_actor* a, s32 index, s32 set) {
    for (s32 s = 0; s < 2; s++) {
        if (set != 2 && s != (set & 1)) continue;
        mRmTp_CopyWallData(a->sets[s].wall_bank, index);
        a->sets[s].wall_draw = own_wall(index) ? draw_own_wall : draw_wall;
    }
}

void set_floor_se(s32 index) {
    const s32 scene = common_data.save.save.scene_no;
    // Scenes 42 to 45 use 84 whatever the carpet is. Elsewhere an item carpet gives its own index
    // and an own design, such as 93, falls to 85.
    common_data.floor_se_idx = (u8)((scene >= 42 && scene <= 45) ? 84 : aNI_SetFloorSE(index));
}

// A change is taken only in the player's own room, once at a time, and
// never in the basement; refused, the inventory keeps its item.
bool may_change(const My_Indoor_actor* a, bool pending) {
    return a != nullptr && a->house_floor != 2 && !pending && common_data.field_type == 1;
}

// Only records the request; My_Indoor_Actor_move carries it out later. The result is the item
// number of the carpet being replaced, so index 5 gives 0x2605. A 0 means either that the change
// was refused or that it was accepted and an own design leaves no item to hand back.
u16 reserve_floor(s32 index, s32 own, bool item_back_for_own) {
    My_Indoor_actor* a = indoor();
    if (a == nullptr || !may_change(a, a->floor_pending != 0)) return 0;
    // The old index is still the shown one here, since floor_idx does not change until the swap.
    const s32 old = a->floor_idx;
    a->floor_pending = 1;
    a->floor_reserved = index;
    a->floor_reserved_own = own;
    if (own_floor(old) && item_back_for_own) return 0;
    return (u16)(0x2600 + old);
}

u16 reserve_wall(s32 index, s32 own, bool item_back_for_own) {
    My_Indoor_actor* a = indoor();
    if (a == nullptr || !may_change(a, a->wall_pending != 0)) return 0;
    const s32 old = a->wall_idx;
    a->wall_pending = 1;
    a->wall_reserved = index;
    a->wall_reserved_own = own;
    if (own_wall(old) && item_back_for_own) return 0;
    return (u16)(0x2700 + old);
}

}  // namespace

bool aMI_ModelPresent(const Gfx* model) { return model != nullptr && (u32)model[0].w0 != 0xDF000000u; }

// Field ids 0x6000 to 0x6FFF carry the house number in their low two bits, so 0x6002 gives 2.
// Other ids fall back to 0, which keeps the result within 0 to 3 for indexing homes.
s32 aMI_GetPlayerRoomIdx(void) {
    const s32 id = mFI_GetFieldId();
    return (id & 0xF000) == 0x6000 ? (id & 3) : 0;
}

s32 aMR_GetSceneRoomKind(void) {
    switch (common_data.save.save.scene_no) {
    case 21: return 1;
    case 22:
    case 47: return 2;
    case 40: return 3;
    case 41: return 4;
    case 42:
    case 43:
    case 44:
    case 45: return 5;
    default: return 0;
    }
}

s32 aNI_SetFloorSE(s32 index) { return (index < 0 || index > 72) ? 85 : index; }

u16 aMI_ChangeCarpet(u16 item) {
    // The 73 carpet items map to indexes 0 to 72, the same range the constructor accepts from the
    // save.
    if (item < 0x2600 || item > 0x2648) return 0;
    return reserve_floor(item - 0x2600, 0, false);
}

u16 aMI_ChangeWall(u16 item) {
    if (item < 0x2700 || item > 0x2748) return 0;
    return reserve_wall(item - 0x2700, 0, false);
}

// Own designs have no item number, so this entry takes a bare index with its model flag, and
// replacing one own design with another gives back 0.
u16 aMI_FloorIdx2ChangeFloor(s32 index, s32 own) { return reserve_floor(index, own, true); }
u16 aMI_WallIdx2ChangeWall(s32 index, s32 own) { return reserve_wall(index, own, true); }

// Wallpaper and carpet have separate pending flags, so reserving the first does not block the
// second. The item numbers of the replaced pair are dropped.
void aMI_Change2Default(void) {
    aMI_ChangeWall(0x2700);
    aMI_ChangeCarpet(0x2600);
}

void aMI_IndoorDmaAgain(void) {
    My_Indoor_actor* a = indoor();
    if (a == nullptr) return;
    // Both sets are refilled, so the hidden one holds the current surface too and the set numbers
    // need not change.
    copy_wall(a, a->wall_idx, 2);
    copy_floor(a, a->floor_idx, 2);
}

void My_Indoor_Actor_ct(Actor* actor, Game_play*) {
    My_Indoor_actor* a = reinterpret_cast<My_Indoor_actor*>(actor);
    a->room_kind = (s16)aMR_GetSceneRoomKind();
    s32 floor = mFI_GetNowPlayerHouseFloorNo();
    // A negative floor number becomes 0 before room_bytes uses it as an array index.
    a->house_floor = floor < 0 ? 0 : floor;
    const u8* bytes = room_bytes(a);
    a->floor_idx = bytes != nullptr ? bytes[0] : 0;
    a->wall_idx = bytes != nullptr ? bytes[1] : 0;
    a->floor_own = mRmTp_GetNowSceneOriginalFloorStatus();
    a->wall_own = mRmTp_GetNowSceneOriginalWallStatus();
    // Every index the items can name survives, and the owner's designs.
    if (!((a->floor_idx >= 0 && a->floor_idx <= 72) || own_floor(a->floor_idx))) a->floor_idx = 0;
    // An index outside both ranges, such as 85, becomes wallpaper 0 before it reaches the copy
    // routine or the choice of model.
    if (!((a->wall_idx >= 0 && a->wall_idx <= 72) || own_wall(a->wall_idx))) a->wall_idx = 0;
    const s32 scene = common_data.save.save.scene_no;
    const bool basement = (common_data.save.save.homes[aMI_GetPlayerRoomIdx()].flags & 8) != 0;
    // The flags follow the order of aMI_step_data. Scene 40 can show two staircases, down when the
    // house has a basement and up regardless; scene 41 shows only the mirrored down stairs, and
    // floor 2 the mirrored up stairs.
    a->step_flags[0] = (scene == 21 || scene == 22 || scene == 40) && basement;
    a->step_flags[1] = scene == 40;
    a->step_flags[2] = scene == 41;
    a->step_flags[3] = a->house_floor == 2;
    // The banks must exist before the copies below write into them.
    for (aMI_buffer_set& s : a->sets) {
        s.wall_bank = static_cast<u8*>(brevik_malloc_align(aMI_WALL_BANK_SIZE, 32));
        s.floor_bank = static_cast<u8*>(brevik_malloc_align(aMI_FLOOR_BANK_SIZE, 32));
    }
    copy_wall(a, a->wall_idx, 2);
    copy_floor(a, a->floor_idx, 2);
    set_floor_se(a->floor_idx);
    My_Indoor_clip& c = a->clip;
    c.actor = a;
    c.change_wall = aMI_ChangeWall;
    c.change_carpet = aMI_ChangeCarpet;
    c.indoor_dma_again = aMI_IndoorDmaAgain;
    c.change2default = aMI_Change2Default;
    c.wall_idx2change_wall = aMI_WallIdx2ChangeWall;
    c.floor_idx2change_floor = aMI_FloorIdx2ChangeFloor;
    // Published last, so that a request arriving through the clip finds loaded banks and valid
    // indexes.
    CLIP(aMI_CLIP_SLOT) = &a->clip;
    pc_log("[PC] indoor: carpet %d, wallpaper %d, kind %d\n", a->floor_idx, a->wall_idx, a->room_kind);
}

void My_Indoor_Actor_dt(Actor* actor, Game_play*) {
    My_Indoor_actor* a = reinterpret_cast<My_Indoor_actor*>(actor);
    // Cleared before the banks are freed, so that indoor() no longer hands out this actor while
    // its buffers go away.
    CLIP(aMI_CLIP_SLOT) = nullptr;
    for (aMI_buffer_set& s : a->sets) {
        if (s.wall_bank != nullptr) brevik_free(s.wall_bank);
        if (s.floor_bank != nullptr) brevik_free(s.floor_bank);
        s.wall_bank = s.floor_bank = nullptr;
    }
}

void My_Indoor_Actor_move(Actor* actor, Game_play* play) {
    My_Indoor_actor* a = reinterpret_cast<My_Indoor_actor*>(actor);
    // The swap waits for the submenu to close; with no play state there is nothing to wait for.
    const bool closed = play == nullptr || play->submenu.process_status == 0;
    if (a->wall_pending && closed) {
        a->wall_pending = 0;
        // The field type is tested again because time has passed since the request. If it no
        // longer fits, the request is dropped with nothing changed.
        if (common_data.field_type == 1) {
            a->wall_idx = (s16)a->wall_reserved;
            a->wall_own = a->wall_reserved_own;
            // Flipping first sends the load into the set that was hidden: with set 0 shown, 0
            // becomes 1 and sets[1] is filled while sets[0] keeps the old wallpaper. The draw runs
            // later and sees only the finished set.
            a->wall_set ^= 1;
            copy_wall(a, a->wall_idx, a->wall_set);
            // Written into the room record at once, because the constructor reads its index from
            // there when the room is next entered.
            if (u8* b = room_bytes(a)) b[1] = (u8)a->wall_idx;
            mRmTp_SetNowSceneOriginalWallStatus(a->wall_own);
            mMkRm_ReportChangePlayerRoom();
            sAdo_SysTrgStart(0x11B);
        }
    }
    if (a->floor_pending && closed) {
        a->floor_pending = 0;
        if (common_data.field_type == 1) {
            a->floor_idx = (s16)a->floor_reserved;
            a->floor_own = a->floor_reserved_own;
            a->floor_set ^= 1;
            copy_floor(a, a->floor_idx, a->floor_set);
            if (u8* b = room_bytes(a)) b[0] = (u8)a->floor_idx;
            mRmTp_SetNowSceneOriginalFloorStatus(a->floor_own);
            // Only the carpet has this step: the footstep index depends on floor_idx and would
            // otherwise stay with the old carpet.
            set_floor_se(a->floor_idx);
            sAdo_SysTrgStart(0x11B);
            mMkRm_ReportChangePlayerRoom();
        }
    }
}

void My_Indoor_Actor_draw(Actor* actor, Game_play* play) {
    My_Indoor_actor* a = reinterpret_cast<My_Indoor_actor*>(actor);
    if (aMI_draw_proc w = a->sets[a->wall_set].wall_draw) w(a, play);
    if (aMI_draw_proc f = a->sets[a->floor_set].floor_draw) f(a, play);
    Global_kankyo_set_room_prim(play);
    Graph* g = play->game.graph;
    _texture_z_light_fog_prim_bg(g);
    const s32 pos = aMI_size_dsp_table[a->room_kind].step_pos;
    // Guards the kStepPos lookup, which has three rows.
    if (pos < 0 || pos > 2) return;
    THA_GA* bg = gfx_buf_bg(g);
    for (s32 i = 0; i < 4; i++) {
        if (!a->step_flags[i]) continue;
        Matrix_translate(kStepPos[pos][0], kStepPos[pos][1], kStepPos[pos][2], 0);
        Matrix_scale(kStepSign[i] * 0.01f, 0.01f, 0.01f, 1);
        TarnMtx* m = _Matrix_to_Mtx_new(g);
        if (m == nullptr) return;
        put(bg, 0xDA380003, m);
        if (aMI_ModelPresent(aMI_step_data[i])) put(bg, 0xDE000000, aMI_step_data[i]);
    }
}
