// The structure manager: the invisible control actor of the outdoor scenes
// that publishes the structure clip, makes the structure actors from their
// item numbers, lends them memory from fixed pools, hands out the seasonal
// palettes, opens the door of the building the player has just left and
// plays the helicopter sound a monument asks for.
#include "ac_structure.h"
#include "ac_structure_data.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "pc_data_objects.h"
#include "libcq/qrand.h"
#include "pc_main.h"
#include "sound/s_audio.h"

#include <cstring>

void (*aSTR_sound_trg)(u16 se, const xyz_t* pos) = sAdo_OngenTrgStart;

// ---------------------------------------------------------------- tables

namespace {

constexpr s16 MY_HOUSE = 43, SHOP = 42, CONVENI = 95, SUPER = 96, DEPART = 97, POST_OFFICE = 56,
              TRAIN0 = 72, TRAIN1 = 73, POLICE_BOX = 77, FALLS = 83, FALLSESW = 84, RESERVE = 63, SHRINE = 92,
              BRSHOP = 54, BUGGY = 93, S_CAR = 99, KAMAKURA = 106, GOZA = 124, RADIO = 125, YATAI = 126,
              TUKIMI = 130, MIKUJI = 134, COUNT = 148, COUNT02 = 154, TAMA = 156, KAGO = 157, TURI = 158,
              KOINOBORI = 163, DUMP = 166, WINDMILL = 169, LOTUS = 170, MIKANBOX = 172, DOUZOU = 173,
              TOUDAI = 175, GHOG = 241, HTABLE = 244, TENT = 242, MUSEUM = 182, BRIDGE_A = 188,
              NEEDLEWORK_SHOP = 143, FLAG = 197, BOAT = 200, COTTAGE_MY = 202, COTTAGE_NPC = 203, MONUMENT = 258;

}  // namespace

const s16 aSTR_setupInfo_table[aSTR_TABLE_NUM] = {
    // 0x5800-0x5807: the player houses, the four shops
    MY_HOUSE, MY_HOUSE, MY_HOUSE, MY_HOUSE, SHOP, CONVENI, SUPER, DEPART,
    // 0x5808-0x580F
    POST_OFFICE, aSTR_STATION_PROFILE, TRAIN0, TRAIN1, POLICE_BOX, FALLS, FALLSESW, FALLSESW,
    // 0x5810-0x5824: reserved sites
    RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE,
    RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE,
    // 0x5825-0x582F
    SHRINE, BRSHOP, BUGGY, S_CAR, KAMAKURA, GOZA, GOZA, RADIO, YATAI, YATAI, TUKIMI,
    // 0x5830-0x583B
    TUKIMI, MIKUJI, COUNT, COUNT02, TAMA, TAMA, KAGO, KAGO, TURI, TURI, KOINOBORI, DUMP,
    // 0x583C-0x5845
    WINDMILL, WINDMILL, WINDMILL, WINDMILL, WINDMILL, LOTUS, MIKANBOX, DOUZOU, TOUDAI, GHOG,
    // 0x5846-0x5852
    HTABLE, HTABLE, HTABLE, TENT, MUSEUM, BRIDGE_A, BRIDGE_A, NEEDLEWORK_SHOP, FLAG, BOAT, COTTAGE_MY, COTTAGE_NPC,
    RESERVE,
    // 0x5853-0x5861: the 15 monuments
    MONUMENT, MONUMENT, MONUMENT, MONUMENT, MONUMENT, MONUMENT, MONUMENT, MONUMENT, MONUMENT, MONUMENT, MONUMENT,
    MONUMENT, MONUMENT, MONUMENT, MONUMENT,
    // 0x5862-0x5871: reserved sites
    RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE, RESERVE,
    RESERVE, RESERVE, RESERVE, RESERVE,
};

// The palettes, one of 16 colours per structure palette number and season
// set; the disc's data fills them.
alignas(32) u16 aSTR_palette_data[2][aSTR_PAL_NUM][16];
PC_DATA_OBJECT(aSTR_palette_data);

namespace {

// Entries 60 and 61 hold the first villager-house palette in both tables.
u16* palette_of(s32 set, s32 pal_no) {
    if (pal_no == 60 || pal_no == 61) pal_no = 0;
    return aSTR_palette_data[set][pal_no];
}

}  // namespace

s16 aSTR_item_profile(u16 item) {
    // Item numbers come from saves and from peers: anything outside the two
    // structure ranges is refused before the table is read.
    if (item >= 0x5000 && item <= 0x5100) return aSTR_HOUSE_PROFILE;
    if (item == aSTR_STATION_ITEM) return aSTR_STATION_PROFILE;
    if (item >= aSTR_TABLE_FIRST && item < aSTR_TABLE_FIRST + aSTR_TABLE_NUM) {
        return aSTR_setupInfo_table[item - aSTR_TABLE_FIRST];
    }
    return -1;
}

// ---------------------------------------------------------------- pools

namespace {

// The memory of the structure actors and the overlay areas: static, so that
// walking from block to block never touches the heap.
alignas(16) Structure_actor actor_areas[aSTR_ACTOR_AREA_NUM];
alignas(16) u8 overlay_areas[aSTR_OVERLAY_AREA_NUM][aSTR_OVERLAY_AREA_SIZE];

Structure_clip* clip() { return static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE)); }

// Kinds that refuse a row they cannot make are told once per item number.
u8 refused_items[0x10000 / 8];

void tell_refused(u16 item, s16 profile) {
    const u32 index = item;
    if ((refused_items[index / 8] >> (index % 8)) & 1) return;
    refused_items[index / 8] |= (u8)(1u << (index % 8));
    if (profile < 0) {
        pc_log("[PC] structure: item 0x%04X is no structure\n", item);
    } else {
        pc_log("[PC] structure: item 0x%04X: profile %d not made\n", item, profile);
    }
}

// Each item number's first make is told once, in the verbose log.
u8 made_items[0x10000 / 8];

void tell_made(u16 item, s16 profile) {
    const u32 index = item;
    if ((made_items[index / 8] >> (index % 8)) & 1) return;
    made_items[index / 8] |= (u8)(1u << (index % 8));
    pc_log("[PC] structure: made 0x%04X (profile %d)\n", item, profile);
}

}  // namespace

void* aSTR_get_actor_area_proc(void) {
    Structure_clip* c = clip();
    if (c == nullptr) return nullptr;
    for (s32 i = 0; i < aSTR_ACTOR_AREA_NUM; i++) {
        if (c->actor_area[i] != nullptr && c->actor_area_used[i] == 0) {
            c->actor_area_used[i] = 1;
            return c->actor_area[i];
        }
    }
    return nullptr;
}

void aSTR_free_actor_area_proc(Actor* actor) {
    Structure_clip* c = clip();
    if (c == nullptr || actor == nullptr) return;
    for (s32 i = 0; i < aSTR_ACTOR_AREA_NUM; i++) {
        if (c->actor_area[i] != nullptr && reinterpret_cast<Actor*>(c->actor_area[i]) == actor) {
            c->actor_area_used[i] = 0;
            return;
        }
    }
}

void* aSTR_get_overlay_area_proc(Actor_dlftbl* row) {
    Structure_clip* c = clip();
    if (row == nullptr) return nullptr;
    if (c != nullptr) {
        for (aSTR_overlay_slot& slot : c->overlay_area) {
            if (slot.area != nullptr && slot.used == 0) {
                slot.used = 1;
                row->overlay_area = slot.area;
                return slot.area;
            }
        }
    }
    row->overlay_area = nullptr;
    return nullptr;
}

void aSTR_free_overlay_area_proc(Actor_dlftbl* row) {
    Structure_clip* c = clip();
    if (c == nullptr || row == nullptr || row->overlay_area == nullptr) return;
    for (aSTR_overlay_slot& slot : c->overlay_area) {
        if (slot.area != nullptr && slot.area == row->overlay_area) {
            slot.used = 0;
            row->overlay_area = nullptr;
            return;
        }
    }
}

u16* aSTR_get_pal_segment(s16 pal_no) {
    if (pal_no < 0 || pal_no >= aSTR_PAL_NUM) return nullptr;
    return palette_of(common_data.time.season == 3 ? 1 : 0, pal_no);
}

u16* aSTR_clip_pal_segment(s16 pal_no) {
    const auto* str = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    return str != nullptr && str->get_pal_segment != nullptr ? str->get_pal_segment(pal_no) : nullptr;
}

void aSTR_init_clip_area(void) {
    if (clip() != nullptr) return;
    auto* c = static_cast<Structure_clip*>(brevik_malloc(sizeof(Structure_clip)));
    if (c == nullptr) return;
    std::memset(c, 0, sizeof(*c));
    c->setupActor_proc = aSTR_setupActor_proc;
    c->get_overlay_area_proc = aSTR_get_overlay_area_proc;
    c->free_overlay_area_proc = aSTR_free_overlay_area_proc;
    c->get_actor_area_proc = aSTR_get_actor_area_proc;
    c->free_actor_area_proc = aSTR_free_actor_area_proc;
    c->get_pal_segment = aSTR_get_pal_segment;
    for (s32 i = 0; i < aSTR_ACTOR_AREA_NUM; i++) {
        c->actor_area[i] = &actor_areas[i];
        c->actor_area_used[i] = 0;
    }
    for (s32 i = 0; i < aSTR_OVERLAY_AREA_NUM; i++) c->overlay_area[i] = {overlay_areas[i], 0};
    CLIP(CLIP_STRUCTURE) = c;
    pc_log("[PC] structure: clip published\n");
}

void aSTR_free_clip_area(void) {
    Structure_clip* c = clip();
    if (c == nullptr) return;
    for (Structure_actor*& area : c->actor_area) area = nullptr;
    for (aSTR_overlay_slot& slot : c->overlay_area) slot.area = nullptr;
    brevik_free(c);
    CLIP(CLIP_STRUCTURE) = nullptr;
    pc_log("[PC] structure: clip withdrawn\n");
}

// ---------------------------------------------------------------- making

Actor* aSTR_setupActor_proc(Game_play* play, u16 item, s16 arg, f32 x, f32 z) {
    if (play == nullptr) return nullptr;
    const s16 profile = aSTR_item_profile(item);
    if (profile < 0) {
        tell_refused(item, profile);
        return nullptr;
    }
    if (profile >= actor_dlftbls_num || actor_dlftbls[profile].profile == nullptr) {
        // A kind with no actor: nothing is made and the item stays.
        tell_refused(item, profile);
        return nullptr;
    }
    const xyz_t at = {x, 0.0f, z};
    const f32 y = mCoBG_GetBgY_OnlyCenter_FromWpos2(at, 0.0f);
    Actor* made = Actor_info_make_actor(&play->actor_info, play, profile, x, y, z, 0, 0, 0,
                                        (s8)play->block_table.block_x, (s8)play->block_table.block_z, -1, item, arg,
                                        -1, -1);
    if (made != nullptr) {
        mFI_SetFG_common(0xFFFF, at, 0);
        tell_made(item, profile);
    }
    return made;
}

// ---------------------------------------------------------------- the actor

void aSTR_actor_ct(Actor* actor, Game_play*) {
    auto* m = reinterpret_cast<Structure_manager_actor*>(actor);
    aSTR_init_clip_area();
    m->door_item = common_data.door_data.door_actor;
    m->door_exit_kind = common_data.door_data.exit_kind;
    m->heli_timer = 0;
}

void aSTR_actor_dt(Actor*, Game_play*) {
    // A pending sound whose countdown had started goes with the scene; one
    // still waiting stays for the next town scene.
    if (common_data.heli_se_flags & aSTR_HELI_COUNTING) {
        common_data.heli_se_flags &= (u8)~(aSTR_HELI_REQUEST | aSTR_HELI_COUNTING);
    }
    aSTR_free_clip_area();
}

void aSTR_check_door_data(Structure_manager_actor* m, Game_play* play) {
    if (m->door_item == 0) return;
    if ((m->door_item >> 12) != 5) {
        m->door_item = 0;
        return;
    }
    Actor* found = Actor_info_fgName_search(&play->actor_info, m->door_item, ACTOR_PART_ITEM);
    if (found == nullptr) return;
    // Every kind-5 actor lives in a structure record.
    auto* building = reinterpret_cast<Structure_actor*>(found);
    if (building->request != 0) return;
    building->request = m->door_exit_kind == 1 ? 5 : 4;
    m->door_item = 0;
}

void aSTR_heli_se_ctrl(Structure_manager_actor* m) {
    u8& flags = common_data.heli_se_flags;
    if (!(flags & aSTR_HELI_REQUEST)) return;
    if (!(flags & aSTR_HELI_COUNTING)) {
        m->heli_timer = (s32)(16.0f * fqrand() + 4.0f + 25.0f);
        flags |= aSTR_HELI_COUNTING;
    }
    if (m->heli_timer == 26) {
        if (aSTR_sound_trg != nullptr) aSTR_sound_trg(aSTR_HELI_SE, &common_data.heli_se_pos);
    } else if (m->heli_timer <= 1) {
        flags &= (u8)~(aSTR_HELI_REQUEST | aSTR_HELI_COUNTING);
    }
    m->heli_timer--;
}

void aSTR_actor_move(Actor* actor, Game_play* play) {
    if (mFI_GetFieldId() != 0) return;
    auto* m = reinterpret_cast<Structure_manager_actor*>(actor);
    aSTR_check_door_data(m, play);
    aSTR_heli_se_ctrl(m);
}

static void aSTR_actor_draw(Actor*, Game_play*) {}

Actor_profile actor_profile_69 = {
    aSTR_PROFILE_ID, ACTOR_PART_CONTROL, 0, 0x30, 0, 3, {}, sizeof(Structure_manager_actor),
    aSTR_actor_ct, aSTR_actor_dt, aSTR_actor_move, aSTR_actor_draw, nullptr,
};
extern Actor_profile Structure_Profile __attribute__((alias("actor_profile_69")));

void aSTR_draw_shadow(Game_play* play, const Structure_shadow_data& shadow, s32 flag) {
    const auto* items = static_cast<bIT_clip*>(CLIP(CLIP_BG_ITEM));
    if (items == nullptr || items->draw_shadow == nullptr || !aSTR_shadow_fits(shadow)) return;
    const bIT_shadow_data d = {(s32)shadow.vtx_num, shadow.vtx_fix, shadow.size, shadow.vtx, shadow.dl};
    items->draw_shadow(play, &d, flag);
}
