// Changing the tool in the hand by touch: the cycle of candidates (the empty
// hand, then the pockets holding plain hand items), the swap with the pocket
// the new tool came from, and the glyph that stands for an item on the strip.
#include "pc_touch_full.h"

#include "pc_main.h"

namespace {

// Treats the empty hand and the pockets as a ring of sixteen slots and steps through it from a
// remembered position. pc_touch_tool_neighbour only looks for the next candidate;
// pc_touch_tool_take makes the swap and moves the position. Because a swap leaves the old tool in
// the new one's pocket, the position then rests beside that pocket, so stepping back finds the old
// tool again.
constexpr s32 kPockets = 15;
// The start value lies past the last pocket's 28, so a step up begins at the empty hand and a step
// down at pocket 14.
s32 s_tool_pos2 = 31;  // empty hand -2, pocket p at 2p; between two after a change

// Items that vanish when they leave the hand instead of going into a pocket.
bool thrown_away(u16 item) { return (item >= 0x2224 && item <= 0x222B) || (item >= 0x225D && item <= 0x2266); }

bool pocket_tool(const u16* items, const u8* cond, s32 p) {
    return items[p] != 0 && (cond[p] & 0xF) == 0 && pc_touch_world()->item_kind(items[p]) >= 0;
}

s32 free_pocket(const u16* items) {
    for (s32 p = 0; p < kPockets; p++)
        if (items[p] == 0) return p;
    return -1;
}

s32 key_of(s32 slot) { return slot == 0 ? -2 : 2 * (slot - 1); }

}  // namespace

s32 pc_touch_tool_pos(void) { return s_tool_pos2; }
void pc_touch_tool_reset(void) { s_tool_pos2 = 31; }

s32 pc_touch_tool_glyph(u16 item, s32* gold) {
    // Set before the early return, so the flag is valid for an empty hand too.
    if (gold) *gold = item >= 0x2239 && item <= 0x223C;
    if (item == 0) return 0;
    const s32 k = pc_touch_world()->item_kind(item);
    if (k < 0) return 11;
    if (k == 9 || k == 10) return 1;
    if (k <= 8) return 2;
    if (k == 53 || k == 54) return 3;
    if (k == 51 || k == 52) return 4;
    if (k >= 11 && k <= 50) return 5;
    if (k >= 55 && k <= 62) return 6;
    if (k >= 63 && k <= 70) return 7;
    if (k >= 71 && k <= 78) return 8;
    if (k >= 80 && k <= 89) return 9;
    if (k == 79) return 10;
    return 11;
}

// Returns a pocket number, -1 for the empty hand or -2 for no candidate. From position 5, up
// starts at pocket 3 (key 6) and down at pocket 2 (key 4).
s32 pc_touch_tool_neighbour(s32 dir) {
    u8* cond = nullptr;
    u16* equipped = nullptr;
    u16* items = pc_touch_world()->pockets(&cond, &equipped);
    if (items == nullptr || cond == nullptr || equipped == nullptr) return -2;
    const u16 held = *equipped;
    if (held != 0 && thrown_away(held)) return -2;
    // The empty hand is offered only when a tool is held and a pocket can receive it.
    const bool can_put_away = held != 0 && free_pocket(items) >= 0;
    s32 start;
    if (dir > 0) {
        s32 k = 0;
        while (k < 16 && key_of(k) <= s_tool_pos2) k++;
        start = k % 16;
    } else {
        s32 k = 15;
        while (k >= 0 && key_of(k) >= s_tool_pos2) k--;
        start = (k + 16) % 16;
    }
    const s32 step = dir > 0 ? 1 : -1;
    for (s32 i = 0; i < 16; i++) {
        // The second modulo brings negative results back into range: -1 becomes 15.
        const s32 slot = ((start + step * i) % 16 + 16) % 16;
        if (key_of(slot) == s_tool_pos2) continue;
        if (slot == 0) {
            if (can_put_away) return -1;
            continue;
        }
        if (pocket_tool(items, cond, slot - 1)) return slot - 1;
    }
    return -2;
}

bool pc_touch_tool_can_change(Game_play* play) {
    return pc_touch_player_free(play) && pc_touch_world()->able_submenu(play) && !pc_touch_title();
}

void pc_touch_tool_take(s32 candidate, s32 step) {
    const PCTouchWorld* w = pc_touch_world();
    u8* cond = nullptr;
    u16* equipped = nullptr;
    u16* items = w->pockets(&cond, &equipped);
    if (items == nullptr || equipped == nullptr) return;
    const u16 held = *equipped;
    if (candidate == -1) {
        if (held != 0 && !thrown_away(held)) {
            const s32 p = free_pocket(items);
            if (p < 0) return;  // nowhere to put it: nothing changes
            w->set_pocket(p, held, 0);
        }
        *equipped = 0;
        s_tool_pos2 = -2;
        pc_log("[TOUCH] tool put away\n");
        return;
    }
    if (candidate < 0 || candidate >= kPockets) return;
    // Read before set_pocket replaces it with the old tool.
    const u16 next = items[candidate];
    w->set_pocket(candidate, held == 0 || thrown_away(held) ? 0 : held, 0);
    *equipped = next;
    // Taking pocket 2 with step 1 gives 5, just past that pocket; with step -1 it gives 3, just
    // before it.
    s_tool_pos2 = step + 2 * candidate;
    pc_log("[TOUCH] tool %04X in hand (from pocket %d)\n", next, candidate);
}
