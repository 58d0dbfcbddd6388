// The remote player's puppet (see ac_pc_mp_player.h). Everything it shows
// comes from the state and look the multiplayer hands it, which arrive from
// a peer: the multiplayer has range-checked them, and every table or data
// object the puppet picks by them is still asked for and may be missing.
#include "ac_pc_mp_player.h"

#include "actor/props/ac_t_umbrella.h"
#include "actor/structures/ac_shop_goods.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "collision/m_actor_shadow.h"
#include "frame/brevik.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "frame/THA_GA.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "player/m_player_lib.h"
#include "submenu/m_needlework.h"

#include "pc_mp_game.h"
#include "pc_mp_players.h"

#include <cmath>
#include <cstring>

// Animates and draws one player of a multiplayer slot, with all outside data and notices passing
// through this table of four functions. The move step asks for the slot's state and look, reloads
// textures or skeleton when the look differs, eases the actor toward the target, advances the
// body, upper and held item animations, and keeps a copy of the state. The draw step works from
// that copy alone and draws the body first, because a joint callback captures the hand's matrix
// that the held item hangs from. A slot with no target makes the actor delete itself, and the
// destructor reports it gone.
Pc_Mp_Player_link aPMP_link = {pc_mp_game_puppet_target, pc_mp_game_puppet_gone, pc_mp_game_puppet_screen,
                               pc_mp_game_design};

namespace {

// Negative on purpose: set_anim, set_upper and the move step test for "nothing playing" with a
// plain < 0.
constexpr s32 kNoAnim = -1;
// The joint after which the hand's matrix is taken.
constexpr s32 kHandJoint = 20;
// The item joint the tool's head turns about.
constexpr s32 kToolHeadJoint = 3;
constexpr u8 kEdgeAlphaInside = 80;
constexpr u8 kEdgeAlphaOutside = 144;
// The tag's anchor above the position.
constexpr f32 kTagHeight = 62.0f;
// Body animation of picking a flower: the flower shows from its frame 22.
constexpr s32 kPickFlowerAnim = 159;

// Holds only for actors made from the profile at the end, whose instance size is that of
// Pc_Mp_Player_actor.
Pc_Mp_Player_actor* self(Actor* a) { return reinterpret_cast<Pc_Mp_Player_actor*>(a); }

// One allocation holds four pieces back to back: face texture, face palette, cloth texture, cloth
// palette. These four helpers are the layout, so a change of one size or of the order has to be
// made in all of them and in aPMP_LOOK_SIZE.
u8* face_tex(Pc_Mp_Player_actor* p) { return p->look_buf; }
u8* face_pal(Pc_Mp_Player_actor* p) { return p->look_buf + aPMP_FACE_TEX; }
u8* cloth_tex(Pc_Mp_Player_actor* p) { return p->look_buf + aPMP_FACE_TEX + aPMP_FACE_PAL; }
u8* cloth_pal(Pc_Mp_Player_actor* p) { return p->look_buf + aPMP_FACE_TEX + aPMP_FACE_PAL + aPMP_CLOTH_TEX; }

// Low byte first: b[4] = 0x05 and b[5] = 0x24 give 0x2405.
u16 look_cloth(const PcMpLook& l) { return static_cast<u16>(l.b[4] | (l.b[5] << 8)); }

// The design index a cloth value wears, or -1.
s32 design_of_cloth(u16 cloth) { return cloth >= 0xFD00 && cloth <= 0xFD07 ? cloth - 0xFD00 : -1; }

// A skeleton the puppet can play: no more joints than its work tables hold,
// its tables and lists within their rooms; one that does not fit is named
// once. Its matrices are taken for its drawn joints.
bool playable(const cKF_Skeleton_R* s) {
    return disc_keyframe_fits(s, nullptr, mPlayer_WORK_JOINT_NUM, mPlayer_WORK_JOINT_NUM, "remote player");
}

// Points body and upper at the same skeleton and the same work tables. The animation numbers are
// cleared because the fresh skeleton infos play nothing, so the next set_anim and set_upper must
// start their animations again; part_table_no = -1 likewise forces the part table to be fetched
// anew. A skeleton that does not fit leaves null, which the callers test before they play or draw.
void set_skeleton(Pc_Mp_Player_actor* p, s32 kind) {
    cKF_Skeleton_R* skeleton = mPlib_get_player_mdl_p_of_sex(kind);
    p->skeleton_kind = kind;
    p->body_anim = kNoAnim;
    p->upper_anim = kNoAnim;
    p->part_table_no = -1;
    if (!playable(skeleton)) skeleton = nullptr;
    cKF_SkeletonInfo_R_ct(&p->body, skeleton, nullptr, &p->joint_work[0].x, &p->morph_work[0].x);
    cKF_SkeletonInfo_R_ct(&p->upper, skeleton, nullptr, &p->joint_work[0].x, &p->morph_work[0].x);
}

void load_look(Pc_Mp_Player_actor* p, const PcMpLook& look) {
    // Three outcomes: 0x2400 to 0x24FE is a numbered cloth (0x2405 gives 5), 0xFD00 to 0xFD07 is a
    // design, and other values fall back to number 0.
    const u16 cloth = look_cloth(look);
    const s32 number = cloth >= 0x2400 && cloth <= 0x24FE ? cloth - 0x2400 : 0;
    const s32 sex = look.b[0] != 0 ? 1 : 0;
    // Must come before the face is loaded, since mPlib_PC_LoadFace below takes the skeleton_kind
    // set here.
    if (p->skeleton_kind != sex || !p->look_loaded) set_skeleton(p, sex);
    // What cannot be loaded shows plain, never the look before.
    std::memset(p->look_buf, 0, aPMP_LOOK_SIZE);
    // The mask keeps the second value within 0 to 7 whatever byte the look holds.
    mPlib_PC_LoadFace(p->skeleton_kind, look.b[1] & 7, look.b[2], face_tex(p), face_pal(p));
    const s32 design = design_of_cloth(cloth);
    u8 palette = 0;
    const u8* texture = nullptr;
    u32 changes = 0;
    const u16* colours = nullptr;
    // The design is used only if the link knows it, its texture is there and its palette is found;
    // should one of these fail, the else branch dresses the puppet in cloth 0.
    if (design >= 0 && aPMP_link.design(p->slot, design, &palette, &texture, &changes) && texture != nullptr &&
        (colours = mNW_PaletteIdx2Palette(palette & 15)) != nullptr) {
        std::memcpy(cloth_tex(p), texture, aPMP_CLOTH_TEX);
        std::memcpy(cloth_pal(p), colours, aPMP_CLOTH_PAL);
        // Remembered so that check_look can tell when the same design index has been redrawn,
        // which the look's own bytes do not show.
        p->design_changes = changes;
    } else {
        mPlib_Load_PlayerTexAndPallet(cloth_tex(p), cloth_pal(p), design >= 0 ? 0 : number);
    }
    p->look = look;
    p->look_loaded = 1;
}

// The look counts as not loaded once the design it wears has changed.
void check_look(Pc_Mp_Player_actor* p, const PcMpLook& look) {
    const s32 design = design_of_cloth(look_cloth(look));
    u8 palette = 0;
    const u8* texture = nullptr;
    u32 changes = 0;
    if (p->look_loaded && design >= 0 && aPMP_link.design(p->slot, design, &palette, &texture, &changes) &&
        changes != p->design_changes)
        p->look_loaded = 0;
    // Compares the whole look byte for byte, so a difference anywhere in it reloads everything.
    if (!p->look_loaded || std::memcmp(&look, &p->look, sizeof look) != 0) load_look(p, look);
}

// Moves an animation to the received frame if aPMP_take_frame accepts it. Callers pass running =
// false right after starting an animation, to take any frame within its range, and true
// afterwards, so that small drift is left to local playback.
bool follow(cKF_SkeletonInfo_R* info, f32 frame, bool running) {
    if (!aPMP_take_frame(&info->frame_ctrl, frame, running)) return false;
    info->frame_ctrl.current = frame;
    return true;
}

// Plays the animation the state names if its index is 0 to 160 and its data is there; otherwise
// the one that suits the move. The received frame counts only in the first case, because it
// belongs to the named animation and not to the substitute.
void set_anim(Pc_Mp_Player_actor* p, s32 move, s32 index, f32 frame) {
    if (p->body.skeleton == nullptr) return;
    cKF_Animation_R* anim = index >= 0 && index <= 160 ? mPlib_Get_Pointer_Animation(index) : nullptr;
    const bool given = anim != nullptr;
    if (!given) {
        index = aPMP_anim_index(move);
        anim = mPlib_Get_Pointer_Animation(index);
        if (anim == nullptr) return;
    }
    if (index != p->body_anim) {
        // The first animation after set_skeleton passes a morph of 0, as there is no earlier pose
        // to blend from; later changes pass -5.
        cKF_SkeletonInfo_R_init_standard_repeat_morph(&p->body, anim, nullptr, p->body_anim < 0 ? 0.0f : -5.0f);
        p->body_anim = index;
        if (given) follow(&p->body, frame, false);
    } else if (given) {
        follow(&p->body, frame, true);
    }
}

// Runs after set_anim and layers a second animation over part of the body. 255 means none; then,
// or when the data is missing, part table 0 is selected and upper_anim goes negative, which makes
// the move step play the body alone.
void set_upper(Pc_Mp_Player_actor* p, const PcMpState& s) {
    if (p->body.skeleton == nullptr) return;
    cKF_Animation_R* anim = s.upper_anim != 255 ? mPlib_Get_Pointer_Animation(s.upper_anim) : nullptr;
    const s32 table = anim != nullptr ? s.upper_table : 0;
    // Fetched only on a change, as this runs on every move.
    if (table != p->part_table_no) {
        mPlib_DMA_player_Part_Table(p->part_table, table);
        p->part_table_no = table;
    }
    if (anim == nullptr) {
        p->upper_anim = kNoAnim;
        return;
    }
    if (s.upper_anim != p->upper_anim) {
        cKF_SkeletonInfo_R_init_standard_repeat_morph(&p->upper, anim, nullptr, p->upper_anim < 0 ? 0.0f : -5.0f);
        p->upper_anim = s.upper_anim;
        follow(&p->upper, s.upper_frame, false);
    } else {
        follow(&p->upper, s.upper_frame, true);
    }
}

// The data pointer type tells how an item's data may be used here: 0 is a display list called
// directly, 1 a skeleton, and above 1 an animation. The casts below rest on this check.
bool item_skeleton(s32 model) { return model >= 0 && mPlib_Get_Item_DataPointerType(model) == 1; }

// Settles which model is held, then its animation. The model becomes -1 when the class is 0, the
// number is 255, the type is neither list nor skeleton, or the data is missing.
void set_item(Pc_Mp_Player_actor* p, const PcMpState& s) {
    s32 model = -1;
    if (s.held_class != 0 && s.held_model != 255) {
        const s32 type = mPlib_Get_Item_DataPointerType(s.held_model);
        if ((type == 0 || type == 1) && mPlib_Get_Item_DataPointer(s.held_model) != nullptr) model = s.held_model;
    }
    // Rebuilt only when the model changes, since doing it on each move would restart the item's
    // animation. A display list model gets a null skeleton and leaves the function just below.
    if (model != p->item_model) {
        p->item_model = model;
        p->item_anim = kNoAnim;
        cKF_Skeleton_R* skeleton =
            item_skeleton(model) ? static_cast<cKF_Skeleton_R*>(mPlib_Get_Item_DataPointer(model)) : nullptr;
        if (!playable(skeleton)) skeleton = nullptr;
        cKF_SkeletonInfo_R_ct(&p->item, skeleton, nullptr, &p->item_joint_work[0].x, &p->item_morph_work[0].x);
    }
    if (p->item.skeleton == nullptr) return;
    const s32 anim = s.held_anim;
    // The type test keeps a list or skeleton from being cast to an animation; a number that fails
    // it leaves the current animation running.
    const bool counts = anim != 255 && mPlib_Get_Item_DataPointerType(anim) > 1;
    if (counts && anim != p->item_anim) {
        cKF_SkeletonInfo_R_init_standard_setframeandspeedandmorphandmode(
            &p->item, static_cast<cKF_Animation_R*>(mPlib_Get_Item_DataPointer(anim)), nullptr, 1.0f, 1.0f, 0.0f, 1);
        p->item_anim = anim;
        follow(&p->item, s.held_frame, false);
    } else if (counts) {
        follow(&p->item, s.held_frame, true);
    }
    cKF_SkeletonInfo_R_play(&p->item);
}

void Pc_Mp_Player_ct(Actor* actor, Game_play* play) {
    Pc_Mp_Player_actor* p = self(actor);
    // Set before the first exit, because the destructor hands the slot to the link.
    p->slot = actor->arg;
    p->look_buf = static_cast<u8*>(brevik_malloc_align(aPMP_LOOK_SIZE, 32));
    if (p->look_buf == nullptr) {
        Actor_delete(actor);
        return;
    }
    std::memset(p->look_buf, 0, aPMP_LOOK_SIZE);
    // Values that match no real kind, model or table, so the first look and state always count as
    // a change.
    p->skeleton_kind = -1;
    p->item_model = -1;
    p->item_anim = kNoAnim;
    p->body_anim = kNoAnim;
    p->upper_anim = kNoAnim;
    p->part_table_no = -1;
    actor->scale = {0.01f, 0.01f, 0.01f};
    Shape_Info_init(actor, 0.0f, mAc_ActorShadowCircle, 18.0f, 18.0f);
    actor->shape_info.ofs_y = 200.0f;
    PcMpState s;
    PcMpLook look;
    // Placing the puppet straight on its target here spares it easing in from where it was
    // spawned. Without a target it gets skeleton 0, and the first move decides whether it stays.
    if (p->slot >= 0 && p->slot <= 7 && aPMP_link.target(p->slot, &s, &look)) {
        load_look(p, look);
        actor->world.position = {s.pos[0], s.pos[1], s.pos[2]};
        actor->world.angle.y = actor->shape_info.rot.y = s.angle;
    } else {
        set_skeleton(p, 0);
    }
    // The item starts with no skeleton, which agrees with item_model = -1; set_item builds one
    // once a skeleton model is held.
    cKF_SkeletonInfo_R_ct(&p->item, nullptr, nullptr, &p->item_joint_work[0].x, &p->item_morph_work[0].x);
    set_anim(p, 0, kNoAnim, 0.0f);
    (void)play;
}

void Pc_Mp_Player_dt(Actor* actor, Game_play*) {
    Pc_Mp_Player_actor* p = self(actor);
    cKF_SkeletonInfo_R_dt(&p->body);
    cKF_SkeletonInfo_R_dt(&p->upper);
    cKF_SkeletonInfo_R_dt(&p->item);
    if (p->look_buf != nullptr) brevik_free(p->look_buf);
    p->look_buf = nullptr;
    aPMP_link.gone(p->slot, actor);
}

// The order matters: check_look may rebuild the skeleton and clear the animation numbers, so it
// comes before set_anim and set_upper, which then start them again in the same step. The bounds on
// slot are tested before the link is asked.
void Pc_Mp_Player_move(Actor* actor, Game_play* play) {
    Pc_Mp_Player_actor* p = self(actor);
    PcMpState s;
    PcMpLook look;
    if (p->look_buf == nullptr || p->slot < 0 || p->slot > 7 || !aPMP_link.target(p->slot, &s, &look)) {
        Actor_delete(actor);
        return;
    }
    check_look(p, look);
    aPMP_ease(&actor->world.position, s.pos);
    const s16 angle = aPMP_turn(actor->shape_info.rot.y, s.angle);
    actor->shape_info.rot.y = actor->world.angle.y = angle;
    set_anim(p, s.move, s.anim, s.anim_frame);
    set_upper(p, s);
    if (p->body.skeleton != nullptr) {
        if (p->upper_anim < 0)
            cKF_SkeletonInfo_R_play(&p->body);
        else
            cKF_SkeletonInfo_R_combine_play(&p->body, &p->upper, p->part_table);
    }
    set_item(p, s);
    // Drawing and its joint callbacks read this copy, so they see the same state that was just
    // animated.
    p->state = s;
    if (p->blink == 0) {
        // Each slot starts its blink at its own frame of a 173 frame cycle: slot 1 at 31, slot 2
        // at 62, slot 7 at 217 % 173 = 44. The counter then runs from 6 to 0, which the draw step
        // turns into eye pictures.
        if (play->frame_counter % 173 == static_cast<u32>(p->slot * 31) % 173) p->blink = 6;
    } else {
        p->blink--;
    }
}

// ---- drawing -------------------------------------------------------------------------
void segment(THA_GA* buf, s32 seg, const void* at) {
    // Sets a segment base in the display list; the offset is four bytes per segment, so segment 8
    // gives 0xDB060020.
    gfx_buf_append(buf, 0xDB060000u | static_cast<u32>(seg * 4), gfx_addr(at));
}

// Turns the current matrix into a new one in the graph's memory and loads it for the lists that
// follow. On false nothing was appended, and callers must not draw, or the list would use the
// matrix loaded before.
bool load_matrix(Graph* graph) {
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return false;
    gfx_buf_append(gfx_buf_opaque(graph), 0xDA380003u, gfx_addr(m));
    return true;
}

void call(Graph* graph, const void* list) {
    if (list != nullptr) gfx_buf_append(gfx_buf_opaque(graph), 0xDE000000u, gfx_addr(list));
}

// Called for each joint while the body is drawn; at the hand it stores the current matrix and its
// origin. hand_valid tells draw_item that both belong to this frame.
void after_body(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    if (joint != kHandJoint) return;
    Pc_Mp_Player_actor* p = static_cast<Pc_Mp_Player_actor*>(arg);
    Matrix_get(&p->hand_mtx);
    Matrix_Position_Zero(&p->hand_pos);
    p->hand_valid = 1;
}

// Adds the received angles to the animated rotation of the tool's head; the casts let the sum wrap
// around the 16-bit circle.
int before_net(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*) {
    if (joint == kToolHeadJoint) {
        const s16* a = static_cast<Pc_Mp_Player_actor*>(arg)->state.held_angle;
        rotation->x = static_cast<s16>(rotation->x + a[0]);
        rotation->y = static_cast<s16>(rotation->y + a[1]);
        rotation->z = static_cast<s16>(rotation->z + a[2]);
    }
    return 1;
}

// Sets the edge alpha to 80 around joints 1 to 3; after_balloon puts 144 back after each, so other
// joints and later drawing do not inherit it. The two joint ranges must stay the same.
int before_balloon(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void*, s_xyz*, xyz_t*) {
    if (joint >= 1 && joint <= 3) {
        gfx_buf_append(gfx_buf_opaque(game->graph), 0xE7000000u, 0);
        gfx_buf_append(gfx_buf_opaque(game->graph), 0xCE000000u, kEdgeAlphaInside);
    }
    return 1;
}

void after_balloon(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void*, s_xyz*, xyz_t*) {
    if (joint >= 1 && joint <= 3) {
        gfx_buf_append(gfx_buf_opaque(game->graph), 0xE7000000u, 0);
        gfx_buf_append(gfx_buf_opaque(game->graph), 0xCE000000u, kEdgeAlphaOutside);
    }
}

// Takes one matrix per drawn joint from the opaque buffer. Having no drawn joints is allowed and
// needs no matrices, whereas a failed allocation skips the item. The puppet goes along as the
// callbacks' argument, which before_net casts back.
void draw_item_skeleton(Pc_Mp_Player_actor* p, Game_play* play, cKF_joint_before_proc before,
                        cKF_joint_after_proc after) {
    const cKF_Skeleton_R* skeleton = p->item.skeleton;
    if (skeleton == nullptr) return;
    const s32 count = skeleton->num_dl_joints;
    TarnMtx* mtx = count > 0 ? static_cast<TarnMtx*>(THA_GA_alloc16(gfx_buf_opaque(play->game.graph),
                                                                       static_cast<u64>(count) * sizeof(TarnMtx)))
                             : nullptr;
    if (count > 0 && mtx == nullptr) return;
    cKF_Si3_draw_R_SV(&play->game, &p->item, mtx, before, after, p);
}

// Draws in two parts, each with its own loaded matrix, because the second is shifted along the
// first's turned axis. For a design, segments 8 and 9 must be set before the second list is
// called; if the design is not available, only the first part appears.
void draw_umbrella(Pc_Mp_Player_actor* p, Game_play* play) {
    const s32 row = aPMP_umbrella_row(p->slot, p->state.held_kind);
    if (row < 0) return;
    Graph* graph = play->game.graph;
    Matrix_RotateY(static_cast<s16>(0xC000), 1);
    if (!load_matrix(graph)) return;
    call(graph, aTUMB_model_list(row, false));
    Matrix_translate(4500.0f, 0.0f, 0.0f, 1);
    if (!load_matrix(graph)) return;
    if (row == aTUMB_DESIGN_ROW) {
        u8 palette = 0;
        const u8* texture = nullptr;
        u32 changes = 0;
        const u16* colours = nullptr;
        if (!aPMP_link.design(p->slot, (p->state.held_kind - 11) & 7, &palette, &texture, &changes) ||
            texture == nullptr || (colours = mNW_PaletteIdx2Palette(palette & 15)) == nullptr)
            return;
        segment(gfx_buf_opaque(graph), 8, colours);
        segment(gfx_buf_opaque(graph), 9, texture);
    }
    call(graph, aTUMB_model_list(row, true));
}

// Uses the hand's position but not its rotation: the heading comes from the actor and the tilt
// from held_angle, so the wrist's animation does not swing the balloon. As the hand matrix is not
// used, the actor's scale has to be multiplied in: 0.01 with a held_scale of 50 gives 0.005.
void draw_balloon(Pc_Mp_Player_actor* p, Game_play* play) {
    if (p->item.skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    const s16* a = p->state.held_angle;
    Matrix_push();
    Matrix_translate(p->hand_pos.x, p->hand_pos.y, p->hand_pos.z, 0);
    Matrix_RotateY(p->actor.shape_info.rot.y, 1);
    Matrix_RotateX(static_cast<s16>(a[0] - 0x4000), 1);
    Matrix_RotateZ(0x4000, 1);
    Matrix_RotateX(a[2], 1);
    const f32 scale = p->actor.scale.x * static_cast<f32>(p->state.held_scale) / 100.0f;
    Matrix_scale(scale, scale, scale, 1);
    if (load_matrix(graph)) {
        Setpos_HiliteReflect_init(&p->hand_pos, play);
        draw_item_skeleton(p, play, before_balloon, after_balloon);
    }
    Matrix_pull();
}

// Picks the way to draw by held class: 21 balloon, 10 umbrella, 2 to 9 a skeleton with a turning
// head, 11 to 19 and 22 a plain skeleton, the rest up to 25 a display list. Class 0 and those
// above 25 show nothing.
void draw_item(Pc_Mp_Player_actor* p, Game_play* play) {
    if (!p->hand_valid) return;
    const s32 c = p->state.held_class;
    if (c == 25 && p->body_anim == kPickFlowerAnim && p->body.frame_ctrl.current < 22.0f) return;
    if (c == 21) {
        draw_balloon(p, play);
        return;
    }
    if (c < 1 || c > 25) return;
    Graph* graph = play->game.graph;
    Matrix_push();
    Matrix_put(&p->hand_mtx);
    if (p->state.held_scale != 100) {
        const f32 k = static_cast<f32>(p->state.held_scale) / 100.0f;
        Matrix_scale(k, k, k, 1);
    }
    if (load_matrix(graph)) {
        if (c == 10) {
            draw_umbrella(p, play);
        } else if (c >= 2 && c <= 9) {
            draw_item_skeleton(p, play, before_net, nullptr);
        } else if ((c >= 11 && c <= 19) || c == 22) {
            draw_item_skeleton(p, play, nullptr, nullptr);
        } else if (p->item_model >= 0 && mPlib_Get_Item_DataPointerType(p->item_model) == 0) {
            // A flower needs its palette set for its kind first; if that fails it is left out.
            const bool flower_ok = c != 25 || mPlib_Set_ItemFlowerPalletFromItemKind(play, p->state.held_kind);
            if (flower_ok) {
                // Sets the primitive colour to opaque white, so that the list does not take over a
                // colour left by earlier drawing.
                if (c == 24) gfx_buf_append(gfx_buf_opaque(graph), 0xFA000000u, 0xFFFFFFFFu);
                call(graph, mPlib_Get_Item_DataPointer(p->item_model));
            }
        }
    }
    Matrix_pull();
}

// Draws the carried object through whichever clip handles the field: an id with any of its top
// four bits set, such as 0x3001, goes to the shop goods, others to the ground items. Either clip
// or its procedure may be absent, and then nothing is drawn. The offset is added along world axes,
// without the puppet's rotation.
void draw_carried(Pc_Mp_Player_actor* p, Game_play* play) {
    const PcMpState& s = p->state;
    if (s.carried == 0 || s.carried_scale == 0) return;
    const xyz_t& at = p->actor.world.position;
    const xyz_t pos = {at.x + s.carried_ofs[0], at.y + s.carried_ofs[1], at.z + s.carried_ofs[2]};
    const f32 scale = static_cast<f32>(s.carried_scale) / 100.0f;
    if ((s.field_id & 0xF000) != 0) {
        auto* clip = static_cast<Shop_Goods_clip*>(CLIP(CLIP_SHOP_GOODS));
        if (clip != nullptr && clip->single_draw_proc != nullptr) clip->single_draw_proc(play, s.carried, &pos, 0, 0, scale);
    } else {
        auto* clip = static_cast<bIT_clip*>(CLIP(CLIP_BG_ITEM));
        if (clip != nullptr && clip->single_draw != nullptr)
            clip->single_draw(play, s.carried, &pos, nullptr, nullptr, nullptr, scale);
    }
}

void Pc_Mp_Player_draw(Actor* actor, Game_play* play) {
    Pc_Mp_Player_actor* p = self(actor);
    if (p->look_buf == nullptr || p->skeleton_kind < 0 || p->body.skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* buf = gfx_buf_opaque(graph);
    const s32 count = p->body.skeleton->num_dl_joints;
    TarnMtx* mtx =
        count > 0 ? static_cast<TarnMtx*>(THA_GA_alloc16(buf, static_cast<u64>(count) * sizeof(TarnMtx))) : nullptr;
    if (count > 0 && mtx == nullptr) return;
    _texture_z_light_fog_prim(graph);
    // The blink counter 6 to 4 picks picture 2, 3 to 1 picture 1, and 0 picture 0. Eye pictures
    // lie 256 bytes apart at the start of the face texture.
    const s32 eye = p->blink == 0 ? 0 : (p->blink <= 3 ? 1 : 2);
    // The player's model finds its textures where the player's own draw
    // puts them: eyes, mouth, shirt, shirt palette, face palette.
    segment(buf, 8, face_tex(p) + 256 * eye);
    segment(buf, 9, face_tex(p) + 2048);
    segment(buf, 10, cloth_tex(p));
    segment(buf, 11, cloth_pal(p));
    segment(buf, 12, face_pal(p));
    // Cleared before the body is drawn, so a body that never reaches the hand joint cannot leave
    // the item hanging at last frame's hand.
    p->hand_valid = 0;
    cKF_Si3_draw_R_SV(&play->game, &p->body, mtx, nullptr, after_body, p);
    draw_item(p, play);
    draw_carried(p, play);
    const xyz_t above = {actor->world.position.x, actor->world.position.y + kTagHeight, actor->world.position.z};
    xyz_t screen;
    // Saved around the projection so that the current matrix is the same afterwards.
    Matrix_push();
    Game_play_Projection_Trans(play, &above, &screen);
    Matrix_pull();
    aPMP_link.screen(p->slot, screen.x, screen.y);
}

}  // namespace

// Covers 35% of the gap on each call, so a gap of 100 leaves 65, then about 42. Beyond 200 units
// on the ground (200 squared is 40000) it jumps straight to the target; height does not count
// towards that distance.
void aPMP_ease(xyz_t* pos, const f32 target[3]) {
    const f32 dx = target[0] - pos->x;
    const f32 dz = target[2] - pos->z;
    if (dx * dx + dz * dz > 40000.0f) {
        *pos = {target[0], target[1], target[2]};
        return;
    }
    pos->x += (target[0] - pos->x) * 0.35f;
    pos->y += (target[1] - pos->y) * 0.35f;
    pos->z += (target[2] - pos->z) * 0.35f;
}

s16 aPMP_turn(s16 angle, s16 target) {
    // The 16-bit wrap picks the shorter way round: from 30000 to -30000 the difference is 5536,
    // not -60000, and a third of it, 1845, is added. Division truncates, so a difference of 1 or 2
    // is left as it is.
    const s16 diff = static_cast<s16>(target - angle);
    return static_cast<s16>(angle + diff / 3);
}

// Unlisted moves give 0, so the result stays within the indices set_anim accepts.
s32 aPMP_anim_index(s32 move) {
    switch (move) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 19;
    default: return 0;
    }
}

// The range is ordered first, as start may lie above end. The negated test also turns away NaN,
// for which both comparisons are false. While running, a frame is taken only if it is more than 4
// away: at 10, a received 13 is ignored and 15 is taken.
bool aPMP_take_frame(const cKF_FrameControl* fc, f32 frame, bool running) {
    const f32 lo = fc->start < fc->end ? fc->start : fc->end;
    const f32 hi = fc->start < fc->end ? fc->end : fc->start;
    if (!(frame >= lo && frame <= hi)) return false;
    return !running || std::fabs(frame - fc->current) > 4.0f;
}

// Kinds 11 to 42 map to rows 0 to 31. Kinds 43 to 50 wear designs 0 to 7 (45 gives 34 & 7 = 2) and
// use the design row, or row 0 while the design has no texture. Other kinds give -1, and
// draw_umbrella draws nothing.
s32 aPMP_umbrella_row(s32 slot, s32 kind) {
    if (kind < 11 || kind > 50) return -1;
    if (kind < 43) return kind - 11;
    u8 palette = 0;
    const u8* texture = nullptr;
    u32 changes = 0;
    return aPMP_link.design(slot, (kind - 11) & 7, &palette, &texture, &changes) && texture != nullptr
               ? aTUMB_DESIGN_ROW
               : 0;
}

Actor_profile actor_profile_185 = {
    aPMP_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED, 0, 3,
    {}, sizeof(Pc_Mp_Player_actor), Pc_Mp_Player_ct, Pc_Mp_Player_dt, Pc_Mp_Player_move, Pc_Mp_Player_draw, nullptr,
};
