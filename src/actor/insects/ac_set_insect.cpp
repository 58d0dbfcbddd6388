// Insect spawning: which insect, if any, comes to a block when the set
// manager fills it, and on which unit. The choice follows the month (with a
// blend into the next one over its last days), the hour, the weather, what
// lies on the block, the town's rank, the island and the spirit event.
#include "ac_set_insect.h"
#include "ac_set_manager.h"
#include "ac_insect.h"

#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_assessment.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "services/lb_rtc.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"

#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

// Row masks for one block: entry uz has bit ux set where that unit is buried, which is how
// Block_view::buried reads it.
u16* mFI_GetDepositP(s32 bx, s32 bz);

// Indexed by the field rank, clamped to 0 to 6, and multiplied onto the weights in an unforced
// draw. At rank 0 an entry of weight 40 in a list summing to 100 is drawn 20 times in 100, from
// rank 3 on 40 times.
const f32 env_rate_table[7] = {0.5f, 0.75f, 0.875f, 1.0f, 1.0f, 1.0f, 1.0f};
// The share of the current month's list on each of the five blend days, falling from 5/6 to 1/6;
// the other list gets the rest.
const f32 aSOI_rate[5] = {0.8333333f, 0.6666667f, 0.5f, 0.3333333f, 0.1666667f};
const s32 nomi_flg[32] = {1, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1,
                          0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0};

namespace {

const u16 tree_items[] = {0x0804, 0x005F, 0x0060, 0x0069, 0x080C, 0x0814, 0x081C, 0x0824, 0x082C, 0x0831, 0x0836,
                          0x083B, 0x0853, 0x0861, 0x0078, 0x0079, 0x0082, 0x007F, 0x0080, 0x0868, 0x0867};

// Added to the town lists whatever the month. Their weight of 1 is small beside a sum of 100, but
// once the block holds item 0x2806 or 0x2F03 in dry weather, the other areas are zeroed and the
// draw is forced, so these entries become real candidates.
const aSOI_range_entry additional_data[3] = {{38, 10, 0, 1.0f}, {38, 11, 0, 1.0f}, {28, 11, 0, 1.0f}};
const aSOI_range_entry island_additional_data[2] = {{38, 10, 0, 1.0f}, {38, 11, 0, 1.0f}};
// The spirit table's sole entry. Its weight equals the draw's minimum span of 100, so from rank 3
// up it is taken whenever area 4 passes and nothing else clears it, and at rank 0 half the time.
const aSOI_range_entry l_hitodama_time_table = {48, 4, 0, 100.0f};

// The one record that carries the chosen kind, block, candidate units and host from the draw to
// the making. Units are added to its masks by OR and its count only goes up while they are
// collected, so aSOI_insect_set has to clear it before each attempt.
aSOI_set_data set_data;

bool is_tree(u16 item) {
    for (u16 t : tree_items) {
        if (t == item) return true;
    }
    return false;
}
bool is_flower(u16 item) { return item >= 0x0845 && item <= 0x084A; }
bool is_trash(u16 item) { return (item >= 0x250E && item <= 0x2510) || item == 0x2F03; }
// Besides an empty unit, the items 0x1000 to 0x3FFF count as free, which takes in the trash items
// too.
bool is_free(u16 item) { return item == 0 || item == 0xFFFF || (item >= 0x1000 && item <= 0x3FFF); }
// The attribute is the top six bits of the collision word, so it ranges from 0 to 63.
u32 attr_of(u32 col) { return col >> 26; }

bool raining() { return common_data.weather == 1; }
bool snowing() { return common_data.weather == 2; }

// The table lives in the manager's keep bytes, so it lasts between calls. aSOI_range_table must
// fit there in size and alignment.
aSOI_range_table* range_table(Actor* manager) {
    return reinterpret_cast<aSOI_range_table*>(reinterpret_cast<Set_Manager_actor*>(manager)->keep);
}

// Trash counts are kept by the parity of the block's x: blocks 4 and 6 share slot 0, block 5 uses
// slot 1.
u8& trash_slot(aSOI_range_table* t, s32 bx) { return t->trash[bx & 1]; }

// A full table drops the entry silently, so the order of the calls is also the order of priority:
// the month's list first, the extras last.
void append(aSOI_range_table* t, s32 kind, u8 area, f32 weight) {
    if (t->count >= aSOI_RANGE_MAX) return;
    t->entries[t->count++] = {static_cast<s16>(kind), area, 0, weight};
}

// The view of a block the live-area checks read.
struct Block_view {
    const u16* items;
    const u16* rows;
    const u32* cols;
    u32 kind;
    s32 bx, bz;
    bool buried(s32 ux, s32 uz) const { return rows != nullptr && ((rows[uz] >> ux) & 1) != 0; }
    u16 item(s32 ux, s32 uz) const { return items != nullptr ? items[uz * 16 + ux] : 0; }
    u32 col(s32 ux, s32 uz) const { return cols != nullptr ? cols[uz * 16 + ux] : 0; }
};

Block_view view_of(s32 bx, s32 bz) {
    Block_view v{};
    v.items = mFI_BkNumtoUtFGTop(bx, bz);
    v.rows = mFI_GetDepositP(bx, bz);
    v.cols = mFI_GetBkNum2ColTop(bx, bz);
    v.kind = mFI_BkNum2BlockKind(bx, bz);
    v.bx = bx;
    v.bz = bz;
    return v;
}

}  // namespace

// Term 0 wraps past midnight (23:00 to 3:59), so it is tested first; the later comparisons rely on
// the hour being at least 4. For example 7 gives 1, 16 gives 3, 18 gives 4 and 22 gives 5.
s32 aSOI_hour_to_term(s32 hour) {
    if (hour >= 23 || hour < 4) return 0;
    if (hour < 8) return 1;
    if (hour < 16) return 2;
    if (hour < 17) return 3;
    if (hour < 19) return 4;
    return 5;
}

// The range test comes before the lookup, so a race outside the 32 entries simply carries none.
bool aSOI_race_carries_flea(s32 race) { return race >= 0 && race < 32 && nomi_flg[race] == 1; }

aSOI_set_data* aSOI_get_set_data(void) { return &set_data; }

// The event's area holds five block x bytes, five block z bytes, then these flags at offset 10.
// They are copied out bytewise, which needs no aligned pointer. No area means no event.
s32 aSOI_spirit_event_on(void) {
    const u8* table = mEv_get_common_area(114, 55);
    if (table == nullptr) return 0;
    u16 flags = 0;
    std::memcpy(&flags, table + 10, sizeof(flags));
    return (flags & 0x4000) != 0 ? 1 : 0;
}

// Takes the current month counted from 0 and stores the following one, so December (11) gives 0.
// The offset, 0 to 5, is how many days before the first of that month the blend opens.
void aSOI_renew_term(s32 c) {
    Save_Set(insect_term_month, static_cast<u8>(c == 11 ? 0 : c + 1));
    Save_Set(insect_term_offset, static_cast<u8>(6.0f * fqrand()));
}

namespace {
// Days since a fixed origin of a civil date.
s64 day_number(s32 y, s32 m, s32 d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end. 1 March gives doy 0 and 29 February gives 365. Only differences
    // between results are used, so the origin does not matter.
    y -= m <= 2 ? 1 : 0;
    const s64 era = (y >= 0 ? y : y - 399) / 400;
    const s64 yoe = y - era * 400;
    const s64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const s64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}
// Whether the clock is past 0:00 of a day.
bool past(s64 today, const lbRTC_time& now, s64 day) {
    // Exactly 0:00:00 on the day itself does not count as past; one second later does.
    return today > day || (today == day && (now.hour | now.min | now.sec) != 0);
}
}  // namespace

// Outside the blend this gives the current month at rate 1. It also maintains the saved state, so
// a call can write the save and draw random numbers. Example: on 30 June with July stored and
// offset 2, the blend opened on 29 June, one day has gone by, and the rate is 2/3 for June and 1/3
// for July.
aSOI_term_info aSOI_ins_chk_term_info(void) {
    const lbRTC_time& now = common_data.time.now_time;
    const s32 c = now.month - 1;
    aSOI_term_info info{c, c, 1.0f};
    s32 s = Save_Get(insect_term_month);
    s32 o = Save_Get(insect_term_offset);
    // A stored state that holds no month end (a bad card byte) is drawn anew
    // before any date is built from it.
    if (s < 0 || s > 11 || o < 0 || o > 5) {
        aSOI_renew_term(c);
        s = Save_Get(insect_term_month);
        o = Save_Get(insect_term_offset);
    }
    const s32 diff = s > c ? s - c : c - s;
    // A stored month more than one away is stale, for instance after the clock was changed.
    // December with January stored differs by 11 yet is the normal pair, so January stored or
    // December current is left to the date tests below.
    if (diff > 1 && s != 0 && c != 11) {
        aSOI_renew_term(c);
        return info;
    }
    // In December the stored month belongs to the next year; without this its first day would lie
    // eleven months back and be renewed at once.
    const s32 year = (s != c && c == 11) ? now.year + 1 : now.year;
    const s64 start = day_number(year, s + 1, 1) - o;
    const s64 today = day_number(now.year, now.month, now.day);
    // The closing day is tested before the opening one, since a date past the end is also past the
    // start.
    if (past(today, now, start + 5)) {
        aSOI_renew_term(c);
        return info;
    }
    if (past(today, now, start)) {
        s64 days = today - start;
        // At exactly 0:00:00 on the closing day the test above has not fired yet and days is 5,
        // one beyond the end of aSOI_rate.
        if (days > 4) days = 4;
        info.a = c;
        info.b = s;
        info.rate = aSOI_rate[days];
    }
    return info;
}

// The island bit wins over the spirit event. The spirit check is more than a query:
// aSOI_check_hitodama_set_block can draw random numbers and rewrite the event's block list, so
// this should not be called more often than needed.
s32 aSOI_range_kind(Actor* manager, Game_play* play) {
    (void)play;
    const Set_Manager_actor* m = reinterpret_cast<Set_Manager_actor*>(manager);
    if (mFI_BkNum2BlockKind(m->block_x, m->block_z) & 0x200000) return aSOI_RANGE_ISLAND;
    if (aSOI_spirit_event_on() && aSOI_check_hitodama_set_block(m->block_x, m->block_z)) return aSOI_RANGE_SPIRIT;
    return aSOI_RANGE_TOWN;
}

s32 aSOI_count_trash_in_island(s32 bx, s32 bz) {
    const u16* items = mFI_BkNumtoUtFGTop(bx, bz);
    if (items == nullptr) return 0;
    s32 n = 0;
    for (s32 i = 0; i < 256; i++) {
        if (is_trash(items[i])) n++;
    }
    return n;
}

// Rebuilds the cached list only when something it depends on has changed: the range kind, the
// month or term, or on the island the trash count. The spirit list depends on neither month nor
// term. The blend rate is no trigger of its own, so a new day's rate is picked up at the next
// rebuild.
void aSOI_ins_renew_check_range_table(Actor* manager, Game_play* play) {
    aSOI_range_table* t = range_table(manager);
    const Set_Manager_actor* m = reinterpret_cast<Set_Manager_actor*>(manager);
    const s32 kind = aSOI_range_kind(manager, play);
    const s32 term = aSOI_hour_to_term(common_data.time.now_time.hour);
    const s32 month = common_data.time.now_time.month;
    bool rebuild = kind != t->range_kind;
    if (!rebuild && kind != aSOI_RANGE_SPIRIT && (t->month != month || t->term != term)) rebuild = true;
    if (!rebuild && kind == aSOI_RANGE_ISLAND &&
        trash_slot(t, m->block_x) != aSOI_count_trash_in_island(m->block_x, m->block_z)) {
        rebuild = true;
    }
    t->range_kind = static_cast<u8>(kind);
    if (!rebuild) return;
    t->count = 0;
    if (kind == aSOI_RANGE_TOWN) {
        const aSOI_term_info info = aSOI_ins_chk_term_info();
        const aSOI_table& a = l_insect_month[info.a][term];
        for (s32 i = 0; i < a.count; i++) append(t, a.entries[i].kind, a.entries[i].live_area, a.entries[i].weight * info.rate);
        // The rate is exactly 1 unless a blend is running, so the comparison is exact. A kind with
        // weight 12 in both lists gets 10 and 2 on the first blend day, as two separate entries.
        if (info.rate != 1.0f) {
            const aSOI_table& b = l_insect_month[info.b][term];
            for (s32 i = 0; i < b.count; i++) {
                append(t, b.entries[i].kind, b.entries[i].live_area, b.entries[i].weight * (1.0f - info.rate));
            }
        }
        for (const aSOI_range_entry& e : additional_data) append(t, e.kind, e.live_area, e.weight);
        t->month = month;
        t->term = term;
    } else if (kind == aSOI_RANGE_ISLAND) {
        const aSOI_table& a = l_insect_island[term];
        for (s32 i = 0; i < a.count; i++) append(t, a.entries[i].kind, a.entries[i].live_area, a.entries[i].weight);
        for (const aSOI_range_entry& e : island_additional_data) append(t, e.kind, e.live_area, e.weight);
        const s32 trash = aSOI_count_trash_in_island(m->block_x, m->block_z);
        // The weight grows with the litter: three pieces give 15.
        if (trash > 0) append(t, 28, 12, 5.0f * static_cast<f32>(trash));
        trash_slot(t, m->block_x) = static_cast<u8>(trash);
        t->month = month;
        t->term = term;
    } else {
        append(t, l_hitodama_time_table.kind, l_hitodama_time_table.live_area, l_hitodama_time_table.weight);
    }
}

// Tests whether the block as a whole can host this live area, over all 256 units plus weather and
// block kind. Units are later picked from the inner 12 by 12 through aSOI_unit_rule, so an area
// can pass here and still yield no unit.
bool aSOI_chk_live_area(s32 type, s32 bx, s32 bz) {
    const Block_view v = view_of(bx, bz);
    auto any = [&](auto rule) {
        for (s32 uz = 0; uz < 16; uz++) {
            for (s32 ux = 0; ux < 16; ux++) {
                if (rule(ux, uz)) return true;
            }
        }
        return false;
    };
    // Both bounds are inclusive, and a buried item does not count.
    auto item_in = [&](u16 lo, u16 hi) {
        return any([&](s32 x, s32 z) { return v.item(x, z) >= lo && v.item(x, z) <= hi && !v.buried(x, z); });
    };
    switch (type) {
    case 0: return any([&](s32 x, s32 z) { return is_tree(v.item(x, z)); });
    case 1: return item_in(2136, 2139);
    case 2: return !raining() && item_in(0x0845, 0x084A);
    case 3: return raining() && item_in(0x0845, 0x084A);
    case 4: return any([&](s32 x, s32 z) { return is_free(v.item(x, z)) && !v.buried(x, z); });
    case 5:
        return any([&](s32 x, s32 z) {
            const u32 a = attr_of(v.col(x, z));
            return a <= 5 || a == 9;
        });
    case 6: return any([&](s32 x, s32 z) { return attr_of(v.col(x, z)) == 9; });
    // The block kind decides first: bit 0x80 must be set and none of the five others, whatever
    // attributes the units have.
    case 7: {
        if ((v.kind & 0x80) == 0 || (v.kind & (0x200 | 0x100 | 0x8000 | 0x800 | 0x400000)) != 0) return false;
        // The water under the town's built bridge has no river insects.
        const mEv_bridge& bridge = Save_Get(added_bridge);
        if ((bridge.flags & mEv_BRIDGE_BUILT) && bridge.block_x == bx && bridge.block_z == bz) return false;
        return any([&](s32 x, s32 z) {
            const u32 a = attr_of(v.col(x, z));
            return a >= 14 && a <= 21;
        });
    }
    case 8:
        if (v.kind & (0x800 | 0x400000)) return false;
        return any([&](s32 x, s32 z) { return mCoBG_CheckWaterAttribute(attr_of(v.col(x, z))) != 0; });
    case 9:
        // Passes with bit 0x8000 set, or else with none of 0x100, 0x80 and 0x800.
        if (!((v.kind & 0x8000) || (v.kind & (0x100 | 0x80 | 0x800)) == 0)) return false;
        return any([&](s32 x, s32 z) {
            const u32 a = attr_of(v.col(x, z));
            return a >= 12 && a <= 21;
        });
    case 10: return !raining() && !snowing() && item_in(0x2806, 0x2806);
    case 11: return !raining() && !snowing() && item_in(0x2F03, 0x2F03);
    case 12:
        return any([&](s32 x, s32 z) { return aSOI_unit_rule(12, bx, bz, x, z); });
    case 13: return any([&](s32 x, s32 z) { return attr_of(v.col(x, z)) == 22; });
    case 14: return any([&](s32 x, s32 z) { return mCoBG_CheckWaveAttr(attr_of(v.col(x, z))) != 0; });
    case 15: return false;  // the ball: resolved with the play scene's actors
    case 16: return false;  // a flea host: resolved with the play scene's villagers
    case 17: return item_in(99, 103);
    case 18:
        return any([&](s32 x, s32 z) { return mCoBG_CheckHole_OrgAttr(attr_of(v.col(x, z))) && v.item(x, z) == 0; });
    // Area 19 has no unit rule; aSOI_ins_decide_insect turns its entries into area 2 or 4 once
    // this has passed.
    case 19: return !raining();
    case 20: return true;
    default: return false;
    }
}

// The same areas judged for a single unit. Weather and block kind are not looked at here, so
// aSOI_chk_live_area has to have passed first.
bool aSOI_unit_rule(s32 type, s32 bx, s32 bz, s32 ux, s32 uz) {
    const Block_view v = view_of(bx, bz);
    const u16 item = v.item(ux, uz);
    const u32 a = attr_of(v.col(ux, uz));
    switch (type) {
    case 0: return is_tree(item);
    case 1: return item >= 2136 && item <= 2139;
    case 2:
    case 3: return is_flower(item);
    case 4: return is_free(item);
    case 5: return a <= 5 || a == 9;
    case 6: return a == 9;
    case 7: return a >= 14 && a <= 21;
    case 8: return mCoBG_CheckWaterAttribute(a) != 0;
    case 9: return a >= 12 && a <= 21;
    case 10: return item == 0x2806;
    case 11: return item == 0x2F03;
    case 12: {
        if (is_tree(item) || is_trash(item) || (is_flower(item) && !v.buried(ux, uz))) return true;
        // An empty unit also counts when the unit one further in z holds a tree or an item 2136 to
        // 2139: a tree at (5, 8) admits an empty (5, 7). The last row has no neighbour inside the
        // block.
        if (item != 0 || uz + 1 > 15) return false;
        const u16 next = v.item(ux, uz + 1);
        return is_tree(next) || (next >= 2136 && next <= 2139);
    }
    case 13: return a == 22;
    case 14: return mCoBG_CheckWaveAttr(a) != 0;
    case 17: return item >= 99 && item <= 103;
    case 18: return mCoBG_CheckHole_OrgAttr(a) && item == 0;
    default: return false;
    }
}

// Weighted draw returning an index, or -1 for no insect. Unforced, the span is at least 100, so
// weights summing to 60 at rank 3 leave a 40 percent chance of nothing. Forced, the span is the
// sum itself and the rank is ignored, so some entry is taken.
s32 aSOI_ins_get_idx(const aSOI_range_entry* entries, s32 count, bool forced, s32 rank) {
    f32 sum = 0.0f;
    for (s32 i = 0; i < count; i++) sum += entries[i].weight;
    if (!(sum > 0.0f)) return -1;
    f32 factor = 1.0f;
    f32 v;
    if (forced) {
        v = fqrand() * sum;
    } else {
        if (rank < 0) rank = 0;
        if (rank > 6) rank = 6;
        factor = env_rate_table[rank];
        v = fqrand() * (sum > 100.0f ? sum : 100.0f);
    }
    for (s32 i = 0; i < count; i++) {
        // Subtracts until the value drops below zero. An entry of weight 0 changes nothing and so
        // cannot be picked, which is how the caller rules entries out.
        v -= entries[i].weight * factor;
        if (v < 0.0f) return i;
    }
    return -1;
}

// Picks the unit for the next insect and marks the record ready. Areas 15 and 16 follow a host
// actor, so they need no unit.
void aSOI_ins_set_insect_data(s32 kind, bool remove) {
    aSOI_set_data& d = set_data;
    if (d.live_type == 15 || d.live_type == 16) {
        d.kind = static_cast<u8>(kind);
        d.ready = 1;
        d.extra = 0;
        return;
    }
    if (d.live_count <= 0) {
        d.ready = 0;
        return;
    }
    // Numbers the set units row by row and takes the k-th: with 3 candidates and a draw of 0.7, k
    // is 2, the third one. The bit index is x itself, while the row index is z - 2.
    s32 k = static_cast<s32>(fqrand() * static_cast<f32>(d.live_count));
    for (s32 z = 2; z <= 13; z++) {
        for (s32 x = 2; x <= 13; x++) {
            if (((d.live[z - 2] >> x) & 1) == 0) continue;
            if (k-- != 0) continue;
            // Clearing the unit keeps later draws of the same batch from landing on it again; mask
            // and count must change together or k could run past the last bit.
            if (remove) {
                d.live[z - 2] = static_cast<u16>(d.live[z - 2] & ~(1u << x));
                d.live_count--;
            }
            d.kind = static_cast<u8>(kind);
            d.unit_x = static_cast<u8>(x);
            d.unit_z = static_cast<u8>(z);
            d.ready = 1;
            d.extra = 0;
            // This kind is told what it sits on. The last value covers the remaining units, such
            // as the empty one beside a tree that area 12 admits.
            if (kind == 28) {
                const Block_view v = view_of(d.block_x, d.block_z);
                const u16 item = v.item(x, z);
                if (is_tree(item)) d.extra = 3;
                else if (is_flower(item)) d.extra = 2;
                else if (is_trash(item)) d.extra = 4;
                else d.extra = 5;
            }
            return;
        }
    }
    d.ready = 0;
}

// Finds the first background actor with id 9 whose world position lies in the block, or null.
Actor* aSOI_get_ball(Game_play* play, s32 bx, s32 bz) {
    for (Actor* a = play->actor_info.list[ACTOR_PART_BG].head; a != nullptr; a = a->next) {
        if (a->id != 9) continue;
        s32 x = 0, z = 0;
        if (mFI_Wpos2BlockNum(&x, &z, a->world.position) && x == bx && z == bz) return a;
    }
    return nullptr;
}

// Returns the first villager in the block who may host a flea, or null. The name class is checked
// before the cast to Npc_actor. He must remember the current player, so without a player nobody
// qualifies, and he must not already have an insect.
Actor* aSOI_get_nomi_npc(Game_play* play, s32 bx, s32 bz) {
    const Private_info* me = common_data.now_private;
    for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) {
        if ((a->fg_name & 0xF000) != 0xE000) continue;
        const Npc_actor* npc = reinterpret_cast<const Npc_actor*>(a);
        const Animal_info* info = npc->animal_info;
        if (info == nullptr || !aSOI_race_carries_flea(info->race)) continue;
        if (info->id.looks == 0 || info->id.looks == 5) continue;
        if (a->block_x != bx || a->block_z != bz) continue;
        if (me == nullptr || mNpc_GetAnimalMemoryIdx(&me->personal_id, info->memory, ANIMAL_MEMORY_NUM) == -1) continue;
        if (npc->insect != nullptr) continue;
        return a;
    }
    return nullptr;
}

// Zeroes weights and rewrites areas in entries, so the caller has to pass a scratch copy and not
// the cached table. On success set_data holds the kind and a first unit or host.
bool aSOI_ins_decide_insect(Actor* manager, Game_play* play, aSOI_range_entry* entries, s32 count) {
    const Set_Manager_actor* m = reinterpret_cast<Set_Manager_actor*>(manager);
    const s32 bx = m->block_x;
    const s32 bz = m->block_z;
    bool passed[aSOI_LIVE_AREA_NUM] = {};
    for (s32 type = 0; type < aSOI_LIVE_AREA_NUM; type++) {
        bool ok;
        if (type == 15) ok = aSOI_get_ball(play, bx, bz) != nullptr;
        else if (type == 16) ok = aSOI_get_nomi_npc(play, bx, bz) != nullptr;
        else ok = aSOI_chk_live_area(type, bx, bz);
        if (type == 19 && ok) {
            // Butterflies settle on flowers when there are some, else anywhere.
            const u8 to = aSOI_chk_live_area(2, bx, bz) ? 2 : 4;
            for (s32 i = 0; i < count; i++) {
                if (entries[i].live_area == 19) entries[i].live_area = to;
            }
        }
        passed[type] = ok;
        if (!ok) {
            for (s32 i = 0; i < count; i++) {
                if (entries[i].live_area == type) entries[i].weight = 0.0f;
            }
        }
    }
    bool forced = false;
    const aSOI_range_table* t = range_table(manager);
    if (mFI_BkNum2BlockKind(bx, bz) & 0x200000) {
        forced = true;
        // From three pieces of trash on, only entries of area 12 stay in the draw.
        if (t->trash[bx & 1] > 2) {
            for (s32 i = 0; i < count; i++) entries[i].weight = entries[i].live_area == 12 ? 100.0f : 0.0f;
        }
    } else if (passed[10] || passed[11]) {
        for (s32 i = 0; i < count; i++) {
            const bool keep = (entries[i].live_area == 10 && passed[10]) || (entries[i].live_area == 11 && passed[11]);
            if (!keep) entries[i].weight = 0.0f;
        }
        forced = true;
    }
    const s32 idx = aSOI_ins_get_idx(entries, count, forced, mFAs_GetFieldRank());
    if (idx < 0) return false;
    const aSOI_range_entry& e = entries[idx];
    // Areas above 18 have no unit to offer. An entry of area 20 can still win the draw, and the
    // block then gets no insect this time.
    if (e.live_area > 18) return false;
    aSOI_set_data& d = set_data;
    d.live_type = e.live_area;
    d.block_x = bx;
    d.block_z = bz;
    if (e.live_area == 15) {
        d.host = aSOI_get_ball(play, bx, bz);
        d.live_count = d.host != nullptr ? 1 : 0;
    } else if (e.live_area == 16) {
        d.host = aSOI_get_nomi_npc(play, bx, bz);
        d.live_count = d.host != nullptr ? 1 : 0;
    } else {
        // Only units 2 to 13 are candidates, which keeps insects two units away from the block's
        // edges.
        for (s32 z = 2; z <= 13; z++) {
            for (s32 x = 2; x <= 13; x++) {
                if (aSOI_unit_rule(e.live_area, bx, bz, x, z)) {
                    d.live[z - 2] = static_cast<u16>(d.live[z - 2] | (1u << x));
                    d.live_count++;
                }
            }
        }
    }
    if (d.live_count <= 0) return false;
    aSOI_ins_set_insect_data(e.kind, false);
    return d.ready != 0;
}

bool aSOI_ins_make_sub(Actor* manager, Game_play* play, Insect_clip* clip) {
    const Set_Manager_actor* m = reinterpret_cast<Set_Manager_actor*>(manager);
    aSOI_set_data& d = set_data;
    Insect_make_data data{};
    data.kind = d.kind;
    mFI_BkandUtNum2Wpos(&data.position, m->block_x, m->block_z, d.unit_x, d.unit_z);
    // Units are 40 wide, so 20 on each axis is half a unit.
    data.position.x += 20.0f;
    data.position.z += 20.0f;
    data.extra = d.extra;
    data.game = play;
    bool made = true;
    if (d.live_type == 15 || d.live_type == 16) {
        // For a hosted insect the unit is still the 255 set at the start, so the position worked
        // out above means nothing and is replaced by the host's.
        if (d.host != nullptr) data.position = d.host->world.position;
        Actor* insect = clip->make_insect(&data, 0);
        if (insect == nullptr) {
            made = false;
        } else {
            insect->parent = d.host;
            if (d.live_type == 16) {
                // The villager is told of the insect as well; aSOI_get_nomi_npc passes over one
                // whose insect field is set.
                Npc_clip* npc = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
                if (npc != nullptr && npc->set_insect_actor != nullptr) npc->set_insect_actor(d.host, insect);
            }
        }
    } else if (d.kind == 38) {
        clip->make_ant(&data, static_cast<s8>(m->block_x), static_cast<s8>(m->block_z));
    } else {
        made = clip->make_insect(&data, 0) != nullptr;
    }
    // The chosen unit is used up, so another insect needs a fresh aSOI_ins_set_insect_data call
    // first.
    d.ready = 0;
    return made;
}

bool aSOI_ins_make(Actor* manager, Game_play* play) {
    Insect_clip* clip = static_cast<Insect_clip*>(CLIP(CLIP_INSECT));
    aSOI_set_data& d = set_data;
    if (clip == nullptr || clip->make_insect == nullptr || clip->make_ant == nullptr || !d.ready) return false;
    const s32 kind = d.kind;
    // Kinds 10 and 27 come in groups of 6 to 8, other kinds singly unless area 12 sets the number
    // below.
    s32 count = (kind == 10 || kind == 27) ? 6 + static_cast<s32>(3.0f * fqrand()) : 1;
    if (d.live_type == 12) {
        const aSOI_range_table* t = range_table(manager);
        count = t->trash[d.block_x & 1];
        // Up to three pieces give one insect each; beyond that the number is drawn from 3 up to
        // the count, so 5 pieces give 3, 4 or 5.
        if (count > 3) count = 3 + static_cast<s32>(fqrand() * static_cast<f32>(count - 2));
    }
    bool any = false;
    // A failure part way ends the batch but keeps the insects already made, and the result is
    // still true.
    while (count != 0 && d.live_count > 0) {
        if (!aSOI_ins_make_sub(manager, play, clip)) break;
        any = true;
        count--;
        if (count != 0) aSOI_ins_set_insect_data(kind, true);
        if (!d.ready) break;
    }
    return any;
}

// Entry point for one block: returns 1 when at least one insect was made. A block that already has
// live insects, or whose kind has bit 0x400000, is turned away before set_data or the cached table
// is touched.
s32 aSOI_insect_set(Actor* manager, Game_play* play) {
    const Set_Manager_actor* m = reinterpret_cast<Set_Manager_actor*>(manager);
    Insect_clip* clip = static_cast<Insect_clip*>(CLIP(CLIP_INSECT));
    if (clip == nullptr || clip->chk_live_insect == nullptr) return 0;
    if (clip->chk_live_insect(m->block_x, m->block_z, play)) return 0;
    if (mFI_BkNum2BlockKind(m->block_x, m->block_z) & 0x400000) return 0;
    std::memset(&set_data, 0, sizeof(set_data));
    set_data.unit_x = set_data.unit_z = 255;
    set_data.extra = -1;
    aSOI_ins_renew_check_range_table(manager, play);
    const aSOI_range_table* t = range_table(manager);
    if (t->count == 0) return 0;
    aSOI_range_entry scratch[aSOI_RANGE_MAX];
    std::memcpy(scratch, t->entries, sizeof(scratch));
    if (!aSOI_ins_decide_insect(manager, play, scratch, t->count)) return 0;
    return aSOI_ins_make(manager, play) ? 1 : 0;
}

// Tells whether the block is one of the event's five. While event 64 has status 1, an entry lying
// on the block of kind 0x8000 is first moved elsewhere in the shared event area, so the change
// holds for later calls, and that block answers false.
bool aSOI_check_hitodama_set_block(s32 bx, s32 bz) {
    u8* table = mEv_get_common_area(114, 55);
    if (table == nullptr) return false;
    s32 pool_x = -1, pool_z = -1;
    if (mEv_check_status(64, 1) && mFI_BlockKind2BkNum(&pool_x, &pool_z, 0x8000) && pool_x == bx && pool_z == bz) {
        bool moved = false;
        for (s32 i = 0; i < 5; i++) {
            if (table[i] != bx || table[5 + i] != bz) continue;
            for (;;) {
                const s32 x = static_cast<s32>(5.0f * fqrand()) + 1;
                const s32 z = static_cast<s32>(6.0f * fqrand()) + 1;
                // The new block may share neither column nor row with the old one and may not be
                // listed already. With x from 1 to 5 and z from 1 to 6 at least 20 blocks remain
                // against five listed, so the loop can end.
                if (x == bx || z == bz) continue;
                bool listed = false;
                for (s32 j = 0; j < 5; j++) {
                    if (table[j] == x && table[5 + j] == z) listed = true;
                }
                if (listed) continue;
                table[i] = static_cast<u8>(x);
                table[5 + i] = static_cast<u8>(z);
                moved = true;
                break;
            }
        }
        if (moved) return false;
    }
    for (s32 i = 0; i < 5; i++) {
        if (table[i] == bx && table[5 + i] == bz) return true;
    }
    return false;
}

u16 aSOI_get_insect_now(void) {
    const s32 term = aSOI_hour_to_term(common_data.time.now_time.hour);
    const aSOI_term_info info = aSOI_ins_chk_term_info();
    const aSOI_table& t = l_insect_month[info.a][term];
    // Every entry of the current month's list is equally likely, whatever its weight, with one
    // extra slot for 0x2D26: nine entries give it a chance of 1 in 10. The blend's other list is
    // not used.
    const s32 k = static_cast<s32>(fqrand() * static_cast<f32>(t.count + 1));
    if (k < t.count) return static_cast<u16>(aINS_ITEM_BASE + t.entries[k].kind);
    return 0x2D26;
}
