// The two clerks' actor: construction that tells them apart and picks their
// first actions, the collision weight that keeps the talking clerk in
// place, and the shop floor of each sale layout (zone maps, zone centres and
// the routes between zones).
#include "actor/special_npcs/ac_npc_mamedanuki.h"
#include "services/m_lib.h"

#include "actor/special_npcs/ac_npc_special.h"
#include "camera_events/m_demo.h"
#include "collision/collision_neighbours.h"
#include "frame/m_common_data.h"
#include "player_records/m_shop_calendar.h"

// Sets up a pair of shop clerks and answers where they stand and which way they walk. The
// constructor picks the sale layout, lists the clerk in aNMD_actor_p and starts its first action;
// the destructor takes it off the list. The layout then selects an entry of aNMD_floors, which
// joins a position-to-zone function, a route table and the zone centres. Those three must agree on
// the zone numbers. Moving, drawing, saving and the actions themselves are passed on to the shared
// aNSC code.
Shop_clerk_actor* aNMD_actor_p[2] = {nullptr, nullptr};
s32 aNMD_selectIdx = 0;

// Indexed by layout, row along z and column along x; a cell holds the zone number of one floor
// unit. The numbers in a map run from 0 without a gap up to the zone count in aNMD_floors minus 1
// (67, 59, 13 and 5), because they also index the centre and route tables.
const u8 aNMD_zone_map[aNMD_LAYOUT_NUM][10][10] = {
    {
        {0, 0, 1, 2, 3, 4, 5, 6, 7, 7},
        {8, 8, 9, 10, 11, 12, 13, 14, 15, 7},
        {16, 16, 17, 18, 19, 20, 21, 22, 23, 24},
        {25, 25, 26, 27, 28, 29, 30, 31, 32, 33},
        {34, 34, 34, 35, 36, 37, 38, 39, 40, 41},
        {34, 34, 34, 42, 43, 44, 45, 46, 47, 48},
        {49, 50, 50, 51, 52, 53, 54, 55, 56, 57},
        {58, 58, 58, 58, 59, 59, 59, 60, 61, 62},
        {63, 64, 64, 64, 64, 64, 65, 66, 66, 67},
        {63, 64, 64, 64, 64, 64, 65, 66, 66, 67},
    },
    {
        {0, 0, 1, 2, 3, 4, 5, 6, 7, 7},
        {8, 8, 9, 10, 11, 12, 13, 14, 15, 7},
        {16, 16, 17, 18, 19, 20, 21, 22, 23, 24},
        {25, 25, 26, 27, 28, 29, 30, 31, 32, 33},
        {34, 34, 35, 35, 35, 35, 36, 37, 38, 39},
        {34, 34, 35, 35, 35, 35, 40, 41, 42, 43},
        {44, 45, 46, 46, 46, 46, 47, 48, 49, 50},
        {51, 51, 51, 52, 52, 52, 53, 54, 55, 56},
        {51, 51, 51, 52, 52, 52, 57, 58, 58, 59},
        {51, 51, 51, 52, 52, 52, 57, 58, 58, 59},
    },
    {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 2, 3, 3, 3, 4, 5, 6, 6, 6},
        {7, 7, 7, 7, 8, 8, 8, 9, 9, 9},
        {10, 11, 11, 11, 11, 11, 12, 13, 13, 13},
        {10, 11, 11, 11, 11, 11, 12, 13, 13, 13},
    },
    {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {2, 2, 0, 0, 0, 0, 0, 0, 0, 0},
        {3, 4, 1, 1, 1, 1, 1, 1, 1, 1},
        {5, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {5, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {5, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    },
};

namespace {

// The 34 centres of zones 0 to 33. The first two layouts can share them because the top four rows
// of their maps are the same.
#define UPPER_CENTRES                                                                                           \
    {100, 140}, {140, 140}, {180, 140}, {220, 140}, {260, 140}, {300, 140}, {340, 140}, {420, 180}, {100, 180}, \
        {140, 180}, {180, 180}, {220, 180}, {260, 180}, {300, 180}, {340, 180}, {380, 180}, {100, 220},         \
        {140, 220}, {180, 220}, {220, 220}, {260, 220}, {300, 220}, {340, 220}, {380, 220}, {420, 220},         \
        {100, 260}, {140, 260}, {180, 260}, {220, 260}, {260, 260}, {300, 260}, {340, 260}, {380, 260}, {420, 260}

// The x and z of a zone's centre, in zone order. Zone 10 is {180, 180}, and aNMD_layout_zone leads
// that point back to 10: unit 4, 4 is column 3, row 1 of the map.
const s16 normal_centre[68][2] = {
    UPPER_CENTRES,
    {120, 320}, {180, 300}, {220, 300}, {260, 300}, {300, 300}, {340, 300}, {380, 300}, {420, 300}, {180, 340},
    {220, 340}, {260, 340}, {300, 340}, {340, 340}, {380, 340}, {420, 340}, {60, 380},  {120, 380}, {180, 380},
    {220, 380}, {260, 380}, {300, 380}, {340, 380}, {380, 380}, {420, 380}, {60, 420},  {300, 420}, {340, 420},
    {380, 420}, {420, 420}, {60, 480},  {180, 480}, {300, 480}, {360, 480}, {420, 480},
};
const s16 ftr_centre[60][2] = {
    UPPER_CENTRES,
    {100, 320}, {200, 320}, {300, 300}, {340, 300}, {380, 300}, {420, 300}, {300, 340}, {340, 340}, {380, 340},
    {420, 340}, {60, 380},  {100, 380}, {200, 380}, {300, 380}, {340, 380}, {380, 380}, {420, 380}, {80, 460},
    {200, 460}, {300, 420}, {340, 420}, {380, 420}, {420, 420}, {300, 460}, {360, 460}, {420, 460},
};
#undef UPPER_CENTRES
const s16 cloth_centre[14][2] = {{260, 240}, {60, 380},  {100, 380}, {180, 380}, {260, 380}, {300, 380}, {380, 380},
                                 {60, 420},  {300, 420}, {380, 420}, {60, 460},  {180, 460}, {300, 460}, {380, 460}};
const s16 carpet_centre[6][2] = {{280, 340}, {280, 380}, {100, 340}, {60, 380}, {100, 380}, {60, 420}};

// A flat 14 by 14 table that gives the next zone to walk to, with the row as the zone left and the
// column as the zone aimed at. From 0 to 1 it gives 2, and row 2 then gives 1, so the way is 0, 2,
// 1.
const u8 cloth_next[14 * 14] = {
    0, 2, 2, 3, 4, 5, 6, 2, 5, 9, 2, 5, 5, 13,                  //
    2, 1, 2, 3, 4, 5, 6, 7, 5, 5, 10, 10, 5, 5,                 //
    0, 1, 2, 3, 4, 5, 6, 1, 5, 5, 1, 1, 5, 5,                   //
    0, 1, 2, 3, 4, 5, 6, 1, 5, 5, 1, 1, 5, 5,                   //
    0, 1, 2, 3, 4, 5, 6, 1, 5, 5, 1, 5, 5, 5,                   //
    0, 1, 2, 3, 4, 5, 6, 1, 8, 9, 1, 12, 12, 13,                //
    0, 1, 2, 3, 4, 5, 6, 1, 8, 9, 1, 12, 12, 13,                //
    1, 1, 1, 1, 1, 1, 1, 1, 10, 10, 10, 10, 10, 10,             //
    5, 5, 5, 5, 5, 5, 6, 12, 8, 9, 12, 12, 12, 13,              //
    0, 5, 5, 5, 5, 5, 6, 12, 8, 9, 12, 12, 12, 13,              //
    1, 1, 1, 1, 1, 1, 1, 7, 12, 12, 10, 11, 12, 13,             //
    12, 10, 10, 12, 12, 12, 12, 10, 12, 12, 10, 11, 12, 13,     //
    5, 5, 5, 5, 5, 5, 6, 10, 8, 9, 10, 11, 12, 13,             //
    0, 5, 5, 5, 5, 5, 6, 5, 8, 9, 10, 11, 12, 13,
};
// Same form with six zones: from 0 to 3 the cell says 4, and row 4 then leads to 3. A new zone
// needs a new row and a new column.
const u8 carpet_next[6 * 6] = {
    0, 1, 2, 4, 4, 5,  //
    0, 1, 2, 3, 4, 5,  //
    0, 1, 2, 4, 4, 4,  //
    4, 1, 4, 3, 4, 5,  //
    0, 1, 2, 3, 4, 5,  //
    0, 1, 4, 3, 4, 5,
};

// These four fix the layout, because the function pointer in aNMD_floors takes a position only.
s32 zone_normal(f32 x, f32 z) { return aNMD_layout_zone(aNMD_LAYOUT_NORMAL, x, z); }
s32 zone_ftr(f32 x, f32 z) { return aNMD_layout_zone(aNMD_LAYOUT_FTR, x, z); }
s32 zone_cloth(f32 x, f32 z) { return aNMD_layout_zone(aNMD_LAYOUT_CLOTH, x, z); }
s32 zone_carpet(f32 x, f32 z) { return aNMD_layout_zone(aNMD_LAYOUT_CARPET, x, z); }

}  // namespace

// The greeting line is z 160 for every layout; he is never in front of z 138.
const aNSC_floor aNMD_floors[aNMD_LAYOUT_NUM] = {
    {aNMD_ID_FIRST, 68, 160.0f, 138.0f, zone_normal, aNMD_next_zone_normal, normal_centre},
    {aNMD_ID_FIRST, 60, 160.0f, 138.0f, zone_ftr, aNMD_next_zone_ftr, ftr_centre},
    {aNMD_ID_FIRST, 14, 160.0f, 138.0f, zone_cloth, cloth_next, cloth_centre},
    {aNMD_ID_FIRST, 6, 160.0f, 138.0f, zone_carpet, carpet_next, carpet_centre},
};

// Both ids of the second clerk, the plain one and the night one, give 1; any other id counts as
// the first clerk.
s32 aNMD_clerk_index(u16 npc_id) { return npc_id == aNMD_ID_SECOND || npc_id == aNMD_ID_SECOND_NIGHT ? 1 : 0; }

u8 aNMD_sale_layout(s32 shop_status, s32 sale_kind) {
    static const u8 special_sale_type[5] = {aNMD_LAYOUT_FTR, aNMD_LAYOUT_NORMAL, aNMD_LAYOUT_CLOTH,
                                            aNMD_LAYOUT_CARPET, aNMD_LAYOUT_CARPET};
    // The range test guards the table lookup. Kind 2 in status 1 gives the cloth floor, kinds 3
    // and 4 share the carpet floor, and any other status or kind gets the normal one.
    if (shop_status == 1 && sale_kind >= 0 && sale_kind <= 4) return special_sale_type[sale_kind];
    return aNMD_LAYOUT_NORMAL;
}

s32 aNMD_first_action(s32 index, bool forced_open, bool through_door) {
    static const s32 start_act_idx[4] = {0, 1, 0, 2};
    if (!through_door) return 80;
    // The clerk's index is the low bit and a forced opening adds 2. The second clerk starts with
    // action 1, or at a forced opening with entry 3, action 2; the first clerk starts with 0
    // either way.
    return start_act_idx[(index & 1) + 2 * (forced_open ? 1 : 0)];
}

s32 aNMD_layout_zone(s32 layout, f32 x, f32 z) {
    s32 ux = 0, uz = 0;
    mFI_Wpos2UtNum(&ux, &uz, xyz_t{x, 0.0f, z});
    // Positions off the mapped floor take the nearest edge unit's zone.
    const s32 c = ux - 1 < 0 ? 0 : ux - 1 > 9 ? 9 : ux - 1;
    // Row 0 of the map is unit 3 along z and column 0 is unit 1 along x. Unit 13 would be row 10
    // and is held at row 9.
    const s32 r = uz - 3 < 0 ? 0 : uz - 3 > 9 ? 9 : uz - 3;
    // The mask keeps the layout within 0 to 3, the four maps.
    return aNMD_zone_map[layout & 3][r][c];
}

s32 aNMD_get_zone(const Shop_clerk_actor* clerk, f32 x, f32 z) { return aNMD_layout_zone(clerk->sale_layout, x, z); }

s32 aNMD_get_next_zone(const Shop_clerk_actor* clerk, s32 player_zone, s32 clerk_zone) {
    return aNSC_floor_next_zone(aNSC_floor_of(clerk), player_zone, clerk_zone);
}

u8 aNMD_weight(s32 index, const Actor* talk_actor, const Actor* self) {
    // While somebody else is talking the weight drops to 0. With no talk, or when this clerk is
    // the one talking, the full weight of 50 or 30 holds.
    if (talk_actor != nullptr && talk_actor != self) return 0;
    return index == 0 ? 50 : 30;
}

void aNMD_weight_ctrl(Shop_clerk_actor* clerk) {
    Actor& a = clerk->npc.actor;
    // Worked out from whoever is talking at the moment of the call, so it has to be called again
    // for a change of speaker to take effect.
    a.col_status.weight = aNMD_weight(aNMD_clerk_index(a.fg_name), mDemo_Get_talk_actor(), &a);
}

// ---- the actor ----

namespace {
const Npc_ct_data ct_data = {aNMD_actor_move, aNMD_actor_draw, 0, nullptr, nullptr, nullptr, 1};
// Fills the profile's slot between init and save with a function that does nothing; the clerk's
// draw function is handed over through ct_data instead.
void none_proc1(Actor*, Game_play*) {}
}  // namespace

void aNMD_actor_ct(Actor* actor, Game_play* play) {
    Shop_clerk_actor* clerk = reinterpret_cast<Shop_clerk_actor*>(actor);
    // If the shared construction fails, the clerk is not listed and no action is started.
    if (!aNSC_clerk_ct(actor, play, &ct_data, aNSC_SHOP_TWIN)) return;
    const bool forced = aNSC_forced_open();
    if (forced) clerk->npc.time_scale = 0.5f;
    // 0x8000 is half a turn; as s16 it is stored as -32768.
    actor->shape_info.rot.y = actor->world.angle.y = static_cast<s16>(0x8000);
    clerk->npc.col_pipe.attribute.radius = 20;
    clerk->sale_layout = aNMD_sale_layout(common_data.shop_status, mSP_WhatSpecialSale());
    // 0xFFFF means that the player did not come in through a door, and the first action is then 80
    // for either clerk.
    const bool door = common_data.door_data.door_actor != 0xFFFF;
    if (!door) clerk->npc.melody_inst = 0;
    const s32 index = aNMD_clerk_index(actor->fg_name);
    // Listed before the first action is set up, so code run by that action can already find this
    // clerk through the array.
    aNMD_actor_p[index] = clerk;
    aNSC_setupAction(clerk, play, aNMD_first_action(index, forced, door));
    aNMD_selectIdx = 0;
}

void aNMD_actor_dt(Actor* actor, Game_play* play) {
    // A clerk gone from the scene is no longer one of the pair.
    for (Shop_clerk_actor*& p : aNMD_actor_p) {
        // Compared by pointer and not by index, so only this clerk's own entry is cleared and the
        // partner's stays.
        if (p == reinterpret_cast<Shop_clerk_actor*>(actor)) p = nullptr;
    }
    aNSC_actor_dt(actor, play);
}
void aNMD_actor_init(Actor* actor, Game_play* play) { aNSC_actor_init(actor, play); }
void aNMD_actor_save(Actor* actor, Game_play* play) { aNSC_actor_save(actor, play); }
void aNMD_actor_draw(Actor* actor, Game_play* play) { aNSC_actor_draw(actor, play); }
void aNMD_actor_move(Actor* actor, Game_play* play) { aNSC_actor_move(actor, play); }

// The size given is that of the whole Shop_clerk_actor, which is what lets the constructor cast
// the plain Actor pointer and write the clerk's own fields.
Actor_profile actor_profile_24 = {24, ACTOR_PART_NPC, 0, 0, aNMD_ID_FIRST, 3, {}, sizeof(Shop_clerk_actor),
                                  aNMD_actor_ct, aNMD_actor_dt, aNMD_actor_init, none_proc1, aNMD_actor_save};
