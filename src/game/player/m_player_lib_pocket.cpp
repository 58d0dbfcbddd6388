// Two decisions many callers share: which pocket slot an item about to be
// received goes to (stackable paper, tickets and spirit lights merge into a
// stack that has room), and what the shovel does at the unit the player faces.
#include "m_player.h"
#include "m_player_lib.h"

#include "actors/m_actor.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "player_records/m_private.h"

#include <cstdlib>
#include "player_records/m_private_types.h"

namespace {

// A pocket slot counts only while the low four bits of its condition are 0.
bool slot_usable(const Private_info* priv, s32 i) { return (priv->pocket_cond[i] & 0x0F) == 0; }

// An empty slot holds item number 0. The lowest index wins, and -1 means that no slot is both
// empty and usable.
s32 first_free(const Private_info* priv) {
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (priv->pockets[i] == 0 && slot_usable(priv, i)) return i;
    }
    return -1;
}

// The first usable slot holding a number in [lo, hi).
s32 first_in(const Private_info* priv, u32 lo, u32 hi) {
    // hi is exclusive, so a range with lo equal to hi matches nothing; the stack searches below
    // rely on that for an item that is already full.
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (slot_usable(priv, i) && priv->pockets[i] >= lo && priv->pockets[i] < hi) return i;
    }
    return -1;
}

// A paper number is 0x2000 + 64 * (count - 1) + kind, with counts 1 to 4: 0x2041 gives i = 65, so
// kind 1 and count 2. On a merge *item becomes the number of the combined stack and the result is
// the slot of the old one. The pockets are not written here, so storing *item there is left to the
// caller.
s32 put_paper(const Private_info* priv, Item_no* item) {
    const s32 i = *item - 0x2000;
    const s32 kind = i % 64;
    const s32 count = i / 64 + 1;
    // Starts with the largest stack that still fits, so fuller stacks are topped up first. Two
    // sheets of kind 1 try a stack of 2 (0x2041) and would become 0x20C1, four sheets. A count of
    // 4 starts at k = 0 and goes straight to a free slot.
    for (s32 k = 4 - count; k >= 1; k--) {
        const u32 stack = 0x2000u + 64u * static_cast<u32>(k - 1) + static_cast<u32>(kind);
        const s32 slot = first_in(priv, stack, stack + 1);
        if (slot >= 0) {
            *item = static_cast<Item_no>(0x2000 + 64 * (count + k - 1) + kind);
            return slot;
        }
    }
    return first_free(priv);
}

// The low three bits of a ticket number hold count - 1 and the next four its kind, so 0x2C0A is
// three tickets with base 0x2C08. Unlike put_paper, this takes the first stack with room and not
// the fullest.
s32 put_ticket(const Private_info* priv, Item_no* item) {
    const u32 n = *item;
    const u32 count = (n & 7) + 1;
    const u32 base = 0x2C00u + 8u * ((n >> 3) & 15);
    if (count < 5) {
        // The upper bound keeps the sum at five or less. For three tickets it accepts base and
        // base + 1, stacks of one or two; 0x2C09 plus 3 gives 0x2C0C, a stack of five.
        const s32 slot = first_in(priv, base, base + 5 - count);
        if (slot >= 0) {
            *item = static_cast<Item_no>(priv->pockets[slot] + count);
            return slot;
        }
    }
    return first_free(priv);
}

}  // namespace

// The result -1 stands both for full pockets and for no current player record.
s32 mPlib_Get_space_putin_item(void) {
    const Private_info* priv = common_data.now_private;
    return priv != nullptr ? first_free(priv) : -1;
}

// *item changes only when a stack is merged, so the caller must store the number it gets back and
// not the one it passed in.
s32 mPlib_Get_space_putin_item_forTICKET(Item_no* item) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return -1;
    if (*item >= 0x2000 && *item <= 0x20FF) return put_paper(priv, item);
    if ((*item & 0xFF00) == 0x2C00) return put_ticket(priv, item);
    return first_free(priv);
}

// Numbers 0x2D30 to 0x2D34 stand for counts 1 to 5. For 0x2D31, a count of 2, the search accepts
// 0x2D30 to 0x2D32; meeting 0x2D32 gives 0x2D34, which is five. A count of 5 makes the range
// empty.
s32 mPlib_Get_space_putin_item_forHITODAMA(Item_no* item) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return -1;
    if (*item >= 0x2D30 && *item <= 0x2D34) {
        const s32 count = *item - 0x2D2F;
        const s32 slot = first_in(priv, 0x2D30, static_cast<u32>(0x2D35 - count));
        if (slot >= 0) {
            *item = static_cast<Item_no>(*item + priv->pockets[slot] - 0x2D2F);
            return slot;
        }
    }
    return first_free(priv);
}

// ---- actors near the shovel's target --------------------------------------------------------
namespace {

// Height is left out and no root is taken, so callers compare the result with a squared radius.
f32 dist2_xz(const xyz_t& a, const xyz_t& b) {
    const f32 dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Returns the first match in list order, which need not be the nearest actor.
template <class Test>
Actor* first_actor(Game_play* play, s32 category, Test test) {
    if (play == nullptr) return nullptr;
    for (Actor* a = play->actor_info.list[category].head; a != nullptr; a = a->next) {
        if (test(a)) return a;
    }
    return nullptr;
}

}  // namespace

Actor* mPlib_Search_exist_npc_inCircle_forScoop(Game_play* play, const xyz_t* pos, f32 r2) {
    return first_actor(play, ACTOR_PART_NPC, [&](Actor* a) {
        return dist2_xz(a->world.position, *pos) < r2 && (a->flags & ACTOR_STATE_INVISIBLE) == 0;
    });
}

Actor* mPlib_Search_exist_psnowman_inCircle_forScoop(Game_play* play, const xyz_t* pos, f32 r2) {
    return first_actor(play, ACTOR_PART_BG,
                       [&](Actor* a) { return a->id == 88 && dist2_xz(a->world.position, *pos) < r2; });
}

// The radius grows with the ball but stops at 19, reached from size 0.45 on. Size 0.2 gives r = 14
// and a reach of 33; the largest reach is 38.
Actor* mPlib_Search_exist_snowball_forScoop(Game_play* play, const xyz_t* pos) {
    return first_actor(play, ACTOR_PART_BG, [&](Actor* a) {
        if (a->id != 27) return false;
        f32 r = 20.0f * aSMAN_GetBallSize(a) + 10.0f;
        if (r > 19.0f) r = 19.0f;
        const f32 reach = 19.0f + r;
        return std::abs(a->world.position.y - pos->y) <= 35.0f && dist2_xz(a->world.position, *pos) < reach * reach;
    });
}

// The limit 1521 is 39 squared, and the height may differ by up to 20 either way.
Actor* mPlib_Search_exist_ball_forScoop(Game_play* play, const xyz_t* pos) {
    return first_actor(play, ACTOR_PART_BG, [&](Actor* a) {
        return a->id == 9 && std::abs(a->world.position.y - pos->y) <= 20.0f &&
               dist2_xz(a->world.position, *pos) < 1521.0f;
    });
}

// ---- the shovel decision ---------------------------------------------------------------------
namespace {

enum ScoopClass { kNone, kStump, kStone, kResetStone, kTree, kReserveDummy };

ScoopClass scoop_class(Item_no item) {
    if ((item >= 1 && item <= 4) || (item >= 112 && item <= 119) || (item >= 123 && item <= 126)) return kStump;
    if (item >= 106 && item <= 111) return kStone;
    if (item >= 131 && item <= 140) return kResetStone;
    if (Player_actor_is_cuttable_tree(item)) return kTree;
    if (item == 0xF115) return kReserveDummy;
    return kNone;
}

// The line check's callback receives just an item number, so the class of the dig target reaches
// it through this variable. It is set right before the checks and put back to kNone right after
// them.
ScoopClass g_line_class = kNone;
s32 line_ignores(u16 item) { return g_line_class == kNone || scoop_class(item) == g_line_class; }

// The centre's y stays 0, so only x and z locate the unit; heights are looked up separately.
struct Neighbour {
    s32 ux, uz;
    bool exists;
    xyz_t centre;
    s16 angle;
};

// Row by row around the player, without the player's own unit. is_diagonal, sides_of and kStraight
// depend on these indices, so a change of order must be made in all of them.
constexpr s32 kOffset[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

bool is_diagonal(s32 i) { return i == 0 || i == 2 || i == 5 || i == 7; }

// Gives the two straight neighbours that touch a diagonal: 0 at (-1, -1) lies between 1 at (0, -1)
// and 3 at (-1, 0). The default case serves 7.
void sides_of(s32 i, s32* a, s32* b) {
    switch (i) {
        case 0: *a = 1, *b = 3; break;
        case 2: *a = 1, *b = 4; break;
        case 5: *a = 3, *b = 6; break;
        default: *a = 4, *b = 6; break;
    }
}

s32 closest(const Neighbour* n, const s32* among, s32 count, s16 facing) {
    s32 best = -1, best_diff = 0x10000;
    for (s32 k = 0; k < count; k++) {
        const s32 i = among[k];
        // The cast to s16 wraps the difference round the circle: angle 0x7000 against facing
        // -0x7000 gives 0xE000, which becomes -8192, a distance of 8192.
        s32 d = std::abs(static_cast<s32>(static_cast<s16>(n[i].angle - facing)));
        if (d > 32768) d = 32768;
        // The strict comparison lets the earlier entry win a tie.
        if (d < best_diff) best_diff = d, best = i;
    }
    return best;
}

// A side of a diagonal blocks it when a field-object column raises it above
// the diagonal unit's ground.
bool side_blocks(const Neighbour& side, f32 diagonal_ground) {
    if (!side.exists) return false;
    const f32 h = mCoBG_Wpos2BgUtCenterHeight_AddColumn(side.centre);
    const f32 g = mCoBG_UtNum2UtCenterY(side.ux, side.uz);
    return h != g && h > diagonal_ground;
}

}  // namespace

// Returns -1, with *pos untouched, when there is no player, the field type is not 0 or the player
// is outside the field. Otherwise the result is an action number from 59 to 63. item and pos must
// be valid, while actor may be null.
s32 mPlib_Check_scoop_after(Game_play* play, xyz_t* pos, Item_no* item, Actor** actor, s32 value) {
    if (actor != nullptr) *actor = nullptr;
    *item = 0;
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || common_data.field_type != 0) return -1;
    const xyz_t ppos = player->actor.world.position;
    s32 px, pz;
    if (!mFI_Wpos2UtNum(&px, &pz, ppos)) return -1;
    const s32 max_x = 16 * mFI_GetBlockXMax(), max_z = 16 * mFI_GetBlockZMax();
    const f32 cx = 40.0f * static_cast<f32>(px) + 20.0f, cz = 40.0f * static_cast<f32>(pz) + 20.0f;

    Neighbour n[8];
    for (s32 i = 0; i < 8; i++) {
        n[i].ux = px + kOffset[i][0];
        n[i].uz = pz + kOffset[i][1];
        n[i].exists = n[i].ux >= 0 && n[i].uz >= 0 && n[i].ux < max_x && n[i].uz < max_z;
        n[i].centre = {cx + 40.0f * static_cast<f32>(kOffset[i][0]), 0.0f, cz + 40.0f * static_cast<f32>(kOffset[i][1])};
        // Measured from the player's real position and not from the unit's centre, so standing off
        // centre shifts which neighbour matches the facing.
        n[i].angle = atans_table(n[i].centre.z - ppos.z, n[i].centre.x - ppos.x);
    }
    const s16 facing = player->actor.shape_info.rot.y;
    static const s32 kAll[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    static const s32 kStraight[4] = {1, 3, 4, 6};
    s32 pick = closest(n, kAll, 8, facing);
    if (is_diagonal(pick)) {
        // A diagonal must be within about 63.2 of the player. From the centre of a unit it is
        // about 56.6 away and passes; from the far corner it is about 84.9 and fails.
        bool keep = dist2_xz(ppos, n[pick].centre) < 3999.9998f;
        if (keep && n[pick].exists) {
            s32 a, b;
            sides_of(pick, &a, &b);
            const f32 ground = mCoBG_UtNum2UtCenterY(n[pick].ux, n[pick].uz);
            // One open side is enough to keep the diagonal; it is dropped only when both sides
            // block.
            keep = !(side_blocks(n[a], ground) && side_blocks(n[b], ground));
        }
        if (!keep) pick = closest(n, kStraight, 4, facing);
    }
    const Neighbour& t = n[pick];
    // Past the field's edge there is no ground to measure, so pos->y is not written.
    if (!t.exists) {
        pos->x = t.centre.x;
        pos->z = t.centre.z;
        return 62;
    }

    const u16* unit = mFI_GetUnitFG(t.centre);
    const Item_no target = unit != nullptr ? *unit : 0;
    const ScoopClass cls = scoop_class(target);
    const f32 h = mCoBG_Wpos2BgUtCenterHeight_AddColumn(t.centre);
    const f32 g = mCoBG_UtNum2UtCenterY(t.ux, t.uz);
    const f32 column = h - g;
    f32 dy = h - ppos.y;
    *pos = {t.centre.x, h, t.centre.z};
    // With an object on the unit, dy > column means that the ground itself is higher than the
    // player. For a column of 20 on ground 0, a player at -5 has dy = 25 and gets 61, while one
    // above 40 gets 62.
    if (cls != kNone) {
        if (dy > column) return 61;
        if (dy < -column) return 62;
        // From here on the target is the ground under the object, so the line checks and the dig
        // status use that height.
        pos->y = g;
        dy = g - ppos.y;
    } else {
        if (dy > 63.245552f) return 61;
        if (dy < -63.245552f) return 62;
    }

    if (cls != kTree) {
        g_line_class = cls;
        xyz_t rev;
        // Lines run 1 above and 1 below, in both directions. The way counts as blocked only if
        // both heights hit in the same direction, so a single low or high hit passes.
        const s32 up_fwd = mCoBG_LineCheck_RemoveFg(&rev, line_ignores, 3, ppos.x, ppos.y + 1.0f, ppos.z, pos->x,
                                                    pos->y + 1.0f, pos->z);
        const s32 lo_fwd = mCoBG_LineCheck_RemoveFg(&rev, line_ignores, 3, ppos.x, ppos.y - 1.0f, ppos.z, pos->x,
                                                    pos->y - 1.0f, pos->z);
        const s32 up_back = mCoBG_LineCheck_RemoveFg(&rev, line_ignores, 3, pos->x, pos->y + 1.0f, pos->z, ppos.x,
                                                     ppos.y + 1.0f, ppos.z);
        const s32 lo_back = mCoBG_LineCheck_RemoveFg(&rev, line_ignores, 3, pos->x, pos->y - 1.0f, pos->z, ppos.x,
                                                     ppos.y - 1.0f, ppos.z);
        g_line_class = kNone;
        if ((up_fwd && lo_fwd) || (up_back && lo_back)) return dy >= 0.0f ? 61 : 62;
    }

    Item_no dug = 0;
    const s32 status = mFI_GetDigStatus(&dug, value, *pos);
    const bool hard = cls == kStone || cls == kResetStone;
    // These returns come before *item receives the dug item, so it stays 0 unless the target is of
    // class kStone.
    if (mPlib_Search_exist_npc_inCircle_forScoop(play, pos, 1521.0f) != nullptr) {
        if (cls == kStone) {
            *item = target;
            return 61;
        }
        return 62;
    }
    Actor* found = mPlib_Search_exist_psnowman_inCircle_forScoop(play, pos, 1521.0f);
    if (found == nullptr) found = mPlib_Search_exist_snowball_forScoop(play, pos);
    if (found == nullptr) found = mPlib_Search_exist_ball_forScoop(play, pos);
    // Filled before the remaining returns, so the caller learns of the actor and the buried item
    // even when the answer is 61.
    if (actor != nullptr) *actor = found;
    *item = dug;
    if (cls == kTree || cls == kReserveDummy) return 61;
    const bool blocked = found != nullptr || hard;
    switch (status) {
        case 0: return 62;
        case 2: return blocked ? 61 : 60;
        case 3:
        case 4: return blocked ? 61 : 59;
        case 5: return blocked ? 61 : 63;
        default:
            // Other dig statuses leave the dug item in *item even for a hard target.
            if (hard) *item = target;
            return 61;
    }
}

s32 Player_actor_Check_scoop_after(Game_play* play, xyz_t* pos, Item_no* item, Actor** actor, s32 value) {
    return mPlib_Check_scoop_after(play, pos, item, actor, value);
}
