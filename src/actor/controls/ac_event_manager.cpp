// The event manager (see ac_event_manager.h).
//
// Whether an event's layout stands is kept in its status bit 4 of today's
// list, which outlives scenes; the structures themselves are taken off the
// item layer at every scene end (mEv_finish), so a saved town never keeps an
// event's tent, and the next scene's manager puts them back while the event
// runs. Event characters live in event places: the manager makes one when
// its place's block is shown and it has no actor, so a character that left
// (and moved its place) comes back where it went.
//
// The alarm's ring state is the run-time alarm record: a clock-time alarm
// (kind 1) is due at its hour and minute every day; a span alarm (kind 0)
// is due its hours and minutes after the manager first saw it on, once.
// Alarm bytes out of range never ring.
#include "ac_event_manager.h"

#include "actors/actor_neighbours.h"
#include "actor/structures/ac_bridge_a.h"
#include "actor/structures/ac_structure.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "field/m_field_reserve.h"
#include "frame/m_common_data.h"
#include "player_records/m_house_records_types.h"
#include "frame/m_play.h"
#include "player_records/m_home.h"
#include "pc_data_objects.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_record.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_home_info_types.h"

namespace {
constexpr u16 kEventBlockKind = 0x8000;
constexpr u32 kShrineBlockKind = 0x4;
}  // namespace

mEvMN_layout_row mEvMN_layout[mEvMN_LAYOUT_NUM] = {
    // event, kind, site, block x, z, unit x, z, pad, name, angle
    {24, mEvMN_ROW_STRUCTURE, mEvMN_SITE_FREE, 0, 0, 0, 0, 0, 0x5849, 0},        // summer camp: tent
    {77, mEvMN_ROW_STRUCTURE, mEvMN_SITE_FREE, 0, 0, 0, 0, 0, 0x5827, 0},        // fortune-teller: wagon
    {76, mEvMN_ROW_STRUCTURE, mEvMN_SITE_FREE, 0, 0, 0, 0, 0, 0x5828, 0},        // designer: car
    {32, mEvMN_ROW_STRUCTURE, mEvMN_SITE_EVENT_BLOCK, 0, 0, 5, 6, 0, 0x582D, 0},  // fireworks: stall
    {32, mEvMN_ROW_STRUCTURE, mEvMN_SITE_EVENT_BLOCK, 0, 0, 10, 6, 0, 0x582E, 0},
    {7, mEvMN_ROW_STRUCTURE, mEvMN_SITE_EVENT_BLOCK, 0, 0, 7, 5, 0, 0x5845, 0},   // groundhog: stage
    {7, mEvMN_ROW_NPC, mEvMN_SITE_EVENT_BLOCK, 0, 0, 8, 8, 0, 0xD087, 0},          // the chief
    {7, mEvMN_ROW_NPC, mEvMN_SITE_EVENT_BLOCK, 0, 0, 5, 11, 0, 0xD088, (s16)0x8000},  // listeners
    {7, mEvMN_ROW_NPC, mEvMN_SITE_EVENT_BLOCK, 0, 0, 7, 11, 0, 0xD089, (s16)0x8000},
    {7, mEvMN_ROW_NPC, mEvMN_SITE_EVENT_BLOCK, 0, 0, 9, 11, 0, 0xD08A, (s16)0x8000},
    {7, mEvMN_ROW_NPC, mEvMN_SITE_EVENT_BLOCK, 0, 0, 11, 11, 0, 0xD08B, (s16)0x8000},
    {7, mEvMN_ROW_CONTROL, mEvMN_SITE_EVENT_BLOCK, 0, 0, 0, 0, 0, 236, 0},         // the ceremony's control
    {1, mEvMN_ROW_NPC, mEvMN_SITE_FIXED, 0, 0, 6, 10, 0, 0xD058, 0},               // shrine visitors
    {1, mEvMN_ROW_NPC, mEvMN_SITE_FIXED, 0, 0, 8, 10, 0, 0xD059, 0},
    {1, mEvMN_ROW_NPC, mEvMN_SITE_FIXED, 0, 0, 6, 12, 0, 0xD05A, 0},
    {1, mEvMN_ROW_NPC, mEvMN_SITE_FIXED, 0, 0, 8, 12, 0, 0xD05B, 0},
    {108, mEvMN_ROW_NPC, mEvMN_SITE_HIDE, 0, 0, 8, 8, 0, 0xD08D, 0},            // the hiding turkey
    {1, mEvMN_ROW_CONTROL, mEvMN_SITE_FIXED, 0, 0, 0, 0, 0, 155, 0},             // the shrine visit's control
    {4, mEvMN_ROW_CONTROL, mEvMN_SITE_FIXED, 1, 1, 0, 0, 0, 120, 0},             // the April-fool control
    {108, mEvMN_ROW_STRUCTURE, mEvMN_SITE_EVENT_BLOCK, 0, 0, 4, 6, 0, 0x5846, 0},   // harvest festival: tables
    {108, mEvMN_ROW_STRUCTURE, mEvMN_SITE_EVENT_BLOCK, 0, 0, 11, 6, 0, 0x5847, 0},
    {108, mEvMN_ROW_STRUCTURE, mEvMN_SITE_EVENT_BLOCK, 0, 0, 7, 10, 0, 0x5848, 0},  // the one with the fork
    {49, mEvMN_ROW_NPC, mEvMN_SITE_VILLAGER, 0, 0, 0, 0, 0, 0xD020, 0},           // Halloween: the first five
    {49, mEvMN_ROW_NPC, mEvMN_SITE_VILLAGER, 1, 0, 0, 0, 0, 0xD021, 0},           // villagers in costume
    {49, mEvMN_ROW_NPC, mEvMN_SITE_VILLAGER, 2, 0, 0, 0, 0, 0xD022, 0},
    {49, mEvMN_ROW_NPC, mEvMN_SITE_VILLAGER, 3, 0, 0, 0, 0, 0xD023, 0},
    {49, mEvMN_ROW_NPC, mEvMN_SITE_VILLAGER, 4, 0, 0, 0, 0, 0xD024, 0},
};
PC_DATA_OBJECT(mEvMN_layout);

namespace {

Event_Manager_clip* the_clip() { return static_cast<Event_Manager_clip*>(CLIP(CLIP_EVENT_MANAGER)); }

s32 today_index(s32 type) {
    const mEv_runtime& ev = common_data.event;
    const s32 n = ev.today_count < 0 ? 0 : (ev.today_count > mEv_TODAY_NUM ? mEv_TODAY_NUM : ev.today_count);
    for (s32 i = 0; i < n; i++) {
        if (ev.today[i].type == type) return i;
    }
    return -1;
}
u8 raw_status(s32 type) {
    const s32 i = today_index(type);
    return i < 0 ? 0 : common_data.event.today[i].status;
}
void clear_status(s32 type, u8 bits) {
    const s32 i = today_index(type);
    if (i >= 0) common_data.event.today[i].status &= static_cast<u8>(~bits);
}

// Event places of characters are kept under the row's index.
s32 place_id(const mEvMN_layout_row& r) { return static_cast<s32>(&r - mEvMN_layout); }

// The first free reserve plot of the town (its top-left unit).
bool free_plot(s32* bx, s32* bz, s32* ux, s32* uz) {
    for (s32 z = 1; z <= 6; z++) {
        for (s32 x = 1; x <= 5; x++) {
            const Item_no* grid = mFI_BkNumtoUtFGTop(x, z);
            if (grid == nullptr) continue;
            for (s32 u = 0; u < 256; u++) {
                if (grid[u] >= 0x5810 && grid[u] <= 0x5824) {
                    *bx = x;
                    *bz = z;
                    *ux = u % 16;
                    *uz = u / 16;
                    return true;
                }
            }
        }
    }
    return false;
}

bool block_shown(Game_play* play, s32 bx, s32 bz);

// A town block that no event place uses and that the player does not stand
// in (nor, with out_of_sight, sees as a neighbour).
bool free_block(bool out_of_sight, s32* bx, s32* bz) {
    Event_Manager_clip* clip = the_clip();
    Game_play* play = clip != nullptr ? clip->play : nullptr;
    for (s32 z = 1; z <= 6; z++) {
        for (s32 x = 1; x <= 5; x++) {
            if (!mFI_BlockCheck(x, z)) continue;
            if (play != nullptr && play->block_table.block_x == x && play->block_table.block_z == z) continue;
            if (out_of_sight && play != nullptr && block_shown(play, x, z)) continue;
            bool used = false;
            for (s32 i = 0; i < mEv_PLACE_NUM; i++) {
                const mEv_place& p = common_data.event.places[i];
                used = used || ((common_data.event.place_mask & (1u << i)) && p.block_x == x && p.block_z == z);
            }
            if (used) continue;
            *bx = x;
            *bz = z;
            return true;
        }
    }
    return false;
}

// The town villager a villager row names (its block x is the slot), or
// null when that slot holds none.
const Animal_info* row_villager(const mEvMN_layout_row& r) {
    if (r.site != mEvMN_SITE_VILLAGER || r.block_x >= ANIMAL_NUM_MAX) return nullptr;
    const Animal_info& v = Save_Get(animals)[r.block_x];
    return mNpc_IsVillagerId(v.id.npc_id) ? &v : nullptr;
}

// The block and unit of a row, or false when its site does not exist.
bool row_site(const mEvMN_layout_row& r, s32* bx, s32* bz, s32* ux, s32* uz) {
    *ux = r.unit_x & 15;
    *uz = r.unit_z & 15;
    switch (r.site) {
        case mEvMN_SITE_EVENT_BLOCK:
            return mFI_BlockKind2BkNum(bx, bz, kEventBlockKind) != 0;
        case mEvMN_SITE_FIXED:
            if (r.event == 1) return mFI_BlockKind2BkNum(bx, bz, kShrineBlockKind) != 0;
            *bx = r.block_x;
            *bz = r.block_z;
            return mFI_BlockCheck(*bx, *bz) != 0;
        case mEvMN_SITE_FREE: {
            if (mEv_place* p = mEv_get_common_place(r.event, mEvMN_FREE_SITE_ID)) {
                *bx = p->block_x;
                *bz = p->block_z;
                *ux = p->unit_x;
                *uz = p->unit_z;
                return mFI_BlockCheck(*bx, *bz) && *ux >= 0 && *ux < 16 && *uz >= 0 && *uz < 16;
            }
            if (!free_plot(bx, bz, ux, uz)) return false;
            if (mEv_place* p = mEv_reserve_common_place(r.event, mEvMN_FREE_SITE_ID)) {
                p->block_x = *bx;
                p->block_z = *bz;
                p->unit_x = *ux;
                p->unit_z = *uz;
                p->actor_name = r.name;
            }
            return true;
        }
        case mEvMN_SITE_VILLAGER: {
            const Animal_info* v = row_villager(r);
            if (v == nullptr) return false;
            *bx = v->home_block_x;
            *bz = v->home_block_z;
            *ux = v->home_ut_x;
            *uz = v->home_ut_z;
            return mFI_BlockCheck(*bx, *bz) && *ux < 16 && *uz < 16;
        }
        case mEvMN_SITE_HIDE:
            // A character already hiding keeps its place (it is found there).
            if (mEv_place* p = mEv_get_common_place(r.event, place_id(r))) {
                *bx = p->block_x;
                *bz = p->block_z;
                *ux = p->unit_x;
                *uz = p->unit_z;
                return true;
            }
            return free_block(true, bx, bz);
        default:
            return false;
    }
}

void place_event(Game_play* play, s32 type) {
    for (const mEvMN_layout_row& r : mEvMN_layout) {
        if (r.event != type || r.event == 0) continue;
        s32 bx, bz, ux, uz;
        if (!row_site(r, &bx, &bz, &ux, &uz)) continue;
        switch (r.kind) {
            case mEvMN_ROW_STRUCTURE:
                mFI_SetFGStructure_common(r.name, bx, bz, ux, uz, 0);
                break;
            case mEvMN_ROW_NPC:
                if (mEv_get_common_place(type, place_id(r)) == nullptr) {
                    if (mEv_place* p = mEv_reserve_common_place(type, place_id(r))) {
                        p->block_x = bx;
                        p->block_z = bz;
                        p->unit_x = ux;
                        p->unit_z = uz;
                        p->actor_name = r.name;
                    }
                }
                if (mNpc_GetSameEventNpc(r.name) == nullptr) {
                    const Animal_info* v = row_villager(r);
                    mNpc_RegistEventNpc(r.name, r.name, v != nullptr ? v->id.npc_id : 0, 0);
                }
                break;
            case mEvMN_ROW_CONTROL:
                if (play != nullptr && Actor_info_name_search(&play->actor_info, static_cast<s16>(r.name),
                                                              ACTOR_PART_CONTROL) == nullptr) {
                    Actor_info_make_actor(&play->actor_info, play, static_cast<s16>(r.name), 0, 0, 0, 0, 0, 0, -1, -1,
                                          -1, 0, 0, -1, -1);
                }
                break;
            default:
                break;
        }
    }
    // The turkey has met nobody yet where it hides now.
    if (type == mEvMN_TURKEY_EVENT) common_data.event.turkey_met = 0;
    mEv_set_status(type, mEv_STATUS_PLACED | mEv_STATUS_PLACE);
}

// After a meeting (status 64) the turkey hides elsewhere, once it is out of
// the scene: moving it while it stands in view would make it vanish.
void move_turkey(Game_play* play) {
    const u8 st = raw_status(mEvMN_TURKEY_EVENT);
    if (!(st & mEv_STATUS_TALKED) || !(st & mEv_STATUS_PLACED) || (st & mEv_STATUS_OVER)) return;
    if (Actor_info_fgName_search(&play->actor_info, mEvMN_TURKEY_NPC, ACTOR_PART_NPC) != nullptr) return;
    for (const mEvMN_layout_row& r : mEvMN_layout) {
        if (r.event != mEvMN_TURKEY_EVENT || r.kind != mEvMN_ROW_NPC || r.name != mEvMN_TURKEY_NPC) continue;
        mEv_place* p = mEv_get_common_place(mEvMN_TURKEY_EVENT, place_id(r));
        s32 bx, bz;
        // With no other block to hide in it stays where it is.
        if (p != nullptr && free_block(true, &bx, &bz)) {
            p->block_x = bx;
            p->block_z = bz;
            p->unit_x = r.unit_x & 15;
            p->unit_z = r.unit_z & 15;
        }
    }
    clear_status(mEvMN_TURKEY_EVENT, mEv_STATUS_TALKED);
    common_data.event.turkey_met = 0;
}

void take_structures(s32 type) {
    for (const mEvMN_layout_row& r : mEvMN_layout) {
        if (r.event != type || r.event == 0 || r.kind != mEvMN_ROW_STRUCTURE) continue;
        s32 bx, bz, ux, uz;
        if (r.site == mEvMN_SITE_FREE) {
            mEv_place* p = mEv_get_common_place(type, mEvMN_FREE_SITE_ID);
            if (p == nullptr) continue;
            bx = p->block_x;
            bz = p->block_z;
            ux = p->unit_x;
            uz = p->unit_z;
        } else if (!row_site(r, &bx, &bz, &ux, &uz)) {
            continue;
        }
        mFI_SetFGStructure_common(r.name, bx, bz, ux, uz, 1);
    }
}

void remove_event(Game_play* play, s32 type) {
    take_structures(type);
    for (const mEvMN_layout_row& r : mEvMN_layout) {
        if (r.event != type || r.event == 0) continue;
        if (r.kind == mEvMN_ROW_NPC) {
            if (play != nullptr) {
                if (Actor* a = Actor_info_fgName_search(&play->actor_info, r.name, ACTOR_PART_NPC)) Actor_delete(a);
            }
            mNpc_UnRegistEventNpc(mNpc_GetSameEventNpc(r.name));
            mEv_clear_common_place(type, place_id(r));
        } else if (r.kind == mEvMN_ROW_CONTROL && play != nullptr) {
            if (Actor* a = Actor_info_name_search(&play->actor_info, static_cast<s16>(r.name), ACTOR_PART_CONTROL)) {
                Actor_delete(a);
            }
        }
    }
    mEv_clear_common_place(type, mEvMN_FREE_SITE_ID);
    clear_status(type, mEv_STATUS_PLACED | mEv_STATUS_PLACE);
}

// Types that have rows, each once.
template <class F>
void each_layout_type(F f) {
    u8 seen[mEvMN_LAYOUT_NUM];
    s32 n = 0;
    for (const mEvMN_layout_row& r : mEvMN_layout) {
        if (r.event == 0) continue;
        bool dup = false;
        for (s32 i = 0; i < n; i++) dup = dup || seen[i] == r.event;
        if (dup) continue;
        seen[n++] = r.event;
        f(r.event);
    }
}

bool block_shown(Game_play* play, s32 bx, s32 bz) {
    if (play->block_table.block_x == bx && play->block_table.block_z == bz) return true;
    return mFI_SeamlessNear(bx, bz) != 0;
}

// The returning villager comes while its record's dates allow and the
// current player has not talked to it; it wears that villager's looks. A
// record naming no villager (a card's bytes) makes nothing.
bool regist_returning_villager() {
    mGH_check_delete();
    if (!mGH_check_birth()) return false;
    const u16 who = Save_Get(return_animal).npc_id;
    if (who < 0xE000 || who > 0xEFFF) return false;
    if (mNpc_GetSameMaskNpc(mEvMN_RETURN_NPC) != nullptr) return true;
    return mNpc_RegistMaskNpc(mEvMN_RETURN_NPC, who, 0) != 0;
}

void spawn_characters(Game_play* play) {
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (clip == nullptr || clip->setupActor_proc == nullptr) return;
    const mEv_runtime& ev = common_data.event;
    for (s32 i = 0; i < mEv_PLACE_NUM; i++) {
        if (!(ev.place_mask & (1u << i))) continue;
        const mEv_place& p = ev.places[i];
        if (p.actor_name < 0xD000 || p.actor_name > 0xEFFF) continue;
        if (!(raw_status(p.type) & mEv_STATUS_RUN) || (raw_status(p.type) & mEv_STATUS_OVER)) continue;
        if (!block_shown(play, p.block_x, p.block_z)) continue;
        if (p.unit_x < 0 || p.unit_x > 15 || p.unit_z < 0 || p.unit_z > 15) continue;
        if (Actor_info_fgName_search(&play->actor_info, p.actor_name, ACTOR_PART_NPC) != nullptr) continue;
        if (p.actor_name == 0xD075) regist_mask_maskcat();
        if (p.actor_name == mEvMN_RETURN_NPC && !regist_returning_villager()) continue;
        clip->setupActor_proc(play, p.actor_name, -1, -1, 0, p.block_x, p.block_z, p.unit_x, p.unit_z);
    }
}

// ---- the snowman event's snowballs ----

bool snowman_on_field() {
    for (s32 z = 0; z < mFI_GetBlockZMax(); z++) {
        for (s32 x = 0; x < mFI_GetBlockXMax(); x++) {
            const Item_no* grid = mFI_BkNumtoUtFGTop(x, z);
            if (grid == nullptr) continue;
            for (s32 u = 0; u < 256; u++) {
                if (grid[u] == 0xA008 || grid[u] == 0xA00B || grid[u] == 0xA00E) return true;
            }
        }
    }
    return false;
}

}  // namespace

s32 mEvMN_snowman_date_allows(void) {
    const u8* made = common_data.save.save.snowman_born_time;
    if (made[0] == 0 && made[1] == 0 && made[2] == 0 && made[3] == 0) return 1;
    const lbRTC_time& now = common_data.time.now_time;
    // From the making hour to 5:00 of the next day no new snowballs come.
    const s32 made_day = mEvMN_day_number(2000 + made[0], made[1], made[2]);
    const s32 today = mEvMN_day_number(now.year, now.month, now.day);
    if (made_day < 0 || today < 0) return 1;
    if (today == made_day) return now.hour < made[3] ? 1 : 0;
    if (today == made_day + 1) return now.hour >= 5 ? 1 : 0;
    return 1;
}

s32 mEvMN_day_number(s32 year, s32 month, s32 day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return -1;
    // Days since 1 March of year 0 (proleptic Gregorian).
    const s32 y = month <= 2 ? year - 1 : year;
    const s32 m = month <= 2 ? month + 9 : month - 3;
    return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day - 1;
}

s32 mEvMN_place_snowballs(void) {
    if (!(raw_status(mEvMN_SNOW_EVENT) & mEv_STATUS_RUN) || (raw_status(mEvMN_SNOW_EVENT) & mEv_STATUS_OVER)) return 0;
    if (mEv_get_common_place(mEvMN_SNOW_EVENT, mEvMN_SNOW_PLACE) != nullptr ||
        mEv_get_common_place(mEvMN_SNOW_EVENT, mEvMN_SNOW_PLACE + 1) != nullptr)
        return 0;
    if (snowman_on_field() || !mEvMN_snowman_date_allows()) return 0;
    s32 bx, bz;
    if (!free_block(false, &bx, &bz)) return 0;
    for (s32 part = 0; part < 2; part++) {
        mEv_place* p = mEv_reserve_common_place(mEvMN_SNOW_EVENT, mEvMN_SNOW_PLACE + part);
        if (p == nullptr) {
            mEv_clear_common_place(mEvMN_SNOW_EVENT, mEvMN_SNOW_PLACE);
            return 0;
        }
        p->block_x = bx;
        p->block_z = bz;
        p->unit_x = part == 0 ? 6 : 9;
        p->unit_z = 8;
        p->actor_name = static_cast<u16>(0x800D + part);
    }
    pc_log("[PC] event: snowballs put in block %d,%d\n", (int)bx, (int)bz);
    return 1;
}

namespace {

void spawn_snowballs(Game_play* play) {
    for (s32 part = 0; part < 2; part++) {
        const mEv_place* p = mEv_get_common_place(mEvMN_SNOW_EVENT, mEvMN_SNOW_PLACE + part);
        if (p == nullptr || !block_shown(play, p->block_x, p->block_z)) continue;
        if (p->unit_x < 0 || p->unit_x > 15 || p->unit_z < 0 || p->unit_z > 15) continue;
        if (Actor_info_fgName_search(&play->actor_info, p->actor_name, ACTOR_PART_BG) != nullptr) continue;
        xyz_t c;
        mFI_BkandUtNum2CenterWpos(&c, p->block_x, p->block_z, p->unit_x, p->unit_z);
        c.y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, c, 0.0f);
        Actor_info_make_actor(&play->actor_info, play, 27, c.x, c.y, c.z, 0, 0, 0, static_cast<s8>(p->block_x),
                              static_cast<s8>(p->block_z), -1, p->actor_name, 0, -1, -1);
    }
}

// ---- the bridge on its booked day ----

// The bridge's seven units as its two items lay them (the deck's centre, the
// four half units beside it, the two ends on the banks).
struct BridgeUnit {
    s8 dx, dz;
    bool end;
};
constexpr BridgeUnit kBridgeUnits[2][7] = {
    {{0, 0, false}, {0, -1, false}, {-1, 0, false}, {1, 0, false}, {0, 1, false}, {1, -1, true}, {-1, 1, true}},
    {{0, 0, false}, {0, -1, false}, {1, 0, false}, {-1, 0, false}, {0, 1, false}, {-1, -1, true}, {1, 1, true}},
};
constexpr u16 kBridgeItems[2] = {aBridgeA_ITEM, aBridgeA_ITEM2};

// River water the deck may stand over (still or flowing, not a fall), and
// the bank ground its ends may rest on.
bool river_water(u32 attr) { return attr == 12 || (attr >= 14 && attr <= 21); }
bool bank_ground(u32 attr) { return attr < 12; }

bool bridge_fits(const Item_no* grid, s32 bx, s32 bz, s32 ux, s32 uz, s32 which) {
    const s32 wx = bx * 16 + ux, wz = bz * 16 + uz;
    if (!river_water(mCoBG_UtNum2BgAttr(wx, wz))) return false;
    s32 end_height = -1;
    for (const BridgeUnit& u : kBridgeUnits[which]) {
        // Nothing on the item layer is covered: the bridge's markers would
        // take its place.
        if (grid[(uz + u.dz) * 16 + ux + u.dx] != 0) return false;
        if (!u.end) continue;
        const s32 x = wx + u.dx, z = wz + u.dz;
        if (!bank_ground(mCoBG_UtNum2BgAttr(x, z))) return false;
        const s32 h = mFI_UtNum2UtKeepH(x, z);
        if (end_height >= 0 && h != end_height) return false;
        end_height = h;
    }
    return true;
}

}  // namespace

s32 mEvMN_bridge_site(s32 bx, s32 bz, s32* ux, s32* uz, u16* item) {
    const Item_no* grid = mFI_BlockCheck(bx, bz) ? mFI_BkNumtoUtFGTop(bx, bz) : nullptr;
    if (grid == nullptr) return 0;
    // Rows north to south, units west to east, the first diagonal first: the
    // first unit where one of the two diagonals fits. The border units stay
    // free, so the whole layout lies in the block.
    for (s32 z = 1; z < 15; z++) {
        for (s32 x = 1; x < 15; x++) {
            for (s32 which = 0; which < 2; which++) {
                if (!bridge_fits(grid, bx, bz, x, z, which)) continue;
                *ux = x;
                *uz = z;
                *item = kBridgeItems[which];
                return 1;
            }
        }
    }
    return 0;
}

s32 mEvMN_bridge_due(void) {
    const mEv_bridge& b = Save_Get(added_bridge);
    if (!(b.flags & mEv_BRIDGE_BOOKED) || (b.flags & mEv_BRIDGE_BUILT)) return 0;
    const lbRTC_time& now = common_data.time.now_time;
    const s32 day = mEvMN_day_number(b.build_year, b.build_month, b.build_day);
    return day >= 0 && mEvMN_day_number(now.year, now.month, now.day) >= day ? 1 : 0;
}

s32 mEvMN_build_bridge(Game_play* play) {
    if (Save_Get(scene_no) != 7 || !mEvMN_bridge_due()) return 0;
    mEv_bridge& b = Save_Get(added_bridge);
    s32 ux = 0, uz = 0;
    u16 item = 0;
    if (b.block_x < 1 || b.block_x > 5 || b.block_z < 1 || b.block_z > 6 ||
        !mEvMN_bridge_site(b.block_x, b.block_z, &ux, &uz, &item)) {
        // The booking stays: the chief's offer is over once made.
        pc_log("[PC] event: the bridge booked for block %d,%d finds no river unit there that fits it; none built\n",
               (int)b.block_x, (int)b.block_z);
        return -1;
    }
    if (!mFI_BlockUtNumtoFGSet(item, b.block_x, b.block_z, ux, uz)) return -1;
    b.flags = static_cast<u8>(b.flags | mEv_BRIDGE_BUILT);
    pc_log("[PC] event: bridge %04X built in block %d,%d unit %d,%d\n", (unsigned)item, (int)b.block_x,
           (int)b.block_z, (int)ux, (int)uz);
    // A block already set up gets its actor now; one not yet in sight gets it
    // from the birth control when it comes, as every structure does.
    const Structure_clip* clip = static_cast<const Structure_clip*>(CLIP(CLIP_STRUCTURE));
    if (play != nullptr && clip != nullptr && clip->setupActor_proc != nullptr &&
        block_shown(play, b.block_x, b.block_z)) {
        const f32 x = mFI_BLOCK_SIZE * (f32)b.block_x + 20.0f + 40.0f * (f32)ux;
        const f32 z = mFI_BLOCK_SIZE * (f32)b.block_z + 20.0f + 40.0f * (f32)uz;
        clip->setupActor_proc(play, item, -1, x, z);
    }
    return 1;
}

namespace {

// ---- the pending demo and the alarm ----

void event_demo_setup(Actor*) {}
void alarm_setup(Actor*) { mDemo_Alarm_Set_Msg(mHS_get_arrange_idx(common_data.player_no)); }

bool alarm_allowed() {
    if (common_data.event.alarm_ban & 3) return false;
    if (common_data.emu_status & 4) return false;
    const s32 title = mEv_CheckTitleDemo();
    if (title > 0 || title == -9) return false;
    return common_data.player_no < PLAYER_NUM;
}

void run_alarm(Event_Manager_actor* m) {
    u8* run = common_data.event.alarm;
    const s32 house = mHS_get_arrange_idx(common_data.player_no);
    if (house < 0) return;
    const u8* set = common_data.save.save.homes[house].alarm;  // on, kind, hour, minute
    const bool valid = set[0] == 1 && set[1] <= 1 && set[2] <= 23 && set[3] <= 59;
    if (!valid) {
        run[mEvMN_ALARM_STATE] = mEvMN_ALARM_UNARMED;
        return;
    }
    const lbRTC_time& now = common_data.time.now_time;
    if (run[mEvMN_ALARM_STATE] == mEvMN_ALARM_UNARMED || run[mEvMN_ALARM_KIND] != set[1]) {
        s32 due = set[2] * 60 + set[3];
        if (set[1] == 0) due = (now.hour * 60 + now.min + due) % (24 * 60);
        run[mEvMN_ALARM_HOUR] = static_cast<u8>(due / 60);
        run[mEvMN_ALARM_MINUTE] = static_cast<u8>(due % 60);
        run[mEvMN_ALARM_KIND] = set[1];
        run[mEvMN_ALARM_STATE] = mEvMN_ALARM_ARMED;
    } else if (set[1] == 1 && (run[mEvMN_ALARM_HOUR] != set[2] || run[mEvMN_ALARM_MINUTE] != set[3])) {
        run[mEvMN_ALARM_HOUR] = set[2];
        run[mEvMN_ALARM_MINUTE] = set[3];
        run[mEvMN_ALARM_STATE] = mEvMN_ALARM_ARMED;
    }
    const bool due_now = now.hour == run[mEvMN_ALARM_HOUR] && now.min == run[mEvMN_ALARM_MINUTE];
    if (run[mEvMN_ALARM_STATE] == mEvMN_ALARM_RUNG) {
        // A clock alarm is due again the next day once its minute has passed.
        if (!due_now && set[1] == 1) run[mEvMN_ALARM_STATE] = mEvMN_ALARM_ARMED;
        return;
    }
    if (!due_now || !alarm_allowed()) return;
    if (mDemo_Request(mDemo_TYPE_ALARM, &m->actor, alarm_setup)) run[mEvMN_ALARM_STATE] = mEvMN_ALARM_RUNG;
}

void pending_demo(Event_Manager_actor* m) {
    s32& kind = common_data.event.pending_demo_kind;
    if (kind < mDemo_TYPE_EVENTMSG || kind > mDemo_TYPE_ALARM) {
        m->started = 1;
        return;
    }
    void (*setup)(Actor*) = kind == mDemo_TYPE_ALARM ? alarm_setup : event_demo_setup;
    if (mDemo_Request(kind, &m->actor, setup)) {
        kind = 0;
        m->started = 1;
    }
}

void aEvMN_actor_ct(Actor* actor, Game_play* play) {
    Event_Manager_actor* m = reinterpret_cast<Event_Manager_actor*>(actor);
    m->clip = {m, play};
    m->started = 0;
    m->snow_checked = 0;
    m->bridge_checked = 0;
    m->effects_made = 0;
    if (CLIP(CLIP_EVENT_MANAGER) == nullptr) CLIP(CLIP_EVENT_MANAGER) = &m->clip;
}

void aEvMN_actor_dt(Actor* actor, Game_play*) {
    Event_Manager_actor* m = reinterpret_cast<Event_Manager_actor*>(actor);
    if (CLIP(CLIP_EVENT_MANAGER) == &m->clip) CLIP(CLIP_EVENT_MANAGER) = nullptr;
}

void aEvMN_actor_move(Actor* actor, Game_play*) {
    Event_Manager_actor* m = reinterpret_cast<Event_Manager_actor*>(actor);
    if (!m->started) pending_demo(m);
    run_alarm(m);
}

}  // namespace

void mEvMN_run(Game_play_event*) {
    Event_Manager_clip* clip = the_clip();
    if (clip == nullptr || clip->play == nullptr) return;
    Game_play* play = clip->play;
    each_layout_type([play](s32 type) {
        const u8 st = raw_status(type);
        if ((st & mEv_STATUS_OVER) && (st & mEv_STATUS_PLACED)) {
            remove_event(play, type);
        } else if ((st & mEv_STATUS_RUN) && !(st & mEv_STATUS_OVER) && !(st & mEv_STATUS_PLACED)) {
            place_event(play, type);
        }
    });
    move_turkey(play);
    spawn_characters(play);
    if (clip->manager != nullptr) mEvMN_run_effects(clip->manager, play);
    // The snowballs are put out once a scene: one that broke is not back
    // before the next.
    if (Event_Manager_actor* m = clip->manager; m != nullptr && !m->snow_checked) {
        m->snow_checked = 1;
        mEvMN_place_snowballs();
    }
    spawn_snowballs(play);
    // The bridge is looked at once a scene: on its day it stands from the
    // scene's start, and a refusal is told once.
    if (Event_Manager_actor* m = clip->manager; m != nullptr && !m->bridge_checked) {
        m->bridge_checked = 1;
        mEvMN_build_bridge(play);
    }
}

// ---- the evening effects ----

mEvMN_effect_row mEvMN_effect_rows[mEvMN_EFFECT_ROWS] = {
    {32, 43, 1, {}},                            // the firework show: its switch over the pool
    {mEvMN_EFFECT_BY_HARVEST_RULE, 65, 1, {}},  // the harvest moon: its image on the pool
    {mEvMN_EFFECT_NONE, 116, 0, {}},            // the meteor shower: its type comes with the disc
    {mEvMN_EFFECT_NONE, 0, 0, {}},
};
PC_DATA_OBJECT(mEvMN_effect_rows);

namespace {
s32 effect_event(const mEvMN_effect_row& r) {
    if (r.event >= 0) return r.event < mEv_TYPE_NUM ? r.event : -1;
    if (r.event != mEvMN_EFFECT_BY_HARVEST_RULE) return -1;
    for (s32 t = 0; t < mEv_TYPE_NUM; t++)
        if (mEv_calendar[t].rule == mEv_RULE_HARVEST) return t;
    return -1;
}
}  // namespace

void mEvMN_run_effects(Event_Manager_actor* m, Game_play* play) {
    if (m == nullptr || play == nullptr) return;
    Effect_clip* fx = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    const bool town = common_data.field_type == 0 && !mFI_CheckInIsland();
    for (s32 i = 0; i < mEvMN_EFFECT_ROWS; i++) {
        const mEvMN_effect_row& r = mEvMN_effect_rows[i];
        const u8 bit = static_cast<u8>(1u << i);
        const s32 type = effect_event(r);
        if (type < 0 || r.kind < 0 || r.kind >= eEC_KIND_NUM) continue;
        const u8 st = raw_status(type);
        const bool running = (st & mEv_STATUS_RUN) && !(st & mEv_STATUS_OVER);
        if (running && !(m->effects_made & bit) && town && fx != nullptr && fx->effect_make_proc != nullptr) {
            const Actor* player = get_player_actor_withoutCheck(play);
            const xyz_t at = player != nullptr ? player->world.position : xyz_t{0.0f, 0.0f, 0.0f};
            fx->effect_make_proc(r.kind, at, 3, 0, &play->game, eEC_REQUESTER_NONE, 0, 0);
            m->effects_made |= bit;
            pc_log("[PC] event %d: effect %d made\n", (int)type, (int)r.kind);
        } else if (!running && (m->effects_made & bit)) {
            if (r.killed_at_end && fx != nullptr && fx->effect_kill_proc != nullptr)
                fx->effect_kill_proc(r.kind, eEC_REQUESTER_NONE);
            m->effects_made = static_cast<u8>(m->effects_made & ~bit);
            pc_log("[PC] event %d: effect %d ended\n", (int)type, (int)r.kind);
        }
    }
}

void mEvMN_finish(Game_play_event*) {
    each_layout_type([](s32 type) {
        if (!(raw_status(type) & mEv_STATUS_PLACED)) return;
        take_structures(type);
        clear_status(type, mEv_STATUS_PLACED);
    });
}

// ---- the masked visitors ----

void gohome_mask_start(void) {
    if (common_data.player_no >= PLAYER_NUM) return;
    u16 who = 0;
    if (mMC_check_birth_day()) {
        who = 0xD075;
    } else if (mGH_check_birth()) {
        who = mEvMN_RETURN_NPC;
    } else if (mMC_check_birth()) {
        who = 0xD075;
    }
    if (who == 0) return;
    // A free block: the first town block that no event place uses and that
    // is not the one the player stands in.
    s32 x, z;
    if (!free_block(false, &x, &z)) return;
    if (mEv_place* p = mEv_reserve_common_place(115, 0)) {
        *p = {115, 0, {0, 0}, z, x, 8, 8, who, {}};
    }
}

void regist_mask_maskcat(void) {
    if (mNpc_GetSameMaskNpc(0xD075) != nullptr) return;
    mNpc_RegistMaskNpc(0xD075, 0xD075, static_cast<u16>(0x2400 + Save_Get(mask_cat).cloth_index));
}

// ---- queries ----

void mEvMN_GetEventNpcName(u16* id, s32, s32, s32) {
    if (id == nullptr) return;
    for (const Event_npc& e : common_data.event_npc) {
        if (e.exist && e.animal_id != 0 && e.animal_id == *id) {
            *id = e.npc_id;
            return;
        }
    }
}

namespace {
bool joint_event_running() {
    const mEv_runtime& ev = common_data.event;
    for (s32 i = 0; i < ev.today_count && i < mEv_TODAY_NUM; i++) {
        const mEv_today_entry& e = ev.today[i];
        if (e.type < mEv_TYPE_NUM && mEv_calendar[e.type].joint && (e.status & mEv_STATUS_RUN) &&
            !(e.status & mEv_STATUS_OVER)) {
            return true;
        }
    }
    return false;
}
bool villager_id(u16 id) { return id >= 0xE000 && id <= 0xEFFF; }
}  // namespace

s32 mEvMN_GetJointEventRandomNpc(u16* npc) {
    if (npc == nullptr || !joint_event_running()) return 0;
    u16 ids[mNpc_EVENT_NPC_NUM];
    s32 n = 0;
    for (const Event_npc& e : common_data.event_npc) {
        if (e.exist && villager_id(e.animal_id)) ids[n++] = e.animal_id;
    }
    if (n == 0) return 0;
    *npc = ids[static_cast<u32>(common_data.time.now_sec) % static_cast<u32>(n)];
    return 1;
}

s32 mEvNM_CheckJointEvent(u16 npc_id) {
    if (!villager_id(npc_id) || !joint_event_running()) return 0;
    for (const Event_npc& e : common_data.event_npc) {
        if (e.exist && e.animal_id == npc_id) return 1;
    }
    return 0;
}

s32 mEvMN_GetMapIdx(s32 type) {
    if (type < 0 || type >= mEv_TYPE_NUM) return -1;
    return mEv_calendar[type].map_idx < 0 ? -1 : mEv_calendar[type].map_idx;
}

s32 mEvMN_GetEventTypeMap(void) {
    const mEv_runtime& ev = common_data.event;
    for (s32 i = 0; i < ev.today_count && i < mEv_TODAY_NUM; i++) {
        const mEv_today_entry& e = ev.today[i];
        if ((e.status & mEv_STATUS_RUN) && !(e.status & mEv_STATUS_OVER) && mEvMN_GetMapIdx(e.type) >= 0) return e.type;
    }
    return -1;
}

Actor_profile actor_profile_52 = {
    aEvMN_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED, 0, 3,
    {}, sizeof(Event_Manager_actor), aEvMN_actor_ct, aEvMN_actor_dt, aEvMN_actor_move, nullptr, nullptr,
};
