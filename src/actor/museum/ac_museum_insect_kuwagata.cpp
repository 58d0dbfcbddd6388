// Stag beetles in two pairs on two trunks, one above the other: each
// creeps around its spot, rears up now and then, and battles; a battle of
// one drags its partner into it, climbing the same way, and the end of one
// ends the other 17 frames later. A beetle without its partner battles
// alone and leaves the partner's empty record alone.
#include "ac_museum_insect_crawl_util.h"
#include "graphics/m_disc_store.h"

#include "pc_data_objects.h"

#include <cstdint>
#include "pc_main.h"

using namespace mi_crawl;

// The plain shapes the stag beetles wear until the game data gives theirs:
// per beetle a joint table whose joint 1 wears one model (its commands and
// vertices) and the tables of a small animation. The pointers are the
// program's; the counts and every other byte come from the disc, so a
// skeleton the disc leaves empty keeps still and draws nothing, and the
// game's own data writes its own pointers over these.
cKF_Joint_R minsect_kuwagata_joints[MINSECT_STAG_NUM][MINSECT_STAG_JOINTS];
PC_DATA_OBJECT(minsect_kuwagata_joints);
Gfx minsect_kuwagata_model[MINSECT_STAG_NUM][MINSECT_KUWAGATA_COMMANDS];
PC_DATA_OBJECT(minsect_kuwagata_model);
Vtx minsect_kuwagata_model_v[MINSECT_STAG_NUM][MINSECT_MODEL_VERTICES];
PC_DATA_OBJECT(minsect_kuwagata_model_v);
// As minsect_kuwagata_anime_fits reads them, byte 0 serves twice: its bits 0x20, 0x10 and 0x08
// stand for the three channels before the joints, and 0x04, 0x02 and 0x01 for joint 0. Byte 1 then
// holds the low three bits of joint 1, and so on.
u8 minsect_kuwagata_anime_flags[MINSECT_STAG_NUM][MINSECT_STAG_JOINTS + 1];
PC_DATA_OBJECT(minsect_kuwagata_anime_flags);
s16 minsect_kuwagata_anime_keys[MINSECT_STAG_NUM][MINSECT_KUWAGATA_KEYS];
PC_DATA_OBJECT(minsect_kuwagata_anime_keys);
s16 minsect_kuwagata_anime_key_counts[MINSECT_STAG_NUM][MINSECT_KUWAGATA_CHANNELS];
PC_DATA_OBJECT(minsect_kuwagata_anime_key_counts);
s16 minsect_kuwagata_anime_consts[MINSECT_STAG_NUM][MINSECT_KUWAGATA_CHANNELS];
PC_DATA_OBJECT(minsect_kuwagata_anime_consts);

#define MI_KUWAGATA_SKELETON(name, k)                          \
    cKF_Skeleton_R name = {0, 0, minsect_kuwagata_joints[k]}; \
    PC_DATA_OBJECT(name)
// The four tables of one animation share the index k. minsect_kuwagata_anime_fits relies on that:
// it recognises these animations by their table addresses and refuses a mix of two beetles'
// tables.
#define MI_KUWAGATA_ANIMATION(name, k)                                                                  \
    cKF_Animation_R name = {minsect_kuwagata_anime_flags[k], minsect_kuwagata_anime_keys[k],           \
                            minsect_kuwagata_anime_key_counts[k], minsect_kuwagata_anime_consts[k], 0, 0}; \
    PC_DATA_OBJECT(name)
MI_KUWAGATA_SKELETON(cKF_bs_r_act_m_hirata_b, 0);
MI_KUWAGATA_SKELETON(cKF_bs_r_act_m_nokogiri_b, 1);
MI_KUWAGATA_SKELETON(cKF_bs_r_act_m_miyama_b, 2);
MI_KUWAGATA_SKELETON(cKF_bs_r_act_m_okuwa_b, 3);
MI_KUWAGATA_ANIMATION(cKF_ba_r_act_m_hirata_b, 0);
MI_KUWAGATA_ANIMATION(cKF_ba_r_act_m_nokogiri_b, 1);
MI_KUWAGATA_ANIMATION(cKF_ba_r_act_m_miyama_b, 2);
MI_KUWAGATA_ANIMATION(cKF_ba_r_act_m_okuwa_b, 3);

namespace {
// Each model starts with the load of its own vertices and joint 1 wears it;
// both addresses are set before any game code runs, and the disc's bytes go
// around them.
struct ShapeLinks {
    ShapeLinks() {
        for (s32 k = 0; k < MINSECT_STAG_NUM; k++) {
            minsect_kuwagata_model[k][0].w0 = static_cast<u64>(0xDF000000u);
            minsect_kuwagata_model[k][0].w1 = reinterpret_cast<uintptr_t>(minsect_kuwagata_model_v[k]);
            minsect_kuwagata_joints[k][1].model = minsect_kuwagata_model[k];
        }
    }
} const shape_links;
}  // namespace

// Tells whether playing the animation on the skeleton stays inside the tables above. One matching
// address is enough to claim the animation for beetle k, and then the other three must be k's as
// well, because the limits below hold for one beetle's row.
bool minsect_kuwagata_anime_fits(const cKF_Skeleton_R* skeleton, const cKF_Animation_R* animation) {
    if (skeleton == nullptr || animation == nullptr) return false;
    s32 k = -1;
    for (s32 i = 0; i < MINSECT_STAG_NUM; i++) {
        if (animation->flag_table == minsect_kuwagata_anime_flags[i] || animation->key_table == minsect_kuwagata_anime_keys[i] ||
            animation->key_count_table == minsect_kuwagata_anime_key_counts[i] ||
            animation->const_value_table == minsect_kuwagata_anime_consts[i]) {
            k = i;
        }
    }
    if (k < 0) return true;  // the game's own data
    if (animation->flag_table != minsect_kuwagata_anime_flags[k] || animation->key_table != minsect_kuwagata_anime_keys[k] ||
        animation->key_count_table != minsect_kuwagata_anime_key_counts[k] ||
        animation->const_value_table != minsect_kuwagata_anime_consts[k]) {
        return false;
    }
    // The count comes from data and drives the loop that indexes flag_table, so it is bounded
    // before the first read.
    const s32 joints = skeleton->num_joints;
    if (joints < 0 || joints > MINSECT_STAG_JOINTS) return false;
    // A play reads one value a channel: the keyed ones from the keys by
    // their counts (three numbers a key), the others from the constants.
    s32 keyed = 0, keys = 0, still = 0;
    // With two joints there are 3 + 3 * 2 = 9 channels: 0 to 2 test 0x20, 0x10 and 0x08 of byte 0,
    // 3 to 5 test 0x04, 0x02 and 0x01 of the same byte, and 6 to 8 test those low bits of byte 1.
    for (s32 c = 0; c < 3 + 3 * joints; c++) {
        const u8 f = animation->flag_table[c < 3 ? 0 : (c - 3) / 3];
        const u8 bit = c < 3 ? static_cast<u8>(0x20 >> c) : static_cast<u8>(0x04 >> ((c - 3) % 3));
        if ((f & bit) == 0) {
            still++;
            continue;
        }
        // This test has to come before the read of key_count_table, which keyed indexes.
        if (keyed >= MINSECT_KUWAGATA_CHANNELS) return false;
        const s16 n = animation->key_count_table[keyed++];
        // A negative count adds nothing, so it cannot hide a large one in the total.
        if (n > 0) keys += n;
    }
    return still <= MINSECT_KUWAGATA_CHANNELS && 3 * keys <= MINSECT_KUWAGATA_KEYS;
}

// Indexed by place_of, like the two tables below and the keyframe blocks. Places 0 and 1 are one
// pair and 2 and 3 the other, the upper beetle first. The constructor also takes the climbing
// angle from these spots, so moving one beetle changes its partner's angle too.
const xyz_t kuwagata_base_pos[4] = {{206.0f, 80.5f, 0.5f}, {209.0f, 66.5f, 5.0f}, {358.0f, 80.0f, 1.0f},
                                    {355.0f, 65.0f, 5.5f}};
cKF_Skeleton_R* const kuwagata_model_tbl[4] = {&cKF_bs_r_act_m_hirata_b, &cKF_bs_r_act_m_nokogiri_b,
                                               &cKF_bs_r_act_m_miyama_b, &cKF_bs_r_act_m_okuwa_b};
cKF_Animation_R* const kuwagata_anim_tbl[4] = {&cKF_ba_r_act_m_hirata_b, &cKF_ba_r_act_m_nokogiri_b,
                                               &cKF_ba_r_act_m_miyama_b, &cKF_ba_r_act_m_okuwa_b};

namespace {

// Angles count 65536 to a full turn, so this is about -7 degrees.
constexpr s16 kNod = -1274;
constexpr u16 kPartnerShown = 0x10;

// Type 21 lies outside the run of the other three and gets place 0 by name; 29, 30 and 31 give 1,
// 2 and 3. The mask keeps the result inside the four-entry tables.
s32 place_of(s32 type) { return type == 21 ? 0 : (type - 28) & 3; }
s32 partner_of(s32 type) {
    switch (type) {
        case 21: return 29;
        case 29: return 21;
        case 30: return 31;
        default: return 30;
    }
}

// The partner's record, or none when the partner is not on show.
Museum_insect* partner(const Museum_insect* insect) {
    if (MI_Control_Actor == nullptr) return nullptr;
    Museum_insect* p = &MI_Control_Actor->insect[partner_of(insect->type)];
    return (p->flags & 1) != 0 ? p : nullptr;
}

// One bit per place, so the message about a skeleton that does not fit is logged once for that
// beetle, however often it is constructed.
u32 l_inert_logged = 0;

// Whether the block's skeleton is built and can be played and drawn.
bool skeleton_ready(const Museum_insect* insect) {
    const Museum_insect_keyframe* kf = insect->keyframe;
    return kf != nullptr && kf->model != nullptr && kf->model->num_joints > 0 && kf->model->joint_table != nullptr &&
           kf->animation != nullptr && kf->animation->flag_table != nullptr;
}

// The helpers below get the skeleton through this test, so clearing the block's model is enough to
// turn a beetle's animation and drawing off; the callers then do nothing.
cKF_SkeletonInfo_R* skeleton(Museum_insect* insect) {
    return skeleton_ready(insect) ? &insect->keyframe->skeleton_info : nullptr;
}

void restart_anime(Museum_insect* insect, f32 speed) {
    if (cKF_SkeletonInfo_R* info = skeleton(insect)) {
        cKF_SkeletonInfo_R_init_standard_repeat_speedsetandmorph(info, insect->keyframe->animation, nullptr, speed, 0.0f);
    }
}

// One step of the animation; the frame reached (truncated), or -1 without one.
s32 play_anime(Museum_insect* insect) {
    cKF_SkeletonInfo_R* info = skeleton(insect);
    if (info == nullptr) return -1;
    cKF_SkeletonInfo_R_play(info);
    // Truncation lets callers compare whole frames: 14.75 still counts as frame 14.
    return static_cast<s32>(info->frame_ctrl.current);
}

// A set mind_flag keeps the pause as drawn and a clear one makes it ten times longer, 100 becoming
// 1000. The longest pause asked for is about 1800, and ten times that still fits an s16.
s16 times_rest(const Museum_insect* insect, s32 t) { return static_cast<s16>(insect->mind_flag != 0 ? t : t * 10); }

// Legs and jaws move in bursts between pauses.
void anime_burst(Museum_insect* insect) {
    if (--insect->swork[3] >= 0) return;
    const s32 frame = play_anime(insect);
    if (frame == 14) {
        insect->swork[3] = times_rest(insect, 4 + trunc_rand(356.0f));
    } else if (frame == 1 || frame < 0) {
        insect->swork[3] = times_rest(insect, 40 + trunc_rand(1760.0f));
    }
}

// swork[4] is the pitch that is drawn and swork[5] the pitch it eases toward; actions change the
// target and leave the rest to this.
void ease_pitch(Museum_insect* insect, f32 fraction, s16 max_step) {
    add_calc_short_angle2(&insect->swork[4], insect->swork[5], fraction, max_step, 45);
}

void mi_kuwagata_wait_init(Museum_insect* insect, Game_play*) {
    insect->timer = static_cast<s16>(40 + trunc_rand(200.0f));
    if (cKF_SkeletonInfo_R* info = skeleton(insect)) {
        cKF_SkeletonInfo_R_init_standard_repeat_morph(info, insect->keyframe->animation, nullptr, 0.0f);
    }
}

void mi_kuwagata_menace_init(Museum_insect* insect, Game_play*) {
    // About 20 degrees, the opposite way to kNod.
    insect->swork[5] = 3640;
    insect->timer = static_cast<s16>(200 + 5 * trunc_rand(200.0f));
    insect->swork[3] = 10;
    restart_anime(insect, 0.75f);
}

// Bit 0x04 means up and 0x08 down. With neither set the speed stays as it was, at first the
// constructor's 0.05. The bits are turned into a speed here, so a direction written during a
// battle counts from the next one.
void mi_kuwagata_battle_init(Museum_insect* insect, Game_play*) {
    if ((insect->flags & 0x04) != 0) {
        insect->speed = 0.05f;
    } else if ((insect->flags & 0x08) != 0) {
        insect->speed = -0.05f;
    }
    insect->timer = static_cast<s16>(60 + trunc_rand(120.0f));
    insect->swork[6] = 16;
}

void mi_kuwagata_none_init(Museum_insect*, Game_play*) {}
void mi_kuwagata_rensa_init(Museum_insect* insect, Game_play*) { insect->swork[5] = 0; }

void mi_kuwagata_wait(Museum_insect* insect, Game_play* play) {
    if (--insect->timer <= 0) {
        // The nod is set before the next action is chosen: the menace replaces this target with
        // its own, while the battle starts out with it.
        insect->swork[5] = kNod;
        insect->timer = static_cast<s16>(40 + trunc_rand(200.0f));
        // The second draw happens when the first fails, so the odds are 30% battle, 0.7 * 0.3 =
        // 21% menace and 49% another wait with the timer just set.
        if (fqrand() < 0.3f) {
            mi_kuwagata_setupAction(insect, MI_KUWAGATA_BATTLE, play);
        } else if (fqrand() < 0.3f) {
            mi_kuwagata_setupAction(insect, MI_KUWAGATA_MENACE, play);
        }
    }
    // Once the nod has reached its target it turns back to level; at rest both values are 0 and
    // nothing changes.
    if (insect->swork[4] == insect->swork[5]) insect->swork[5] = 0;
    anime_burst(insect);
    ease_pitch(insect, 0.1199f, 136);
}

void mi_kuwagata_menace(Museum_insect* insect, Game_play* play) {
    insect->timer--;
    // accel holds the home position. While the target pitch is not zero the beetle leans 3 units
    // out from it, and it eases back once the target is cleared.
    const f32 z = insect->swork[5] != 0 ? insect->accel.z + 3.0f : insect->accel.z;
    add_calc(&insect->position.z, z, 0.1633f, 0.75f, 0.05f);
    // Time running out starts the way back, and the action changes when the pitch is exactly 0, so
    // the beetle does not leave half reared. The timer goes on below zero until then.
    if (insect->timer <= 0) {
        insect->swork[5] = 0;
        if (insect->swork[4] == 0) {
            mi_kuwagata_setupAction(insect, fqrand() < 0.3f ? MI_KUWAGATA_BATTLE : MI_KUWAGATA_WAIT, play);
            return;
        }
    }
    if (--insect->swork[3] < 0 && play_anime(insect) == 1) {
        // The next round plays at a new speed between 0.75 and 1.25.
        restart_anime(insect, (1.5f + fqrand()) * 0.5f);
        if (fqrand() < 0.1f) insect->swork[3] = static_cast<s16>(40 + trunc_rand(1760.0f));
    }
    ease_pitch(insect, 0.3313f, 182);
}

// The battle is over: rest, and cut the partner's battle (or wait) short.
void battle_end(Museum_insect* insect, Game_play* play) {
    mi_kuwagata_setupAction(insect, MI_KUWAGATA_WAIT, play);
    if (Museum_insect* p = partner(insect)) p->timer = 16;
}

void mi_kuwagata_battle(Museum_insect* insect, Game_play* play) {
    // Sixteen steps bring the counter from 16 to 0 and the seventeenth pulls the partner in. The
    // -1 keeps that from happening twice in one battle.
    if (insect->swork[6] == 0) {
        insect->swork[6] = -1;
        if (Museum_insect* p = partner(insect)) {
            // The direction must be in the partner's flags before its battle is set up, because
            // the init reads its speed from them. A partner already battling keeps its timer and
            // gets the direction for its next battle.
            p->flags = static_cast<u16>((p->flags & ~0x0C) | (insect->speed >= 0.0f ? 0x04 : 0x08));
            if (p->proc != mi_kuwagata_battle) mi_kuwagata_setupAction(p, MI_KUWAGATA_BATTLE, play);
        }
    }
    insect->timer--;
    insect->swork[6]--;

    // The offset is taken before the gait runs, so x follows the height the previous step left.
    const f32 d = insect->position.y - insect->accel.y;
    minsect_kabuto_gait(insect, &insect->swork[5]);
    insect->position.x = insect->accel.x + sin_s(insect->swork[2]) * d;

    // The climb stays within 2 units of home, from 78.5 to 82.5 for a beetle at 80.5. Hitting a
    // limit ends the battle and stores the opposite direction for the next.
    if (insect->position.y > insect->accel.y + 2.0f) {
        insect->position.y = insect->accel.y + 2.0f;
        insect->flags = static_cast<u16>((insect->flags & ~0x0C) | 0x08);
        battle_end(insect, play);
    } else if (insect->position.y < insect->accel.y - 2.0f) {
        insect->position.y = insect->accel.y - 2.0f;
        insect->flags = static_cast<u16>((insect->flags & ~0x0C) | 0x04);
        battle_end(insect, play);
    }
    // If a limit has just ended the battle, the timer already holds the wait's new value of at
    // least 40, so the battle does not end a second time here.
    if (insect->timer <= 0) {
        battle_end(insect, play);
        return;
    }
    anime_burst(insect);
    ease_pitch(insect, 0.1199f, 136);
}

void mi_kuwagata_none(Museum_insect*, Game_play*) {}
void mi_kuwagata_rensa(Museum_insect* insect, Game_play*) { ease_pitch(insect, 0.1199f, 136); }

// The action number indexes both tables, so their entries must stay in the same order.
const minsect_proc move_proc[6] = {mi_kuwagata_wait,   mi_kuwagata_none, mi_kuwagata_menace,
                                   mi_kuwagata_battle, mi_kuwagata_none, mi_kuwagata_rensa};
const minsect_proc init_proc[6] = {mi_kuwagata_wait_init,   mi_kuwagata_none_init, mi_kuwagata_menace_init,
                                   mi_kuwagata_battle_init, mi_kuwagata_none_init, mi_kuwagata_rensa_init};

}  // namespace

void mi_kuwagata_setupAction(Museum_insect* insect, s32 action, Game_play* play) {
    if (action < 0 || action > 5) return;
    insect->proc = move_proc[action];
    init_proc[action](insect, play);
}

// mi_kuwagata_none stands at 1 and at 4, so action 4 reads back as 1. A proc outside the table,
// null included, gives -1.
s32 mi_kuwagata_action(const Museum_insect* insect) {
    for (s32 i = 0; i < 6; i++) {
        if (insect->proc == move_proc[i]) return i;
    }
    return -1;
}

void minsect_kuwagata_ct(Museum_insect* insect, Game_play* play) {
    const s32 place = place_of(insect->type);
    insect->swork[0] = static_cast<s16>(place);
    const s32 other = partner_of(insect->type);
    // The partner's angle comes from its type and the table of spots, not from its record, so the
    // order in which the two are constructed does not matter.
    if (minsect_display_state(other) != 0) {
        insect->flags = static_cast<u16>(insect->flags | kPartnerShown);
        const xyz_t& mine = kuwagata_base_pos[place];
        const xyz_t& theirs = kuwagata_base_pos[place_of(other)];
        insect->swork[2] = atans_table(theirs.y - mine.y, -(theirs.x - mine.x));
    }
    Museum_insect_keyframe* kf = nullptr;
    if (MI_Control_Actor != nullptr) kf = &MI_Control_Actor->kuwagata_keyframe[place];
    insect->keyframe = kf;
    if (kf != nullptr) {
        kf->model = kuwagata_model_tbl[place];
        kf->animation = kuwagata_anim_tbl[place];
        const s32 capacity = static_cast<s32>(sizeof(kf->joint) / sizeof(kf->joint[0]));
        const s32 banks = static_cast<s32>(sizeof(kf->mtx[0]) / sizeof(kf->mtx[0][0]));
        // An empty skeleton skips the check and the message; skeleton_ready turns it away below.
        if (kf->model->num_joints != 0 &&
            (!disc_skeleton_fits(kf->model, static_cast<u32>(capacity), static_cast<u32>(banks)) ||
             !minsect_kuwagata_anime_fits(kf->model, kf->animation))) {
            // Its pose would not fit the block: it keeps still and draws nothing.
            if (((l_inert_logged >> place) & 1) == 0) {
                l_inert_logged |= 1u << place;
                pc_log("[PC] insect room: stag beetle %d has a skeleton beyond its block; left still\n",
                       (int)insect->type);
            }
            // Clears the pointer in this beetle's block, which is what makes skeleton_ready fail
            // from now on; the shared skeleton is not touched.
            kf->model = nullptr;
        } else if (skeleton_ready(insect)) {
            cKF_SkeletonInfo_R_ct(&kf->skeleton_info, kf->model, kf->animation, &kf->joint[0].x, &kf->morph[0].x);
            cKF_SkeletonInfo_R_init_standard_repeat_morph(&kf->skeleton_info, kf->animation, nullptr, 0.0f);
            cKF_SkeletonInfo_R_play(&kf->skeleton_info);
        }
    }
    insect->swork[3] = static_cast<s16>(40 + trunc_rand(1760.0f));
    insect->position = kuwagata_base_pos[place];
    // Kept as the home spot that the menace leans from and the battle measures its limits against,
    // so it has to be copied after the position is set.
    insect->accel = insect->position;
    insect->velocity = {0.0f, 0.0f, 0.0f};
    insect->angle = {0, 0, 0};
    insect->speed = 0.05f;
    insect->swork[1] = static_cast<s16>(qrand());
    insect->timer = static_cast<s16>(60 + trunc_rand(120.0f));
    mi_kuwagata_setupAction(insect, MI_KUWAGATA_WAIT, play);
}

void minsect_kuwagata_mv(Museum_insect* insect, Game_play* play) {
    if (insect->proc != nullptr) insect->proc(insect, play);
}

void minsect_kuwagata_dw(Museum_insect* insect, Game_play* play) {
    _texture_z_light_fog_prim(play->game.graph);
    // The steps build on one another: swork[2] turns the beetle along its climbing line first, so
    // the nod from swork[4] tips it about its own turned axis.
    Matrix_translate(insect->position.x, insect->position.y, insect->position.z + 1.5f, 0);
    Matrix_rotateXYZ(insect->angle.x, insect->angle.y, insect->angle.z, 1);
    Matrix_rotateXYZ(-3640, 0, 0, 1);
    Matrix_rotateXYZ(0, 0, insect->swork[2], 1);
    Matrix_rotateXYZ(insect->swork[4], 0, 0, 1);
    Matrix_scale(insect->scale, insect->scale, insect->scale, 1);
    Matrix_rotateXYZ(0x4000, 0, static_cast<s16>(0x8000), 1);
    cKF_SkeletonInfo_R* info = skeleton(insect);
    if (info == nullptr) return;
    TarnMtx* m = _Matrix_to_Mtx_new(play->game.graph);
    if (m == nullptr) return;
    gfx_buf_append(gfx_buf_opaque(play->game.graph), 0xDA380003u, gfx_addr(m));
    // The two matrix banks alternate with the frame counter, so this frame's pose does not
    // overwrite the matrices the previous frame's commands point to.
    cKF_Si3_draw_R_SV(&play->game, info, insect->keyframe->mtx[(play->frame_counter & 1) != 0 ? 0 : 1], nullptr,
                      nullptr, nullptr);
}
