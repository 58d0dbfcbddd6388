// The event decorations: one family told by a table of what differs, the
// lotus's cast-hit shake and the benches' seat drawn in the shadow pass.
#include "ac_decoration.h"
#include "ac_structure_data.h"

#include "ac_event_structure.h"
#include "ac_structure_base.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "collision/m_collision_bg.h"
#include "collision/m_collision_obj.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

// The baskets', balls' and benches' models, the carp streamer's and the
// lotus's skeletons with their animations and palettes, the benches'
// skeletons and animations, and the shadows come with the game data.
aSTR_DISC_MODEL(obj_e_kago_r_model);
aSTR_DISC_MODEL(obj_e_kago_w_model);
aSTR_DISC_MODEL(obj_e_tama_r_model);
aSTR_DISC_MODEL(obj_e_tama_w_model);
aSTR_DISC_SKELETON(cKF_bs_r_obj_e_koinobori);
aSTR_DISC_ANIME(cKF_ba_r_obj_e_koinobori);
aSTR_DISC_PALETTE(obj_e_koinobori_pal1);
aSTR_DISC_PALETTE(obj_e_koinobori_pal2);
aSTR_DISC_SKELETON(cKF_bs_r_obj_e_lotus);
aSTR_DISC_ANIME(cKF_ba_r_obj_e_lotus);
// Holds nine palettes of sixteen colours. lot_draw picks the row with the number from aLOT_pal_no,
// so the row count, that table's values 0 to 8 and the bound checked in lot_draw must change
// together.
alignas(32) u16 aLOT_palette[9][16] = {};
PC_DATA_OBJECT(aLOT_palette);
aSTR_DISC_SKELETON(cKF_bs_r_obj_e_tukimi_l);
aSTR_DISC_SKELETON(cKF_bs_r_obj_e_tukimi_r);
aSTR_DISC_ANIME(cKF_ba_r_obj_e_tukimi_l);
aSTR_DISC_ANIME(cKF_ba_r_obj_e_tukimi_r);
aSTR_DISC_MODEL(obj_e_tukimi_l_model);
aSTR_DISC_MODEL(obj_e_tukimi_r_model);
aSTR_DISC_SHADOW(aKAG_shadow_data, 30.0f);
aSTR_DISC_SHADOW(aKOI_shadow_data, 40.0f);
aSTR_DISC_SHADOW(aTUK_shadow_data_l, 40.0f);
aSTR_DISC_SHADOW(aTUK_shadow_data_r, 40.0f);
// Here and in aTAM_model, entry 0 is the red variant and entry 1 the white, the same numbers the
// constructors put in action.
Gfx* aKAG_model[2] = {obj_e_kago_r_model, obj_e_kago_w_model};
Gfx* aTAM_model[2] = {obj_e_tama_r_model, obj_e_tama_w_model};
cKF_Skeleton_R* aKOI_skeleton = &cKF_bs_r_obj_e_koinobori;
cKF_Animation_R* aKOI_anime = &cKF_ba_r_obj_e_koinobori;
u16* aKOI_palette[2] = {obj_e_koinobori_pal1, obj_e_koinobori_pal2};
cKF_Skeleton_R* aLOT_skeleton = &cKF_bs_r_obj_e_lotus;
cKF_Animation_R* aLOT_anime = &cKF_ba_r_obj_e_lotus;
cKF_Skeleton_R* aTUK_skeleton[2] = {&cKF_bs_r_obj_e_tukimi_l, &cKF_bs_r_obj_e_tukimi_r};
cKF_Animation_R* aTUK_anime[2] = {&cKF_ba_r_obj_e_tukimi_l, &cKF_ba_r_obj_e_tukimi_r};
Gfx* aTUK_seat_model[2] = {obj_e_tukimi_l_model, obj_e_tukimi_r_model};

namespace {

// The cast relies on the Actor being the first thing in Structure_actor; the profiles at the end
// give sizeof(Structure_actor) as the size for the same reason.
Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }

Structure_shadow_data* const tuk_shadow[2] = {&aTUK_shadow_data_l, &aTUK_shadow_data_r};

u16* palette(s32 pal_no) {
    return aSTR_clip_pal_segment(static_cast<s16>(pal_no));
}

void call(THA_GA* buf, Gfx* model) { aSTR_call_model(buf, model); }


// Everything but the door item is value-initialised, so a decoration differs from the others here
// by that one number.
Structure_family door_family(u16 item) {
    Structure_family r{};
    r.door_item = item;
    return r;
}

// The joint buffers are the actor's own work and morph arrays, hence the aSTR_JOINT_MAX handed
// along with the skeleton. No animation is attached yet; that needs a later
// cKF_SkeletonInfo_R_init, directly or through repeat.
void skeleton_ct(Structure_actor* s, cKF_Skeleton_R* skeleton) {
    skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, nullptr, &s->work[0].x, &s->morph[0].x);
}

// Steps the animation once and keeps the whole part of the current frame: a frame of 12.5 is
// stored as 12.
void play_skeleton(Structure_actor* s) {
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = (s32)s->keyframe.frame_ctrl.current;
}

// Starts the animation over from frame 1 as a loop up to end, at speed 0.5. With no skeleton or no
// animation it leaves the keyframe data as it is, so it has to come after skeleton_ct.
void repeat(Structure_actor* s, cKF_Animation_R* anime, f32 end) {
    if (s->keyframe.skeleton == nullptr || anime == nullptr) return;
    cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, anime, 1.0f, end, 1.0f, 0.5f, 0.0f,
                            cKF_FRAMECONTROL_REPEAT, nullptr);
}

// Takes one matrix for each joint that has a model, and at least one, out of the opaque list's own
// arena. The memory belongs to the frame being drawn, so a draw asks for it anew and must not keep
// it. A null result, for a missing skeleton or a failed allocation, tells the caller to draw
// nothing.
TarnMtx* skeleton_matrices(Structure_actor* s, Game_play* play) {
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return nullptr;
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    return static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
}

// Fills the destructor slot of the basket and ball profiles, which build no skeleton or collision
// pipe that would have to be given back.
void none(Actor*, Game_play*) {}

// ---- baskets ----

const Structure_family& kago_family() {
    // The family is built on the first call and lives until the program ends, so the pointer
    // handed to aSTR_base_init stays valid.
    static const Structure_family f = door_family(aKAG_DOOR_ITEM);
    return f;
}
void kago_wait(Structure_actor*, Game_play*) {}
void kago_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    // Item 0x5837 gives 1 and any other item 0, so action can index the two models, and the
    // palette becomes 77 for white or 76 for red.
    s->action = a->fg_name == aKAG_ITEM + 1 ? 1 : 0;
    s->ivalue1 = aKAG_PAL + s->action;
    s->process = kago_wait;
    mCoBG_SetPlussOffset(a->home.position, 10, 100);
}
void kago_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    // A true result means the basket is going away with its block, so the rest of the move is
    // skipped.
    if (aEVS_leave_with_block(s, play)) return;
    if (s->process != nullptr) s->process(s, play);
}
// The profile names kago_init and not kago_move; the move function is reached through
// aSTR_base_init, which receives it together with the family. The other decorations are wired the
// same way.
void kago_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &kago_family(), kago_move); }
void kago_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    if (opa == nullptr) return;
    // The list is carried out in order, so the palette, the drawing state and the matrix all have
    // to be appended before the model is called.
    gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette(s->ivalue1)));
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    _texture_z_light_fog_prim(graph);
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    call(opa, aKAG_model[s->action & 1]);
    // The shadow comes last and is left out too when the matrix could not be made.
    aSTR_draw_shadow(play, aKAG_shadow_data, 0);
}

// ---- balls ----

const Structure_family& tama_family() {
    static const Structure_family f = door_family(aTAM_DOOR_ITEM);
    return f;
}
void tama_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->action = a->fg_name == aTAM_ITEM + 1 ? 1 : 0;
    // The balls use the baskets' palette numbers, 76 for red and 77 for white, so changing
    // aKAG_PAL recolours both.
    s->ivalue1 = aKAG_PAL + s->action;
}
// The result is ignored because nothing follows it: a ball has no process and no animation to run.
void tama_move(Actor* a, Game_play* play) { aEVS_leave_with_block(as(a), play); }
void tama_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &tama_family(), tama_move); }
void tama_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    if (opa == nullptr) return;
    gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette(s->ivalue1)));
    _texture_z_light_fog_prim(graph);
    // The shift has to come before _Matrix_to_Mtx_new, which turns the matrix as it stands at that
    // moment into the one the model is drawn with.
    Matrix_translate(0.0f, 0.0f, 4000.0f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    call(opa, aTAM_model[s->action & 1]);
}

// ---- carp streamer ----

const Structure_family& koi_family() {
    static const Structure_family f = door_family(aKOI_DOOR_ITEM);
    return f;
}
void koi_wait(Structure_actor*, Game_play*) {}
void koi_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    // The culling bounds are set by hand for the streamer; a larger model or a wider swing needs
    // larger values here.
    a->cull_height = 830.0f;
    a->cull_radius = 480.0f;
    skeleton_ct(s, aKOI_skeleton);
    // If either part is missing the animation is not set up. Without a skeleton, koi_draw gets no
    // matrices and draws neither the streamer nor its shadow.
    if (s->keyframe.skeleton != nullptr && aKOI_anime != nullptr) {
        cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, aKOI_anime, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f,
                                cKF_FRAMECONTROL_REPEAT, nullptr);
    }
    s->process = koi_wait;
    // One step is played already here, so that the joints hold a pose before the first koi_move.
    play_skeleton(s);
}
void koi_dt(Actor* a, Game_play*) { cKF_SkeletonInfo_R_dt(&as(a)->keyframe); }
void koi_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    play_skeleton(s);
    if (s->process != nullptr) s->process(s, play);
    // The source's position is reported on each move. The actor's address, cut to 32 bits, serves
    // as its number and so stays the same for as long as the streamer stands.
    sAdo_OngenPos((s32)(uintptr_t)a, aKOI_SOUND, &a->world.position);
}
void koi_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &koi_family(), koi_move); }
void koi_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    TarnMtx* matrices = skeleton_matrices(s, play);
    if (matrices == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    // Three palettes are bound before the skeleton is drawn: number 80 from the shared set and the
    // streamer's own two.
    gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette(aKOI_PAL)));
    gfx_buf_append(opa, 0xDB060024u, gfx_addr(aKOI_palette[0]));
    gfx_buf_append(opa, 0xDB060028u, gfx_addr(aKOI_palette[1]));
    _texture_z_light_fog_prim_npc(graph);
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, nullptr, nullptr, s);
    aSTR_draw_shadow(play, aKOI_shadow_data, 0);
}

// ---- lotus ----

// The lotus's upright pipe; its record has no room for one, so the pipes
// live here, one per lotus that stands (a town has one pond).
struct LotusPipe {
    ClObjPipe pipe;
    // Null marks the slot as free. lot_ct writes the lotus here when it takes the slot, and lot_dt
    // finds the slot again by it.
    Actor* owner;
};
// Static storage starts out zeroed, so both slots are free before the first lotus is made.
LotusPipe lotus_pipes[2];
const ClObjPipeData kLotusPipe = {{ClObj_OC_ON | 0x38, 0x38, 1}, 1, {70, 6, 0, {0, 0, 0}}};
// The 70 and 6 are the same numbers as in kLotusPipe; keep the two tables in step.
const StatusData kLotusStatus = {0, 0, 70, 6, 0, 10};

// Null when both slots were taken at the time the lotus was made, so users must check it.
ClObjPipe* lotus_pipe(Structure_actor* s) { return static_cast<ClObjPipe*>(s->pvalue1); }

// Declared ahead because the two processes switch state through it while it in turn refers to
// them.
void lot_setup_action(Structure_actor* s, s32 index);
// A hit counts when the pipe's flag is set and the actor that touched it has the id
// aLOT_UKI_PROFILE; contact with others, such as the player, does not shake the lotus.
void lot_wait(Structure_actor* s, Game_play*) {
    ClObjPipe* pipe = lotus_pipe(s);
    const bool hit = pipe != nullptr && (pipe->base.oc_flags & ClObj_OC_HIT) && pipe->base.hit_actor != nullptr &&
                     pipe->base.hit_actor->id == aLOT_UKI_PROFILE;
    // Cleared after it has been read, whoever caused it, so that one contact is not taken for a
    // new one on the next move.
    if (pipe != nullptr) pipe->base.oc_flags &= (u8)~ClObj_OC_HIT;
    if (!mPlib_Check_UKI_COMEBACK_STATUS() && hit) {
        // Four times the resting speed of 0.5. Entering aLOT_SHAKE does not call repeat, so the
        // value survives and the animation speeds up from the frame it is on.
        s->keyframe.frame_ctrl.speed = 2.0f;
        lot_setup_action(s, aLOT_SHAKE);
        return;
    }
    aLOT_ease_speed(&s->keyframe.frame_ctrl.speed);
}
// The shake lasts until the comeback status is set, however long that takes. The speed sinks back
// meanwhile, so the lotus may move calmly again while still in this state, and further hits do not
// speed it up.
void lot_shake(Structure_actor* s, Game_play*) {
    if (mPlib_Check_UKI_COMEBACK_STATUS()) {
        // Index 1 is neither aLOT_WAIT nor aLOT_SHAKE: it selects lot_wait without calling repeat,
        // so the animation runs on instead of jumping back to frame 1.
        lot_setup_action(s, 1);
        return;
    }
    aLOT_ease_speed(&s->keyframe.frame_ctrl.speed);
}
// Index 0 restarts the loop over frames 1 to 129, 2 selects lot_shake, and any index other than 2
// selects lot_wait.
void lot_setup_action(Structure_actor* s, s32 index) {
    if (index == aLOT_WAIT) repeat(s, aLOT_anime, 129.0f);
    s->process = index == aLOT_SHAKE ? lot_shake : lot_wait;
    s->action = index;
}

const Structure_family& lot_family() {
    static const Structure_family f = door_family(aLOT_DOOR_ITEM);
    return f;
}
void lot_ct(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    // Puts the lotus on the water's surface; x and z stay as they were.
    a->world.position.y = mCoBG_GetWaterHeight_File(a->world.position, "src/actor/ac_lotus", __LINE__);
    skeleton_ct(s, aLOT_skeleton);
    s->pvalue1 = nullptr;
    // Takes the first free slot and stops. With both in use pvalue1 stays null, and the lotus is
    // still drawn but has no collision and cannot be made to shake.
    for (LotusPipe& p : lotus_pipes) {
        if (p.owner != nullptr) continue;
        p.owner = a;
        ClObjPipe_ct(play, &p.pipe);
        ClObjPipe_set5(play, &p.pipe, a, &kLotusPipe);
        s->pvalue1 = &p.pipe;
        break;
    }
    CollisionCheck_Status_set3(&a->col_status, &kLotusStatus);
    // Chosen once, so a change of term shows when the lotus is next made. A term out of range
    // stores -1, which lot_draw refuses.
    s->ivalue1 = aLOT_pal_no(common_data.time.term_idx);
    // Must follow skeleton_ct, since repeat does nothing while the skeleton is missing.
    lot_setup_action(s, aLOT_WAIT);
    play_skeleton(s);
}
void lot_dt(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    // Gives back the slot this lotus owns; if it stayed owned, a later lotus could not use it. A
    // lotus that never got one matches nothing here.
    for (LotusPipe& p : lotus_pipes) {
        if (p.owner != a) continue;
        ClObjPipe_dt(play, &p.pipe);
        p.owner = nullptr;
    }
    s->pvalue1 = nullptr;
    cKF_SkeletonInfo_R_dt(&s->keyframe);
}
void lot_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    play_skeleton(s);
    // The process comes first so that it reads and clears the old hit flag before the pipe is
    // moved to the lotus and entered for collision checking again, which has to be done on each
    // move.
    if (s->process != nullptr) s->process(s, play);
    if (ClObjPipe* pipe = lotus_pipe(s)) {
        CollisionCheck_Uty_ActorWorldPosSetPipeC(a, pipe);
        CollisionCheck_setOC(play, &play->collision_check, &pipe->base);
    }
}
void lot_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &lot_family(), lot_move); }

int lot_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void*, s_xyz*, xyz_t*) {
    const lbRTC_time& now = common_data.time.now_time;
    // Taking the model away hides the flower alone and leaves the leaves' joints as they are. The
    // date is read at draw time, so the flower comes and goes without the lotus being made again.
    if (joint == aLOT_FLOWER_JOINT && !aLOT_flowering(now.month, now.day)) *model = nullptr;
    return 1;
}
void lot_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    // Keeps the row index inside aLOT_palette, including the -1 for an unknown term.
    if (s->ivalue1 < 0 || s->ivalue1 >= 9) return;
    TarnMtx* matrices = skeleton_matrices(s, play);
    if (matrices == nullptr) return;
    Graph* graph = play->game.graph;
    _texture_z_light_fog_prim_npc(graph);
    gfx_buf_append(gfx_buf_opaque(graph), 0xDB060020u, gfx_addr(aLOT_palette[s->ivalue1]));
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, lot_before, nullptr, s);
}

// ---- moon-viewing benches ----

const Structure_family& tuk_family() {
    static const Structure_family f = door_family(aTUK_DOOR_ITEM);
    return f;
}
// The mask keeps the result at 0 for left or 1 for right, so it can index the two-entry bench
// tables.
s32 tuk_side(const Structure_actor* s) { return s->ivalue2 & 1; }
void tuk_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    // The side has to be stored before tuk_side is used below. Item 0x5830 gives side 1 and
    // palette 72; any other gives side 0 and palette 71.
    s->ivalue2 = a->fg_name == aTUK_ITEM + 1 ? 1 : 0;
    s->ivalue1 = aTUK_PAL + s->ivalue2;
    skeleton_ct(s, aTUK_skeleton[tuk_side(s)]);
    mCoBG_SetPlussOffset(a->home.position, 6, 100);
    repeat(s, aTUK_anime[tuk_side(s)], 271.0f);
    play_skeleton(s);
}
void tuk_dt(Actor* a, Game_play*) { cKF_SkeletonInfo_R_dt(&as(a)->keyframe); }
void tuk_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    if (aEVS_leave_with_block(s, play)) return;
    play_skeleton(s);
}
void tuk_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &tuk_family(), tuk_move); }

// Carries the bench and the play state through the draw call's untyped argument to tuk_after. It
// lives on tuk_draw's stack and must not be kept beyond that call.
struct TukContext {
    Structure_actor* s;
    Game_play* play;
};
int tuk_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void*, s_xyz*, xyz_t*) {
    // Keeps the seat out of the ordinary pass; tuk_after draws it into the shadow list instead,
    // and without this line it would appear in both.
    if (joint == aTUK_SEAT_JOINT) *model = nullptr;
    return 1;
}
void tuk_after(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    if (joint != aTUK_SEAT_JOINT) return;
    auto* c = static_cast<TukContext*>(arg);
    Graph* graph = c->play->game.graph;
    // Made inside the callback, while the matrix still belongs to the seat's joint, so the seat
    // follows the animation.
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    THA_GA* shadow = gfx_buf_shadow(graph);
    if (m == nullptr || shadow == nullptr) return;
    _texture_z_light_fog_prim_shadow(graph);
    // tuk_draw binds the palette in the opaque list; the shadow list is a separate one and needs
    // its own binding.
    gfx_buf_append(shadow, 0xDB060020u, gfx_addr(palette(c->s->ivalue1)));
    gfx_buf_append(shadow, 0xDA380003u, gfx_addr(m));
    call(shadow, aTUK_seat_model[tuk_side(c->s)]);
}
void tuk_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    TarnMtx* matrices = skeleton_matrices(s, play);
    if (matrices == nullptr) return;
    Graph* graph = play->game.graph;
    gfx_buf_append(gfx_buf_opaque(graph), 0xDB060020u, gfx_addr(palette(s->ivalue1)));
    _texture_z_light_fog_prim_npc(graph);
    TukContext context = {s, play};
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, tuk_before, tuk_after, &context);
    aSTR_draw_shadow(play, *tuk_shadow[tuk_side(s)], 0);
}

}  // namespace

s32 aLOT_pal_no(s32 term) {
    // Term 3 gives row 0, terms 4 to 6 row 1, 7 and 8 row 2, then 9 to 13 give rows 3 to 7; the
    // remaining terms at both ends share row 8.
    static const s8 kByTerm[18] = {8, 8, 8, 0, 1, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8};
    return term >= 0 && term < 18 ? kByTerm[term] : -1;
}

s32 aLOT_flowering(s32 month, s32 day) {
    // May 25 still gives 0 and May 26 gives 1; at the other end August 25 gives 1 and August 26
    // gives 0.
    if (month == 5) return day > 25 ? 1 : 0;
    if (month == 6 || month == 7) return 1;
    if (month == 8) return day <= 25 ? 1 : 0;
    return 0;
}

// Both lotus states call this once a move, so the 2.0 set by a hit keeps falling across the change
// from shaking to waiting.
void aLOT_ease_speed(f32* speed) { add_calc(speed, 0.5f, 0.1f, 0.03f, 0.0f); }

Actor_profile actor_profile_157 = {aKAG_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aKAG_ITEM, 3, {}, sizeof(Structure_actor),
                                   kago_ct, none, kago_init, kago_draw, nullptr};
// A second name for the same object, not a copy. The alias attribute needs its target defined in
// this same source file.
extern Actor_profile Kago_Profile __attribute__((alias("actor_profile_157")));
Actor_profile actor_profile_156 = {aTAM_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aTAM_ITEM, 3, {}, sizeof(Structure_actor),
                                   tama_ct, none, tama_init, tama_draw, nullptr};
extern Actor_profile Tama_Profile __attribute__((alias("actor_profile_156")));
Actor_profile actor_profile_163 = {aKOI_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aKOI_ITEM, 3, {}, sizeof(Structure_actor),
                                   koi_ct, koi_dt, koi_init, koi_draw, nullptr};
extern Actor_profile Koinobori_Profile __attribute__((alias("actor_profile_163")));
Actor_profile actor_profile_170 = {aLOT_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aLOT_ITEM, 3, {}, sizeof(Structure_actor),
                                   lot_ct, lot_dt, lot_init, lot_draw, nullptr};
extern Actor_profile Lotus_Profile __attribute__((alias("actor_profile_170")));
Actor_profile actor_profile_130 = {aTUK_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aTUK_ITEM, 3, {}, sizeof(Structure_actor),
                                   tuk_ct, tuk_dt, tuk_init, tuk_draw, nullptr};
extern Actor_profile Tukimi_Profile __attribute__((alias("actor_profile_130")));
