// The view out of the passenger car's window (the train scenes): a
// scrolling landscape of sky, clouds and trees whose colours follow the
// time of day and the date, dark inside a tunnel at first and then coming
// out of it when the companion switches the car's light on.
#pragma once
#include "actors/m_actor.h"

struct Game_play;
struct Train_window_actor;

#define aTW_PROFILE_ID 104
#define aTW_ITEM 0x8011
#define aTW_TREE_PAL_NUM 15
#define aTW_SCROLL_OUT 1000

typedef s32 (*aTW_STAGE_PROC)(Train_window_actor* window, Game_play* play);

struct Train_window_actor {
    Actor actor;
    aTW_STAGE_PROC stage;  // draws the tunnel stage's layers; 0 stops the frame's drawing
    s16 tree_pal_index;
    u16* tree_pal;
    s32 scroll0_x, scroll0_y;
    s32 scroll1_x, scroll1_y, scroll2_x, scroll2_y;
    s32 tree_scroll_x, tree_scroll_y;
    f32 light;       // the landscape's brightness (alpha of its translucent colour)
    f32 light_rate;  // easing fraction of light
    f32 shine;       // LOD fraction of the glass shine
};

extern u16 aTrainWindow_tree_pal_table[aTW_TREE_PAL_NUM][16];
// The landscape's lists: the tunnel and the sky (opaque), the clouds, the
// trees and the glass's shine (translucent); game data.
extern Gfx rom_train_out_tunnel_model[], rom_train_out_bgsky_model[], rom_train_out_bgcloud_modelT[],
    rom_train_out_bgtree_modelT[], rom_train_out_shineglass_modelT[];

// The tree palette's index for a date.
s16 aTW_tree_pal_index(s32 month, s32 day);
// The landscape's target brightness and the glass shine's at a time of day.
s32 aTW_GetNowAlpha(s32 now_sec);
f32 aTW_GetNowShine(s32 now_sec);
s32 aTrainWindow_OperateScrollLimit(s32 value, s32 step, s32 limit);

// The stages, in the order the setting-off scenes run them.
s32 aTrainWindow_NoDraw(Train_window_actor* window, Game_play* play);
s32 aTrainWindow_DrawInTunnel(Train_window_actor* window, Game_play* play);
s32 aTrainWindow_DrawGoingOutTunnel(Train_window_actor* window, Game_play* play);
s32 aTrainWindow_DrawGoneOutTunnel(Train_window_actor* window, Game_play* play);

extern Actor_profile actor_profile_104;
