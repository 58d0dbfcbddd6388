// Fish spawning: the half-month calendars (with a blend into the next
// half-month over the days around its start), the hour, the weather, the
// fishing tourney and the town's rank decide which fish a block gets; the
// kind decides on which water unit it starts.
#include "ac_set_ovl_gyoei.h"
#include "ac_gyoei.h"

#include "actor/insects/ac_set_manager.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_assessment.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "services/lb_rtc.h"

#include <cstring>

// Fills one block per call of aSOG_gyoei_set. A weighted list is built in the set manager's keep
// area, copied to copy_range and drawn from by index; a water unit for the drawn kind then goes
// into set_data, and make turns that into an actor through the clip. Both statics are overwritten
// by the next call, so the steps have to run in this order. The half-month state lives in the save
// and is redrawn as a side effect of reading it. aSOG_get_fish_now shares the calendars and that
// state, but leaves the working list and set_data alone.
u32 mFI_BkNum2BlockKind(s32 block_x, s32 block_z);
void mFI_BkandUtNum2CenterWpos(xyz_t* pos, s32 bx, s32 bz, s32 lx, s32 lz);

static_assert(aSOG_KEEP_OFFSET + sizeof(aSOG_range_table) <= aSetMgr_KEEP_SIZE,
              "the fish range list fits behind the insects' in the keep area");

namespace {

constexpr u32 kRiver = 0x80, kWaterfall = 0x100, kTourneyKind = 0x200, kSea = 0x800, kPool = 0x8000;
constexpr u32 kIsland = 0x200000, kOpenSea = 0x400000;
constexpr u8 kCoelacanthMade = 0x40;

// Indexed by field rank. The factor shrinks each entry's share of the draw but not the sum, so
// rank 0 leaves half the range on no fish, while ranks 3 to 6 leave none.
const f32 env_rate[7] = {0.5f, 0.75f, 0.875f, 1.0f, 1.0f, 1.0f, 1.0f};
// Share of today's lists by days since the change date, falling by sixths from 5/6 to 1/6. The
// next half-month's lists get the remainder.
const f32 rate[5] = {0.8333333f, 0.6666667f, 0.5f, 0.3333333f, 0.1666667f};
const aSOG_range_entry kaseki_data = {aGYO_KIND_KASEKI, 4, 10.0f};
const aSOG_range_entry whale_data = {aGYO_KIND_WHALE, 3, 1.0f};

aSOG_set_data set_data;
// aSOG_gyoei_set reads the kind from here with the index aSOG_gyoei_decide_gyoei returned, so the
// copy must stay untouched between the two.
aSOG_range_table copy_range;

aSOG_range_table* range_table(Actor* manager) {
    return reinterpret_cast<aSOG_range_table*>(reinterpret_cast<Set_Manager_actor*>(manager)->keep +
                                               aSOG_KEEP_OFFSET);
}

void append(aSOG_range_table* t, const aSOG_range_entry& e) {
    // A full list drops further entries silently, so whatever is appended last is lost first.
    if (t->count >= aSOG_RANGE_MAX) return;
    t->entries[t->count++] = e;
}

void copy_list(aSOG_range_table* t, const aSOG_list* list, f32 r) {
    if (list == nullptr) return;
    for (s32 i = 0; i < list->count; i++) {
        const aSOG_entry& e = list->entries[i];
        append(t, {static_cast<s16>(e.kind), static_cast<s8>(e.place), static_cast<f32>(e.weight) * r});
    }
}

void renew(s32 c) {
    // Half-month 23 is the last of the year and wraps to 0. With a draw below 1 the offset
    // truncates to 0 to 5, the range aSOG_gyoei_chk_term_info accepts.
    Save_Set(fish_term_next, static_cast<u8>(c == 23 ? 0 : c + 1));
    Save_Set(fish_term_offset, static_cast<u8>(6.0f * fqrand()));
}

// Days since a fixed origin of a civil date.
s64 day_number(s32 y, s32 m, s32 d) {
    // Years are counted from March, which puts a leap day at the very end of the year. January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const s64 era = (y >= 0 ? y : y - 399) / 400;
    const s64 yoe = y - era * 400;
    // Days since 1 March: March gives 0, and 1 January gives (153 * 10 + 2) / 5 = 306.
    const s64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const s64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}
// Whether the clock is past 0:00 of a day.
bool past(s64 today, const lbRTC_time& now, s64 day) {
    // At exactly 0:00:00 the day itself does not count as past yet; one second later it does.
    return today > day || (today == day && (now.hour | now.min | now.sec) != 0);
}

void add_kaseki(aSOG_range_table* t, s32 time, s32 second) {
    // The pass for the next half-month adds nothing, or a blended list would hold this entry
    // twice.
    if (second != 0) return;
    if (mEnv_NowWeather() != 1 || time == 2) return;
    // make raises this bit once such a fish exists, which keeps the entry out of later lists.
    if (common_data.fish_spawn_flags & kCoelacanthMade) return;
    append(t, kaseki_data);
}

using Builder = void (*)(aSOG_range_table* t, s32 time, s32 term, s32 second, f32 r);

void make_river(aSOG_range_table* t, s32 time, s32 term, s32, f32 r) {
    if (r_month[term] != nullptr) copy_list(t, &r_month[term][time], r);
}
void make_sea(aSOG_range_table* t, s32 time, s32 term, s32 second, f32 r) {
    if (s_month[term] != nullptr) copy_list(t, &s_month[term][time], r);
    add_kaseki(t, time, second);
}
void make_open_sea(aSOG_range_table* t, s32 time, s32 term, s32 second, f32 r) {
    make_sea(t, time, term, second, r);
    // This scales whatever the table already holds, so a second pass would scale the first one's
    // entries again; the caller prevents that by fixing the rate at 1. The whale comes afterwards
    // at its plain weight of 1, against 60 for a calendar weight of 6.
    for (s32 i = 0; i < t->count; i++) t->entries[i].weight *= 10.0f;
    if (second == 0) append(t, whale_data);
}
void make_pond(aSOG_range_table* t, s32 time, s32 term, s32, f32 r) {
    if (p_month[term] != nullptr) copy_list(t, &p_month[term][time], r);
}
void make_tourney(aSOG_range_table* t, s32 time, s32, s32, f32 r) { copy_list(t, &f_event[time], r); }
void make_island(aSOG_range_table* t, s32 time, s32, s32 second, f32 r) {
    copy_list(t, &f_island[time], r);
    add_kaseki(t, time, second);
}

// Reached for river blocks that are not sea. The random draw comes last, so no number is used up
// when neither event is on or the block has none of the three flags.
bool tourney_today(u32 k) {
    if (!mEv_check_status(29, 1) && !mEv_check_status(54, 1)) return false;
    if ((k & (kPool | kTourneyKind | kWaterfall)) == 0) return false;
    return fqrand() < 0.75f;
}

u32 unit_attr(u32 col) { return col >> 26; }

bool water_at(xyz_t p) { return mCoBG_CheckWaterAttribute(mCoBG_Wpos2Attribute(p)) != 0; }

// Deep enough and not sand, at the unit's centre.
bool deep_sea_unit(s32 bx, s32 bz, s32 ux, s32 uz) {
    xyz_t c{};
    mFI_BkandUtNum2CenterWpos(&c, bx, bz, ux, uz);
    const f32 depth = mCoBG_GetWaterHeight(c) - mCoBG_GetBgY_OnlyCenter_FromWpos(c, 0.0f);
    return depth >= 20.0f && !mCoBG_CheckSandUt_ForFish(&c);
}

// Kinds bound to one attribute are settled before the general water test. The two SAKE kinds take
// any water, but on attribute 24 they need the same depth as the sea kinds. The whale is held to
// the middle 6 by 6 units of the 16 by 16 block.
bool unit_suits(s32 kind, u32 attr, s32 bx, s32 bz, s32 ux, s32 uz) {
    if (kind == aGYO_KIND_IWANA) return attr == 13;
    if (kind == 31 || (kind >= 35 && kind <= 38) || (kind >= 40 && kind <= 47)) {
        return attr == 24 && deep_sea_unit(bx, bz, ux, uz);
    }
    if (!mCoBG_CheckWaterAttribute(attr)) return false;
    if (kind == aGYO_KIND_SAKE || kind == aGYO_KIND_RIVER_MOUTH_SAKE) {
        return attr != 24 || deep_sea_unit(bx, bz, ux, uz);
    }
    if (kind == aGYO_KIND_WHALE) return ux >= 5 && ux <= 10 && uz >= 5 && uz <= 10;
    return true;
}

bool block_check(Game_play* play, s32 bx, s32 bz, u32 k) {
    const Gyoei_clip* clip = static_cast<Gyoei_clip*>(CLIP(CLIP_GYOEI));
    // A block that still has a live fish gets no new one.
    if (clip != nullptr && clip->chk_live_gyoei != nullptr && clip->chk_live_gyoei(bx, bz, play)) return false;
    // Sea and river blocks pass without a scan. In others a single unit passing the out-of-sea
    // water test is enough.
    if (k & (kSea | kRiver)) return true;
    const u32* cols = mFI_GetBkNum2ColTop(bx, bz);
    if (cols == nullptr) return false;
    for (s32 i = 0; i < 256; i++) {
        if (mCoBG_CheckWaterAttribute_OutOfSea(unit_attr(cols[i]))) return true;
    }
    return false;
}

void make(Game_play* play, s32 bx, s32 bz) {
    Gyoei_clip* clip = static_cast<Gyoei_clip*>(CLIP(CLIP_GYOEI));
    if (set_data.ready == 0 || clip == nullptr || clip->make_gyoei == nullptr) return;
    xyz_t corner{};
    mFI_BkandUtNum2Wpos(&corner, bx, bz, set_data.unit_x, set_data.unit_z);
    Gyoei_make_data data{};
    data.type = set_data.kind;
    data.position = aSOG_start_position(set_data.kind, corner);
    data.extra = 0;
    data.game = play;
    const s32 made = clip->make_gyoei(&data);
    // Cleared whether or not the actor was made, so one choice is handed over once. The flag below
    // depends on success, which leaves the kind available after a failed make.
    set_data.ready = 0;
    if (made && set_data.kind == aGYO_KIND_KASEKI) common_data.fish_spawn_flags |= kCoelacanthMade;
}

}  // namespace

// For months 1 to 12 the result is 0 to 23; 16 March gives 2 * 2 + 1 = 5.
s32 aSOG_half_month(s32 month, s32 day) { return (month - 1) * 2 + (day > 15 ? 1 : 0); }

s32 aSOG_time_term(s32 hour) {
    if (hour >= 4 && hour <= 8) return 1;
    if (hour >= 9 && hour <= 15) return 2;
    if (hour >= 16 && hour <= 20) return 3;
    return 0;
}

// Before the change date today's lists stand alone, during the window after it they are mixed with
// the next ones, and past the window a new target and offset are drawn. Callers can therefore
// cause a write to the save.
aSOG_term_info aSOG_gyoei_chk_term_info(void) {
    const lbRTC_time& now = common_data.time.now_time;
    const s32 c = aSOG_half_month(now.month, now.day);
    const aSOG_term_info same = {c, c, 1.0f};
    // A stored state that names no half-month (a bad card byte, or a new
    // game's December) is drawn anew before any date is built from it.
    if (Save_Get(fish_term_next) > 23 || Save_Get(fish_term_offset) > 5) renew(c);
    const s32 s = Save_Get(fish_term_next);
    const s32 o = Save_Get(fish_term_offset);
    const s32 diff = s > c ? s - c : c - s;
    // A gap of more than one half-month means the clock has jumped, so the stored target is stale.
    // Target 0 in half-month 23 is the normal turn of the year although the numbers differ by 23;
    // without the exemption it would be redrawn on each call.
    if (diff > 1 && s != 0 && c != 23) {
        renew(c);
        return same;
    }
    // The change date of an odd half-month falls on the 15th, a day before
    // the half-month itself begins.
    const s32 year = ((s & 1) == 0 && s != c && c == 23) ? now.year + 1 : now.year;
    // Target 5 with offset 3 gives 15 March less 3, so the mix runs from just after 0:00 on 12
    // March up to 0:00 on 17 March.
    const s64 change = day_number(year, s / 2 + 1, (s & 1) == 0 ? 1 : 15) - o;
    const s64 today = day_number(now.year, now.month, now.day);
    if (past(today, now, change + 5)) {
        renew(c);
        return same;
    }
    if (past(today, now, change)) {
        s64 days = today - change;
        if (days > 4) days = 4;  // 0:00 of the last day: the last step
        return {c, s, rate[days]};
    }
    return same;
}

void aSOG_gyoei_make_range_data(aSOG_range_table* t, u32 k) {
    const aSOG_term_info info = aSOG_gyoei_chk_term_info();
    t->count = 0;
    const s32 time = aSOG_time_term(common_data.time.now_time.hour);
    Builder build;
    f32 r = info.rate;
    // Sea is tested before river, so a block with both flags draws from a sea list.
    if (k & kSea) {
        if (k & kOpenSea) {
            build = make_open_sea;
            r = 1.0f;
        } else if (k & kIsland) {
            build = make_island;
            r = 1.0f;
        } else {
            build = make_sea;
        }
    } else if (k & kRiver) {
        if (tourney_today(k)) {
            build = make_tourney;
            r = 1.0f;
        } else {
            build = make_river;
        }
    } else {
        build = make_pond;
    }
    build(t, time, info.now, 0, r);
    // With r = 5/6, a weight of 6 counts 5 from today's list and 1 from the next one's. The 1
    // passed as second holds back the extras. Lists that don't follow the calendar have r = 1 and
    // skip this pass.
    if (r != 1.0f) build(t, time, info.next, 1, 1.0f - r);
}

bool aSOG_gyoei_place_check(s32 place, u32 k) {
    switch (place) {
    case 0: return (k & kPool) != 0;
    case 1: return (k & kWaterfall) != 0;
    case 2: return (k & kRiver) != 0 && (k & kSea) != 0;
    default: return true;
    }
}

// Draws by weight and tests the place afterwards. An entry that doesn't suit the block is struck
// out and the draw repeated over the rest, so at most n rounds run. Each round can also end with
// no fish when the rank factor is below 1.
s32 aSOG_gyoei_decide_gyoei(const aSOG_range_table* t, u32 k) {
    if (t->count <= 0) return -1;
    std::memcpy(&copy_range, t, sizeof(copy_range));
    s32 rank = mFAs_GetFieldRank();
    rank = rank < 0 ? 0 : rank > 6 ? 6 : rank;
    const f32 e = env_rate[rank];
    bool tried[aSOG_RANGE_MAX] = {};
    const s32 n = copy_range.count < aSOG_RANGE_MAX ? copy_range.count : aSOG_RANGE_MAX;
    for (s32 attempt = 0; attempt < n; attempt++) {
        f32 sum = 0.0f;
        for (s32 i = 0; i < n; i++) {
            if (!tried[i]) sum += copy_range.entries[i].weight;
        }
        const f32 u = fqrand() * sum;
        f32 g = sum;
        s32 taken = -1;
        for (s32 i = 0; i < n; i++) {
            if (tried[i]) continue;
            // The threshold sinks from the sum. With weights 6 and 4 at rank 0 it goes 10, 7, 5: a
            // u of 7 or more takes the first entry, 5 up to 7 the second, and less than 5 takes
            // nothing.
            g -= copy_range.entries[i].weight * e;
            if (u >= g) {
                taken = i;
                break;
            }
        }
        if (taken < 0) return -1;
        tried[taken] = true;
        if (aSOG_gyoei_place_check(copy_range.entries[taken].place, k)) return taken;
    }
    return -1;
}

s32 aSOG_gyoei_set_gyoei_data(s32 kind, s32 bx, s32 bz) {
    const u32* cols = mFI_GetBkNum2ColTop(bx, bz);
    if (cols == nullptr) return 0;
    u8 units[12 * 12];
    s32 n = 0;
    // The outer two units on each side of the block are left out, so at most 144 units can be
    // stored, the size of the array.
    for (s32 uz = 2; uz <= 13; uz++) {
        for (s32 ux = 2; ux <= 13; ux++) {
            if (unit_suits(kind, unit_attr(cols[uz * 16 + ux]), bx, bz, ux, uz)) {
                units[n++] = static_cast<u8>(uz * 16 + ux);
            }
        }
    }
    if (n == 0) return 0;
    s32 pick = static_cast<s32>(fqrand() * static_cast<f32>(n));
    if (pick >= n) pick = n - 1;
    // The packed unit splits again here: z 5 and x 7 were stored as 87, and 87 & 15 = 7, 87 >> 4 =
    // 5. Setting ready to 1 is what lets make go ahead.
    set_data = {static_cast<u8>(kind), static_cast<u8>(units[pick] & 15), static_cast<u8>(units[pick] >> 4), 1, 0};
    return 1;
}

aSOG_set_data* aSOG_get_set_data(void) { return &set_data; }

xyz_t aSOG_start_position(s32 kind, xyz_t corner) {
    if (kind == aGYO_KIND_IWANA) {
        // This kind tries the point at z + 40, the far edge of the unit, before falling back to
        // the centre.
        const xyz_t fall = {corner.x + 20.0f, corner.y, corner.z + 40.0f};
        if (water_at(fall)) return fall;
        return {corner.x + 20.0f, corner.y, corner.z + 20.0f};
    }
    // Walks the 40 by 40 unit in steps of 1 and takes the first water point. A unit without one
    // yields its centre.
    for (s32 i = 0; i < 40; i++) {
        for (s32 j = 0; j < 40; j++) {
            const xyz_t p = {corner.x + static_cast<f32>(i), corner.y, corner.z + static_cast<f32>(j)};
            if (water_at(p)) return p;
        }
    }
    return {corner.x + 20.0f, corner.y, corner.z + 20.0f};
}

void aSOG_gyoei_set(Actor* manager, Game_play* play) {
    if (manager == nullptr) return;
    const Set_Manager_actor* m = reinterpret_cast<Set_Manager_actor*>(manager);
    const s32 bx = m->block_x, bz = m->block_z;
    const u32 k = mFI_BkNum2BlockKind(bx, bz);
    if (!block_check(play, bx, bz, k)) return;
    // Reset before the draw, so any early return below leaves ready at 0 and no choice from an
    // earlier block behind.
    set_data = {0, 255, 255, 0, -1};
    aSOG_range_table* t = range_table(manager);
    aSOG_gyoei_make_range_data(t, k);
    const s32 idx = aSOG_gyoei_decide_gyoei(t, k);
    if (idx < 0) return;
    if (!aSOG_gyoei_set_gyoei_data(copy_range.entries[idx].kind, bx, bz)) return;
    make(play, bx, bz);
}

// Picks evenly among the river, sea and pond lists that exist for today's half-month, then evenly
// within the list. Weights, the next half-month, place codes and rank play no part. Returns 0 when
// there is no list or the chosen one is empty.
u16 aSOG_get_fish_now(void) {
    const aSOG_term_info info = aSOG_gyoei_chk_term_info();
    const s32 time = aSOG_time_term(common_data.time.now_time.hour);
    const aSOG_list* const* tables[3] = {r_month, s_month, p_month};
    const aSOG_list* lists[3];
    s32 n = 0;
    for (const aSOG_list* const* t : tables) {
        if (t[info.now] != nullptr) lists[n++] = &t[info.now][time];
    }
    if (n == 0) return 0;
    s32 which = static_cast<s32>(fqrand() * static_cast<f32>(n));
    if (which >= n) which = n - 1;
    const aSOG_list* list = lists[which];
    if (list->count == 0) return 0;
    s32 entry = static_cast<s32>(fqrand() * static_cast<f32>(list->count));
    if (entry >= list->count) entry = list->count - 1;
    s32 kind = list->entries[entry].kind;
    // Both SAKE kinds are reported as the same item.
    if (kind == aGYO_KIND_RIVER_MOUTH_SAKE) kind = aGYO_KIND_SAKE;
    return static_cast<u16>(aGYO_ITEM_BASE + kind);
}
