// Birth control: makes the actors that belong to the blocks around the
// player.
//
// Roaming actors come from the birth block's list each time the field says a
// block was set up; an entry whose actor was made loses its bit until the
// actor gives it back (its own destruction calls mFI_MyMoveActorBitData_ON),
// so leaving and re-entering makes it again exactly once.
//
// Items are scanned on the first frames of each followed block. Buildings go
// through the structure manager, which marks a made unit 0xFFFF; while any
// of them could not be made (no manager yet, its areas all taken) the block
// is scanned again next frame. Item layers and roaming lists come from
// memory cards and peers, so entries that name nothing this program makes
// are skipped, each kind of such fault reported once.
#include "ac_birth_control.h"
#include "frame/m_common_data.h"

#include "actor/structures/ac_structure.h"
#include "actor/villagers/ac_npc.h"
#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_actor_bg.h"
#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "frame/m_play.h"
#include "villagers/m_npc.h"
#include "pc_main.h"

#include <cstdio>
#include <cstring>

const s16 aBC_kind_a_profile[aBC_KIND_A_NUM] = {
    39, 39, 39, 39,                  // 0xA000-0xA003 mailboxes
    10, 10, 10, 10,                  // 0xA004-0xA007 clay figures
    88, 88, 88, 88, 88, 88, 88, 88, 88,  // 0xA008-0xA010 snowmen
    -1,                              // 0xA011
    165,                             // 0xA012 nameplate
};

namespace {

struct NameProfile {
    u16 name;
    s16 profile;
};
const NameProfile name_profiles[] = {
    {0x8001, 9},   // the ball
    {0x800D, 27},  // the snowman event's snowballs
    {0x800E, 27},
};

enum { FAULT_KIND_A, FAULT_STRUCTURE, FAULT_UNIT, FAULT_NAME, FAULT_NUM };
bool fault_told[FAULT_NUM];

void tell_fault(s32 fault, u32 value) {
    static const char* const what[FAULT_NUM] = {"item %04X has no actor", "item %04X is no structure",
                                               "roaming entry at unit %u lies outside its block",
                                               "roaming name %04X has no actor"};
    if (fault_told[fault]) return;
    fault_told[fault] = true;
    char text[96];
    std::snprintf(text, sizeof(text), what[fault], value);
    pc_warn("[PC] birth: %s; skipped\n", text);
}

bool structure_item(u16 item) { return (item >= 0x5000 && item <= 0x5100) || (item >= 0x5800 && item <= 0x5871); }

xyz_t unit_centre(s32 bx, s32 bz, s32 ux, s32 uz) {
    xyz_t pos = {mFI_BLOCK_SIZE * (f32)bx + 20.0f + 40.0f * (f32)ux, 0.0f,
                 mFI_BLOCK_SIZE * (f32)bz + 20.0f + 40.0f * (f32)uz};
    pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(pos, 0.0f);
    return pos;
}

// Whether an actor of that item already stands on that unit.
bool unit_has_actor(Game_play* play, u16 item, const xyz_t& centre) {
    for (s32 part = 0; part < ACTOR_PART_NUM; part++) {
        for (Actor* a = play->actor_info.list[part].head; a != nullptr; a = a->next) {
            if (a->fg_name != item) continue;
            const f32 dx = a->home.position.x - centre.x;
            const f32 dz = a->home.position.z - centre.z;
            if (dx > -20.0f && dx < 20.0f && dz > -20.0f && dz < 20.0f) return true;
        }
    }
    return false;
}

struct PassResult {
    s32 waiting;
    s32 made;
};

PassResult item_pass(Game_play* play, s32 bx, s32 bz) {
    PassResult result = {0, 0};
    const Item_no* items = mFI_BkNumtoUtFGTop(bx, bz);
    if (items == nullptr) return result;
    for (s32 uz = 0; uz < mFI_UT_PER_BK; uz++) {
        for (s32 ux = 0; ux < mFI_UT_PER_BK; ux++) {
            const u16 item = items[uz * mFI_UT_PER_BK + ux];
            const u32 kind = item >> 12;
            if (kind == 0xA) {
                const u32 index = item - 0xA000u;
                const s16 profile = index < aBC_KIND_A_NUM ? aBC_kind_a_profile[index] : -1;
                if (profile < 0) {
                    tell_fault(FAULT_KIND_A, item);
                    continue;
                }
                const xyz_t c = unit_centre(bx, bz, ux, uz);
                if (unit_has_actor(play, item, c)) continue;
                pc_mp_fg_quiet++;
                Actor* made = Actor_info_make_actor(&play->actor_info, play, profile, c.x, c.y, c.z, 0, 0, 0,
                                                    (s8)bx, (s8)bz, -1, item, 0, -1, -1);
                pc_mp_fg_quiet--;
                if (made != nullptr) result.made++;
            } else if (kind == 5) {
                if (!structure_item(item)) {
                    tell_fault(FAULT_STRUCTURE, item);
                    continue;
                }
                const Structure_clip* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
                if (clip == nullptr || clip->setupActor_proc == nullptr) {
                    result.waiting++;
                    continue;
                }
                const f32 x = mFI_BLOCK_SIZE * (f32)bx + 20.0f + 40.0f * (f32)ux;
                const f32 z = mFI_BLOCK_SIZE * (f32)bz + 20.0f + 40.0f * (f32)uz;
                pc_mp_fg_quiet++;
                Actor* made = clip->setupActor_proc(play, item, -1, x, z);
                pc_mp_fg_quiet--;
                if (made != nullptr) {
                    result.made++;
                } else {
                    result.waiting++;
                }
            }
        }
    }
    return result;
}

bool make_roaming(Game_play* play, const mFI_move_actor& entry, s32 index, s32 bx, s32 bz) {
    const u16 name = static_cast<u16>(entry.name);
    if (entry.ut_x > 15 || entry.ut_z > 15) {
        tell_fault(FAULT_UNIT, entry.ut_x > 15 ? entry.ut_x : entry.ut_z);
        return false;
    }
    if (name >= 0xD000 && name <= 0xEFFF) {
        Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
        if (clip == nullptr) return false;
        // The list's kind byte is the villager's record slot: 0-14 a town
        // villager, 0xF1 the island villager (the engine's slot -15, whose
        // record is the island's), anything else no record.
        const s32 villager = entry.kind < ANIMAL_NUM_MAX ? entry.kind
                             : entry.kind == 0xF1       ? aNPC_ISLAND_INDEX
                                                        : -1;
        if (clip->setupActor_proc != nullptr) {
            return clip->setupActor_proc(play, name, villager, static_cast<s16>(index), entry.arg, bx, bz, entry.ut_x,
                                         entry.ut_z) != 0;
        }
        // Indoors the engine makes nobody by id: the room's own NPC (the
        // villager at home) is made as its kind from the list, linked to
        // its record.
        const s16 profile = aNPC_profile_of(name);
        if (profile < 0) {
            tell_fault(FAULT_NAME, name);
            return false;
        }
        const xyz_t c = unit_centre(bx, bz, entry.ut_x, entry.ut_z);
        return Actor_info_make_actor(&play->actor_info, play, profile, c.x, c.y, c.z, 0, 0, 0, (s8)bx, (s8)bz,
                                     static_cast<s16>(index), name, entry.arg, (s8)villager, -1) != nullptr;
    }
    const s16 profile = aBC_name_profile(name);
    if (profile < 0) {
        tell_fault(FAULT_NAME, name);
        return false;
    }
    const xyz_t c = unit_centre(bx, bz, entry.ut_x, entry.ut_z);
    return Actor_info_make_actor(&play->actor_info, play, profile, c.x, c.y, c.z, 0, 0, 0, (s8)bx, (s8)bz,
                                 static_cast<s16>(index), name, entry.arg, -1, -1) != nullptr;
}

s32 spawn_roaming(Game_play* play, s32 bx, s32 bz) {
    if (!mFI_BlockCheck(bx, bz)) return 0;
    mFI_move_actor list[mFI_MOVE_ACTOR_NUM];
    const mFI_move_actor* shared = mFI_MoveActorListDma(bx, bz);
    if (shared == nullptr) return 0;
    // The shared buffer is refilled by any other list copy a made actor asks for.
    std::memcpy(list, shared, sizeof(list));
    const u16 bits = mFI_GetMoveActorBitData(bx, bz);
    s32 made = 0;
    for (s32 i = 0; i < mFI_MOVE_ACTOR_NUM; i++) {
        if (!(bits & (1u << i)) || list[i].name == 0) continue;
        if (make_roaming(play, list[i], i, bx, bz)) {
            mFI_SetMoveActorBitData_OFF(i, bx, bz);
            made++;
        }
    }
    return made;
}

aBC_block* find_block(Birth_Control_actor* c, s32 bx, s32 bz) {
    for (aBC_block& b : c->blocks) {
        if (b.block_x == bx && b.block_z == bz) return &b;
    }
    return nullptr;
}

aBC_block* take_block(Birth_Control_actor* c, s32 bx, s32 bz) {
    if (aBC_block* b = find_block(c, bx, bz)) return b;
    for (aBC_block& b : c->blocks) {
        if (b.block_x < 0) {
            b = {(s8)bx, (s8)bz, 1, 0, 0};
            return &b;
        }
    }
    return nullptr;
}

// The blocks followed this frame: the birth block and, in seamless mode,
// the neighbours the field shows around the player.
s32 wanted_blocks(Game_play* play, s32* bx, s32* bz) {
    s32 n = 0;
    const s32 x = play->block_table.block_x;
    const s32 z = play->block_table.block_z;
    if (mFI_BlockCheck(x, z)) {
        bx[n] = x;
        bz[n] = z;
        n++;
    }
    for (s32 dz = -1; dz <= 1; dz++) {
        for (s32 dx = -1; dx <= 1; dx++) {
            if ((dx == 0 && dz == 0) || !mFI_SeamlessNear(x + dx, z + dz)) continue;
            bx[n] = x + dx;
            bz[n] = z + dz;
            n++;
        }
    }
    return n;
}

}  // namespace

s16 aBC_name_profile(u16 name) {
    for (const NameProfile& p : name_profiles) {
        if (p.name == name) return p.profile;
    }
    return -1;
}

void aBC_setupActor(Birth_Control_actor* control, Game_play* play) {
    if (control == nullptr || play == nullptr) return;
    s32 bx[aBC_BLOCK_NUM], bz[aBC_BLOCK_NUM];
    const s32 n = wanted_blocks(play, bx, bz);
    // Blocks left behind are forgotten, so coming back sets them up again.
    for (aBC_block& b : control->blocks) {
        bool kept = false;
        for (s32 i = 0; i < n; i++) kept = kept || (b.block_x == bx[i] && b.block_z == bz[i]);
        if (!kept) b = {-1, -1, 0, 0, 0};
    }
    for (s32 i = 0; i < n; i++) take_block(control, bx[i], bz[i]);

    if (mFI_ActorisBorn()) {
        const s32 x = play->block_table.block_x;
        const s32 z = play->block_table.block_z;
        const s32 made = spawn_roaming(play, x, z);
        mFI_ActorBornOFF();
        if (aBC_block* b = take_block(control, x, z)) *b = {(s8)x, (s8)z, 1, 0, static_cast<s16>(made)};
    }

    for (aBC_block& b : control->blocks) {
        if (b.block_x < 0 || !b.pending) continue;
        const PassResult r = item_pass(play, b.block_x, b.block_z);
        b.made = static_cast<s16>(b.made + r.made);
        if (!b.logged) {
            b.logged = 1;
            pc_log("[PC] birth: block %d,%d: %d structures waiting, %d actors made\n", b.block_x, b.block_z, r.waiting,
                   b.made);
        }
        if (r.waiting == 0) b.pending = 0;
    }
}

namespace {
void aBC_actor_ct(Actor* actor, Game_play*) {
    Birth_Control_actor* c = reinterpret_cast<Birth_Control_actor*>(actor);
    for (aBC_block& b : c->blocks) b = {-1, -1, 0, 0, 0};
}
void aBC_actor_move(Actor* actor, Game_play* play) {
    aBC_setupActor(reinterpret_cast<Birth_Control_actor*>(actor), play);
}
}  // namespace

Actor_profile actor_profile_49 = {
    aBC_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED, 0, 3,
    {}, sizeof(Birth_Control_actor), aBC_actor_ct, nullptr, aBC_actor_move, nullptr, nullptr,
};
