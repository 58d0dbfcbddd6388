// The play scene: construction, the frame (move half and draw half), the
// scene-change wipe and the hand-off to the next game state, the debug frame
// step and the destruction.
#include "m_play.h"
#include "field/m_field_info.h"

#include "brevik.h"
#include "Kervane/kervwrap.h"
#include "actors/m_clip.h"
#include "graph.h"
#include "libcq/qrand.h"
#include "m_common_data.h"
#include "services/m_controller.h"
#include "services/m_debug.h"
#include "m_gfx_buf.h"
#include "graphics/m_rcp.h"
#include "scenes/m_reload_data.h"
#include "services/m_time.h"
#include "services/m_vibctl.h"
#include "actors/actor_neighbours.h"
#include "game_neighbours.h"
#include "boot.h"
#include "pc_gx_config.h"
#include "pc_main.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "play_neighbours.h"
#include "sdk/card.h"
#include "sdk/gx_frame.h"
#include "graphics/sys_matrix.h"
#include "submenu/m_touch_pc.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Runs one scene from load to teardown. play_init builds the Game_play record and installs
// play_main and play_cleanup; play_main then reads the pads, advances the world and draws it, in
// that order. A wiped scene change goes through change_request: Game_play_fbdemo_wipe_proc plays a
// wipe for it, and once the wipe and the sound waits are over wipe_finished sets up the next
// state. The submenu's move_step decides whether the world advances, and its process_status
// whether the live scene or a captured picture is drawn.
const u64 game_play_class_size = sizeof(Game_play);

// Frames left in the music wait. It is set to 120 when a wipe starts but counts down only in
// music_wait_done, so the time the wipe itself takes is not part of it.
u16 S_back_title_timer;
// Frames left in the sound effect wait, also set to 120 at the wipe's start and counted down in
// wipe_finished.
u16 S_se_endcheck_timeout;

// One 640 x 480 frame in a 16-bit texture format, and the GX list that
// copies the frame into it.
alignas(32) static u8 prbuf[PLAY_CAPTURE_BUFFER_SIZE];
// Holds the small GX list that capture_display_data records; each capture overwrites the last. GX
// display lists must start on a 32-byte boundary.
alignas(32) static u8 pr_gxbuf[320];

static const char play_build_date[] = __DATE__ " " __TIME__;
static const char play_creator[] = "Pellavine Ivra";

void* getP_prbuf(void) { return prbuf; }

s32 none_proc1_draw_chk(Actor*, Game_play*) { return 0; }

s32 _Game_play_isPause(Game_play* play) { return play->pause.paused != 0; }

// Leaves a progress mark in the game record. Many steps below change doing_point alone, so the
// specific number set here stays in force until the next set_doing.
static void set_doing(Game_play* play, u8 point, u8 specific) {
    play->game.doing_point = point;
    play->game.doing_point_specific = specific;
}

// A debug switch: on unless HREG 80 selects the switch page (10) and the
// switch's register is cleared.
static bool hreg_switch(s32 n) { return HREG(80) != 10 || HREG(n) != 0; }

// Scenes without a case of their own get room type 0. The argument is unsigned, so a negative
// scene number cast to it ends up there too.
u8 mPl_SceneNo2SoundRoomType(u32 scene) {
    switch (scene) {
        case 6: case 9: case 12: case 14: case 18: case 21: case 31: case 41: case 51:
            return 2;
        case 17: case 22: case 23: case 24: case 25: case 29: case 40: case 47:
            return 3;
        case 20:
            return 1;
        default:
            return 0;
    }
}

void Pause_ct(Game_play_pause* pause) {
    pause->paused = 0;
    pause->step_counter = 0;
}

// Returns 1 when this frame's move may run and 0 when it is held. R held with D-pad down pressed
// toggles the pause; while paused, Z must be held to step.
s32 Pause_proc(Game_play_pause* pause, Pad_input* pad) {
    const u16 held = pad->now.button;
    const u16 pressed = pad->pressed.button;
    if ((held & BUTTON_R) && (pressed & BUTTON_DDOWN)) pause->paused = !pause->paused;
    if (!pause->paused) {
        pause->step_counter = 0;
        return 1;
    }
    if (!(held & BUTTON_Z)) return 0;
    // A fresh press of R steps exactly one frame and restarts the repeat count.
    if (pressed & BUTTON_R) {
        pause->step_counter = 0;
        return 1;
    }
    // With R kept down the counter goes 1 to 8 without a step, and the ninth frame passes the
    // test, steps once and starts again at 0.
    if (held & BUTTON_R) {
        pause->step_counter++;
        if (pause->step_counter > 8) {
            pause->step_counter = 0;
            return 1;
        }
    }
    return 0;
}

void event_title_flag_on(void) {
    // Called near the start of play_init and paired with event_title_flag_off near its end. The
    // hold is set for any non-zero kind, but only kind 2 is released there; other kinds keep it.
    if (common_data.event_demo_kind != 0) common_data.field_renewal_hold = 1;
}

void event_title_flag_off(void) {
    if (common_data.event_demo_kind == 2) {
        common_data.event_demo_kind = 0;
        common_data.field_renewal_hold = 0;
    }
}

// Drops a stored destiny as soon as its date is not today's. It runs on each unpaused move, so a
// change of date during play is noticed without a scene change.
void Game_play_Reset_destiny(void) {
    s32 year = 0, month = 0, day = 0;
    if (!mPr_destiny_get(&year, &month, &day)) return;
    const lbRTC_time& now = common_data.time.now_time;
    if (year != now.year || month != now.month || day != now.day) mPr_destiny_clear();
}

void Game_play_Projection_Trans(Game_play* play, const xyz_t* world, xyz_t* screen) {
    const MtxF* m = &play->projection_view_mtx;
    // Uses the matrix setupViewMatrix stored, so a call made in the move half sees the camera of
    // the last drawn frame.
    Matrix_mult(m, 0);
    Matrix_Position(world, screen);
    // The fourth coordinate is worked out by hand for the perspective division. It reads world
    // after screen has been written, so the two must not be the same object.
    const f32 w = world->x * m->mf[0][3] + world->y * m->mf[1][3] + world->z * m->mf[2][3] + m->mf[3][3];
    // Written as a negated test so that a NaN w is also caught, which w <= 0 would let through.
    if (!(w > 0.0f)) {
        // Behind the eye (or degenerate): off screen, never a division by 0.
        screen->x = -10000.0f;
        screen->y = -10000.0f;
        return;
    }
    // Maps -1..1 to a 320 x 240 screen with y pointing down. With x / w and y / w both 0.5, x
    // becomes 160 + 80 = 240 and y becomes 120 - 60 = 60.
    screen->x = 160.0f + (screen->x / w) * 160.0f;
    screen->y = 120.0f - (screen->y / w) * 120.0f;
}

// ---- scene start --------------------------------------------------------------

void Gameplay_Scene_Init(Game_play* play) {
    // The counts are cleared first because a scene's list need not hold every command; a count
    // left from before would otherwise describe data this scene does not have.
    play->player_data = nullptr;
    play->actor_data_count = 0;
    play->ctrl_actor_data_count = 0;
    play->obj_bank_data_count = 0;
    // The exchange must exist before Scene_ct, whose commands append banks to it. The door list is
    // likewise reset before the door command can fill it.
    mSc_data_bank_ct(play, &play->object_exchange);
    Global_light_ct(&play->global_light);
    Door_info_ct(&play->door_info_count, &play->door_info);
    common_data_clear();
    Scene_ct(play, static_cast<const Scene_command*>(play->scene_data));
    // Must follow Scene_ct: the banks registered by the commands then lie below exchange_start,
    // and the reload pass leaves them alone.
    mSc_decide_exchange_bank(&play->object_exchange);
}

void Gameplay_Scene_Read(Game_play* play, s16 scene) {
    play->scene_no = scene;
    // A number outside the table gives a null list, which Scene_ct accepts: no command runs and
    // the counts stay 0.
    play->scene_data = (scene >= 0 && scene < SCENE_NUM) ? const_cast<Scene_command*>(scene_data_status[scene]) : nullptr;
    Gameplay_Scene_Init(play);
    sAdo_RoomType(mPl_SceneNo2SoundRoomType((u32)Save_Get(scene_no)));
}

// Gives whatever is left of the scene's memory to the brevik heap. It has to come after the setup
// that allocates from game.tha, as it asks for all of the free bytes.
static void play_brevik_arena(Game_play* play) {
    const s32 free_bytes = game_getFreeBytes(&play->game);
    // Rounding up can cost 15 bytes, so more than 16 must be free for the size passed on to stay
    // above zero.
    if (free_bytes <= 16) return;
    u8* raw = static_cast<u8*>(THA_alloc16(&play->game.tha, (u64)free_bytes));
    if (raw == nullptr) return;
    // Rounds the start up to 16 bytes and takes the loss off the size. A block at an address
    // ending in 8 starts 8 bytes later and is 8 bytes shorter.
    u8* start = reinterpret_cast<u8*>(((uintptr_t)raw + 15) & ~(uintptr_t)15);
    brevik_InitArena(start, (u32)(free_bytes - (start - raw)));
}

void play_init(Game* game) {
    Game_play* play = reinterpret_cast<Game_play*>(game);
    Graph* graph = game->graph;

    game_resize_gaspen(game, -256000);
    common_data.furniture_saved_tempo = 0;

    mFI_ChangeClimate_ForEventNotice();
    mTM_time_init();
    sAdo_Set_ongenpos_refuse_fg(0);
    event_title_flag_on();
    mTD_rtc_set();
    mTM_set_season();
    mPlib_Clear_controller_data_for_title_demo();
    mSM_submenu_ovlptr_init(play);
    mDemo_Init(play);
    mEv_init(&play->event);

    initView(&play->view, graph);
    Init_Camera2(play);
    CollisionCheck_ct(play, &play->collision_check);
    mCoBG_InitMoveBgData();
    mCoBG_InitBlockBgCheckMode();
    mCoBG_InitDecalCircle();

    // 255 stored in an s8 reads back as -1; play_cleanup puts the same value back.
    play->menu_cloth_bank = (s8)255;

    const s16 scene = (s16)Save_Get(scene_no);
    pc_log("[PC] play_init: scene %d\n", scene);
    // The scene's materials met on earlier visits get their programs now,
    // while it loads, rather than at their first draws.
    pc_gx_scene_begin(scene);
    // Loads the scene's data, including player_data, which Actor_info_ct needs further down, and
    // the field settings that the later setup builds on.
    Gameplay_Scene_Read(play, scene);

    mSM_submenu_ct(&play->submenu);
    play->submenu.process_status = 0;

    PreRender_init(&play->prerender);
    PreRender_setup_savebuf(&play->prerender, 640, 480, nullptr, nullptr, nullptr);
    PreRender_setup_renderbuf(&play->prerender, 640, 480, nullptr, nullptr);

    play->wipe_state = 0;
    // A new scene opens with a request of its own. With wipe_state at 0, the first unpaused move
    // picks it up and starts the opening wipe.
    play->change_request = PLAY_REQUEST_FADE_IN;
    // The scene being left may have chosen the opening wipe, as goto_other_scene does. The choice
    // is reset once taken, so it applies to one scene; without one, wipe 1 is used.
    if (common_data.fade_in_wipe_type != COMMON_DATA_WIPE_NONE) {
        play->wipe_type = common_data.fade_in_wipe_type;
        common_data.fade_in_wipe_type = COMMON_DATA_WIPE_NONE;
    } else {
        play->wipe_type = 1;
    }

    Pause_ct(&play->pause);
    new_Matrix(game);

    // From here the game loop runs this scene through play_main, and play_cleanup undoes the setup
    // when it ends.
    game->exec = play_main;
    game->cleanup = play_cleanup;

    fbdemo_fade_init(&play->color_fade);
    fbdemo_fade_settype(&play->color_fade, 7);
    fbdemo_fade_setcolor_rgba8888(&play->color_fade, 0xA0A0A0FF);
    fbdemo_fade_startup(&play->color_fade);
    play->fade_color = 0;

    play_brevik_arena(play);

    mFM_FieldInit(play);
    Global_kankyo_ct(play, &play->kankyo);
    mMmd_MakeMuseumDisplayData();
    // A season swap the last scene asked for on its way out would otherwise
    // make its item layer in this one, beside the layer this scene makes.
    mBI_ct();
    Actor_info_ct(play, &play->actor_info, play->player_data);

    // The default check answers 0 for each actor, so none is held back from drawing until other
    // code installs its own check.
    play->draw_chk_proc = none_proc1_draw_chk;
    mMsg_ct(play);
    mEv_2nd_init(&play->event);
    mTD_player_keydata_init(play);
    Balloon_init(play);

    if (!(common_data.player_no == 4 && pc_card_slot_b_is_net())) mNtc_set_auto_nwrite_data();

    banti_ct();
    watch_my_step_ct();
    event_title_flag_off();
    mEA_GetCardDLProgram();
    // Lends the capture buffer out for the life of the scene. play_cleanup takes it back by
    // passing null and size 0.
    mCsd_Set_EfbTextureBuffer_p(prbuf, PLAY_CAPTURE_BUFFER_SIZE);
    mSP_init_check_door();
}

// ---- the wipe --------------------------------------------------------------------

static void wipe_destroy(Game_play* play) {
    // Ends the wipe and returns to state 0, where a new request can start another. The caller must
    // also clear change_request, as wipe_finished does, or the next frame would start the same
    // wipe again.
    if (play->wipe.procs.cleanup != nullptr) play->wipe.procs.cleanup();
    play->wipe_state = 0;
    play->wipe.type = -1;
}

static void goto_game_end(Game_play* play) {
    // Clearing doing ends the play state; the next state is named by its init function and the
    // size of its record.
    play->game.doing = 0;
    play->game.next_game_init = trademark_init;
    play->game.next_game_class_size = game_trademark_class_size;
}

static void change_scene(Game_play* play) {
    game_goto_next_game_reload_data(&play->game);
    // The old number has to be copied before Save_Set overwrites it with the destination.
    common_data.last_scene_no = Save_Get(scene_no);
    Save_Set(scene_no, play->next_scene_no);
}

// The music wait: true once the music has faded out or the timer ran out.
static bool music_wait_done(void) {
    // Counts once a call and stops at 0. From 120, the 120th call returns true even if the music
    // has not faded, so a scene change cannot hang on it.
    if (S_back_title_timer > 0) S_back_title_timer--;
    return sAdo_BgmFadeoutCheck() == 1 || S_back_title_timer == 0;
}

static void wipe_finished(Game_play* play) {
    // Runs on each move after the wipe has ended until the request is carried out. An early return
    // leaves change_request in place, so the same request is tried again on the next frame.
    const u8 request = play->change_request;
    if (request != PLAY_REQUEST_FADE_IN && request != PLAY_REQUEST_EVENT_END) {
        // The opening wipe and the event end skip this wait for sound effects. The music timer
        // starts only after it, so with both waits at full length a request goes through on the
        // 239th call.
        if (S_se_endcheck_timeout > 0) S_se_endcheck_timeout--;
        if (!sAdo_SeFadeoutCheck() && S_se_endcheck_timeout != 0) return;
        sAdo_Set_ongenpos_refuse_fg(1);
    } else if (request == PLAY_REQUEST_EVENT_END) {
        sAdo_Set_ongenpos_refuse_fg(2);
    }

    switch (request) {
        case PLAY_REQUEST_FADE_IN:
            wipe_destroy(play);
            break;
        case PLAY_REQUEST_EMU:
            if (!music_wait_done()) return;
            play->game.doing = 0;
            play->game.next_game_init = ruvex_emu_init;
            play->game.next_game_class_size = sizeof(Game);
            break;
        case PLAY_REQUEST_TITLE_MUSIC:
        case 6:
            // The timer still reads 120 only on the first pass, before music_wait_done lowers it,
            // so the music fade is started once and not on each waiting frame.
            if (S_back_title_timer == 120) mBGMPsComp_make_ps_wipe(360);
            if (!music_wait_done()) return;
            goto_game_end(play);
            break;
        case PLAY_REQUEST_GAME_END:
        case PLAY_REQUEST_DEMO_END:
            if (!music_wait_done()) return;
            goto_game_end(play);
            break;
        case PLAY_REQUEST_TITLE_LOGO: {
            if (!music_wait_done()) return;
            void** slot = static_cast<void**>(common_data.clip.slots[CLIP_TITLE_LOGO]);
            if (slot != nullptr && slot[0] != nullptr) {
                // The first entry of the clip's table is called before change_scene, which reads
                // next_scene_no, so a scene number set by that call is the one used.
                reinterpret_cast<void (*)(Game_play*)>(slot[0])(play);
                change_scene(play);
            }
            break;
        }
        // These two leave without waiting for the music. The event end has skipped the sound
        // effect wait as well.
        case PLAY_REQUEST_EVENT_END:
        case PLAY_REQUEST_NEXT_GOTO:
            change_scene(play);
            break;
        default:  // 0, 2, 7, 9 and above 12
            if (!music_wait_done()) return;
            change_scene(play);
            break;
    }
    // Reached only when a case has finished; the waiting cases return before it.
    play->change_request = 0;
}

void Game_play_fbdemo_wipe_proc(Game_play* play) {
    // wipe_state is 0 when idle, 1 to set up, 2 to start and 3 while running. A request made
    // during a wipe starts no new one, but wipe_finished acts on the value change_request holds
    // when the wipe ends.
    if (play->wipe_state == 0 && play->change_request != 0) play->wipe_state = 1;
    Game_play_wipe* wipe = &play->wipe;
    switch (play->wipe_state) {
        case 1: {
            std::memset(wipe, 0, sizeof(*wipe));
            // Kinds above 6 fall back to 1; 6, for example, is passed on unchanged.
            const s32 type = play->wipe_type > 6 ? 1 : play->wipe_type;
            wipe->type = type;
            wipe->procs = *fbdemo_wipe_proc(type);
            play->wipe_state = 2;
        }
            // Setting up and starting share one call, so a wipe is already in state 3 when this
            // frame is drawn; its first move comes on the next frame.
            [[fallthrough]];
        case 2:
            wipe->procs.init(&wipe->work);
            common_data.wipe_rate = 28;
            common_data.fade_rate = 30;
            wipe->procs.setcolor_rgba8888(&wipe->work, 0);
            wipe->procs.settype(&wipe->work, fbdemo_wipe_settype_arg(wipe->type, play->change_request));
            wipe->procs.startup(&wipe->work);
            play->wipe_state = 3;
            // Both waits are refilled for each wipe, so time used up by an earlier one does not
            // shorten this one.
            S_back_title_timer = 120;
            S_se_endcheck_timeout = 120;
            break;
        case 3:
            // The wipe advances until it reports its end. After that it stays in state 3, still
            // drawn, while wipe_finished waits for the sound.
            if (wipe->procs.is_finish(&wipe->work) == 0) {
                wipe->procs.move(&wipe->work, game_GameFrame);
                break;
            }
            wipe_finished(play);
            break;
        default:
            break;
    }
}

// ---- the frame -----------------------------------------------------------------

static void Game_play_move_fbdemo_not_move(Game_play* play) {
    set_doing(play, 1, 143);
    mSM_submenu_ctrl(play);
    // A non-zero move_step means a submenu holds the world. It is tested again after
    // mSM_submenu_move, since that call may open or close the menu within this frame.
    if (play->submenu.move_step == 0) {
        play->game.doing_point = 2;
        mDemo_Main(play);
        play->game.doing_point = 3;
        mEv_run(&play->event);
    }
    play->game.doing_point = 4;
    mDemo_stock_clear();
    play->game.doing_point = 5;
    mSc_dmacopy_data_bank(&play->object_exchange);
    play->game.doing_point = 6;
    mSM_submenu_move(&play->submenu);
    if (play->submenu.move_step != 0) {
        // Vibration is held off while the menu is up and released under the same number on the
        // first frame without it.
        mVibctl_set_force_stop(2);
    } else {
        play->frame_counter++;
        mVibctl_clr_force_stop(2);
        play->game.doing_point = 7;
        // The check and the clear both come before the actor pass, so the check works on what was
        // in the record before this frame's actors ran, and the actors find it cleared.
        CollisionCheck_OC(play, &play->collision_check);
        play->game.doing_point = 8;
        CollisionCheck_clear(play, &play->collision_check);
        set_doing(play, 0, 144);
        Actor_info_call_actor(play, &play->actor_info);
        set_doing(play, 1, 145);
        mCoBG_CalcTimerDecalCircle();
        play->game.doing_point = 2;
        mMsg_Main(play);
        mFI_CheckFgHoldAtFrameEnd();
    }
    // The colour fade keeps moving under an open submenu, though not in a frame held by the debug
    // pause.
    fbdemo_fade_move(&play->color_fade, game_GameFrame);
}

void Game_play_move(Game_play* play) {
    // Returns before any part of the world moves. play_main still draws, so the picture stays on
    // screen.
    if (g_pc_paused) return;
    set_doing(play, 1, 141);
    Game_play_Reset_destiny();
    set_doing(play, 2, 141);
    bool paused = false;
    // The debug pause listens to pads[1] and needs zurumode_flag at 2 or more. Below that, paused
    // stays false whatever the pause record holds.
    if (zurumode_flag >= 2) paused = Pause_proc(&play->pause, &play->game.pads[1]) == 0;
    set_doing(play, 0, 142);
    if (!paused) {
        play->game.doing_point = 1;
        Game_play_fbdemo_wipe_proc(play);
        play->game.doing_point = 2;
        play->game.doing_point = 3;
        Game_play_move_fbdemo_not_move(play);
    }
    // Outside the paused test on purpose of order: a debug-paused frame still runs the camera and
    // the environment below, while an open submenu stops this block alone.
    if (play->submenu.move_step == 0) {
        set_doing(play, 1, 146);
        Camera2_ClearActorTalking_Cull(play);
        Camera2_process(play);
        play->game.doing_point = 2;
        mPO_business_proc(play);
        play->game.doing_point = 3;
        mTRC_move(play);
        play->game.doing_point = 4;
        Balloon_move(play);
        mEnv_ManagePointLight(play, &play->kankyo, &play->global_light);
    }
    set_doing(play, 1, 147);
    Global_kankyo_set(play, &play->kankyo, &play->global_light);
    play->game.doing_point = 2;
    mEnv_WindMove();
    play->game.doing_point = 3;
    watch_my_step_move(play);
    play->game.doing_point = 4;
    banti_move(play);
    play->game.doing_point = 5;
    title_demo_move(play);
    set_doing(play, 0, 149);
}

// ---- the draw ------------------------------------------------------------------

static void setupFog(Game_play* play, Graph* graph) {
    THA_GA* lists[4] = {gfx_buf_opaque(graph), gfx_buf_translucent(graph), gfx_buf_bg(graph),
                        gfx_buf_bg_light_fog(graph)};
    const Global_light* light = &play->global_light;
    for (THA_GA* list : lists) {
        // Fog needs at most a few commands; written only with room for them.
        if (list->tha.start == nullptr || THA_GA_getFreeBytes(list) < (s32)(8 * sizeof(Gfx))) {
            gfx_buf_crash(list);
            continue;
        }
        Gfx* head = THA_GA_getHeadPtr(list);
        head = gfx_set_fog_nosync(head, light->fog_color[0], light->fog_color[1], light->fog_color[2], 0,
                                  light->fog_near, light->fog_far);
        THA_GA_setHeadPtr(list, head);
    }
}

static void setupViewMatrix(Game_play* play, Graph* graph) {
    MtxF projection, viewing;
    Matrix_MtxtoMtxF(&play->view.projection, &projection);
    Matrix_MtxtoMtxF(&play->view.viewing, &viewing);
    // Kept for Game_play_Projection_Trans, which turns world positions into screen positions with
    // it.
    Skin_Matrix_MulMatrix(&projection, &viewing, &play->projection_view_mtx);
    play->billboard_mtxf = viewing;
    f32* m = play->billboard_mtxf.m;
    // Clears the translation and the last column so that only the view's rotation is left.
    // Reversed, it cancels the camera's turn, and a model drawn with it faces the viewer.
    m[3] = m[7] = m[11] = m[12] = m[13] = m[14] = 0.0f;
    Matrix_reverse(&play->billboard_mtxf);
    // The matrix is placed at the tail of the opaque buffer, away from the commands growing at its
    // head, so it lasts as long as the lists that point to it.
    TarnMtx* mtx = static_cast<TarnMtx*>(static_cast<void*>(gfx_buf_tail(gfx_buf_opaque(graph), 4)));
    play->billboard_mtx = mtx;
    // Without room, billboard_mtx is null for this frame and neither list gets the matrix.
    if (mtx == nullptr) return;
    _MtxF_to_Mtx(&play->billboard_mtxf, mtx);
    gfx_buf_append(gfx_buf_bg(graph), 0xDB06001C, gfx_addr(mtx));
    gfx_buf_append(gfx_buf_opaque(graph), 0xDB06001C, gfx_addr(mtx));
}

// Records the copy rather than doing it, so the capture happens when the list is run. A 640 x 480
// frame at two bytes a pixel is 614400 bytes, exactly PLAY_CAPTURE_BUFFER_SIZE. The frame buffer
// is not cleared by the copy.
static u32 copy_efb_to_texture_dl(void* gxbuf, u32 size, void* buffer) {
    GXBeginDisplayList(gxbuf, size);
    GXSetTexCopySrc(0, 0, 640, 480);
    GXSetTexCopyDst(640, 480, (GXTexFmt)4, GX_FALSE);
    GXSetCopyFilter(GX_FALSE, nullptr, GX_FALSE, nullptr);
    GXCopyTex(buffer, GX_FALSE);
    return GXEndDisplayList();
}

static void capture_display_data(Graph* graph, u8 timing) {
    THA_GA* opaque = gfx_buf_opaque(graph);
    // The timing picks the list that triggers the capture, and with it the point in the frame at
    // which the picture is taken.
    THA_GA* target = timing == 0 ? gfx_buf_light(graph) : graph_buffer(graph, 10);
    if (THA_GA_getFreeBytes(opaque) < (s32)(4 * sizeof(Gfx))) {
        gfx_buf_crash(opaque);
        return;
    }
    Gfx* reserved = THA_GA_getHeadPtr(opaque);
    Gfx* cursor = gfxopen(reserved);
    // The nested list is written into the opaque buffer but called from the target. If the call
    // cannot be added, nothing is committed and the reserved space is used by the next command.
    if (!gfx_buf_append(target, 0xDE000000, gfx_addr(cursor))) return;
    const u32 size = copy_efb_to_texture_dl(pr_gxbuf, sizeof(pr_gxbuf), prbuf);
    // The byte size goes into the low bits of the command word. pr_gxbuf has 320 bytes, so the
    // largest value is 0xDE020140 and the upper half is untouched.
    cursor->w0 = 0xDE020000u + size;
    cursor->w1 = gfx_addr(pr_gxbuf);
    cursor++;
    cursor->w0 = 0xDF000000u;
    cursor->w1 = 0;
    cursor++;
    THA_GA_setHeadPtr(opaque, gfxclose(reserved, cursor));
}

// The captured frame (640 x 480, RGB565) as one copy-mode rectangle over
// the whole 320 x 240 screen the lists are written in: two texels a screen
// unit each way, ds/dx given as copy mode counts it (four times the step).
static const u32 capture_picture[6][2] = {
    {0xEF200000u, 0}, {0xFD95DE7Fu, 0}, {0xD2F00000u, 0}, {0xE44FC3BCu, 0}, {0xE1000000u, 0}, {0xF1000000u, 0x20000800u},
};

// Builds the wipe layer, then either the live scene or the captured picture. With process_status 1
// the scene is drawn and captured and the status becomes 2; the next frame turns 2 into 3 and
// shows the picture, until other code moves the status on.
static s32 makeBumpTexture(Game_play* play, Graph* graph) {
    if (hreg_switch(92)) {
        THA_GA* opaque = gfx_buf_opaque(graph);
        // The nested list holds a view (about 20 commands) and the wipes.
        if (opaque->tha.start != nullptr && THA_GA_getFreeBytes(opaque) >= (s32)(256 * sizeof(Gfx))) {
            Gfx* reserved = THA_GA_getHeadPtr(opaque);
            Gfx* cursor = gfxopen(reserved);
            if (gfx_buf_append(gfx_buf_overlay(graph), 0xDE000000, gfx_addr(cursor))) {
                cursor->w0 = 0;
                cursor->w1 = 0xAC5701;
                cursor++;
                // The wipe's operations and work area are filled only in state 3, so draw must not
                // be called in any other state.
                if (play->wipe_state == 3) {
                    View view;
                    initView(&view, graph);
                    view.flags = 10;
                    View_rect rect = {0, 240, 0, 320};
                    setScissorView(&view, &rect);
                    showView1(&view, 15, &cursor);
                    play->wipe.procs.draw(&play->wipe.work, &cursor);
                }
                fbdemo_fade_draw(&play->color_fade, &cursor);
                fade_rgba8888_draw(&cursor, play->fade_color);
                cursor->w0 = 0xDF000000u;
                cursor->w1 = 0;
                cursor++;
                // Commits the nested list. The head moves past it, so opaque commands added later
                // cannot overwrite it.
                THA_GA_setHeadPtr(opaque, gfxclose(reserved, cursor));
            }
        } else {
            gfx_buf_crash(opaque);
        }
    }

    Submenu* submenu = &play->submenu;
    if (submenu->process_status == 2) {
        submenu->process_status = 3;
        // SREG 3 changes sign at the capture and again here, which restores it: 5 becomes -5 for
        // the step between and then 5.
        SREG(3) = -SREG(3);
    } else if (submenu->process_status > 4) {
        submenu->process_status = 0;
    }

    // Skipping the actors, camera and messages here is what freezes the scene behind the menu.
    if (submenu->process_status != 3) {
        if (hreg_switch(85)) {
            Actor_info_draw_actor(play, &play->actor_info);
            Camera2_draw(play);
            mMsg_Draw(play);
        }
        if (hreg_switch(93)) Debug_Display_output(play);
        if (submenu->process_status == 1) {
            capture_display_data(graph, submenu->capture_last);
            submenu->process_status = 2;
            SREG(3) = -SREG(3);
        }
    }

    if (submenu->process_status == 3) {
        THA_GA* opaque = gfx_buf_opaque(graph);
        gfx_buf_append(opaque, 0, 0xAC5701);
        if (THA_GA_getFreeBytes(opaque) >= (s32)(2 * sizeof(Gfx))) {
            THA_GA_setHeadPtr(opaque, gfx_rect_moji(THA_GA_getHeadPtr(opaque)));
        } else {
            gfx_buf_crash(opaque);
        }
        for (const auto& command : capture_picture) {
            u64 second = command[1];
            // The buffer's address is not known when the table is built, so the entry with a zero
            // in its place gets it here.
            if (command[0] == 0xFD95DE7Fu) second = gfx_addr(prbuf);
            gfx_buf_append(opaque, command[0], second);
        }
        gfx_buf_append(opaque, 0, 0xAC5700);
    }
    return 1;
}

void Game_play_draw(Game_play* play) {
    Graph* graph = play->game.graph;
    u8 r = 0, g = 0, b = 0;
    // The clear colour comes from the environment only for field type 0 outside the -9 title
    // state; otherwise the screen is cleared to black.
    if (common_data.field_type == 0 && mEv_CheckTitleDemo() != -9) {
        r = play->kankyo.clear_color[0];
        g = play->kankyo.clear_color[1];
        b = play->kankyo.clear_color[2];
    }
    DisplayList_initialize(graph, r, g, b, &play->game);

    if (hreg_switch(82)) {
        setupFog(play, graph);
        showView(&play->view, 15);
        // Must come before makeBumpTexture, whose actor drawing can use the billboard matrix and
        // the combined matrix set here.
        setupViewMatrix(play, graph);
        if (makeBumpTexture(play, graph) == 1 && hreg_switch(89)) {
            gfx_buf_append(gfx_buf_font(graph), 0, 0xAC5711);
            watch_my_step_draw(play);
            gfx_buf_append(gfx_buf_font(graph), 0, 0xAC5712);
            gfx_buf_append(gfx_buf_opaque(graph), 0, 0xAC5712);
            banti_draw(play);
            gfx_buf_append(gfx_buf_font(graph), 0, 0xAC5710);
            gfx_buf_append(gfx_buf_opaque(graph), 0, 0xAC5710);
            mSM_submenu_draw(&play->submenu, play);
        }
    }

    if (zurumode_flag != 0 && mEv_CheckTitleDemo() != 0) {
        const char* copy_date = boot_copyDate != nullptr ? static_cast<const char*>(boot_copyDate) : "";
        // At most 19 characters of the copy date are printed, and a null date prints as nothing.
        ZW_ZUTReport(130, 370, 1, "[CopyDate:%.19s]", copy_date);
        ZW_ZUTReport(130, 384, 1, "[Date:%s]", play_build_date);
        ZW_ZUTReport(130, 398, 1, "[Creator:%s]", play_creator);
    }
}

void play_main(Game* game) {
    Game_play* play = reinterpret_cast<Game_play*>(game);
    set_doing(play, 0, 110);
    (void)fqrand();
    set_doing(play, 0, 120);
    mCon_main(game);
    set_doing(play, 0, 130);
    Debug_Display_init();
    // Fills HREG 81 to 94 once. The last value, 10, lands in HREG 94 and makes this test fail from
    // then on, so later edits to the switches are kept. All values are non-zero, so every switch
    // starts on.
    if (HREG(80) == 10 && HREG(94) != 10) {
        static const s16 switches[14] = {1, 1, 1, 3, 1, 1, 1, 1, 1, 15, 1, 1, 1, 10};
        for (s32 i = 0; i < 14; i++) HREG(81 + i) = switches[i];
    }
    set_doing(play, 0, 140);
    // With switch 81 cleared the world stops, while the drawing below goes on.
    if (hreg_switch(81)) Game_play_move(play);
    set_doing(play, 0, 170);
    Game_play_draw(play);
    set_doing(play, 0, 180);
    game_debug_draw_last(game, game->graph);
    game_draw_last(game->graph);
    set_doing(play, 0, 190);
}

void play_cleanup(Game* game) {
    Game_play* play = reinterpret_cast<Game_play*>(game);
    // The touch menus keep the scene they last stepped for the pad reads
    // between frames; this scene's record is about to be freed.
    pc_touch_menu_frame(nullptr);
    mVnthbx_Finish();
    mMsg_dt(play);
    banti_dt();
    // The graph is not part of the play record and can be used after it, so a callback into this
    // scene must not stay behind.
    game->graph->callback = nullptr;
    game->graph->callback_user = nullptr;
    play->submenu.process_status = 0;
    PreRender_cleanup(&play->prerender);
    CollisionCheck_dt(play, &play->collision_check);
    // State 3 is the only one a started wipe can be in between frames; a finished opening wipe is
    // already back at 0 and must not be cleaned up twice.
    if (play->wipe_state == 3) wipe_destroy(play);
    Actor_info_dt(&play->actor_info, play);
    mEv_finish(&play->event);
    mNpc_ClearEventNpc();
    mNpc_ClearMaskNpc();
    mSM_submenu_dt(&play->submenu);
    Camera2_cleanup(play);
    play->menu_cloth_bank = (s8)255;
    mSM_submenu_ovlptr_cleanup(&play->submenu);
    mPlib_Object_Exchange_keep_Player_dt();
    mHsRm_GetHuusuiRoom(nullptr, common_data.player_no);
    mFM_Field_dt();
    pc_autosave_scene_end();
    mCD_toNextLand();
    mEA_CleanCardDLProgram();
    mCsd_Set_EfbTextureBuffer_p(nullptr, 0);
    // Comes last so that memory from the arena stays usable for all the teardown calls above.
    brevik_CleanupArena();
}
