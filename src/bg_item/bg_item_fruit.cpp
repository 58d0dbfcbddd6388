// Fruit and trees: shaking a tree turns it bare and drops its fruit (or its
// bee hive) around it as records of the fruit list; the axe's hit counts of
// the trees around the player; the money tree's chance.
#include "bg_item.h"
#include "bg_item_neighbours.h"
#include "frame/game.h"
#include "actors/m_clip.h"
#include "actor/insects/ac_insect.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "player_records/m_shop.h"
#include "field/m_field_conv.h"
#include "frame/m_play.h"
#include "player_records/m_private.h"
#include "actors/actor_neighbours.h"
#include "collision/collision_neighbours.h"
#include "frame/play_neighbours.h"
#include "libcq/qrand.h"
#include "pc_main.h"

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// One row per tree that can be shaken. drop_fruit finds the row by tree, hands fruit and count to
// fruit_set, then writes remain over the tree's unit. The first row, for example, turns 0x080C
// into 0x0809 and drops three 0x2800.
struct FruitRow {
    u16 tree, fruit, remain, count;
};

const FruitRow fg_ytable[21] = {
    {0x080C, 0x2800, 0x0809, 3}, {0x0814, 0x2804, 0x0811, 3}, {0x081C, 0x2803, 0x0819, 3},
    {0x0824, 0x2802, 0x0821, 3}, {0x082C, 0x2801, 0x0829, 3}, {0x0831, 0x2100, 0x0804, 3},
    {0x0836, 0x2101, 0x0804, 3}, {0x083B, 0x2102, 0x0804, 3}, {0x0853, 0x2103, 0x0804, 3},
    {0x005F, 0x1088, 0x0804, 1}, {0x005E, 0x0062, 0x0804, 1}, {0x0061, 0x251C, 0x0804, 1},
    {0x0069, 0x2103, 0x0804, 1}, {0x085B, 0x2807, 0x0858, 2}, {0x0078, 0x2103, 0x0861, 1},
    {0x0079, 0x1088, 0x0861, 1}, {0x007A, 0x0062, 0x0861, 1}, {0x007F, 0x2103, 0x0868, 1},
    {0x0080, 0x1088, 0x0868, 1}, {0x0081, 0x0062, 0x0868, 1}, {0x0867, 0x223B, 0x0868, 1},
};

// Unit steps for pieces 0, 1 and 2: one unit towards -x, +x and +z. The same index picks the row
// of the start tables below, so the orders must agree.
const s32 unit_offset_part[3][2] = {{-1, 0}, {1, 0}, {0, 1}};

// Offsets from the tree's ground point to where each piece starts falling. Since 0x251C is never
// switched to index 1, its single piece starts from row 0, high up near the middle.
const f32 pos_part_present[3][3] = {{-2.5f, 97.5f, 7.5f}, {-37.5f, 65.0f, 17.5f}, {37.5f, 72.0f, 12.5f}};
const f32 pos_part_honey_comb[3][3] = {{-37.5f, 65.0f, 17.5f}, {37.5f, 72.0f, 12.5f}, {-2.5f, 97.5f, 7.5f}};
const f32 pos_part_palm_cc[3][3] = {{-10.0f, 70.0f, 2.5f}, {10.0f, 75.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
const f32 pos_part[3][3] = {{-22.5f, 65.0f, 17.5f}, {22.5f, 72.0f, 12.5f}, {-2.5f, 97.5f, 7.5f}};

// Tells the caller that nothing landed. bg_item_tree_fruit_drop compares all three coordinates
// with -1.0f exactly, so the two places must change together.
const xyz_t kNowhere = {-1.0f, -1.0f, -1.0f};

u8 fortune(void) {
    return common_data.now_private != nullptr ? common_data.now_private->destiny_kind : 0;
}

bool layer_quiet(void) { return !mFI_CheckInIsland() && mFI_pc_fg_hold <= 0 && mFI_pc_fx_visual <= 0; }

// Tests the top four bits: 0x1088 gives 1 and passes, 0x251C gives 2 and does not.
bool is_furniture(u16 item) { return (item >> 12) == 1 || (item >> 12) == 3; }

// The list is split in two: the lower half counts while mFI_pc_fx_visual is 0 or less, the upper
// half while it is positive. With 10 records these are 0 to 4 and 5 to 9. A record is free when
// its step is null.
s32 free_fruit_records(const bIT_item_data* work) {
    bool remote = mFI_pc_fx_visual > 0;
    const bIT_drop_list& list = work->drop_list[1];
    s32 half = list.count / 2, n = 0;
    for (s32 i = remote ? half : 0; i < (remote ? list.count : half); i++) n += list.drop[i].step == nullptr;
    return n;
}

}  // namespace

// The return value is 0 on every path; the outcome travels through out. Each piece overwrites it,
// so with several pieces it describes the last one.
s32 fruit_set(u16 fruit, s32 ux, s32 uz, s32 count, s32 mode, xyz_t* out, Actor* bee) {
    bIT_item_data* work = bIT_clip_work();
    if (work == nullptr) return 0;
    xyz_t tp;
    if (!mFI_UtNum2CenterWpos(&tp, ux, uz)) return 0;
    tp.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(tp, -1.0f);
    s32 s = 0;
    Actor* player = get_player_actor_withoutCheck(static_cast<Game_play*>(static_cast<void*>(gamePT)));
    // A single piece falls on the side away from the player: a player at smaller x than the tree
    // selects index 1, the +x unit, otherwise index 0 sends it towards -x.
    if (fruit != 0x251C && count == 1 && player != nullptr && player->world.position.x < tp.x) s = 1;
    const f32(*starts)[3] = fruit == 0x251C ? pos_part_present
                            : fruit == bIT_HIVE ? pos_part_honey_comb
                            : fruit == 0x2807 ? pos_part_palm_cc
                                              : pos_part;
    // The start tables and unit steps have three rows, hence the cap at 3. A count of 3 uses 0, 1
    // and 2; a count of 1 with s = 1 uses row 1 alone.
    for (s32 i = s; i < s + count && i < 3; i++) {
        s32 tux = mode == 1 ? ux : ux + unit_offset_part[i][0];
        s32 tuz = mode == 1 ? uz + 1 : uz + unit_offset_part[i][1];
        xyz_t target;
        bool found = mFI_UtNum2CenterWpos(&target, tux, tuz) != 0;
        // The search may refuse the unit, which leaves the piece without a landing place. The hive
        // skips it because it never reserves a unit below.
        if (found && fruit != bIT_HIVE) found = mFI_search_unit_around_high(&target, 0, tp) != 0;
        bIT_drop t;
        std::memset(&t, 0, sizeof(t));
        t.item = t.draw_item = fruit;
        t.start = {tp.x + starts[i][0], tp.y + starts[i][1], tp.z + starts[i][2]};
        t.target = target;
        t.target.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(target, -1.0f);
        t.bounce_factor = 0.25f;
        // A piece with no landing place still falls, level with the tree's ground, but carries the
        // no-write and fade flags.
        if (!found) {
            if (is_furniture(fruit)) {
                t.flags = bIT_DROP_FLOAT;
                t.sound_count = 1;
                t.duration = 26;
                t.accel = 0.15f;
            } else {
                t.duration = (s16)(4 * i + 14);
                t.accel = -1.2f;
                t.sound_count = (s16)(4 * i + 1);
            }
            t.target.y = tp.y;
            // Added with |= so that the float flag set for furniture just above survives.
            t.flags |= bIT_DROP_NO_WRITE | bIT_DROP_FADE;
            t.fade_start = 12;
            t.fade_step = 27;
            t.bounces = 0;
            *out = kNowhere;
        } else if (is_furniture(fruit)) {
            t.flags = bIT_DROP_FLOAT;
            t.sound_count = 1;
            t.duration = 26;
            t.accel = 0.15f;
            t.bounces = 0;
        } else if (fruit == bIT_HIVE) {
            t.flags = bIT_DROP_POP_SOUND | bIT_DROP_QUICK;
            if (layer_quiet()) mISL_SetNowPlayerAction(0x800000);
            t.duration = 5;
            t.accel = -1.2f;
            t.bounces = 1;
        } else {
            t.flags = fruit == 0x2103 ? bIT_DROP_MONEY_BAG : bIT_DROP_POP_SOUND;
            // Staggers the pieces: durations 14, 18 and 22 and sound counts 1, 5 and 9 for indexes
            // 0, 1 and 2.
            t.duration = (s16)(4 * i + 14);
            t.sound_count = (s16)(4 * i + 1);
            t.accel = -1.2f;
            t.bounces = 1;
        }
        // Shifts only the record's target; the local target stays on the unit and serves the
        // reservation and out. It must come before the distance below is measured, or the speed
        // would belong to the old point.
        if ((fruit >= 0x0008 && fruit <= 0x000A) || (fruit >= 0x2514 && fruit <= 0x251B))
            bIT_actor_rand_pos_get_plus(fruit, &t.target, t.target);
        f32 dx = t.target.x - t.start.x, dz = t.target.z - t.start.z;
        func_calc_spec_drop_time(&t.speed, &t.vy0, std::sqrt(dx * dx + dz * dz), t.target.y - t.start.y,
                                 (f32)t.duration, t.accel);
        t.bee = bee;
        s32 taken = bIT_actor_drop_entry_main(&work->drop_list[1], &t);
        if (found) {
            // Reserves the unit only once the list has accepted the piece, and before the next
            // pass looks for its own unit.
            if (taken && fruit != bIT_HIVE) mFI_SetFG_common(bIT_RESERVED, target, 0);
            *out = target;
        }
    }
    return 0;
}

static void drop_fruit(u16 tree, s32 ux, s32 uz, xyz_t* out, Actor* bee) {
    const FruitRow* row = nullptr;
    for (const FruitRow& r : fg_ytable)
        if (r.tree == tree) row = &r;
    if (row == nullptr) return;
    bIT_item_data* work = bIT_clip_work();
    if (work == nullptr) return;
    // A tree whose fruit cannot all fall keeps them.
    if (free_fruit_records(work) < row->count) {
        pc_log("bg-item: the fruit list is busy; tree 0x%04X keeps its fruit", tree);
        *out = kNowhere;
        return;
    }
    u16 fruit = row->fruit;
    // For these rows the fruit is only a default: a random pick replaces it, and 0x1088 stays if
    // the pick comes back as 0.
    if (fruit == 0x1088) {
        u16 pick = 0;
        mSP_SelectRandomItem_New(nullptr, &pick, 1, nullptr, 0, 0, 8, 0);
        if (pick != 0) fruit = pick;
    }
    // With destiny 4 the three trees that would give one 0x2103 give 0x2100 instead. The other
    // rows with 0x2103 are unaffected.
    if (fortune() == 4 && (tree == 0x0069 || tree == 0x0078 || tree == 0x007F)) fruit = 0x2100;
    fruit_set(fruit, ux, uz, row->count, 0, out, bee);
    xyz_t c;
    if (mFI_UtNum2CenterWpos(&c, ux, uz)) {
        c.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(c, -1.0f);
        mFI_SetFG_common(row->remain, c, 1);
    }
}

void bg_item_tree_fruit_drop(u16 tree, s32 ux, s32 uz, xyz_t* out) {
    xyz_t dummy;
    if (out == nullptr) out = &dummy;
    // These trees have no row in the table, so there is nothing to drop and only the insects are
    // told.
    if (tree == 0x0804 || tree == 0x0858 || tree == 0x0859 || tree == 0x085A || tree == 0x0861 || tree == 0x0868) {
        // The insect clip tells the insects what the player did at a unit.
        Insect_clip* insect = static_cast<Insect_clip*>(CLIP(CLIP_INSECT));
        if (insect != nullptr && insect->set_pl_act_tim != nullptr) insect->set_pl_act_tim(4, ux, uz);
        return;
    }
    // The three trees whose row drops 0x0062. The bee actor is made first because the drop record
    // carries its pointer; if it can't be made, the tree is left as it was.
    if (tree == 0x005E || tree == 0x007A || tree == 0x0081) {
        Game_play* play = static_cast<Game_play*>(static_cast<void*>(gamePT));
        Actor* bee = play != nullptr ? Actor_info_make_actor(&play->actor_info, play, 164, -1.0f, -1.0f, -1.0f, 0, 0,
                                                             0, -1, -1, -1, 0, 0, -1, -1)
                                     : nullptr;
        if (bee == nullptr) {
            *out = kNowhere;
            return;
        }
        drop_fruit(tree, ux, uz, out, bee);
        // The hive did not come down on a unit, or the list was busy, so the bee made above has no
        // use and is removed.
        if (out->x == -1.0f && out->y == -1.0f && out->z == -1.0f) Actor_delete(bee);
        return;
    }
    drop_fruit(tree, ux, uz, out, nullptr);
}

s32 bIT_fruit_set(u16 fruit, s32 ux, s32 uz, s32 count, s32 mode) {
    xyz_t out;
    return fruit_set(fruit, ux, uz, count, mode, &out, nullptr);
}

// Takes one hit off the unit's counter and returns what is left. 0 can mean the last hit, a
// counter already at 0, or a unit outside the listed blocks.
s32 BIT_actor_tree_cutcount_check(Game_play*, s32 ux, s32 uz) {
    bIT_item_data* work = bIT_clip_work();
    if (work == nullptr) return 0;
    for (s32 i = 0; i < work->item_table.count && i < 4; i++) {
        const mFI_item_table_entry& e = work->item_table.entry[i];
        s32 x0 = e.block_x * 16, z0 = e.block_z * 16;
        if (ux < x0 || ux > x0 + 15 || uz < z0 || uz > z0 + 15) continue;
        // Counters are stored row by row, 16 to a row. Unit (35, 20) in block (2, 1) has x0 = 32
        // and z0 = 16, so its index is 4 * 16 + 3 = 67.
        u8& v = work->tree_atr[i][(uz - z0) * 16 + (ux - x0)];
        // Stops here because the unsigned byte would wrap from 0 to 255.
        if (v == 0) return 0;
        v--;
        return v;
    }
    return 0;
}

s32 bIT_common_moneytree_check(void) {
    if (fortune() == 4) return 1;
    // Money power raises the threshold by half its value: power 0 gives 50, power 20 gives 60. The
    // random number times 100 must not exceed it.
    return fqrand() * 100.0f <= (f32)mPr_GetMoneyPower() * 0.5f + 50.0f ? 1 : 0;
}
