// The mailbox in front of each player house: a flag shows whether the
// house's mailbox holds letters, the lid plays the mail carrier's delivery,
// and the house's own player opens it with A to take the letters through
// the inventory.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "graphics/c_keyframe.h"

struct Game_play;

#define aMBX_PROFILE_ID 39
#define aMBX_NAME_FIRST 0xA000
#define aMBX_JOINT_NUM 7

struct MailBox_actor;
typedef void (*aMBX_PROCESS_PROC)(MailBox_actor* mailbox, Game_play* play);

struct MailBox_actor {
    Actor actor;
    void* segment;        // the object bank's data
    s32 keyframe_result;  // 1 once the lid animation has reached its end
    cKF_SkeletonInfo_R keyframe;  // the lid (drawn)
    s_xyz work[aMBX_JOINT_NUM];
    s_xyz morph[aMBX_JOINT_NUM];
    s32 anime;
    cKF_SkeletonInfo_R flag_keyframe;  // the flag (played, not drawn)
    s_xyz flag_work[aMBX_JOINT_NUM];
    s_xyz flag_morph[aMBX_JOINT_NUM];
    s32 flag_anime;  // 7 none yet
    s32 action;
    aMBX_PROCESS_PROC process;
    s32 house_idx;
    s32 open_request;  // 0 none, 1 the mail carrier delivers, 2 the player takes mail
};

// The processes.
enum {
    aMBX_ACTION_WAIT = 0,
    aMBX_ACTION_PL_WAIT = 1,
    aMBX_ACTION_OPEN_AND_CLOSE = 2,
    aMBX_ACTION_PL_OPEN = 3,
    aMBX_ACTION_PL_CLOSE = 4,
};

// The animations (lid 0-3, flag 4-6; 7 none).
enum {
    aMBX_ANIME_REST = 0,
    aMBX_ANIME_DELIVERY = 1,
    aMBX_ANIME_OPEN = 2,
    aMBX_ANIME_CLOSE = 3,
    aMBX_ANIME_FLAG_RAISE = 4,
    aMBX_ANIME_FLAG_WAVE = 5,
    aMBX_ANIME_FLAG_LOWER = 6,
    aMBX_ANIME_NONE = 7,
};

#define aMBX_REQUEST_DELIVERY 1
#define aMBX_REQUEST_PLAYER 2
// The post's own animation tables (rest, delivery, open, flag on, flag up
// and waving, flag off), which its animations play until the game data
// gives theirs: a flag byte a joint, and the keys, key counts and
// constant values of the channels (the root's place, then three turns a
// joint) of the post's six joints.
enum {
    aMBX_POST_ANIMES = 6,
    aMBX_POST_JOINTS = aMBX_JOINT_NUM - 1,
    aMBX_POST_CHANNELS = 3 + 3 * aMBX_POST_JOINTS,
    aMBX_POST_KEYS = 8,
};
extern u8 aMBX_anime_flags[aMBX_POST_ANIMES][aMBX_POST_JOINTS];
extern s16 aMBX_anime_keys[aMBX_POST_ANIMES][aMBX_POST_KEYS * 3];
extern s16 aMBX_anime_key_counts[aMBX_POST_ANIMES][aMBX_POST_CHANNELS];
extern s16 aMBX_anime_consts[aMBX_POST_ANIMES][aMBX_POST_CHANNELS];

// The player's mail-taking action.
#define aMBX_PLAYER_MAIL_JUMP 91
#define aMBX_SECTOR 6960
#define aMBX_CHIME_SE 1083

void aMBX_actor_ct(Actor* actor, Game_play* play);
void aMBX_actor_dt(Actor* actor, Game_play* play);
void aMBX_actor_init(Actor* actor, Game_play* play);
void aMBX_actor_move(Actor* actor, Game_play* play);
void aMBX_actor_draw(Actor* actor, Game_play* play);

void aMBX_setupAction(MailBox_actor* mailbox, s32 action);
void aMBX_setup_flag_anime(MailBox_actor* mailbox, s32 index);
void aMBX_check_flag(MailBox_actor* mailbox);
void aMBX_check_take_mail(MailBox_actor* mailbox, Game_play* play);

// Where the mailbox's sounds go; tests listen here.
extern void (*aMBX_sound_trg)(u16 se, const xyz_t* pos);
