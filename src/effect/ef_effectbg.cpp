// The background-effect actor: for a moment after the player shakes or
// strikes a tree, an animated tree model covers the field's tree, sways,
// lets leaves (blossom, snow) fall and, when struck, shakes to the side or
// bumps against a cliff above it. Three such trees at a time; a young tree
// becomes one effect instead. Published in clip slot 45.
#include "ef_effectbg.h"
#include "ef_kind_common.h"
#include "frame/m_common_data.h"

#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "collision/collision_neighbours.h"
#include "field/m_field_pal.h"
#include "graphics/c_keyframe.h"
#include "graphics/m_disc_store.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "pc_main.h"

// The animated trees' skeletons and animations by stage x 5 + type, one
// table of each per set. The disc fills them: each entry points at its
// skeleton and animation in the shared stores; an entry it leaves empty
// makes no tree.
cKF_Skeleton_R* cherry_tree_model_tbl[16];
PC_DATA_OBJECT(cherry_tree_model_tbl);
cKF_Animation_R* cherry_tree_anime_tbl[16];
PC_DATA_OBJECT(cherry_tree_anime_tbl);
cKF_Skeleton_R* summer_tree_model_tbl[16];
PC_DATA_OBJECT(summer_tree_model_tbl);
cKF_Animation_R* summer_tree_anime_tbl[16];
PC_DATA_OBJECT(summer_tree_anime_tbl);
cKF_Skeleton_R* winter_tree_model_tbl[16];
PC_DATA_OBJECT(winter_tree_model_tbl);
cKF_Animation_R* winter_tree_anime_tbl[16];
PC_DATA_OBJECT(winter_tree_anime_tbl);
cKF_Skeleton_R* summer_palm_model_tbl[16];
PC_DATA_OBJECT(summer_palm_model_tbl);
cKF_Animation_R* summer_palm_anime_tbl[16];
PC_DATA_OBJECT(summer_palm_anime_tbl);
cKF_Skeleton_R* winter_palm_model_tbl[16];
PC_DATA_OBJECT(winter_palm_model_tbl);
cKF_Animation_R* winter_palm_anime_tbl[16];
PC_DATA_OBJECT(winter_palm_anime_tbl);
cKF_Skeleton_R* summer_cedar_model_tbl[16];
PC_DATA_OBJECT(summer_cedar_model_tbl);
cKF_Animation_R* summer_cedar_anime_tbl[16];
PC_DATA_OBJECT(summer_cedar_anime_tbl);
cKF_Skeleton_R* winter_cedar_model_tbl[16];
PC_DATA_OBJECT(winter_cedar_model_tbl);
cKF_Animation_R* winter_cedar_anime_tbl[16];
PC_DATA_OBJECT(winter_cedar_anime_tbl);

// Points at the object array inside the actor; the constructor sets it. While it is null,
// Make_EffectBG refuses every request.
EffectBG_object* efbg_start_p = nullptr;

namespace {

enum : s16 { kBushHappa = 51, kBushYuki = 52, kYoungTree = 77 };
constexpr s32 kBlossomTerm = 4;

bool blossom() { return common_data.time.term_idx == kBlossomTerm; }
bool decoration_term() { return common_data.time.term_idx == 15 || common_data.time.term_idx == 16; }
// Tuning registers count in tenths here: 35 gives 3.5.
f32 reg(s32 n) { return 0.1f * static_cast<f32>(eEC_reg(n)); }

// Clearing all the flags frees the slot, since EFBG_LIVE is what marks it as taken; a wobble goes
// with it.
void object_dt(EffectBG_object* o) { o->flags = 0; }

void leaf_request(s16 kind, xyz_t pos, Game* game, s16 arg_b) {
    eEC_request(kind, pos, 2, 0, game, eEC_REQUESTER_NONE, 0, arg_b);
}

// The model set of a family in this season.
void model_set(u8 flags, cKF_Skeleton_R** const** models, cKF_Animation_R** const** animes) {
    // Both lists must keep the same order, as one set number picks the skeleton table and the
    // animation table together.
    static cKF_Skeleton_R** const sets_m[7] = {cherry_tree_model_tbl,  summer_tree_model_tbl, winter_tree_model_tbl,
                                               summer_palm_model_tbl,  winter_palm_model_tbl, summer_cedar_model_tbl,
                                               winter_cedar_model_tbl};
    static cKF_Animation_R** const sets_a[7] = {cherry_tree_anime_tbl, summer_tree_anime_tbl, winter_tree_anime_tbl,
                                                summer_palm_anime_tbl, winter_palm_anime_tbl, summer_cedar_anime_tbl,
                                                winter_cedar_anime_tbl};
    s32 set;
    if (flags & EFBG_CEDAR) set = eEC_winter() ? 6 : 5;
    else if (flags & EFBG_PALM) set = eEC_winter() ? 4 : 3;
    else set = eEC_winter() ? 2 : blossom() ? 0 : 1;
    *models = &sets_m[set];
    *animes = &sets_a[set];
}

// Splits the kind into family flags and a stage, then picks the model. Plain trees are 0 to 2,
// palms 5 to 7, cedars 9 to 11 and golden trees 14 to 16, each giving stages 0 to 2. Kinds 4, 8
// and 13 would give stage -1, so Make_EffectBG must divert them first.
void object_ct(EffectBG_object* o, Game* game, s16 type, s16 kind) {
    u8 flags = 0;
    // Kinds 3 and 12 are the decorated forms of 2 and 11. Stepping back before the range tests
    // gives them the same stage 2 and model as the bare tree.
    if (kind == 3 || kind == 12) {
        flags |= EFBG_DECORATED;
        kind--;
    }
    s16 stage;
    if (kind > 12) {
        flags |= EFBG_GOLDEN;
        stage = static_cast<s16>(kind - 14);
    } else if (kind > 7) {
        flags |= EFBG_CEDAR;
        stage = static_cast<s16>(kind - 9);
    } else if (kind > 3) {
        flags |= EFBG_PALM;
        stage = static_cast<s16>(kind - 5);
    } else {
        stage = kind;
    }
    cKF_Skeleton_R** const* models;
    cKF_Animation_R** const* animes;
    model_set(flags, &models, &animes);
    // Kind 12 with type 1 becomes cedar stage 2, so index 11. The highest index, stage 2 with type
    // 4, is 14 and fits the 16 entries.
    const s32 index = stage * 5 + type;
    cKF_Skeleton_R* skeleton = (*models)[index];
    cKF_Animation_R* anime = (*animes)[index];
    // A model the data left out, or one whose joints, lists or animation
    // tables the pose tables or its own room cannot hold, makes no tree.
    if (skeleton == nullptr || anime == nullptr || !disc_skeleton_fits(skeleton, EFBG_JOINT_CAP + 1, EFBG_JOINT_CAP) ||
        anime->frames <= 0 ||
        !disc_animation_fits(anime, skeleton->num_joints)) {
        pc_log("[PC] bg effect: no model %d for tree kind %d\n", (int)index, (int)kind);
        object_dt(o);
        return;
    }
    cKF_SkeletonInfo_R_ct(&o->skeleton, skeleton, anime, o->joint, o->morph);
    cKF_SkeletonInfo_R_init_standard_stop(&o->skeleton, anime, nullptr);
    cKF_SkeletonInfo_R_play(&o->skeleton);
    // Set after the first play, so the half speed applies to the plays made by object_move.
    o->skeleton.frame_ctrl.speed = 0.5f;
    // The slot becomes live only here, past the model checks. Assigning the whole byte also drops
    // any wobble left from an earlier tree.
    o->flags = static_cast<u8>(flags | EFBG_LIVE);
    o->type = type;
    o->stage = stage;
    o->wobble = 0;
    o->amplitude = 0;
    // The life is the last count that object_move handles, so 22 means 23 moves, counts 0 to 22.
    // Types 1 and 2 are the struck trees and take the default branch; only they start a sound
    // here, chosen by stage.
    switch (type) {
    case 3: o->life = 18; o->position.y += 1.0f; break;
    case 4: o->life = 82; o->position.y += 1.0f; break;
    case 0: o->life = 22; o->position.y += 1.0f; break;
    default: {
        static const u16 struck[3] = {99, 101, 103};
        o->life = 98;
        o->position.y += 2.0f;
        if (stage >= 0 && stage <= 2) sAdo_OngenTrgStart(struck[stage], &o->position);
        break;
    }
    }
    if ((flags & EFBG_PALM) && stage == 2) {
        o->position.y += reg(3506);
        o->position.z += reg(3507) - 2.0f;
    } else if (flags & EFBG_CEDAR) {
        o->position.y += 0.5f;
        o->position.z += 0.5f;
    }
    o->unit_x = o->unit_z = 0;
    // The unit only feeds the choice of decoration colour in before_joint, so it is looked up just
    // in the decoration terms.
    if (decoration_term()) mFI_Wpos2UtNum_inBlock(&o->unit_x, &o->unit_z, o->position);
    o->count = 0;
    o->leaves = 0;
    s32 ux = 0, uz = 0;
    mFI_Wpos2UtNum_inBlock(&ux, &uz, o->position);
    pc_log("[PC] bg effect: tree %d at unit %d,%d\n", (int)kind, (int)ux, (int)uz);
}

s16 burst_count(s16 stage) { return stage == 1 ? 7 : stage == 2 ? 9 : 5; }

// One step of a live tree: look for a bump, then wobble or animate, shed leaves by the count, and
// end at the life. The tip it tests comes from after_joint in the last draw, or from Make_EffectBG
// before the first.
void object_move(EffectBG_object* o, Game* game) {
    xyz_t probe = o->tip;
    if (o->type == 2) probe.x -= 21.0f;
    else if (o->type == 1) probe.x += 21.0f;
    const f32 ground = eEC_ground_y(probe);
    const bool struck = o->type == 1 || o->type == 2;
    // A struck tree bumps when the ground 21 units to its side (+x for type 1, -x for type 2) is
    // higher than its tip, unless a tree item stands there. The flag lets this happen once per
    // tree.
    if (!(o->flags & EFBG_WOBBLE) && struck && ground > o->tip.y && EfbgBgitemTreeCheck(probe.x, probe.z) == 0) {
        EffectBG_Make_Leafs(o, game, burst_count(o->stage), 1, o->tip);
        o->amplitude = 700;
        sAdo_OngenTrgStart(264, &o->position);
        o->flags |= EFBG_WOBBLE;
    }
    if (o->flags & EFBG_WOBBLE) {
        // From the bump on, the animation stands still and the shake replaces it. The angle gains
        // about 19 degrees a move and wraps around as a 16-bit value, while the amplitude dies
        // away towards 0.
        o->wobble = static_cast<s16>(o->wobble + 3500);
        add_calc_short_angle2(&o->amplitude, 0, 0.025996268f, 125, 0);
    } else {
        cKF_SkeletonInfo_R_play(&o->skeleton);
    }
    const s16 c = o->count;
    // The burst at count 70 belongs to trees that did not bump; a bumped one has already had its
    // burst. An unbumped struck tree of stage 2 thus sheds 3 at count 2, 4 singles at 16, 32, 48
    // and 64, and 9 here: 16 in all.
    if (c == 70 && struck && !(o->flags & EFBG_WOBBLE)) {
        EffectBG_Make_Leafs(o, game, burst_count(o->stage), 1, o->tip);
        sAdo_OngenTrgStart(264, &o->position);
    } else if (c == 2 && o->type <= 2) {
        EffectBG_Make_Leafs(o, game, 3, 0, o->tip);
    } else if (c % 16 == 0 && c >= 16 && c <= 64 && o->type <= 2) {
        // For type 0 this happens only at count 16, because its life ends at 22.
        EffectBG_Make_Leafs(o, game, 1, 0, o->tip);
    } else if (c % 16 == 0 && o->type == 3) {
        // Count 0 qualifies here, unlike for type 4, so with a life of 18 type 3 makes its request
        // at 0 and 16.
        EffectBG_Make_Leafs(o, game, 1, 3, o->tip);
    } else if (c % 16 == 0 && c != 0 && o->type == 4) {
        EffectBG_Make_Leafs(o, game, 1, 4, o->tip);
    }
    if (o->count >= o->life) {
        s32 ux = 0, uz = 0;
        mFI_Wpos2UtNum_inBlock(&ux, &uz, o->position);
        pc_log("[PC] bg effect: tree at unit %d,%d shed %d leaves\n", (int)ux, (int)uz, (int)o->leaves);
        object_dt(o);
        return;
    }
    o->count++;
}

// ---- drawing

struct DrawArg {
    EffectBG_object* object;
    Game* game;
    bool xlu;
    // Opacity for the translucent pass; before_joint uses it so that the decorations fade along
    // with the tree.
    u8 fade;
};

s32 decoration_joint(const EffectBG_object* o) {
    // The decoration has a joint of its own only on stage 2 trees in winter; -1 matches no joint.
    // The number differs because struck and unstruck trees use different models.
    if (o->stage != 2 || !eEC_winter()) return -1;
    return o->type == 1 || o->type == 2 ? 4 : 2;
}

int before_joint(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8* flags, void* arg, s_xyz* rotation, xyz_t*) {
    DrawArg* d = static_cast<DrawArg*>(arg);
    EffectBG_object* o = d->object;
    if (joint == 3) {
        // Sine on y and cosine on z make the tree's upper part circle instead of swinging in one
        // plane. The amplitude is 0 until a bump, so other trees get nothing added; the starting
        // 700 is just under 4 degrees.
        rotation->y = static_cast<s16>(rotation->y + static_cast<s32>(sin_s(o->wobble) * o->amplitude));
        rotation->z = static_cast<s16>(rotation->z + static_cast<s32>(cos_s(o->wobble) * o->amplitude));
    }
    if (d->xlu) *flags |= CKF_JOINT_FLAG_XLU;
    if (joint != decoration_joint(o)) return 1;
    // Returning 0 leaves the decoration joint undrawn outside the decoration terms and on
    // undecorated trees.
    if (!decoration_term() || !(o->flags & EFBG_DECORATED)) return 0;
    static const u8 colours[3][3] = {{255, 255, 100}, {100, 255, 255}, {255, 100, 255}};
    const s32 frame = eEC_play(d->game)->frame_counter;
    // Masking the low five bits holds a colour for 32 frames, and the unit numbers put
    // neighbouring trees out of step. Frame 70 at unit 3,4 gives 64 + 7 = 71, remainder 2, the
    // third colour; from frame 96 it is 103, remainder 1.
    const u32 pick = static_cast<u32>((frame & ~31) + o->unit_x + o->unit_z) % 3u;
    const u8* c = colours[pick];
    THA_GA* list = d->xlu ? gfx_buf_translucent(d->game->graph) : gfx_buf_opaque(d->game->graph);
    const u8 level = d->xlu ? d->fade : 0xFF;
    const u8 alpha = d->xlu ? 0 : 1;
    gfx_buf_append(list, 0xFA000000u | level,
                   (static_cast<u64>(c[0]) << 24) | (static_cast<u64>(c[1]) << 16) | (c[2] << 8) | alpha);
    return 1;
}

// Runs while the joint's matrix is current and stores the tree's tip in world space for
// object_move. The point lies 2000 model units along the joint, 20 units after the 0.01 scale, or
// 10 for cedars. If object_draw returns early, the tip keeps its last value.
void after_joint(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    DrawArg* d = static_cast<DrawArg*>(arg);
    EffectBG_object* o = d->object;
    const bool struck = o->type == 1 || o->type == 2;
    if ((struck && joint == 3) || (!struck && joint == 0))
        Matrix_Position_VecX(&o->tip, (o->flags & EFBG_CEDAR) ? 1000.0f + eEC_reg(3497) : 2000.0f);
}

void object_draw(EffectBG_object* o, Game* game) {
    Graph* graph = game->graph;
    _texture_z_light_fog_prim(graph);
    _texture_z_light_fog_prim_xlu(graph);
    cKF_Skeleton_R* skeleton = o->skeleton.skeleton;
    if (skeleton == nullptr) return;
    THA_GA* opa = gfx_buf_opaque(graph);
    // One matrix a drawn joint, taken from the frame's buffer.
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    Matrix_translate(o->position.x, o->position.y, o->position.z, 0);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    // From count 70 the tree moves from the opaque list to the translucent one. Types 0 and 3 end
    // before that.
    DrawArg arg = {o, game, o->count >= 70, 0};
    THA_GA* list = arg.xlu ? gfx_buf_translucent(graph) : opa;
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    if (!arg.xlu) {
        gfx_buf_append(list, 0xE200001Cu, 0xC8113078u);
        gfx_buf_append(list, 0xFA0000FFu, 0xFFFFFF01u);
    } else {
        gfx_buf_append(list, 0xE200001Cu, 0xC8104B50u);
        if (o->type == 1 || o->type == 2) {
            const s32 span = o->life - 70;
            // Struck trees fade over the last 28 counts: at 84, 14 / 28 x 255 gives 127. Type 4
            // also gets past 70 but stays at full opacity.
            const f32 f = span > 0 ? static_cast<f32>(o->life - o->count) / static_cast<f32>(span) * 255.0f : 0.0f;
            arg.fade = static_cast<u8>(static_cast<s32>(f < 0.0f ? 0.0f : (f > 255.0f ? 255.0f : f)));
            gfx_buf_append(list, 0xFA000000u | arg.fade, 0xFFFFFF00u);
        } else {
            arg.fade = 0xFF;
            gfx_buf_append(list, 0xFA0000FFu, 0xFFFFFF01u);
        }
    }
    gfx_buf_append(list, 0xDA380003u, gfx_addr(m));
    cKF_Si3_draw_R_SV(game, &o->skeleton, matrices, before_joint, after_joint, &arg);
}

Effectbg_actor* as(Actor* a) { return reinterpret_cast<Effectbg_actor*>(a); }

// Writes the same command to both lists, because a tree changes lists partway through its life and
// needs the same palette in each.
void both(Graph* graph, u32 w0, u64 w1) {
    gfx_buf_append(gfx_buf_opaque(graph), w0, w1);
    gfx_buf_append(gfx_buf_translucent(graph), w0, w1);
}

void Effectbg_actor_ct(Actor* actor, Game_play*) {
    Effectbg_actor* a = as(actor);
    if (u16** pal = mFI_GetFieldPal(); pal != nullptr) {
        a->tree_pal = pal[mFM_PAL_TREE];
        a->palm_pal = pal[mFM_PAL_PALM];
        a->cedar_pal = pal[mFM_PAL_PALM];
        a->golden_pal = pal[mFM_PAL_GOLD];
    }
    efbg_start_p = a->objects;
    // All slots are freed before Make_EffectBG is published, so the first request finds them
    // empty.
    for (EffectBG_object& o : a->objects) object_dt(&o);
    CLIP(CLIP_BG_EFFECT) = reinterpret_cast<void*>(Make_EffectBG);
}
void Effectbg_actor_dt(Actor*, Game_play*) {}
void Effectbg_actor_move(Actor* actor, Game_play* play) {
    for (EffectBG_object& o : as(actor)->objects)
        if (o.flags & EFBG_LIVE) object_move(&o, &play->game);
}
void Effectbg_actor_draw(Actor* actor, Game_play* play) {
    Effectbg_actor* a = as(actor);
    Graph* graph = play->game.graph;
    both(graph, 0xDB060020u, gfx_addr(a->tree_pal));
    both(graph, 0xDB060024u, gfx_addr(a->palm_pal));
    both(graph, 0xD5020001u, 0);
    for (EffectBG_object& o : a->objects) {
        if (!(o.flags & EFBG_LIVE)) continue;
        // The palette is set again for each tree, since plain, cedar and golden trees share one
        // palette slot and the tree drawn before may have left another there. Palms have their
        // own.
        if (o.flags & EFBG_PALM) both(graph, 0xDB060024u, gfx_addr(a->palm_pal));
        else if (o.flags & EFBG_CEDAR) both(graph, 0xDB060020u, gfx_addr(a->cedar_pal));
        else if (o.flags & EFBG_GOLDEN) both(graph, 0xDB060020u, gfx_addr(a->golden_pal));
        else both(graph, 0xDB060020u, gfx_addr(a->tree_pal));
        object_draw(&o, &play->game);
    }
    both(graph, 0xD5020000u, 0);
}

}  // namespace

// Starts one tree of type 0 to 4 (1 and 2 are struck) and kind -1 to 16. Young trees are handed on
// as a single effect; the others take a slot among the actor's objects, which object_ct fills or
// frees again.
void Make_EffectBG(Game_play* play, s32 type, s32 kind, const xyz_t* pos) {
    // The caller's numbers index the model tables: anything else makes nothing.
    if (play == nullptr || pos == nullptr || efbg_start_p == nullptr || type < 0 || type > 4 || kind < -1 ||
        kind > 16) {
        pc_log("[PC] bg effect: tree kind %d type %d refused\n", (int)kind, (int)type);
        return;
    }
    Game* game = &play->game;
    xyz_t p = *pos;
    if (kind == -1 || kind == 4 || kind == 8 || kind == 13) {
        if (type == 1 || type == 2) {
            const s16 leaf = kind == -1 ? 2 : kind == 4 ? 5 : kind == 8 ? 6 : 7;
            // The leaves and the sound use the position before it is raised for the model below;
            // EffectBG_Make_Leafs adds its own height for these leaf types.
            EffectBG_Make_Leafs(nullptr, game, 4, leaf, p);
            sAdo_OngenTrgStart(97, &p);
        }
        s16 family = 0;
        if (kind == 4) {
            p.y += 19.0f + reg(3506);
            p.z += reg(3507) - 2.0f;
            family = 1;
        } else if (kind == 8) {
            p.y += 0.5f + reg(3506);
            p.z += reg(3507) - 2.0f;
            family = 2;
        } else if (kind == 13) {
            p.y += 26.8f + reg(3506);
            family = 3;
        } else {
            p.y += 26.8f;
        }
        eEC_request(kYoungTree, p, 2, 0, game, eEC_REQUESTER_NONE, static_cast<s16>(type), family);
        return;
    }
    EffectBG_object* pick = nullptr;
    for (s32 i = 0; i < EFBG_OBJECT_NUM && pick == nullptr; i++)
        if (!(efbg_start_p[i].flags & EFBG_LIVE)) pick = &efbg_start_p[i];
    if (pick == nullptr) {
        // All three are live: the oldest (the later on a tie) starts over.
        pick = &efbg_start_p[0];
        for (s32 i = 1; i < EFBG_OBJECT_NUM; i++)
            if (efbg_start_p[i].count >= pick->count) pick = &efbg_start_p[i];
        object_dt(pick);
    }
    // A first guess at the tip, 90 units above the root, because object_move may run before any
    // draw has measured it.
    pick->tip = {p.x, p.y + 90.0f, p.z};
    // Must be set before object_ct, which shifts this position to suit the model and plays the
    // strike sound there.
    pick->position = p;
    object_ct(pick, game, static_cast<s16>(type), static_cast<s16>(kind));
}

void EffectBG_Make_Leafs(EffectBG_object* object, Game* game, s16 count, s16 leaf_type, xyz_t position) {
    u16 code;
    // The low bits choose the leaf's look: 4 or 5 normally, 6 or 7 in the blossom term, odd for
    // the burst (type 1). The high bits name the family. Types 5 to 7 carry the family themselves
    // because a young tree has no object to read it from.
    switch (leaf_type) {
    case 0: case 2: case 3: case 4: code = blossom() ? 6 : 4; break;
    case 5: code = 0x2004; break;
    case 6: code = 0x4004; break;
    case 7: code = blossom() ? 0x6006 : 0x6004; break;
    default: code = blossom() ? 7 : 5; break;
    }
    if (object != nullptr) {
        // A burst from a golden tree outside the blossom term becomes 5 | 0x6000 = 0x6005.
        if (object->flags & EFBG_GOLDEN) code |= 0x6000;
        else if (object->flags & EFBG_PALM) code |= 0x2000;
        else if (object->flags & EFBG_CEDAR) code |= 0x4000;
    }
    const f32 w = object != nullptr && (object->flags & EFBG_CEDAR) && object->stage == 0 ? 30.0f : 40.0f;
    for (s32 i = 0; i < count; i++) {
        xyz_t at = position;
        // Young trees drop all their leaves from one point 60 units up; the other types scatter
        // them around the given position.
        if (leaf_type == 2 || leaf_type == 5 || leaf_type == 6 || leaf_type == 7) {
            at.y += 60.0f;
        } else {
            at.x += w * fqrand2();
            at.y += w * fqrand2();
            at.z += w * fqrand2();
        }
        // Type 3 drops no leaves, only the winter snow below, so in other seasons it makes
        // nothing.
        if (leaf_type != 3) {
            leaf_request(kBushHappa, at, game, static_cast<s16>(code));
            if (object != nullptr) object->leaves = static_cast<s16>(object->leaves + 1);
        }
        if (eEC_winter()) {
            xyz_t snow = position;
            snow.x += w * fqrand2();
            snow.y += w * fqrand2();
            snow.z += w * fqrand2();
            // Snow from types 0, 3 and 4, the unstruck trees, is requested with 1; bursts and
            // young trees pass 0. Snow is not added to the object's leaf count.
            leaf_request(kBushYuki, snow, game, leaf_type == 0 || leaf_type == 3 || leaf_type == 4 ? 1 : 0);
        }
    }
}

// Tells whether the item on the unit under a point falls in one of the ranges, both ends included;
// a point without a unit gives 0. object_move uses it so that a neighbouring tree does not set off
// a bump.
s32 EfbgBgitemTreeCheck(f32 x, f32 z) {
    const u16* item = mFI_GetUnitFG({x, 0.0f, z});
    if (item == nullptr) return 0;
    static const u16 ranges[][2] = {{1, 4},       {94, 97},     {105, 105},   {112, 130},   {2049, 2052},
                                    {2054, 2060}, {2062, 2068}, {2070, 2076}, {2078, 2084}, {2086, 2092},
                                    {2094, 2097}, {2099, 2102}, {2104, 2107}, {2128, 2131}, {2133, 2139},
                                    {2142, 2145}, {2148, 2152}};
    for (const auto& r : ranges)
        if (*item >= r[0] && *item <= r[1]) return 1;
    return 0;
}

// Prefers the next block the field reports and falls back on the block the player stands in. It
// returns 0 when no player is present or neither lookup works, so the outputs are to be used only
// after a 1.
s32 get_forward_block(s32* block_x, s32* block_z) {
    if (!common_data.player_present) return 0;
    if (mFI_GetNextBlockNum(block_x, block_z) == 1) return 1;
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    Actor* player = play != nullptr ? get_player_actor_withoutCheck(play) : nullptr;
    if (player == nullptr) return 0;
    return mFI_Wpos2BlockNum(block_x, block_z, player->world.position) ? 1 : 0;
}

// The size given here covers the whole Effectbg_actor, so the tree objects that efbg_start_p
// points at live inside the actor's own memory.
Actor_profile actor_profile_119 = {
    119, ACTOR_PART_EFFECT, 0, 0x30, 0, 3, {}, sizeof(Effectbg_actor),
    Effectbg_actor_ct, Effectbg_actor_dt, Effectbg_actor_move, Effectbg_actor_draw, nullptr,
};
