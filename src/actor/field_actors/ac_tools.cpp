// The tools manager (see ac_tools.h). The clip is one static record that the
// first manager of a scene publishes; the props are ordinary child actors of
// the character holding them, so they go when the holder asks or goes.
#include "ac_tools.h"

#include "actors/m_clip.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "pc_main.h"

namespace {

// Profile rows of the props, by kind.
enum : s16 {
    kUmbrella = 47, kKeitai = 20, kUtiwa = 87, kHanabi = 94, kCracker = 136, kPistol = 138, kFlag = 139,
    kTumbler = 140, kNpcSao = 109, kTama = 13,
};

const s16 profile_table[aTOL_KIND_NUM] = {
    kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella,  // 0-7
    kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella,  // 8-15
    kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella,  // 16-23
    kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella,  // 24-31
    kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella, kUmbrella,  // 32-39 designs
    kKeitai, kUtiwa, kHanabi, kCracker, kPistol, kFlag, kTumbler, kNpcSao,                  // 40-47
    kTama, kTama, kTama, kTama,                                                             // 48-51
    212, 226, 227, 213, 214, 218, 219, 215, 216, 221, 222, 223, 224, 217, 220, 229,         // 52-67 worn
    246, 247, 248, 249, 250, 251, 252, 253, 254,                                            // 68-76 event hats
};

const s32 mtx_set_type_table[aTOL_KIND_NUM] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0-51 in the hand
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,                                // 52-67 worn
    1, 1, 1, 1, 1, 1, 1, 1, 1,                                                     // 68-76 event hats
};

Tools_clip l_clip;
Actor* l_owner;  // the manager that published the clip
bool l_told_missing[aTOL_KIND_NUM];
bool l_told_made[aTOL_KIND_NUM];

bool valid_kind(s32 kind) { return kind >= 0 && kind < aTOL_KIND_NUM; }

Actor* aTOL_birth_proc(s32 kind, s32 request_mode, Actor* parent, Game_play* play, s16 arg, s32* out) {
    if (out != nullptr) *out = -1;
    // A kind past the table names no prop.
    if (parent == nullptr || play == nullptr || !valid_kind(kind)) return nullptr;
    // Only one umbrella at a time lives in the player's reserved bank.
    if (parent->part == ACTOR_PART_PLAYER && kind <= aTOL_PLAYER_UMBRELLA_LAST && l_clip.umbrella_bank != -1 &&
        parent->child != nullptr && parent->child->bank_idx == l_clip.umbrella_bank) {
        Actor_delete(parent->child);
    }
    const s16 profile = profile_table[kind];
    Actor* tool = Actor_info_make_child_actor(&play->actor_info, parent, play, profile, 0.0f, 0.0f, 0.0f, 0, 0, 0,
                                              -1, 0, arg, -1);
    if (tool == nullptr) {
        if (actor_dlftbls[profile].profile == nullptr && !l_told_missing[kind]) {
            l_told_missing[kind] = true;
            pc_log("[PC] tools: no prop of kind %d (profile %d) in this build\n", (int)kind, (int)profile);
        }
        return nullptr;
    }
    Tool_actor* t = reinterpret_cast<Tool_actor*>(tool);
    t->request_mode = request_mode;
    t->tool_name = kind;
    if (!l_told_made[kind]) {
        l_told_made[kind] = true;
        pc_log("[PC] tools: kind %d made as profile %d\n", (int)kind, (int)profile);
    }
    return tool;
}

s32 aTOL_chg_request_mode_proc(Actor* parent, Actor* tool, s32 mode) {
    if (parent == nullptr || tool == nullptr || tool->parent != parent) return 0;
    reinterpret_cast<Tool_actor*>(tool)->request_mode = mode;
    return 1;
}

s32 aTOL_get_mtx_set_type_proc(s32 kind) { return valid_kind(kind) ? mtx_set_type_table[kind] : aTOL_MTX_SET_HAND; }

void aTOL_secure_pl_umbrella_bank_area(Game_play* play) {
    const s32 count = play->object_exchange.num;
    l_clip.umbrella_bank =
        mSc_secure_exchange_keep_bank(&play->object_exchange, 0, aTOL_UMBRELLA_BANK_SIZE) != nullptr ? count : -1;
}

void aTOL_actor_ct(Actor* actor, Game_play* play) {
    if (CLIP(CLIP_TOOLS) != nullptr) return;
    l_owner = actor;
    l_clip = {};
    l_clip.birth_proc = aTOL_birth_proc;
    l_clip.chg_request_mode_proc = aTOL_chg_request_mode_proc;
    l_clip.get_mtx_set_type_proc = aTOL_get_mtx_set_type_proc;
    aTOL_secure_pl_umbrella_bank_area(play);
    CLIP(CLIP_TOOLS) = &l_clip;
}

// A second manager going leaves the first one's clip in place.
void aTOL_actor_dt(Actor* actor, Game_play*) {
    if (CLIP(CLIP_TOOLS) == &l_clip && l_owner == actor) CLIP(CLIP_TOOLS) = nullptr;
}

// It only answers its clip; a null move would remove it.
void aTOL_actor_none(Actor*, Game_play*) {}

}  // namespace

s16 aTOL_kind_profile(s32 kind) { return valid_kind(kind) ? profile_table[kind] : ACTOR_PROFILE_NONE; }

Actor_profile actor_profile_68 = {
    TOOLS_PROFILE, ACTOR_PART_CONTROL, 0, 0x20000030, 0, 3, {}, sizeof(Actor),
    aTOL_actor_ct, aTOL_actor_dt, aTOL_actor_none, aTOL_actor_none, nullptr,
};
