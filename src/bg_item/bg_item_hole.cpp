// Holes and pitfalls: a dug hole grows out of the ground and a filled one
// shrinks away, what an item put into a hole becomes, and the pitfall that
// opens under a character and closes when the character climbs out.
#include "bg_item.h"
#include "bg_item_neighbours.h"
#include "frame/game.h"
#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "actors/actor_neighbours.h"
#include "collision/collision_neighbours.h"
#include "effect/ef_effect_control.h"
#include "pc_main.h"

namespace {

// Guards the player action calls in this file, so they are made only off the island and while both
// field counters are 0 or less.
bool layer_quiet(void) { return !mFI_CheckInIsland() && mFI_pc_fg_hold <= 0 && mFI_pc_fx_visual <= 0; }

// The unit centre under a position at its kept ground + 1.0; false outside.
bool unit_point(xyz_t* out, xyz_t pos) {
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, pos) || !mFI_UtNum2CenterWpos(out, ux, uz)) return false;
    out->y = mCoBG_GetBgY_OnlyCenter_FromWpos2(*out, -1.0f);
    return true;
}

// The same point from unit numbers. The pitfall functions all use it, which lets
// bIT_actor_pit_entry_del find a record by comparing positions.
bool unit_point(xyz_t* out, s32 ux, s32 uz) {
    if (!mFI_UtNum2CenterWpos(out, ux, uz)) return false;
    out->y = mCoBG_GetBgY_OnlyCenter_FromWpos2(*out, -1.0f);
    return true;
}

// Does nothing when the effect clip or its make procedure is absent, so callers need no check of
// their own.
void make_effect(s16 kind, xyz_t pos, s32 priority, u16 requester, s16 arg0, s16 arg1) {
    Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (ef != nullptr && ef->effect_make_proc != nullptr)
        ef->effect_make_proc(kind, pos, priority, 0, gamePT, requester, arg0, arg1);
}

}  // namespace

// ---- hole effects ----------------------------------------------------------------------------

s32 bIT_actor_hole_effect_entry(bIT_hole_effect* records, u16 item, xyz_t pos, s32 frames, s32 delay, s32 kind) {
    xyz_t c;
    if (records == nullptr || !unit_point(&c, pos)) return 0;
    u16 hole_item;
    // Kind 1 opens a hole and kind 2 fills one. An opening hole must choose its look here:
    // bIT_SHINE_HOLE for a shine spot, otherwise 0x0011 plus the shape number, so shape 3 gives
    // 0x0014. A negative shape refuses the entry.
    if (kind == 1) {
        if (item == bIT_SHINE_SPOT) {
            hole_item = bIT_SHINE_HOLE;
        } else {
            s32 shape = mCoBG_GetHoleNumber(pos);
            if (shape < 0) return 0;
            hole_item = (u16)(0x0011 + shape);
        }
    } else {
        // A filling hole keeps the look it already has. It has to be read now, since the unit is
        // overwritten with bIT_RESERVED further down.
        u16* fg = mFI_GetUnitFG(pos);
        if (fg == nullptr) return 0;
        hole_item = *fg;
    }
    bIT_hole_effect* fx = nullptr;
    // Record 0 serves entries made while mFI_pc_fx_visual is 0 or less, the remaining records
    // those made while it is positive. The first group can therefore have one hole moving at a
    // time.
    if (mFI_pc_fx_visual > 0) {
        for (s32 i = 1; i < bIT_HOLEFX_NUM && fx == nullptr; i++)
            if (records[i].kind == 0) fx = &records[i];
    } else if (records[0].kind == 0) {
        fx = &records[0];
    }
    // Refused before any field write, so the unit keeps its contents.
    if (fx == nullptr) {
        pc_log("bg-item: no free hole record");
        return 0;
    }
    // The unit stays reserved while the hole changes size; the final item is written when the
    // animation ends or is cut short.
    if (kind == 1) {
        mFI_SetFG_common(bIT_RESERVED, c, 0);
        mFI_Wpos2DepositOFF(c);
    } else {
        mFI_SetFG_common(bIT_RESERVED, c, 1);
    }
    fx->kind = (s16)kind;
    fx->item = item;
    fx->hole_item = hole_item;
    fx->scale = kind == 1 ? 0.0f : 1.0f;
    fx->position = c;
    fx->frame = 0;
    fx->frames = (u16)frames;
    // One more than the delay, because the move function spends a call on each count before it
    // animates. A delay of 0 still waits one call, and the hole isn't drawn meanwhile.
    fx->wait = (s16)(delay + 1);
    fx->remote = mFI_pc_fx_visual > 0 ? 1 : 0;
    return 1;
}

s32 bIT_actor_dig_hole_effect_entry(u16 item, xyz_t pos, s32 frames, s32 delay) {
    bIT_item_data* work = bIT_clip_work();
    return work != nullptr ? bIT_actor_hole_effect_entry(work->holefx, item, pos, frames, delay, 1) : 0;
}

s32 bIT_actor_bury_hole_effect_entry(u16 item, xyz_t pos, s32 frames) {
    bIT_item_data* work = bIT_clip_work();
    return work != nullptr ? bIT_actor_hole_effect_entry(work->holefx, item, pos, frames, 0, 2) : 0;
}

// Settles a filled hole. The kind is cleared last, as that frees the record whose item and
// position are still being read.
static void fill_done(bIT_hole_effect* fx, s32 mode) {
    bIT_common_hole_throw(fx->item, fx->hole_item, fx->position, mode);
    if (fx->item == 0 && fx->hole_item == bIT_SHINE_HOLE) mFI_SetFG_common(0, fx->position, 1);
    fx->kind = 0;
}

void bIT_actor_hole_effect_move(bIT_hole_effect* fx) {
    if (fx->kind == 0) return;
    if (fx->wait != 0) {
        fx->wait--;
        return;
    }
    // Runs from 0 to 1 over frames + 1 calls: with frames = 4 it is 0, 0.25, 0.5, 0.75 and 1, and
    // the fifth call finishes. With frames = 0 it is 1 at once, which also avoids dividing by
    // zero.
    f32 r = fx->frames != 0 ? (f32)fx->frame / (f32)fx->frames : 1.0f;
    fx->frame++;
    if (fx->kind == 1) {
        fx->scale = r;
        if (fx->frame > fx->frames) {
            // Replaces the reservation with the real hole now that it has full size.
            mFI_SetFG_common(fx->hole_item, fx->position, 1);
            mFI_Wpos2DepositOFF(fx->position);
            fx->kind = 0;
        }
    } else {
        fx->scale = 1.0f - r;
        if (fx->frame > fx->frames) fill_done(fx, 0);
    }
}

void bIT_actor_hole_effect_draw(Game_play* play, bIT_draw_data* data, bIT_hole_effect* fx) {
    if (fx->wait != 0 || fx->kind == 0) return;
    s_xyz angle = {0, 0, 0};
    xyz_t scale = {fx->scale * 0.01f, fx->scale * 0.01f, fx->scale * 0.01f};
    bit_cmn_single_drawS(play, data, fx->hole_item, &fx->position, &angle, &scale, 255, nullptr, nullptr, nullptr);
}

// Finishes a running effect at once so that no reserved unit is left behind. Mode 1 makes a
// planted item go straight into the field instead of through a growing drop record.
void bIT_actor_hole_effect_destruct(bIT_hole_effect* fx) {
    if (fx->kind == 1) {
        mFI_SetFG_common(fx->hole_item, fx->position, 1);
        mFI_Wpos2DepositOFF(fx->position);
        fx->kind = 0;
    } else if (fx->kind == 2) {
        fill_done(fx, 1);
    }
}

// ---- what a hole makes of an item ---------------------------------------------------------------

s32 bIT_common_bury_after(u16 item, u16 hole_item, xyz_t pos, u16* out) {
    // The tables pair up by index: 0x2803 is entry 3 and becomes 0x0815. The function returns 0
    // when the item stays itself, 1 when it turns into something that may grow in, and 2 when the
    // result must be written directly.
    static const u16 fruit[6] = {0x2800, 0x2801, 0x2802, 0x2803, 0x2804, 0x2807};
    static const u16 sapling[6] = {0x0805, 0x0825, 0x081D, 0x0815, 0x080D, 0x0854};
    static const u16 money_tree[4] = {0x082D, 0x0832, 0x0837, 0x084F};
    for (s32 i = 0; i < 6; i++) {
        if (item == fruit[i]) {
            *out = sapling[i];
            return 1;
        }
    }
    if (item >= 0x2100 && item <= 0x2103) {
        // Money changes only in a shine hole. There 0x2101 becomes 0x0832 if
        // bIT_common_moneytree_check succeeds and 0x0800 if not; in other holes it is simply
        // buried.
        if (hole_item != bIT_SHINE_HOLE) {
            *out = item;
            return 0;
        }
        *out = bIT_common_moneytree_check() ? money_tree[item - 0x2100] : 0x0800;
        if (layer_quiet()) mISL_SetNowPlayerAction(4);
        return 1;
    }
    // Maps the range onto consecutive results: 0x2902 gives 0x0845 and 0x290A gives 0x084D.
    if (item >= 0x2902 && item <= 0x290A) {
        *out = (u16)(item - 0x20BD);
        return 1;
    }
    if (item == 0x2900) {
        *out = 0x0800;
        return 1;
    }
    if (item == 0x2901) {
        *out = 0x085D;
        return 1;
    }
    if (item == 0x2512) {
        // The result keeps the shape of the hole: shape 2 gives 0x002C. Without a valid shape the
        // result is 0, which clears the unit.
        s32 shape = mCoBG_GetHoleNumber(pos);
        *out = shape >= 0 ? (u16)(0x002A + shape) : 0;
        return 2;
    }
    if (item == 0x2202 && hole_item == bIT_SHINE_HOLE) {
        *out = 0x0863;
        return 1;
    }
    *out = item;
    return 0;
}

void bIT_common_hole_throw(u16 item, u16 hole_item, xyz_t pos, s32 mode) {
    u16 made = 0;
    s32 r = bIT_common_bury_after(item, hole_item, pos, &made);
    // Mode 1 leaves no time for growing, so the result is written immediately, as it is for code
    // 2.
    if (r == 2 || (r == 1 && mode == 1)) {
        mFI_SetFG_common(made, pos, 1);
        return;
    }
    if (r == 1) {
        bIT_item_data* work = bIT_clip_work();
        // The growing result goes through drop list 0. If there is no work area or the entry is
        // refused, it is written directly so that the item isn't lost.
        if (work == nullptr || !bIT_actor_drop_entry(&work->drop_list[0], made, pos, pos,
                                                     bIT_DROP_GROW | bIT_DROP_PLANT | bIT_DROP_LATE_START, 0))
            mFI_SetFG_common(made, pos, 1);
        return;
    }
    mFI_SetFG_common(item, pos, 1);
    // The deposit mark is set only when something lies in the ground; item 0 just closes the hole.
    if (item != 0) mFI_Wpos2DepositON(pos);
    if (mode == 0 && layer_quiet() && mFAs_CheckDust(item)) {
        mISL_SetNowPlayerAction(0x100000);
        mISL_UnsetNowPlayerAction(0x200000);
    }
}

// ---- pitfalls ------------------------------------------------------------------------------------

s32 bIT_actor_pit_entry(bIT_pit* pits, s32 state, u16 item, xyz_t pos, s16 faller) {
    for (s32 i = 0; i < bIT_PIT_NUM; i++) {
        bIT_pit& p = pits[i];
        if (p.state != 0) continue;
        p.position = pos;
        p.item = item;
        p.faller = faller;
        p.state = (s16)state;
        // State 1 is a pitfall about to open: it starts at size 0 and leaves the field alone until
        // the move function reserves the unit. Any other state starts at full size and reserves it
        // here.
        if (state == 1) {
            p.scale = 0.0f;
            p.counter = 1;
        } else {
            mFI_SetFG_common(bIT_RESERVED, pos, 1);
            p.scale = 1.0f;
            p.counter = 0;
        }
        return 1;
    }
    pc_log("bg-item: all pitfall records are busy");
    return 0;
}

s32 bIT_actor_pit_entry_del(bIT_pit* pits, s16 faller, xyz_t pos) {
    for (s32 i = 0; i < bIT_PIT_NUM; i++) {
        bIT_pit& p = pits[i];
        // Exact comparison of the coordinates works because both positions come from unit_point
        // for the same unit.
        if (p.state != 0 && p.faller == faller && p.position.x == pos.x && p.position.y == pos.y &&
            p.position.z == pos.z) {
            p.state = 0;
            return 1;
        }
    }
    return 0;
}

static bool pit_free(const bIT_pit* pits) {
    for (s32 i = 0; i < bIT_PIT_NUM; i++)
        if (pits[i].state == 0) return true;
    return false;
}

s32 bIT_actor_pit_fall(u16 item, s32 ux, s32 uz, s16 faller) {
    bIT_item_data* work = bIT_clip_work();
    xyz_t c;
    if (work == nullptr || !unit_point(&c, ux, uz)) return 0;
    // With every record busy the pitfall stays armed rather than sprung
    // with nothing to open it.
    if (!pit_free(work->pit)) {
        pc_log("bg-item: all pitfall records are busy; the pitfall stays armed");
        return 0;
    }
    // The field and the record get different items. For 0x002A the unit becomes 0x0043, while the
    // record holds 0x0011, the open hole that will be drawn and finally written.
    mFI_UtNumtoFGSet_common((u16)(item + 0x19), ux, uz, 0);
    bIT_actor_pit_entry(work->pit, 1, (u16)(item - 0x19), c, faller);
    return 0;
}

s32 bIT_actor_pit_fall_stop(u16 item, s32 ux, s32 uz, s16 faller) {
    bIT_item_data* work = bIT_clip_work();
    xyz_t c;
    if (work == nullptr || !unit_point(&c, ux, uz)) return 0;
    // Takes back the 0x19 added by the fall, so 0x0043 becomes 0x002A again, and then frees the
    // record before it can open the hole.
    mFI_UtNumtoFGSet_common((u16)(item - 0x19), ux, uz, 0);
    bIT_actor_pit_entry_del(work->pit, faller, c);
    return 0;
}

s32 bIT_actor_pit_exit(u16 item, s32 ux, s32 uz, s16 faller) {
    bIT_item_data* work = bIT_clip_work();
    xyz_t c;
    if (work == nullptr || !unit_point(&c, ux, uz)) return 0;
    // State 4 closes the hole: the item passed in is drawn shrinking, and the unit is reserved by
    // the entry.
    bIT_actor_pit_entry(work->pit, 4, item, c, faller);
    return 0;
}

static void pit_effect(const bIT_pit& p) {
    make_effect(97, p.position, 1, (u16)p.faller, (s16)mCoBG_Wpos2Attribute(p.position), 0);
}

void bIT_actor_pit_move(Game_play*, bIT_pit* pits) {
    for (s32 i = 0; i < bIT_PIT_NUM; i++) {
        bIT_pit& p = pits[i];
        switch (p.state) {
        case 1:
        case 2:
            // States 1 and 2 only count down. A new fall waits one call, reserves its unit on the
            // next, then waits 17 more before the call that switches to state 3.
            if (p.counter >= 1) {
                p.counter--;
                break;
            }
            if (p.state == 1) {
                mFI_SetFG_common(bIT_RESERVED, p.position, 0);
                p.state = 2;
                p.counter = 17;
            } else {
                p.counter = 0;
                p.state = 3;
            }
            break;
        case 3:
            // Grows over 27 calls, counter 0 to 26. The sound and effect come once, at counter 6,
            // and the open hole replaces the reservation at full size.
            p.scale = (f32)p.counter / 26.0f;
            if (p.counter == 6) {
                bIT_sound_trg(0x13C, &p.position);
                pit_effect(p);
            }
            p.counter++;
            if (p.scale >= 1.0f) {
                mFI_SetFG_common(p.item, p.position, 1);
                p.state = 0;
            }
            break;
        case 4:
            // Shrinks over 15 calls, counter 0 to 14, with the sound and effect on the first. The
            // unit is emptied once the size reaches 0.
            p.scale = 1.0f - (f32)p.counter / 14.0f;
            if (p.counter == 0) {
                bIT_sound_trg(0x15B, &p.position);
                pit_effect(p);
            }
            p.counter++;
            if (p.scale <= 0.0f) {
                mFI_SetFG_common(0, p.position, 1);
                p.state = 0;
            }
            break;
        default:
            break;
        }
    }
}

void bIT_actor_pit_draw(Game_play* play, bIT_draw_data* data, bIT_pit* pits) {
    for (s32 i = 0; i < bIT_PIT_NUM; i++) {
        bIT_pit& p = pits[i];
        if (p.item == 0 || p.state == 0) continue;
        s_xyz angle = {0, 0, 0};
        // A size of 1 is drawn at 0.01. Records in states 1 and 2 of a fall still have size 0.
        xyz_t scale = {p.scale * 0.01f, p.scale * 0.01f, p.scale * 0.01f};
        bit_cmn_single_drawS(play, data, p.item, &p.position, &angle, &scale, 255, nullptr, nullptr, nullptr);
    }
}

// Ends every busy record by emptying its unit, so neither a reservation nor a half-open hole
// outlives the records.
void bIT_actor_pit_destruct(bIT_pit* pits) {
    for (s32 i = 0; i < bIT_PIT_NUM; i++) {
        if (pits[i].state == 0) continue;
        mFI_SetFG_common(0, pits[i].position, 0);
        pits[i].state = 0;
    }
}
