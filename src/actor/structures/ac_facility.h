// The town's public buildings: the tailor's shop and the post office, whose
// doors open in a door demo when the player presses A in front of them, and
// the police box and the museum, which have no door animation and walk the
// player in as soon as he stands at the door facing it.
#pragma once
#include "ac_structure_base.h"

#define aNW_PROFILE 143
#define aPOFF_PROFILE 56
#define aPBOX_PROFILE 77
#define aMsm_PROFILE 182

enum {
    aFAC_TAILOR = 0,
    aFAC_POST_OFFICE = 1,
    aFAC_POLICE_BOX = 2,
    aFAC_MUSEUM = 3,
    aFAC_NUM = 4,
};

// The processes of the door-demo buildings.
enum {
    aFAC_WAIT = 0,
    aFAC_OPEN_DOOR_WAIT = 1,
    aFAC_OPEN_DOOR = 2,
    aFAC_NOTHING = 3,
};

// The tailor's and post office's door sounds (by the frame passed).
#define aFAC_SE_DOOR_FIRST 6
// The music request as their door starts to open.
#define aFAC_DOOR_MUSIC_WIPE 585
#define aNW_SHUT_MESSAGE 2010

// Each building's description; the door-demo buildings' two door
// animations per season (open, out) are beside it, and the walk-in
// buildings' lists: the police box's body, the museum's light and three
// body parts, and each one's window. All come with the game data.
extern Structure_family aFAC_family[aFAC_NUM];
extern cKF_Animation_R* aFAC_open_anime[2][2];  // [tailor, post office][winter]
extern cKF_Animation_R* aFAC_out_anime[2][2];
#define aFAC_MUSEUM_LISTS 4
extern Gfx* aFAC_police_model[2];  // [winter]
extern Gfx* aFAC_museum_model[2][aFAC_MUSEUM_LISTS];
extern Gfx* aFAC_window[2][2];  // police box, museum: [building][winter]
extern Door_data aFAC_entry_door[aFAC_NUM];
extern cKF_Skeleton_R cKF_bs_r_obj_s_needlework, cKF_bs_r_obj_w_needlework;
extern cKF_Animation_R cKF_ba_r_obj_s_needlework, cKF_ba_r_obj_w_needlework;
extern cKF_Animation_R cKF_ba_r_obj_s_post_office, cKF_ba_r_obj_w_post_office;
extern Gfx obj_s_needlework_window_model[], obj_w_needlework_window_model[];
extern Gfx obj_s_post_office_window_model[], obj_w_post_office_window_model[];
extern Gfx obj_s_police_box_model[], obj_w_police_box_model[];
extern Gfx obj_s_police_box_window_model[], obj_w_police_box_window_model[];
extern Gfx obj_s_museum_window_model[], obj_w_museum_window_model[];
extern cKF_Skeleton_R cKF_bs_r_obj_s_post_office, cKF_bs_r_obj_w_post_office;

// Which building a structure actor is, -1 for none of these.
s32 aFAC_kind_of(const Structure_actor* s);
// The tailor's opening hours: 7:00 to 1:59:59.
s32 aNW_check_opend(s32 now_sec);
// The windows lit for a building at a time of day (the tailor's also asks
// its hours).
s32 aFAC_night(s32 kind, s32 now_sec);
// The door-demo buildings' approach answer (0 none, 1 wait, 2 open in a
// door demo, 3 the player has come out) for their request.
s32 aFAC_check_open(Structure_actor* s, Game_play* play);
// The closed tailor's talk set-up.
void aNW_talk_door_demo_ct(Actor* actor);
