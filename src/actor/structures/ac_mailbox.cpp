// The house mailbox: the flag by the letter count, the mail carrier's
// delivery, the owner's A press that walks the player to the box and opens
// the inventory with the letters, and the drawing with the waving flag and
// its chime.
#include "ac_mailbox.h"

#include "ac_structure.h"
#include "ac_structure_data.h"
#include "actors/actor_neighbours.h"
#include "field/m_field_info.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/evw_anime.h"
#include "graphics/m_rcp.h"
#include "pc_data_objects.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"
#include "villagers/m_mail.h"
#include "camera_events/demo_neighbours.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Runs one mailbox as a small state machine over two skeleton players, the lid's, which is drawn,
// and the flag's, whose pose is mixed into it. Each frame aMBX_actor_move advances both, runs the
// current process and then looks for the flag's sound cue. A nonzero open_request takes the box
// out of wait, and the process that ends the sequence clears it before going back. The flag
// follows the letter count on its own through aMBX_check_flag. The constructor has to run before
// the setup functions, which reuse the skeletons it stored.
void (*aMBX_sound_trg)(u16 se, const xyz_t* pos) = sAdo_OngenTrgStart;

namespace {
// Fills the profile's draw slot until aMBX_actor_init puts the real draw function in the actor.
void aMBX_draw_none(Actor*, Game_play*) {}
}  // namespace

// The move slot holds aMBX_actor_init, which replaces itself with aMBX_actor_move, so the set-up
// runs once, on the first move.
Actor_profile actor_profile_39 = {
    aMBX_PROFILE_ID, ACTOR_PART_ITEM, 0, 0, aMBX_NAME_FIRST, 26, {}, sizeof(MailBox_actor),
    aMBX_actor_ct,   aMBX_actor_dt,   aMBX_actor_init, aMBX_draw_none, nullptr,
};
extern Actor_profile MailBox_Profile __attribute__((alias("actor_profile_39")));

// The post's skeleton and animations, the flag's textures and tip models come
// with the game data; until they are in, the skeletons wear the plain
// shape's joint table (which the data writes over with its own; its flag
// joint wears the flag's plain shape) and have no joints, and the
// animations play the post's own tables, one row each in the order below,
// which the data fills with their channels as it fills their frame counts.
u8 aMBX_anime_flags[aMBX_POST_ANIMES][aMBX_POST_JOINTS];
// Eight keys of three numbers, 24 in a row, are the room for all channels of one animation
// together.
s16 aMBX_anime_keys[aMBX_POST_ANIMES][aMBX_POST_KEYS * 3];
// A row has 21 channels: 3 for the root's place and 3 turns for each of 6 joints.
s16 aMBX_anime_key_counts[aMBX_POST_ANIMES][aMBX_POST_CHANNELS];
s16 aMBX_anime_consts[aMBX_POST_ANIMES][aMBX_POST_CHANNELS];
PC_DATA_OBJECT(aMBX_anime_flags);
PC_DATA_OBJECT(aMBX_anime_keys);
PC_DATA_OBJECT(aMBX_anime_key_counts);
PC_DATA_OBJECT(aMBX_anime_consts);
#define aMBX_POST_ANIME(row) \
    {aMBX_anime_flags[row], aMBX_anime_keys[row], aMBX_anime_key_counts[row], aMBX_anime_consts[row], 0, 0}
cKF_Skeleton_R cKF_bs_r_obj_s_post = {0, 0, aSTR_shape_joints[aSTR_SHAPE_MAILBOX]};
cKF_Skeleton_R cKF_bs_r_obj_w_post = {0, 0, aSTR_shape_joints[aSTR_SHAPE_MAILBOX]};
cKF_Animation_R cKF_ba_r_obj_post_rest = aMBX_POST_ANIME(0);
cKF_Animation_R cKF_ba_r_obj_post_delivery = aMBX_POST_ANIME(1);
cKF_Animation_R cKF_ba_r_obj_post_open = aMBX_POST_ANIME(2);
cKF_Animation_R cKF_ba_r_obj_post_flag_on = aMBX_POST_ANIME(3);
cKF_Animation_R cKF_ba_r_obj_post_flag_on_wait = aMBX_POST_ANIME(4);
cKF_Animation_R cKF_ba_r_obj_post_flag_off = aMBX_POST_ANIME(5);
// The flag's tip (its material before the flag joint draws): whole from
// the data; until then each ends at once.
alignas(16) Gfx obj_post_flag_model[4] = {{(u64)0xDF000000, 0}};
alignas(16) Gfx obj_post_flag_wave_model[4] = {{(u64)0xDF000000, 0}};
alignas(32) u8 obj_s_post_flag_tex[512] = {};
alignas(32) u8 obj_w_post_flag_tex[512] = {};
// The waving flag's material lists (summer, winter); until the data is in,
// one last entry that binds nothing.
Evw_Anime obj_s_post_evw_anime[1] = {{-1, 0, -1, {}, nullptr}};
Evw_Anime obj_w_post_evw_anime[1] = {{-1, 0, -1, {}, nullptr}};
PC_DATA_OBJECT(cKF_bs_r_obj_s_post);
PC_DATA_OBJECT(cKF_bs_r_obj_w_post);
PC_DATA_OBJECT(cKF_ba_r_obj_post_rest);
PC_DATA_OBJECT(cKF_ba_r_obj_post_delivery);
PC_DATA_OBJECT(cKF_ba_r_obj_post_open);
PC_DATA_OBJECT(cKF_ba_r_obj_post_flag_on);
PC_DATA_OBJECT(cKF_ba_r_obj_post_flag_on_wait);
PC_DATA_OBJECT(cKF_ba_r_obj_post_flag_off);
PC_DATA_OBJECT(obj_post_flag_model);
PC_DATA_OBJECT(obj_post_flag_wave_model);
PC_DATA_OBJECT(obj_s_post_flag_tex);
PC_DATA_OBJECT(obj_w_post_flag_tex);
PC_DATA_OBJECT(obj_s_post_evw_anime);
PC_DATA_OBJECT(obj_w_post_evw_anime);

namespace {

// One playable stretch of an animation. A start above the end means backwards, which only
// aMBX_setupAction honours; the flag's rows must run forwards.
struct AnimeRow {
    cKF_Animation_R* anime;
    f32 start, end;
};
// Indexed by the aMBX_ANIME_ values, so the order must match that enum. aMBX_ANIME_NONE is 7 and
// has no row; both setup functions keep it out.
const AnimeRow kAnime[7] = {
    {&cKF_ba_r_obj_post_rest, 1.0f, 2.0f},         {&cKF_ba_r_obj_post_delivery, 1.0f, 98.0f},
    {&cKF_ba_r_obj_post_open, 1.0f, 31.0f},        {&cKF_ba_r_obj_post_open, 31.0f, 1.0f},
    {&cKF_ba_r_obj_post_flag_on, 1.0f, 17.0f},     {&cKF_ba_r_obj_post_flag_on_wait, 1.0f, 31.0f},
    {&cKF_ba_r_obj_post_flag_off, 1.0f, 17.0f},
};
// The lid's row for each action: both waiting actions rest, and the other three play delivery,
// open and close.
const s32 kLidAnime[5] = {0, 0, 1, 2, 3};
// Joints 3 and 4 show the flag skeleton's pose, the others the lid's.
const s8 kPartTable[aMBX_JOINT_NUM] = {0, 0, 0, 1, 1, 0, 0};
constexpr f32 kSpeed = 0.5f;
constexpr u16 kLidOpenSe = 326;
constexpr u16 kLidShutSe = 327;
constexpr u16 kFlagUpSe = 1075;
constexpr u16 kFlagDownSe = 1076;

void wait(MailBox_actor* m, Game_play* play);
void pl_wait(MailBox_actor* m, Game_play* play);
void open_and_close(MailBox_actor* m, Game_play* play);
void pl_open(MailBox_actor* m, Game_play* play);
void pl_close(MailBox_actor* m, Game_play* play);
// Indexed by action, in the same order as kLidAnime; a new action needs an entry in both and a
// wider range check in aMBX_setupAction.
const aMBX_PROCESS_PROC kProcess[5] = {wait, pl_wait, open_and_close, pl_open, pl_close};

MailBox_actor* mailbox_of(Actor* a) { return reinterpret_cast<MailBox_actor*>(a); }
// The parity of the house decides which way the box faces and on which side of it the player
// stands.
bool even(const MailBox_actor* m) { return (m->house_idx & 1) == 0; }

void sound(MailBox_actor* m, u16 se) {
    if (aMBX_sound_trg != nullptr) aMBX_sound_trg(se, &m->actor.world.position);
}
// Looks at the lid's player only; the flag's cues are tested in flag_se. It relies on
// aMBX_actor_move having advanced the animation earlier in the same frame.
bool lid_passes(MailBox_actor* m, f32 frame) {
    return cKF_FrameControl_passCheck_now(&m->keyframe.frame_ctrl, frame) != 0;
}

// Takes requests only once the short rest animation has ended, so a box that has just shut
// finishes settling before it can open again.
void wait(MailBox_actor* m, Game_play* play) {
    if (m->keyframe_result == 1) {
        // Asked before the requests are read, so an accepted press leaves wait in the same frame.
        // A delivery already pending wins, because the player's request needs open_request to be
        // 0.
        aMBX_check_take_mail(m, play);
        if (m->open_request == aMBX_REQUEST_DELIVERY) {
            aMBX_setupAction(m, aMBX_ACTION_OPEN_AND_CLOSE);
        } else if (m->open_request == aMBX_REQUEST_PLAYER) {
            aMBX_setupAction(m, aMBX_ACTION_PL_WAIT);
        }
    }
    // Counting the letters on each waiting frame lets the flag follow a change in the mailbox
    // whatever caused it.
    aMBX_check_flag(m);
    // The exact comparison works because the raise plays in stop mode and rests on its end frame,
    // 17. From there the flag goes over to waving, which aMBX_check_flag then leaves alone while
    // letters remain.
    if (m->flag_anime == aMBX_ANIME_FLAG_RAISE &&
        m->flag_keyframe.frame_ctrl.current == m->flag_keyframe.frame_ctrl.end) {
        aMBX_setup_flag_anime(m, aMBX_ANIME_FLAG_WAVE);
    }
}

// Repeats the walking request on every frame until the player's main action is the mail jump, and
// only then opens the lid.
void pl_wait(MailBox_actor* m, Game_play* play) {
    if (mPlib_get_player_actor_main_index(play) == aMBX_PLAYER_MAIL_JUMP) {
        aMBX_setupAction(m, aMBX_ACTION_PL_OPEN);
        return;
    }
    // The player's spot is diagonally in front of the box. House 2 with its box at x 1000, z 2000
    // gives 1024 and 2024; house 1 would give 976 and 2024.
    const xyz_t stand = {m->actor.world.position.x + (even(m) ? 24.0f : -24.0f), 0.0f,
                         m->actor.world.position.z + 24.0f};
    // With 65536 units to a turn, -24576 is -135 degrees, which points from the spot at +24, +24
    // back to the box when angle 0 looks along +z. Odd houses mirror it.
    mPlib_request_main_mail_jump_type1(play, &stand, (s16)(even(m) ? -24576 : 24576));
}

// The delivery is one animation that opens and shuts the lid, with its cues at frames 14, 80 and
// 88.
void open_and_close(MailBox_actor* m, Game_play*) {
    // The flag is looked at after the shutting sound at frame 80, so new letters raise it only
    // once the lid is down.
    if (lid_passes(m, 88.0f)) {
        aMBX_check_flag(m);
    } else if (lid_passes(m, 14.0f)) {
        sound(m, kLidOpenSe);
    } else if (lid_passes(m, 80.0f)) {
        sound(m, kLidShutSe);
    }
    if (m->keyframe_result == 1) {
        // Cleared only at the end; a request written while the lid was still playing is dropped
        // here too.
        m->open_request = 0;
        aMBX_setupAction(m, aMBX_ACTION_WAIT);
    }
}

void pl_open(MailBox_actor* m, Game_play* play) {
    if (lid_passes(m, 18.0f)) sound(m, kLidOpenSe);
    if (m->keyframe_result == 1) {
        // The inventory opens when the lid stands fully open at frame 31. Changing the action in
        // the same call keeps it from being opened again on the next frame.
        mSM_open_submenu(&play->submenu, 1, 1, 0);
        aMBX_setupAction(m, aMBX_ACTION_PL_CLOSE);
    }
}

void pl_close(MailBox_actor* m, Game_play*) {
    // The closing runs from 31 down to 1, so it meets frame 18 on the way back, the same point at
    // which the opening sounded.
    if (lid_passes(m, 18.0f)) sound(m, kLidShutSe);
    if (m->keyframe_result == 1) {
        // The player may have emptied the box, so the flag is brought up to date before waiting
        // starts; with no letters left it begins to go down.
        aMBX_check_flag(m);
        m->open_request = 0;
        aMBX_setupAction(m, aMBX_ACTION_WAIT);
    }
}

// The waving animation also runs through frame 15 on every loop, so the cue alone is not enough:
// raising and lowering are named, and waving stays silent here.
void flag_se(MailBox_actor* m) {
    const bool at15 = cKF_FrameControl_passCheck_now(&m->flag_keyframe.frame_ctrl, 15.0f) != 0;
    if (!at15) return;
    if (m->flag_anime == aMBX_ANIME_FLAG_RAISE) sound(m, kFlagUpSe);
    if (m->flag_anime == aMBX_ANIME_FLAG_LOWER) sound(m, kFlagDownSe);
}

// Called for each joint before it draws. At joint 3, the flag, it adds the material that fits the
// flag's state ahead of the joint's own model, so the order in the buffer matters. The mailbox
// arrives through arg from aMBX_actor_draw.
int draw_before(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    if (joint != 3) return 1;
    const auto* m = static_cast<const MailBox_actor*>(arg);
    const Gfx* tip = m->flag_anime == aMBX_ANIME_FLAG_WAVE ? obj_post_flag_wave_model : obj_post_flag_model;
    gfx_buf_append(gfx_buf_opaque(game->graph), 0xDE000000u, gfx_addr(tip));
    return 1;
}

}  // namespace

// Switches the lid animation and the process together, restarting the animation even when the
// action is unchanged. The new process first runs on the next move; an action out of range changes
// nothing. Closing takes the row from 31 to 1 and so gets speed -0.5, the others 0.5.
void aMBX_setupAction(MailBox_actor* m, s32 action) {
    if (action < 0 || action > aMBX_ACTION_PL_CLOSE) return;
    const s32 anime = kLidAnime[action];
    const AnimeRow& row = kAnime[anime];
    // The closing row runs the opening animation backwards: from 31 down to 1.
    const f32 speed = row.start > row.end ? -kSpeed : kSpeed;
    cKF_SkeletonInfo_R_init(&m->keyframe, m->keyframe.skeleton, row.anime, row.start, row.end, row.start, speed,
                            0.0f, cKF_FRAMECONTROL_STOP, nullptr);
    m->anime = anime;
    m->action = action;
    m->process = kProcess[action];
}

// Accepts the flag's rows 4 to 6 only. Waving repeats, while raising and lowering stop on their
// last frame, which holds the pose and lets wait see that the raise is over.
void aMBX_setup_flag_anime(MailBox_actor* m, s32 index) {
    if (index < aMBX_ANIME_FLAG_RAISE || index > aMBX_ANIME_FLAG_LOWER) return;
    const AnimeRow& row = kAnime[index];
    cKF_SkeletonInfo_R_init(&m->flag_keyframe, m->flag_keyframe.skeleton, row.anime, row.start, row.end, row.start,
                            kSpeed, 0.0f,
                            index == aMBX_ANIME_FLAG_WAVE ? cKF_FRAMECONTROL_REPEAT : cKF_FRAMECONTROL_STOP,
                            nullptr);
    m->flag_anime = index;
}

// Chooses the flag's animation from the letter count and its present state. No letters gives
// lower; letters give raise to a lowered flag, while one already waving, or one with no state yet,
// waves at once.
void aMBX_check_flag(MailBox_actor* m) {
    const s32 letters = mMl_count_use_mail_space(Save_Get(homes)[m->house_idx & 3].mailbox, 10);
    s32 target = aMBX_ANIME_FLAG_LOWER;
    if (letters != 0) {
        target = (m->flag_anime == aMBX_ANIME_FLAG_WAVE || m->flag_anime == aMBX_ANIME_NONE) ? aMBX_ANIME_FLAG_WAVE
                                                                                             : aMBX_ANIME_FLAG_RAISE;
    }
    // Acts only on a change. Restarting on each call would hold the flag at its first frame, since
    // wait calls this every frame.
    if (target != m->flag_anime) aMBX_setup_flag_anime(m, target);
}

// Turns an A press into a request if every test passes; the first that fails leaves the box as it
// was.
void aMBX_check_take_mail(MailBox_actor* m, Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return;
    // The front lies 45 degrees off the box's own angle, toward the spot used in pl_wait. An even
    // house has angle 16384, so its front is 8192, and a player seen at 8192 gives a difference of
    // 0.
    const s16 front = (s16)(m->actor.shape_info.rot.y - 8192);
    // The cast to 16 bits wraps the difference, so angles on both sides of the half turn still
    // compare as near. The sector allows about 38 degrees either way.
    const s16 diff = (s16)(m->actor.player_angle_y - front);
    if (diff > aMBX_SECTOR || diff < -aMBX_SECTOR) return;
    if (player->a_pressed != 1) return;
    if (common_data.player_no != mHS_get_pl_no(m->house_idx)) return;
    // The player must have this house's marker item ahead, the one aMBX_actor_init lays under the
    // box.
    if (player->forward_item != (u16)(0xF001 + m->house_idx)) return;
    const Private_info* priv = common_data.now_private;
    // With the scold flag at 1 and a reset count of 4 or less, the press leaves only reason 5
    // behind and the box stays shut.
    if (common_data.reset_scold_flag == 1 && priv != nullptr && priv->reset_count <= 4) {
        common_data.reset_scold_reason = 5;
        return;
    }
    const Submenu& submenu = play->submenu;
    if (!mPr_NullCheckPersonalID(&Save_Get(homes)[m->house_idx].personal_id) && submenu.process_status == 0 &&
        submenu.menu_kind == 0 && mPlib_able_submenu_type1(play) && m->open_request == 0) {
        // The press is marked as used only here, after every test, so a refused press is left
        // unmarked.
        player->a_consumed = 1;
        m->open_request = aMBX_REQUEST_PLAYER;
    }
}

void aMBX_actor_ct(Actor* actor, Game_play* play) {
    MailBox_actor* m = mailbox_of(actor);
    // The skeleton is picked once and kept for the actor's life, while drawing reads the season
    // again for the flag's textures.
    cKF_Skeleton_R* skeleton = common_data.time.season == 3 ? &cKF_bs_r_obj_w_post : &cKF_bs_r_obj_s_post;
    // The work tables hold seven entries, the root's place and six joints;
    // a larger skeleton, or one whose tables or lists run past their room,
    // is not played. One of no joints draws nothing and is kept: the box
    // still waves and chimes.
    if (skeleton->num_joints != 0) skeleton = aSTR_disc_skeleton(skeleton, aMBX_JOINT_NUM - 1);
    // The two players share a skeleton but need work and morph tables of their own, or one would
    // write over the other's pose.
    cKF_SkeletonInfo_R_ct(&m->keyframe, skeleton, nullptr, &m->work[0].x, &m->morph[0].x);
    cKF_SkeletonInfo_R_ct(&m->flag_keyframe, skeleton, nullptr, &m->flag_work[0].x, &m->flag_morph[0].x);
    const s16 bank = actor->bank_idx;
    m->segment = (bank >= 0 && bank < OBJECT_EXCHANGE_BANK_NUM) ? play->object_exchange.banks[bank].ram : nullptr;
    m->anime = aMBX_ANIME_NONE;
    // Has to be set before the flag is checked: from this state a box that already holds letters
    // waves without raising first.
    m->flag_anime = aMBX_ANIME_NONE;
    // The house comes from the item name, so 0xA002 is house 2. The mask keeps it within 0 to 3,
    // and other functions index the homes by it.
    m->house_idx = (actor->fg_name - aMBX_NAME_FIRST) & 3;
    actor->shape_info.rot.y = even(m) ? 16384 : 0;
    aMBX_check_flag(m);
}

void aMBX_actor_dt(Actor* actor, Game_play*) { cKF_SkeletonInfo_R_dt(&mailbox_of(actor)->keyframe); }

void aMBX_actor_init(Actor* actor, Game_play* play) {
    MailBox_actor* m = mailbox_of(actor);
    actor->move = aMBX_actor_move;
    actor->draw = aMBX_actor_draw;
    // Each peer makes its own mailboxes: the marker stays local.
    pc_mp_fg_quiet++;
    // aMBX_check_take_mail looks for this same number in front of the player, so the two
    // expressions must change together.
    mFI_SetFG_common((u16)(0xF001 + m->house_idx), actor->world.position, 0);
    // Must match the increment above, or later changes to the field would stay quiet as well.
    pc_mp_fg_quiet--;
    aMBX_setupAction(m, aMBX_ACTION_WAIT);
    aMBX_check_flag(m);
    // A flag already up or down shows its last pose at once.
    m->flag_keyframe.frame_ctrl.current = m->flag_keyframe.frame_ctrl.end;
    // Plays one frame at once, so the joints have a pose before the first draw.
    aMBX_actor_move(actor, play);
}

// The order matters: the processes read keyframe_result and the frame cues of this very step. A
// process that changes the action leaves an old result behind, but the next step writes it anew
// before the new process sees it.
void aMBX_actor_move(Actor* actor, Game_play* play) {
    MailBox_actor* m = mailbox_of(actor);
    m->keyframe_result = cKF_SkeletonInfo_R_combine_play(&m->keyframe, &m->flag_keyframe, kPartTable);
    if (m->process != nullptr) m->process(m, play);
    flag_se(m);
}

void aMBX_actor_draw(Actor* actor, Game_play* play) {
    MailBox_actor* m = mailbox_of(actor);
    cKF_Skeleton_R* skeleton = m->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    // The matrices are taken from this frame's opaque buffer; without room for them the box is
    // left out for the frame.
    if (matrices == nullptr) return;
    _texture_z_light_fog_prim(graph);
    const bool winter = common_data.time.season == 3;
    if (m->flag_anime == aMBX_ANIME_FLAG_WAVE) {
        Evw_Anime_Set(play, winter ? obj_w_post_evw_anime : obj_s_post_evw_anime);
        // Only the house's own player hears the chime, on frames whose counter divides by 60. It
        // sounds from the draw function, so a box that is not drawn does not chime.
        if (common_data.player_no == mHS_get_pl_no(m->house_idx) && play->frame_counter % 60 == 0) {
            sound(m, aMBX_CHIME_SE);
        }
    } else {
        // A flag that is raising or lowering wears the still texture in place of the waving
        // material list.
        gfx_buf_append(opa, 0xDB060020u, gfx_addr(winter ? obj_w_post_flag_tex : obj_s_post_flag_tex));
    }
    cKF_Si3_draw_R_SV(&play->game, &m->keyframe, matrices, draw_before, nullptr, m);
}
