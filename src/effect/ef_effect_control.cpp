// The effect manager: the effect control actor, its pool of 100 effect
// slots, the table of effect kinds, make and kill by kind, and the effect
// clip it publishes in clip slot 36.
#include "ef_effect_control.h"

#include "ef_effect_lib.h"
#include "actors/actor_neighbours.h"
#include "frame/graph.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_lights.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"

#include "sdk/os.h"
#include "pc_main.h"

#include <cmath>
#include <cstring>

// Owns a fixed pool of effects and drives them from one actor. eEC_actor_ct publishes a table of
// functions as the clip, and callers reach the pool through it: eEC_request runs a kind's init,
// which can call eEC_make_slot and so eEC_MakeEffect, where a slot is chosen and the kind's ct
// fills it. eEC_actor_move then runs mv, counts the timers down and frees ended slots, and
// eEC_actor_draw runs dw. A non-zero status marks a slot as live; status and effects share one
// index.
eEC_ctrl_work_t eEC_ctrl_work;
s32 eMH_special_point_light_num = -1;

static const xyz_t scale_default = {0.01f, 0.01f, 0.01f};
static const xyz_t default_offset = {0.0f, 0.0f, 0.0f};

Actor_profile actor_profile_33 = {
    33, ACTOR_PART_CONTROL, 0, 0x20000030, 0, 3, {}, sizeof(Effect_Control),
    eEC_actor_ct, eEC_actor_dt, eEC_actor_move, eEC_actor_draw, nullptr,
};
extern Actor_profile Effect_Control_Profile __attribute__((alias("actor_profile_33")));

extern const Effect_profile iam_ef_shock;
extern const Effect_profile iam_ef_dust;
extern const Effect_profile iam_ef_muka;
extern const Effect_profile iam_ef_warau;
extern const Effect_profile iam_ef_ha;
extern const Effect_profile iam_ef_sibuki;
extern const Effect_profile iam_ef_gimonhu;
extern const Effect_profile iam_ef_kantanhu;
extern const Effect_profile iam_ef_ase;
extern const Effect_profile iam_ef_ase_ch;
extern const Effect_profile iam_ef_kangaeru;
extern const Effect_profile iam_ef_otikomi;
extern const Effect_profile iam_ef_buruburu;
extern const Effect_profile iam_ef_siawase_hikari;
extern const Effect_profile iam_ef_siawase_hana;
extern const Effect_profile iam_ef_siawase_hana_ch;
extern const Effect_profile iam_ef_takurami;
extern const Effect_profile iam_ef_takurami_kira;
extern const Effect_profile iam_ef_kaze;
extern const Effect_profile iam_ef_kaze_happa;
extern const Effect_profile iam_ef_lovelove;
extern const Effect_profile iam_ef_lovelove_heart;
extern const Effect_profile iam_ef_pun;
extern const Effect_profile iam_ef_pun_yuge;
extern const Effect_profile iam_ef_pun_sekimen;
extern const Effect_profile iam_ef_naku;
extern const Effect_profile iam_ef_namida;
extern const Effect_profile iam_ef_hirameki_den;
extern const Effect_profile iam_ef_hirameki_hikari;
extern const Effect_profile iam_ef_situren;
extern const Effect_profile iam_ef_ase2;
extern const Effect_profile iam_ef_dash_asimoto;
extern const Effect_profile iam_ef_konpu;
extern const Effect_profile iam_ef_lovelove2;
extern const Effect_profile iam_ef_kpun;
extern const Effect_profile iam_ef_kisha_kemuri;
extern const Effect_profile iam_ef_neboke;
extern const Effect_profile iam_ef_neboke_awa;
extern const Effect_profile iam_ef_hanabi_yanagi;
extern const Effect_profile iam_ef_hanabi_botan1;
extern const Effect_profile iam_ef_hanabi_botan2;
extern const Effect_profile iam_ef_hanabi_hoshi;
extern const Effect_profile iam_ef_hanabi_set;
extern const Effect_profile iam_ef_hanabi_switch;
extern const Effect_profile iam_ef_footprint;
extern const Effect_profile iam_ef_turn_footprint;
extern const Effect_profile iam_ef_bubu;
extern const Effect_profile iam_ef_turn_asimoto;
extern const Effect_profile iam_ef_string;
extern const Effect_profile iam_ef_yukihane;
extern const Effect_profile iam_ef_anahikari;
extern const Effect_profile iam_ef_bush_happa;
extern const Effect_profile iam_ef_bush_yuki;
extern const Effect_profile iam_ef_tumble;
extern const Effect_profile iam_ef_tumble_bodyprint;
extern const Effect_profile iam_ef_slip;
extern const Effect_profile iam_ef_tumble_dust;
extern const Effect_profile iam_ef_swing_net;
extern const Effect_profile iam_ef_ami_mizu;
extern const Effect_profile iam_ef_mizutama;
extern const Effect_profile iam_ef_yukidama;
extern const Effect_profile iam_ef_kikuzu;
extern const Effect_profile iam_ef_swing_axe;
extern const Effect_profile iam_ef_steam;
extern const Effect_profile iam_ef_night15_moon;
extern const Effect_profile iam_ef_night13_moon;
extern const Effect_profile iam_ef_neboke_akubi;
extern const Effect_profile iam_ef_slip_footprint;
extern const Effect_profile iam_ef_walk_asimoto;
extern const Effect_profile iam_ef_turi_hamon;
extern const Effect_profile iam_ef_turi_mizu;
extern const Effect_profile iam_ef_turi_hane0;
extern const Effect_profile iam_ef_turi_hane1;
extern const Effect_profile iam_ef_turi_suiteki;
extern const Effect_profile iam_ef_ongen;
extern const Effect_profile iam_ef_impact_star;
extern const Effect_profile iam_ef_sandsplash;
extern const Effect_profile iam_ef_young_tree;
extern const Effect_profile iam_ef_swing_rod;
extern const Effect_profile iam_ef_doyon;
extern const Effect_profile iam_ef_kagu_happa;
extern const Effect_profile iam_ef_hanabi_dummy;
extern const Effect_profile iam_ef_dig_hole;
extern const Effect_profile iam_ef_dig_scoop;
extern const Effect_profile iam_ef_dig_mud;
extern const Effect_profile iam_ef_kigae;
extern const Effect_profile iam_ef_kigae_light;
extern const Effect_profile iam_ef_tape;
extern const Effect_profile iam_ef_clacker;
extern const Effect_profile iam_ef_kamifubuki;
extern const Effect_profile iam_ef_car_blight;
extern const Effect_profile iam_ef_tamaire;
extern const Effect_profile iam_ef_car_light;
extern const Effect_profile iam_ef_reset_hole;
void eResetbreak_settle(eEC_Effect* effect);
void eMakeHem_settle(eEC_Effect* effect, Game* game);
extern const Effect_profile iam_ef_goki;
extern const Effect_profile iam_ef_hanabira;
extern const Effect_profile iam_ef_wait_asimoto;
extern const Effect_profile iam_ef_otosiana;
extern const Effect_profile iam_ef_ikigire;
extern const Effect_profile iam_ef_yukidaruma;
extern const Effect_profile iam_ef_kyousou_onpu;
extern const Effect_profile iam_ef_douzou_light;
extern const Effect_profile iam_ef_halloween_smoke;
extern const Effect_profile iam_ef_halloween;
extern const Effect_profile iam_ef_motiyuge;
extern const Effect_profile iam_ef_taberu;
extern const Effect_profile iam_ef_kasamizu;
extern const Effect_profile iam_ef_kasamizutama;
extern const Effect_profile iam_ef_hanatiri;
extern const Effect_profile iam_ef_uranai;
extern const Effect_profile iam_ef_suisou_awa;
extern const Effect_profile iam_ef_break_axe;
extern const Effect_profile iam_ef_yajirushi;
extern const Effect_profile iam_ef_soba_yuge;
extern const Effect_profile iam_ef_furo_yuge;
extern const Effect_profile iam_ef_shooting;
extern const Effect_profile iam_ef_shooting_set;
extern const Effect_profile iam_ef_shooting_kira;
extern const Effect_profile iam_ef_coin;
extern const Effect_profile iam_ef_tent_lamp;
extern const Effect_profile iam_ef_flash;
extern const Effect_profile iam_ef_flashC;
extern const Effect_profile iam_ef_killer;
extern const Effect_profile iam_ef_make_hem;
extern const Effect_profile iam_ef_make_hem_kira;
extern const Effect_profile iam_ef_make_hem_light;
extern const Effect_profile iam_ef_nomi;
extern const Effect_profile iam_ef_resetbreak;
extern const Effect_profile iam_ef_resetbreak_parts;
extern const Effect_profile iam_ef_resetbreak_dust;
extern const Effect_profile iam_ef_resetbreak_piece;
extern const Effect_profile iam_ef_presentopen;
extern const Effect_profile iam_ef_presentopen_parts;

// A kind's number is its position here. Inits pass that number as a literal, such as 82, 83 and 84
// for the dig kinds and 56 for tumble dust, so an entry put in the middle would shift the later
// kinds and break them. A new kind goes at the end, with eEC_KIND_NUM and eEC_effect_feature grown
// to match.
const Effect_profile* const profile_tbl[eEC_KIND_NUM] = {
    &iam_ef_shock, &iam_ef_dust, &iam_ef_muka, &iam_ef_warau, &iam_ef_ha, &iam_ef_sibuki, &iam_ef_gimonhu,
    &iam_ef_kantanhu, &iam_ef_ase, &iam_ef_ase_ch, &iam_ef_kangaeru, &iam_ef_otikomi, &iam_ef_buruburu,
    &iam_ef_siawase_hikari, &iam_ef_siawase_hana, &iam_ef_siawase_hana_ch, &iam_ef_takurami, &iam_ef_takurami_kira,
    &iam_ef_kaze, &iam_ef_kaze_happa, &iam_ef_lovelove, &iam_ef_lovelove_heart, &iam_ef_pun, &iam_ef_pun_yuge,
    &iam_ef_pun_sekimen, &iam_ef_naku, &iam_ef_namida, &iam_ef_hirameki_den, &iam_ef_hirameki_hikari,
    &iam_ef_situren, &iam_ef_ase2, &iam_ef_dash_asimoto, &iam_ef_konpu, &iam_ef_lovelove2, &iam_ef_kpun,
    &iam_ef_kisha_kemuri, &iam_ef_neboke, &iam_ef_neboke_awa, &iam_ef_hanabi_yanagi, &iam_ef_hanabi_botan1,
    &iam_ef_hanabi_botan2, &iam_ef_hanabi_hoshi, &iam_ef_hanabi_set, &iam_ef_hanabi_switch, &iam_ef_footprint,
    &iam_ef_turn_footprint, &iam_ef_bubu, &iam_ef_turn_asimoto, &iam_ef_string, &iam_ef_yukihane, &iam_ef_anahikari,
    &iam_ef_bush_happa, &iam_ef_bush_yuki, &iam_ef_tumble, &iam_ef_tumble_bodyprint, &iam_ef_slip,
    &iam_ef_tumble_dust, &iam_ef_swing_net, &iam_ef_ami_mizu, &iam_ef_mizutama, &iam_ef_yukidama, &iam_ef_kikuzu,
    &iam_ef_swing_axe, &iam_ef_steam, &iam_ef_night15_moon, &iam_ef_night13_moon, &iam_ef_neboke_akubi,
    &iam_ef_slip_footprint, &iam_ef_walk_asimoto, &iam_ef_turi_hamon, &iam_ef_turi_mizu, &iam_ef_turi_hane0,
    &iam_ef_turi_hane1, &iam_ef_turi_suiteki, &iam_ef_ongen, &iam_ef_impact_star, &iam_ef_sandsplash,
    &iam_ef_young_tree, &iam_ef_swing_rod, &iam_ef_doyon, &iam_ef_kagu_happa, &iam_ef_hanabi_dummy,
    &iam_ef_dig_hole, &iam_ef_dig_scoop, &iam_ef_dig_mud, &iam_ef_kigae, &iam_ef_kigae_light, &iam_ef_tape,
    &iam_ef_clacker, &iam_ef_kamifubuki, &iam_ef_car_blight, &iam_ef_tamaire, &iam_ef_car_light, &iam_ef_reset_hole,
    &iam_ef_goki, &iam_ef_hanabira, &iam_ef_wait_asimoto, &iam_ef_otosiana, &iam_ef_ikigire, &iam_ef_yukidaruma,
    &iam_ef_kyousou_onpu, &iam_ef_douzou_light, &iam_ef_halloween_smoke, &iam_ef_halloween, &iam_ef_motiyuge,
    &iam_ef_taberu, &iam_ef_kasamizu, &iam_ef_kasamizutama, &iam_ef_hanatiri, &iam_ef_uranai, &iam_ef_suisou_awa,
    &iam_ef_break_axe, &iam_ef_yajirushi, &iam_ef_soba_yuge, &iam_ef_furo_yuge, &iam_ef_shooting,
    &iam_ef_shooting_set, &iam_ef_shooting_kira, &iam_ef_coin, &iam_ef_tent_lamp, &iam_ef_flash, &iam_ef_flashC,
    &iam_ef_killer, &iam_ef_make_hem, &iam_ef_make_hem_kira, &iam_ef_make_hem_light, &iam_ef_nomi,
    &iam_ef_resetbreak, &iam_ef_resetbreak_parts, &iam_ef_resetbreak_dust, &iam_ef_resetbreak_piece,
    &iam_ef_presentopen, &iam_ef_presentopen_parts,
};

// Indexed by kind and read by eEC_Name2EffectMake. 0 lets a kind be requested freely, 1 allows one
// live effect per kind and item_name, and another value would refuse the request. Kind 3 has 1, so
// one item_name cannot have it running twice through requests. eEC_MakeEffect does not look here,
// so a slot made directly is not limited.
const u8 eEC_effect_feature[eEC_KIND_NUM] = {
    0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0,
};

// ---------------------------------------------------------------- the clip

Effect_clip* eEC_clip(void) { return static_cast<Effect_clip*>(CLIP(CLIP_EFFECT)); }

// The way in by kind: runs the profile's init, which may move the position and make several
// effects or none. Does nothing while no clip is published. An init that requested its own kind
// unconditionally would recurse without end.
void eEC_request(s32 kind, xyz_t position, s32 prio, s16 angle, Game* game, u16 item_name, s16 arg_a, s16 arg_b) {
    Effect_clip* clip = eEC_clip();
    if (clip != nullptr && clip->effect_make_proc != nullptr)
        clip->effect_make_proc(kind, position, prio, angle, game, item_name, arg_a, arg_b);
}

// The way in for an init that has settled its values. The ct runs before this returns, so ct_arg
// may point to a local of the caller. Returns null without a clip, for an unknown kind or when no
// slot can be had.
eEC_Effect* eEC_make_slot(s16 kind, xyz_t position, const xyz_t* offset, Game* game, const void* ct_arg,
                          u16 item_name, s32 prio, s16 arg_a, s16 arg_b) {
    Effect_clip* clip = eEC_clip();
    if (clip == nullptr || clip->make_effect_proc == nullptr) return nullptr;
    return clip->make_effect_proc(kind, position, offset, game, ct_arg, item_name, prio, arg_a, arg_b);
}

void eEC_EffectLib2Clip(Actor* actor) {
    // The clip lives inside the actor, so the actor must have been allocated with
    // sizeof(Effect_Control), as profile 33 states, and the clip's address is good just as long as
    // the actor is.
    Effect_clip* clip = &reinterpret_cast<Effect_Control*>(actor)->clip;
    clip->effect_make_proc = eEC_Name2EffectMake;
    clip->effect_kill_proc = eEC_Name2EffectKill;
    clip->vector_rotate_y_proc = eEL_VectorRoteteY;
    clip->random_first_speed_proc = eEL_RandomFirstSpeed;
    clip->set_continious_env_proc = eEL_SetContiniousEnv;
    clip->calc_adjust_proc = eEL_CalcAdjust;
    clip->auto_matrix_xlu_proc = eEL_AutoMatrixXlu;
    clip->auto_matrix_xlu_offset_proc = eEL_AutoMatrixXlu_Offset;
    clip->unused8 = nullptr;
    clip->unused9 = nullptr;
    clip->make_effect_proc = eEC_MakeEffect;
    clip->morph_combine_proc = eEC_MorphCombine;
    clip->regist_effect_light = eEL_RegistEffectLight;
    clip->decide_light_power_proc = eEL_DecideLightPower;
    clip->check_lookat_block_proc = mEL_CheckLookAtBlock;
    clip->effect_light_status = eEL_EffectLightStatus;
    clip->special_block_center_pos_proc = eEL_SpecialBlockCenterPos;
    clip->effect_kill_all_proc = eEC_Name2EffectKillAll;
    // Published last, once the pointers are filled in, so that a reader finds a finished table.
    CLIP(CLIP_EFFECT) = clip;
}

// ---------------------------------------------------------------- the pool

void eEC_InitEffectControlWork(void) {
    // Clearing the status bytes is enough to empty the pool, since the loops here test status
    // before they read an effect.
    eEL_InitUnchar(eEC_ctrl_work.status, eEC_EFFECT_NUM, 0);
    eEC_ctrl_work.make_cursor = 0;
}

// Picks a slot in four passes and returns -1 if they all fail: a free slot from the cursor up, a
// free one below it, one of lower prio from the cursor up, then one below the cursor whose status
// is not 2, whatever the new prio. With the cursor at 41 the first pass covers 41 to 99 and the
// second 0 to 39. At cursor 100 the upward passes are empty and 0 to 98 are searched.
s32 eEC_GetEffectBuff(s32 prio) {
    const u8* status = eEC_ctrl_work.status;
    const s32 c = eEC_ctrl_work.make_cursor;
    for (s32 i = c; i < eEC_EFFECT_NUM; i++)
        if (status[i] == 0) return i;
    // Below the cursor the search stops short of the slot made last.
    for (s32 i = 0; i < c - 1; i++)
        if (status[i] == 0) return i;
    // Strictly lower, so equals do not push each other out in this pass. A request of prio 1 takes
    // nothing here, because live slots hold 1 or more.
    for (s32 i = c; i < eEC_EFFECT_NUM; i++)
        if (status[i] < prio) return i;
    for (s32 i = 0; i < c - 1; i++)
        if (status[i] != 2) return i;
    return -1;
}

void eEC_SetFirstOffset(eEC_Effect* effect, const xyz_t* offset) {
    effect->offset = offset != nullptr ? *offset : default_offset;
}

// The marks a villager or the player shows over its head (not the parts the
// marks make of themselves): their makes are logged in verbose mode.
bool eEC_IsMarkKind(s32 kind) {
    static const s16 marks[] = {0,  2,  3,  4,  6,  7,  8,  10, 11, 12, 13, 16, 18, 20,
                                22, 25, 27, 29, 30, 32, 33, 34, 36, 46, 78, 98, 100};
    for (s16 m : marks)
        if (m == kind) return true;
    return false;
}

// The evening shows over the pool (fireworks, shooting stars, the moons)
// and the summoning light: their makes are logged in verbose mode too.
static bool eEC_IsShowKind(s32 kind) {
    return (kind >= 38 && kind <= 43) || kind == 81 || kind == 64 || kind == 65 || (kind >= 115 && kind <= 117) ||
           (kind >= 123 && kind <= 125);
}

// Takes a slot, gives it defaults and lets the kind's ct overwrite them. The work area and guard
// are not set here, so they hold what was there before until other code writes them. prio is kept
// as a byte that doubles as the in-use flag, so it must be 1 to 255: 0, or 256 cut to a byte,
// would mark the new slot as free. The returned pointer is to a pool slot, which a later make can
// give to another effect.
eEC_Effect* eEC_MakeEffect(s16 kind, xyz_t position, const xyz_t* offset, Game* game, const void* ct_arg,
                           u16 item_name, s32 prio, s16 arg_a, s16 arg_b) {
    if (kind < 0 || kind >= eEC_KIND_NUM) return nullptr;
    const s32 i = eEC_GetEffectBuff(prio);
    if (i < 0) return nullptr;
    // The search took a live slot. Both settle calls must come before the stores below, which wipe
    // the old effect's name, position and arguments.
    if (eEC_ctrl_work.status[i] != 0) {
        OSReport("[EFFECT] slot %d of kind %d taken over by kind %d\n", i, eEC_ctrl_work.effects[i].name, kind);
        // What the taken slot still owed the field is settled first.
        eResetbreak_settle(&eEC_ctrl_work.effects[i]);
        eMakeHem_settle(&eEC_ctrl_work.effects[i], game);
    }
    if (eEC_IsMarkKind(kind) || eEC_IsShowKind(kind)) pc_log("[PC] effect: kind %d slot %d\n", (int)kind, (int)i);
    // Marked before the ct runs, because a ct can request further effects, as eDH_ct does, and
    // their search for a free slot must not find this one.
    eEC_ctrl_work.status[i] = static_cast<u8>(prio);
    eEC_Effect* effect = &eEC_ctrl_work.effects[i];
    effect->name = kind;
    effect->position = position;
    effect->item_name = item_name;
    effect->prio = static_cast<u8>(prio);
    effect->state = eEC_STATE_RUN;
    eEC_SetFirstOffset(effect, offset);
    // Ten frames for a kind whose ct sets no timer of its own.
    effect->timer = 10;
    effect->velocity = {0.0f, 0.0f, 0.0f};
    effect->acceleration = {0.0f, 0.0f, 0.0f};
    effect->scale = scale_default;
    effect->arg_a = arg_a;
    effect->arg_b = arg_b;
    profile_tbl[kind]->ct(effect, game, ct_arg);
    // Stored after the ct, so if the ct made effects of its own the cursor goes back to just
    // behind this slot. Their slots are marked by then, and the next search for a free one passes
    // over them.
    eEC_ctrl_work.make_cursor = i + 1;
    return effect;
}

static void eEC_free_slot(s32 i) {
    eEC_ctrl_work.status[i] = 0;
    eEC_ctrl_work.effects[i].timer = 0;
    eEC_ctrl_work.effects[i].reserved = 0;
}

// ---------------------------------------------------------------- make and kill by kind

void eEC_Name2EffectMake(s32 kind, xyz_t position, s32 prio, s16 angle, Game* game, u16 item_name, s16 arg_a,
                         s16 arg_b) {
    if (kind < 0 || kind >= eEC_KIND_NUM) return;
    const u8 feature = eEC_effect_feature[kind];
    if (feature == 1) {
        for (s32 i = 0; i < eEC_EFFECT_NUM; i++) {
            const eEC_Effect& e = eEC_ctrl_work.effects[i];
            // One live match drops the request; the running effect is neither restarted nor moved
            // to the new position.
            if (eEC_ctrl_work.status[i] != 0 && e.name == kind && e.item_name == item_name) return;
        }
    } else if (feature != 0) {
        return;
    }
    profile_tbl[kind]->init(position, prio, angle, game, item_name, arg_a, arg_b);
}

// Ends the live effects of this kind and item_name as the profile's kill_frames says: not at all,
// on the spot, or after that many frames in eEC_STATE_FINISH, which lets a kind fade out as eAH_dw
// does. A guard of -1 exempts a slot.
void eEC_Name2EffectKill(s32 kind, u16 item_name) {
    if (kind < 0 || kind >= eEC_KIND_NUM) return;
    const Effect_profile* profile = profile_tbl[kind];
    for (s32 i = 0; i < eEC_EFFECT_NUM; i++) {
        eEC_Effect* e = &eEC_ctrl_work.effects[i];
        if (eEC_ctrl_work.status[i] == 0 || e->name != kind || e->item_name != item_name || e->guard == -1) continue;
        if (profile->kill_frames == eEC_KILL_IGNORE) continue;
        if (profile->kill_frames == eEC_KILL_NOW) {
            eEC_ctrl_work.status[i] = 0;
        } else {
            e->timer = static_cast<s16>(profile->kill_frames);
            e->state = eEC_STATE_FINISH;
        }
        // Runs once for each slot ended above, so the chained kind is left alone when no effect of
        // this kind was found or the kill was ignored. Chains have to end in eEC_NO_CHAIN: a timed
        // kill leaves its slot live, so a loop of such kinds would recurse without end.
        if (profile->chained != eEC_NO_CHAIN) eEC_Name2EffectKill(profile->chained, item_name);
    }
}

// The sweep covers all kinds under this item_name, so chains need not be followed: a chained kill
// would look for the same item_name.
void eEC_Name2EffectKillAll(u16 item_name) {
    for (s32 i = 0; i < eEC_EFFECT_NUM; i++) {
        eEC_Effect* e = &eEC_ctrl_work.effects[i];
        if (eEC_ctrl_work.status[i] == 0 || e->item_name != item_name || e->guard == -1) continue;
        // The name is about to index profile_tbl, so its range is tested here. eEC_Name2EffectKill
        // compares it with a kind already known to be in range.
        if (e->name < 0 || e->name >= eEC_KIND_NUM) continue;
        const u16 frames = profile_tbl[e->name]->kill_frames;
        if (frames == eEC_KILL_IGNORE) continue;
        if (frames == eEC_KILL_NOW) {
            eEC_ctrl_work.status[i] = 0;
        } else {
            e->timer = static_cast<s16>(frames);
            e->state = eEC_STATE_FINISH;
        }
    }
}

// ---------------------------------------------------------------- the frame

s32 eEC_DistDeath(eEC_Effect* effect, Game* game, s16 guard) {
    if (guard == -1) return 0;
    const f32 d = profile_tbl[effect->name]->death_distance;
    u32 bits;
    std::memcpy(&bits, &d, sizeof(bits));
    if (bits == eEC_NEVER_DIES_BITS) return 0;
    // Without a player there is no one to be far from.
    Actor* player = eEC_player(game);
    if (player == nullptr) return 0;
    const xyz_t& p = player->world.position;
    // The range is a box, not a ball. With 800, an effect 700 off on both x and z stays although
    // it is 990 away, while one 801 off on x alone goes; exactly 800 stays.
    if (std::fabs(p.x - effect->position.x) > d) return 1;
    if (std::fabs(p.z - effect->position.z) > d) return 1;
    if (std::fabs(p.y - effect->position.y) > d) return 1;
    return 0;
}

// mv sees the timer before it is lowered, so a timer of 18 that is left alone gives 18 moves, at
// 18 down to 1, and a kind can test for an exact value. The slot is freed in the pass that brings
// it to 0. An effect that an mv makes in a higher slot is moved later in this same pass; one in a
// lower slot waits for the next.
void eEC_AllEffectMove(Game* game) {
    for (s32 i = 0; i < eEC_EFFECT_NUM; i++) {
        if (eEC_ctrl_work.status[i] == 0) continue;
        eEC_Effect* effect = &eEC_ctrl_work.effects[i];
        // Read before mv, so a change mv makes to the guard counts for the distance check from the
        // next frame.
        const s16 guard = effect->guard;
        profile_tbl[effect->name]->mv(effect, game);
        effect->timer--;
        if (effect->timer < 1 || eEC_DistDeath(effect, game, guard) == 1) eEC_free_slot(i);
    }
}

void eEC_MakeEffectLight(Game* game) {
    Game_play* play = reinterpret_cast<Game_play*>(game);
    // The light is stored in eEC_ctrl_work and the play's list gets a node for it. The node is
    // kept because eEC_DeleteEffectLight needs it to take the light off again.
    Light_diffuse_ct(&eEC_ctrl_work.light, 0, 127, 0, 0, 0, 0);
    eEC_ctrl_work.light_node = Global_light_list_new(play, &play->global_light, &eEC_ctrl_work.light);
}

void eEC_DeleteEffectLight(Game* game) {
    Game_play* play = reinterpret_cast<Game_play*>(game);
    Global_light_list_delete(&play->global_light, eEC_ctrl_work.light_node);
    eEC_ctrl_work.light_node = nullptr;
}

void eEC_actor_ct(Actor* actor, Game_play* play) {
    // The clip and the emptied pool must be in place before the request for scene 51. Without the
    // clip that request would do nothing, and emptying the pool afterwards would lose the slot it
    // took.
    eEC_EffectLib2Clip(actor);
    eEC_InitEffectControlWork();
    eEC_MakeEffectLight(&play->game);
    eEL_InitEffectLight();
    if (common_data.save.save.scene_no == 51)
        eEC_request(119, actor->world.position, 3, 0, &play->game, eEC_REQUESTER_NONE, 0, 0);
    eMH_special_point_light_num = -1;
}

void eEC_actor_dt(Actor*, Game_play* play) {
    // Done for live slots of whatever kind, and before the clip is cleared, while the manager is
    // still whole.
    for (s32 i = 0; i < eEC_EFFECT_NUM; i++)
        if (eEC_ctrl_work.status[i] != 0) eMakeHem_settle(&eEC_ctrl_work.effects[i], &play->game);
    // The clip is part of the actor that is going away. With null here, eEC_request and
    // eEC_make_slot do nothing instead of calling through a dead actor.
    CLIP(CLIP_EFFECT) = nullptr;
    eEC_DeleteEffectLight(&play->game);
}

void eEC_actor_move(Actor* actor, Game_play* play) {
    Actor* player = get_player_actor_withoutCheck(play);
    eEL_CalcEffectLight_Set(&play->game);
    eEC_AllEffectMove(&play->game);
    // Without a player the manager stays where it is.
    if (player != nullptr) actor->world.position = player->world.position;
}

void eEC_actor_draw(Actor*, Game_play* play) {
    // Sets a starting state for the opaque and the translucent drawing once. Effects are then
    // drawn in slot order, neither by age nor by depth, so a dw has to set the textures and
    // colours it relies on and not count on what its neighbour left.
    _texture_z_light_fog_prim(play->game.graph);
    _texture_z_light_fog_prim_xlu(play->game.graph);
    for (s32 i = 0; i < eEC_EFFECT_NUM; i++) {
        if (eEC_ctrl_work.status[i] == 0) continue;
        eEC_Effect* effect = &eEC_ctrl_work.effects[i];
        profile_tbl[effect->name]->dw(effect, &play->game);
    }
}
