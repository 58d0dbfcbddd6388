// The fishing tourney's stand and record (see ac_turi.h). The stand draws
// one model with its shadow, raises the ground under it and stays only
// while the player is in its block.
#include "ac_turi.h"

#include "actor/controls/ac_event_manager.h"
#include "actor/structures/ac_event_structure.h"
#include "actor/structures/ac_structure_data.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "pc_port_services.h"
#include "player_records/m_fish_record.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "villagers/m_npc_name.h"

#include <cstring>

// The two stands' models and their shadows' vertices and lists come with
// the game data.
aSTR_DISC_MODEL(obj_e_turi_l_modelT);
// The name given to this macro is also the symbol that aTUR_model and the shadow records take by
// address, so a rename here has to reach those tables too.
aSTR_DISC_MODEL(obj_e_turi_r_modelT);
alignas(16) Vtx obj_e_turi_l_shadow_v[6];
alignas(16) Vtx obj_e_turi_r_shadow_v[6];
PC_DATA_OBJECT(obj_e_turi_l_shadow_v);
PC_DATA_OBJECT(obj_e_turi_r_shadow_v);
aSTR_DISC_MODEL(obj_e_turi_l_shadowT_model);
aSTR_DISC_MODEL(obj_e_turi_r_shadowT_model);
// Index 0 is the left stand and 1 the right. aTUR_shadow and kFamily keep the same order, because
// one variant() result picks from all three.
Gfx* aTUR_model[2] = {obj_e_turi_l_modelT, obj_e_turi_r_modelT};
// One flag per shadow vertex, shared by both stands. Its length must match the count of 6 in the
// two records below.
const u8 aTUR_shadow_vtx_fix_flg_table[6] = {1, 0, 0, 1, 0, 1};
const Structure_shadow_data aTUR_shadow_data_l = {6, aTUR_shadow_vtx_fix_flg_table, 60.0f, obj_e_turi_l_shadow_v,
                                                  obj_e_turi_l_shadowT_model};
const Structure_shadow_data aTUR_shadow_data_r = {6, aTUR_shadow_vtx_fix_flg_table, 60.0f, obj_e_turi_r_shadow_v,
                                                  obj_e_turi_r_shadowT_model};
const Structure_shadow_data* const aTUR_shadow[2] = {&aTUR_shadow_data_l, &aTUR_shadow_data_r};

namespace {

// One static record serves whichever stand is alive. aTRC_clip_ct fills it and the clip slot
// points at it, so it must outlive the actor and cannot be part of the actor's own memory.
Turi_clip clip_record;

// ---- the stand ----

#define R(h0, h1, h2, h3, h4, slate) {100, {h0, h1, h2, h3, h4}, slate}
// Nine ground units for a 3 by 3 block. The blank entries 0 and 8 are two opposite corners, and
// kSkipLeft names the same two indices; change one and the other must follow.
const struct mCoBG_unit_offset kUnitsLeft[9] = {
    {},
    R(10, 0, 10, 10, 10, 1),
    R(10, 10, 10, 10, 0, 1),
    R(10, 0, 10, 10, 10, 1),
    R(10, 10, 10, 10, 10, 0),
    R(10, 10, 10, 0, 10, 1),
    R(10, 10, 0, 10, 10, 1),
    R(10, 10, 10, 0, 10, 1),
    {},
};
// The right stand leaves the other two corners blank, entries 2 and 6, which kSkipRight repeats.
const struct mCoBG_unit_offset kUnitsRight[9] = {
    R(10, 0, 10, 10, 10, 1),
    R(10, 10, 10, 10, 0, 1),
    {},
    R(10, 10, 0, 10, 10, 1),
    R(10, 10, 10, 10, 10, 0),
    R(10, 10, 10, 10, 0, 1),
    {},
    R(10, 10, 0, 10, 10, 1),
    R(10, 10, 10, 0, 10, 1),
};
#undef R
// Indices into the nine units above. make_family fixes skip_num at 2, so a longer list needs that
// count raised as well.
const u8 kSkipLeft[2] = {0, 8};
const u8 kSkipRight[2] = {2, 6};

// Keeps the pointers it is given without copying what they point at, so units, skip and shadow
// must have static lifetime. Fields not set here stay zero from the empty initialiser.
Structure_family make_family(const struct mCoBG_unit_offset* units, const u8* skip,
                             const Structure_shadow_data* shadow) {
    Structure_family f{};
    f.ground.table[0] = units;
    f.ground.table[1] = units;
    f.ground.columns = 3;
    f.ground.rows = 3;
    f.ground.x0 = -40;
    f.ground.z0 = -40;
    f.ground.skip = skip;
    f.ground.skip_num = 2;
    f.ground.file = "src/actor/ac_turi_move";
    f.door_item = aTUR_DOOR_ITEM;
    f.shadow = shadow;
    return f;
}
const Structure_family kFamily[2] = {make_family(kUnitsLeft, kSkipLeft, &aTUR_shadow_data_l),
                                     make_family(kUnitsRight, kSkipRight, &aTUR_shadow_data_r)};

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }
// Reads back the choice stand_ct stored. Any value other than 1 counts as left, which keeps the
// index inside the two-entry tables.
s32 variant(const Structure_actor* s) { return s->ivalue2 == 1 ? 1 : 0; }

// The stand has nothing to do per frame beyond the stay check in stand_move, but the process
// pointer still gets a routine to call.
void stand_wait(Structure_actor*, Game_play*) {}

// Chooses the variant from the placed item: aTUR_ITEM_R gives 1, any other item 0. This must
// happen here, since stand_init and stand_draw look their tables up through the stored value.
void stand_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    const s32 v = a->fg_name == aTUR_ITEM_R ? 1 : 0;
    s->ivalue2 = v;
    // Becomes the palette number that stand_draw asks for: the left item 0x5838 is 22584 and gives
    // 78, the right one gives 79.
    s->ivalue1 = a->fg_name - 22506;
    s->process = stand_wait;
    s->action = 0;
    aSTR_set_bgOffset(s, &kFamily[v], 0);
    // From here on the judge can reach the record's routines; stand_dt withdraws them again.
    aTRC_clip_ct();
}

void stand_dt(Actor*, Game_play*) { aTRC_clip_dt(); }

void stand_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    // Leaves right after the delete request, so the process does not run for a stand that is going
    // away.
    if (!aEVS_stays(s, play)) {
        Actor_delete(a);
        return;
    }
    if (s->process != nullptr) s->process(s, play);
}

// The profile names this routine and not stand_move. Handing stand_move to the base init is what
// puts the per-frame step in place.
void stand_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &kFamily[variant(as(a))], stand_move); }

void stand_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    Graph* graph = play->game.graph;
    u16* pal = aSTR_clip_pal_segment(static_cast<s16>(s->ivalue1));
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    THA_GA* opa = gfx_buf_opaque(graph);
    // Both pointers are tested before the first append, so a frame short of graphics memory skips
    // the stand whole instead of leaving half a command sequence.
    if (m == nullptr || opa == nullptr) return;
    // Points graphics segment 8 (offset 0x20, four bytes per segment) at the palette. List
    // commands run in order, so this has to stand before the model call.
    gfx_buf_append(opa, 0xDB060020u, gfx_addr(pal));
    _texture_z_light_fog_prim_npc(graph);
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    aSTR_call_model(opa, aTUR_model[variant(s)]);
    aSTR_draw_shadow(play, *aTUR_shadow[variant(s)], 0);
}

}  // namespace

// ---- the record ----

s32 aTRC_event_type(void) { return common_data.time.now_time.month == 6 ? aTRC_EVENT_JUNE : aTRC_EVENT_OTHER; }

// Looks the area up on every call, so the answer follows the calendar month. It is null when no
// area is reserved for that event, and each caller here tests for that.
aTRC_record* get_fish_save_area(void) {
    return reinterpret_cast<aTRC_record*>(mEv_get_save_area(aTRC_event_type(), aTRC_RECORD_ID));
}

// Returns 0 both when there is no record area and when no fish has been entered yet.
s32 get_top_of_angler_size(void) {
    const aTRC_record* r = get_fish_save_area();
    return r != nullptr ? r->top_size : 0;
}
// Stores without comparing, so the caller decides whether the size beats the record. With no area
// the write is dropped.
void set_top_of_angler_size(s32 size) {
    if (aTRC_record* r = get_fish_save_area(); r != nullptr) r->top_size = size;
}
// Points into the saved area itself: writing through it changes the record.
Personal_id* getP_top_of_angler_pID(void) {
    aTRC_record* r = get_fish_save_area();
    return r != nullptr ? &r->top : nullptr;
}
void set_top_of_angler_pID(const Personal_id* id) {
    aTRC_record* r = get_fish_save_area();
    if (r != nullptr && id != nullptr) mPr_CopyPersonalID(&r->top, id);
}

// Runs of items map to runs of messages by offset, and the items that break the order are listed
// singly. For example 0x230A gives 4347 + 2 = 4349, while 0x2310 jumps to 4364, just after
// 0x2319's 4363.
s32 aTRC_clip_get_msgno(u16 item) {
    if (item >= 0x2300 && item <= 0x2304) return 4342 + (item - 0x2300);
    if (item == 0x2305) return 4370;
    if (item == 0x2306) return 4374;
    if (item == 0x2307) return 4378;
    if (item >= 0x2308 && item <= 0x230F) return 4347 + (item - 0x2308);
    if (item == 0x2310) return 4364;
    if (item >= 0x2311 && item <= 0x2319) return 4355 + (item - 0x2311);
    if (item == 0x231A) return 4365;
    if (item >= 0x231B && item <= 0x231F) return 6118 + (item - 0x231B);
    // The messages from 12207 to 12222 are not in item order: 0x2321 comes first, then 0x2320,
    // then 0x2327, and the run from 0x2322 starts at 12210.
    if (item == 0x2320) return 12208;
    if (item == 0x2321) return 12207;
    if (item >= 0x2322 && item <= 0x2326) return 12210 + (item - 0x2322);
    if (item == 0x2327) return 12209;
    if (item >= 0x2328 && item <= 0x232F) return 12215 + (item - 0x2328);
    return aTRC_OTHER_MSG;
}

void aTRC_clip_random_topsize(void) {
    aTRC_record* r = get_fish_save_area();
    if (r == nullptr) return;
    const s32 size = mFR_make_NpcRecord(common_data.time.now_time.hour);
    // An equal size leaves the present holder in place.
    if (r->top_size >= size) return;
    r->top_size = size;
    Personal_id id;
    std::memset(&id, 0, sizeof id);
    u8 name[16];
    // Filled with blanks so that a short name is padded; only the width of player_name is copied
    // out below.
    std::memset(name, ' ', sizeof name);
    u16 npc = 0;
    // A villager taking part in the joint event is preferred, and a random animal's name is the
    // fallback.
    if (mEvMN_GetJointEventRandomNpc(&npc))
        mNpc_GetNpcWorldNameTableNo(name, npc);
    else
        mNpc_GetRandomAnimalName(name);
    std::memcpy(id.player_name, name, sizeof id.player_name);
    mLd_ClearLandName(id.land_name);
    mFR_set_villager_land_name(id.land_name);
    id.player_id = 0xFFFF;
    id.land_id = 0xFFFF;
    r->top = id;
    // Reached only when the record changed, with the same holder and size that were just stored.
    mEv_fishRecord_set(&id, size);
}

void aTRC_clip_set_topname(void) {
    const aTRC_record* r = get_fish_save_area();
    if (r == nullptr) return;
    Msg_window* w = mMsg_Get_base_window_p();
    u8 buf[66];
    std::memset(buf, ' ', sizeof buf);
    // The returned length covers the number with its unit and limits how much of the blank-filled
    // buffer is shown.
    const s32 len = mString_Load_NumberStringAddUnitFromRom(buf, r->top_size, aTRC_UNIT_STRING);
    mMsg_Set_free_str(w, 1, buf, len);
    mMsg_Set_free_str(w, 0, r->top.player_name, sizeof r->top.player_name);
}

s32 aTRC_clip_fish_rndsize(s32 size_class) { return mFR_fish_rndsize(size_class); }

void aTRC_clip_ct(void) {
    // Filled before the slot is set, so whoever finds the slot occupied finds all four routines.
    clip_record = {aTRC_clip_get_msgno, aTRC_clip_random_topsize, aTRC_clip_set_topname, aTRC_clip_fish_rndsize};
    CLIP(CLIP_TURI) = &clip_record;
}

void aTRC_clip_dt(void) { CLIP(CLIP_TURI) = nullptr; }

// Null while no stand is alive, so callers must test it.
Turi_clip* aTRC_clip(void) { return static_cast<Turi_clip*>(CLIP(CLIP_TURI)); }

// Lists only the left item, yet the same profile serves the right stand, since stand_ct tells the
// two apart by fg_name.
Actor_profile actor_profile_158 = {aTUR_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aTUR_ITEM_L, 3, {}, sizeof(Structure_actor),
                                   stand_ct, stand_dt, stand_init, stand_draw, nullptr};
// A second name for the same object, not a copy. The alias attribute needs its target defined in
// this same source file.
extern Actor_profile Turi_Profile __attribute__((alias("actor_profile_158")));
