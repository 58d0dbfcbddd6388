// The money rock (bags jump out of it while it is struck within its time),
// the shine over the town's shining spot and the fixed display offsets that
// keep weeds and a few small items off their unit centres.
#include "bg_item.h"
#include "services/m_lib.h"
#include "bg_item_neighbours.h"
#include "frame/game.h"
#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "field/m_field_conv.h"
#include "frame/m_play.h"
#include "player_records/m_private.h"
#include "actors/actor_neighbours.h"
#include "collision/collision_neighbours.h"
#include "effect/ef_effect_control.h"
#include "pc_main.h"

#include <cmath>
#include "player_records/m_private_types.h"

namespace {

// Without a current player the result is 0, which the tests for kind 4 below treat as ordinary
// luck.
u8 fortune(void) {
    return common_data.now_private != nullptr ? common_data.now_private->destiny_kind : 0;
}
bool layer_quiet(void) { return !mFI_CheckInIsland() && mFI_pc_fg_hold <= 0 && mFI_pc_fx_visual <= 0; }
// Both ways of asking for a display offset go through this test, so they agree on which items are
// moved.
bool takes_offset(u16 item) { return (item >= 0x0008 && item <= 0x000A) || (item >= 0x2514 && item <= 0x251B); }
bool money_rock(u16 item) { return item >= 0x006A && item <= 0x006F; }

// Writes a sync and the primitive colour from four bytes (red, green, blue, alpha), then moves the
// cursor past both. The wide casts keep a red of 255 from running into the sign bit when shifted
// by 24.
void coin_bf(Gfx** cursor, void* data) {
    const u8* c = static_cast<const u8*>(data);
    Gfx* g = *cursor;
    g[0] = {0xE7000000, 0};
    g[1] = {0xFA000080, ((u64)c[0] << 24) | ((u64)c[1] << 16) | ((u64)c[2] << 8) | c[3]};
    *cursor = g + 2;
}

// Sets the primitive colour back to opaque white after the rock, so the tint does not reach what
// is drawn next.
void coin_af(Gfx** cursor, void*) {
    Gfx* g = *cursor;
    g[0] = {0xE7000000, 0};
    g[1] = {0xFA000080, 0xFFFFFFFFu};
    *cursor = g + 2;
}

}  // namespace

// ---- money rock ---------------------------------------------------------------------------------

s32 bIT_actor_ten_coin_entryR(bIT_ten_coin* coins, u16 item, xyz_t pos, s16 direction) {
    s32 ux, uz;
    xyz_t p;
    // The strike is moved to its unit's centre. Every hit on one rock therefore gives the same x
    // and z, which the exact comparison below depends on.
    if (!mFI_Wpos2UtNum(&ux, &uz, pos) || !mFI_UtNum2CenterWpos(&p, ux, uz)) return 0;
    p.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(p, -1.0f);
    xyz_t n = p;
    // Looks for an empty unit at or beside the rock, for a bag to land on. If there is none, n
    // stays at the rock and the strike still counts, but no bag flies.
    bool bag_point = mFI_search_unit_around_high(&n, 0, p) != 0;
    bIT_ten_coin* rec = nullptr;
    bool repeat = false;
    for (s32 i = 0; i < bIT_COIN_NUM; i++) {
        bIT_ten_coin& c = coins[i];
        // A rock already struck is known by its place and running timer, not by item, since its
        // unit now holds bIT_STRUCK_ROCK.
        if (c.state != 0 && c.position.x == p.x && c.position.z == p.z && c.timer > 0) {
            rec = &c;
            repeat = true;
            break;
        }
    }
    if (rec == nullptr) {
        if (!money_rock(item)) return 0;
        for (s32 i = bIT_COIN_NUM - 1; i >= 0 && rec == nullptr; i--)
            if (coins[i].state == 0) rec = &coins[i];
        // Every record busy: the strike is refused before the rock is
        // marked, so no rock is left struck with nothing to restore it.
        if (rec == nullptr) {
            pc_log("bg-item: five money rocks are already struck");
            return 0;
        }
    }
    // Each strike starts the swing afresh, even if the last one has not ended. The timer is not
    // renewed, so further strikes do not lengthen the rock's time.
    rec->swing_angle = 0;
    rec->swing_step = 3276;
    rec->direction = direction;
    rec->state = 1;
    if (repeat) {
        rec->strikes++;
    } else {
        rec->position = p;
        rec->swing_amp = 15.0f;
        rec->item = item;
        rec->strikes = 0;
        s32 power = mPr_GetMoneyPower();
        if (fortune() == 4) power -= 100;
        if (power > 100) power = 100;
        // Power 0 gives 386 moves and power 100, the cap, gives 446. Fortune 4 takes 100 off
        // first, so a power of 50 becomes -50 and leaves 356.
        rec->timer = rec->timer_len = (s16)(386.0f + (f32)power * 0.6f);
        mFI_SetFG_common(bIT_STRUCK_ROCK, p, 1);
    }
    if (bag_point) {
        // The first strike counts as 0, so the bag changes on the fourth and seventh strikes. With
        // fortune 4 each step gives the bag that ordinary luck gives one step later, and the last
        // step gives 0x2102.
        bool lucky = fortune() == 4;
        u16 bag;
        u16 sound;
        if (rec->strikes <= 2) {
            bag = lucky ? 0x2100 : 0x2103;
            sound = 0x426;
        } else if (rec->strikes <= 5) {
            bag = lucky ? 0x2101 : 0x2100;
            sound = 0x447;
        } else {
            bag = lucky ? 0x2102 : 0x2101;
            sound = 0x447;
        }
        bIT_item_data* work = bIT_clip_work();
        // The bag's unit is reserved only for a bag that flies.
        if (work != nullptr && bIT_actor_drop_entry(&work->drop_list[0], bag, p, n, bIT_DROP_GROW, 0))
            mFI_SetFG_common(bIT_RESERVED, n, 0);
        bIT_sound_trg(sound, &p);
        if (layer_quiet()) mISL_SetNowPlayerAction(0x40);
    }
    return 1;
}

// Takes the number from the field, so a position without a unit is refused before any record is
// touched.
s32 bIT_actor_ten_coin_entry(bIT_ten_coin* coins, xyz_t pos, s16 direction) {
    u16* fg = mFI_GetUnitFG(pos);
    if (fg == nullptr) return 0;
    return bIT_actor_ten_coin_entryR(coins, *fg, pos, direction);
}

s32 bg_item_ten_coin_entry_ex(xyz_t pos, s16 direction) {
    bIT_item_data* work = bIT_clip_work();
    return work != nullptr ? bIT_actor_ten_coin_entry(work->ten_coin, pos, direction) : 0;
}

void bIT_actor_ten_coin_move(bIT_ten_coin* coins) {
    for (s32 i = 0; i < bIT_COIN_NUM; i++) {
        bIT_ten_coin& c = coins[i];
        if (c.state == 0) continue;
        if (c.state == 1) {
            s16 old = c.swing_angle;
            c.swing_angle = (s16)(c.swing_angle + c.swing_step);
            // The angle wraps as a signed 16-bit value. Ten steps of 3276 reach 32760, the
            // eleventh turns negative, and the swing ends there after half a sine wave.
            if ((old >= 0) != (c.swing_angle >= 0)) {
                c.swing_angle = 0;
                c.state = 2;
            }
        }
        if (c.timer > 0) c.timer--;
        // The timer also runs during a swing, but the rock is restored only once the swing has
        // ended, so it does not jump back in the middle of one.
        if (c.timer < 1 && c.state == 2) {
            // The spent rock becomes the number seven lower, for example 0x006A becomes 0x0063.
            // This also replaces the struck mark on the unit.
            mFI_SetFG_common((u16)(c.item - 7), c.position, 1);
            c.state = 0;
        }
    }
}

void bIT_actor_ten_coin_draw(Game_play* play, bIT_draw_data* data, bIT_ten_coin* coins, f32 stretch,
                             const u8* shadow_colour) {
    for (s32 i = 0; i < bIT_COIN_NUM; i++) {
        bIT_ten_coin& c = coins[i];
        if (c.state == 0) continue;
        f32 q = c.timer_len != 0 ? 1.0f - (f32)c.timer / (f32)c.timer_len : 1.0f;
        // The fourth power keeps the rock red for long and whitens it near the end. Halfway, t is
        // 0.0625 and the colour is 255, 67, 15; when the timer is out it is white.
        f32 t = q * q * q * q;
        u8 colour[4] = {255, (u8)(55.0f + 200.0f * t), (u8)(255.0f * t), 255};
        // The sway goes out along the strike's direction and back, at most swing_amp (15) from the
        // centre. Only the drawn position moves.
        f32 s = sin_s(c.swing_angle) * c.swing_amp;
        xyz_t pos = {c.position.x + sin_s(c.direction) * s, c.position.y, c.position.z + cos_s(c.direction) * s};
        s_xyz angle = {0, 0, 0};
        xyz_t scale = {0.01f, 0.01f, 0.01f};
        bit_cmn_single_drawS(play, data, c.item, &pos, &angle, &scale, 255, coin_bf, coin_af, colour);
        bit_cmn_single_drawS_shadow(play, data, c.item, &pos, &angle, &scale, stretch, 255, shadow_colour);
    }
}

void bIT_actor_ten_coin_destruct(bIT_ten_coin* coins) {
    for (s32 i = 0; i < bIT_COIN_NUM; i++) {
        bIT_ten_coin& c = coins[i];
        if (c.state == 0) continue;
        // Rocks still running are restored at once. Without this their struck marks would stay on
        // the field with no record left to end them.
        mFI_SetFG_common((u16)(c.item - 7), c.position, 1);
        c.state = 0;
    }
}

// ---- shine ---------------------------------------------------------------------------------------

void bIT_actor_shin_effect_check(bIT_shin_effect* shine) {
    // Puts a running shine on notice. An entry for the same spot must follow before the next move,
    // or that move ends the shine, so the order is check, entry, move.
    if (shine->state == 3) shine->state = 5;
    else if (shine->state == 4) shine->state = 6;
}

void bIT_actor_shin_effect_entry(bIT_shin_effect* shine, s16 item, xyz_t pos, s32 kind) {
    bool same = shine->position.x == pos.x && shine->position.z == pos.z;
    // A new spot is taken only when the record is free. While an old shine is on notice, an entry
    // for another place is ignored, the move ends the old one, and a later entry can start the new
    // one.
    if (shine->state == 0) {
        shine->item = item;
        shine->state = (u16)kind;
        shine->position = pos;
    } else if (shine->state == 5 && same) {
        // The same kind simply goes on (3 stays 3, 4 stays 4). A changed kind goes back to a
        // starting state, so the next move makes the effect again.
        shine->state = kind == 1 ? 3 : 2;
        shine->item = item;
    } else if (shine->state == 6 && same) {
        shine->state = kind == 1 ? 1 : 4;
        shine->item = item;
    }
}

void bIT_actor_shin_effect_move(Game_play*, bIT_shin_effect* shine) {
    Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    switch (shine->state) {
    case 1:
    case 2:
        if (ef != nullptr && ef->effect_make_proc != nullptr)
            ef->effect_make_proc(50, shine->position, 1, 0, gamePT, 0, shine->state == 2 ? 1 : 0, 0);
        // The state moves on even when no effect clip is there, so the start is tried only once.
        shine->state = shine->state == 1 ? 3 : 4;
        break;
    case 4:
        bIT_sound_pos((s32)(uintptr_t)shine, 0x2C, &shine->position);
        break;
    case 5:
    case 6:
        if (ef != nullptr && ef->effect_kill_proc != nullptr) ef->effect_kill_proc(50, 0);
        shine->state = 0;
        break;
    default:
        break;
    }
}

// ---- display offsets -------------------------------------------------------------------------------

void bIT_actor_rand_pos_get_blk_correct(f32* dx, f32* dz, s32 ux, s32 uz) {
    // The offsets repeat every four units both ways. Unit 5, 6 gives index 1 * 4 + 2 = 6, so x
    // moves by 2.5 and z by 0. A unit gets the same offset every time, so nothing needs to be
    // stored.
    s32 k = (ux & 3) * 4 + (uz & 3);
    *dx = rnd_data_x[k];
    *dz = rnd_data_z[k];
}

// Uses the item now lying on the unit. Outside the field the output is zero and the result 0; an
// item without an offset gives pos unchanged and the result 1.
s32 bIT_actor_rand_pos_get(xyz_t* out, xyz_t pos) {
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, pos)) {
        *out = {0.0f, 0.0f, 0.0f};
        return 0;
    }
    *out = pos;
    u16* fg = mFI_UtNum2UtFG(ux, uz);
    if (fg != nullptr && takes_offset(*fg)) {
        f32 dx, dz;
        bIT_actor_rand_pos_get_blk_correct(&dx, &dz, ux, uz);
        out->x += dx;
        out->z += dz;
    }
    return 1;
}

// For an item the caller names, whatever the unit holds. Outside the field it gives pos back
// unchanged, with no sign of failure.
void bIT_actor_rand_pos_get_plus(u16 item, xyz_t* out, xyz_t pos) {
    *out = pos;
    s32 ux, uz;
    if (!takes_offset(item) || !mFI_Wpos2UtNum(&ux, &uz, pos)) return;
    f32 dx, dz;
    bIT_actor_rand_pos_get_blk_correct(&dx, &dz, ux, uz);
    out->x += dx;
    out->z += dz;
}
