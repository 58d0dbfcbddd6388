// The title-logo actor of the title-demo scene: the title letters spun by
// the sliding edition marker, the wobble, the trademark and notice lines and
// the blinking press-start caption; START or A on controller 1 starts the
// game through the play scene's start hook.
#include "ac_title_logo.h"

#include "frame/brevik.h"
#include "frame/graph.h"
#include "libcq/qrand.h"
#include "services/lb_rtc.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "frame/m_gfx_buf.h"
#include "services/m_lib.h"
#include "frame/m_play.h"
#include "services/m_time.h"
#include "scenes/m_trademark.h"
#include "frame/padmgr.h"
#include "frame/game_neighbours.h"
#include "frame/play_neighbours.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"

#include <cstring>
#include "player_records/m_private_types.h"
#include "save/m_flashrom_types.h"

// Runs the title logo as a state machine numbered 0 to 9. aAL_setupAction enters a state by
// running its init and storing its per-frame function, and aAL_actor_move counts the timer down
// and calls that function. States 0 to 4 animate, 5 settles the finished picture, 6 waits for a
// press, 7 delays the hand-over, and 8 and 9 idle. Drawing reads the same state number to choose
// the parts shown, so renumbering a state affects both. The constructor also publishes the start
// hook in a clip slot, which the destructor empties.
static void aAL_actor_ct(Actor* actor, Game_play* play);
static void aAL_actor_dt(Actor* actor, Game_play* play);
static void aAL_actor_move(Actor* actor, Game_play* play);
static void aAL_actor_draw(Actor* actor, Game_play* play);

Actor_profile actor_profile_171 = {
    171, ACTOR_PART_BG, 0, 0x30, 0, 3, {}, sizeof(Pellavine_Logo_actor),
    aAL_actor_ct, aAL_actor_dt, aAL_actor_move, aAL_actor_draw, nullptr,
};
// A second name for the same object, not a copy: both externs in the header reach one profile.
extern Actor_profile Pellavine_Logo_Profile __attribute__((alias("actor_profile_171")));

static const f32 check_posX_table[6] = {182.5f, 216.1f, 249.7f, 283.3f, 313.3f, 346.9f};
// How fast each letter's spin slows. The last letter has further to turn, so its smaller step
// keeps it fast for longer.
static const f32 spd_add[6] = {0.307f, 0.307f, 0.307f, 0.307f, 0.307f, 0.132f};
static const f32 posX[6] = {10.373291f, 43.973297f, 77.57329f, 111.17328f, 141.17328f, 174.77328f};

// colour_index picks the same row in all five colour tables, so it must stay within 0 to 4.
static const s32 aAL_logo_squ_prim[5][3] = {{180, 255, 90}, {210, 180, 255}, {150, 240, 255}, {240, 160, 255}, {255, 140, 120}};
static const s32 aAL_logo_squ_env[5][3] = {{120, 200, 60}, {180, 150, 230}, {100, 180, 230}, {200, 120, 230}, {240, 120, 120}};
static const s32 aAL_logo_str_env[5][3] = {{20, 80, 0}, {70, 60, 120}, {0, 70, 120}, {80, 40, 100}, {90, 30, 40}};
static const s32 ps_prim[5][3] = {{70, 40, 40}, {60, 50, 30}, {60, 40, 60}, {40, 50, 70}, {40, 50, 60}};
static const s32 ps_env[5][3] = {{255, 90, 30}, {255, 135, 0}, {255, 100, 255}, {120, 205, 245}, {165, 245, 0}};

// Opcode 0xDF ends a display list. Only the first command of each list needs it; the rest of each
// array is zero-filled.
#define END_DL {static_cast<u64>(0xDF000000u), 0}
#define END7 {END_DL}, {END_DL}, {END_DL}, {END_DL}, {END_DL}, {END_DL}, {END_DL}
// The logo's pictures, filled from the disc (ac_title_logo.h): each list
// ends at once until the disc fills it.
alignas(16) Gfx aAL_logo_dl[aAL_LETTER_MODELS][aAL_MODEL_GFX] = {END7};
PC_DATA_OBJECT(aAL_logo_dl);
alignas(16) Gfx aAL_logo_dl2[aAL_LETTER_MODELS][aAL_MODEL_GFX] = {END7};
PC_DATA_OBJECT(aAL_logo_dl2);
alignas(16) Gfx aAL_marker_model_data[aAL_MARKER_MODELS][aAL_MODEL_GFX] = {{END_DL}, {END_DL}, {END_DL}};
PC_DATA_OBJECT(aAL_marker_model_data);
alignas(16) Gfx aAL_mark_model_data[aAL_MARK_MODELS][aAL_MODEL_GFX] = {{END_DL}, {END_DL}};
PC_DATA_OBJECT(aAL_mark_model_data);
alignas(32) u8 aAL_press_start_tex[aAL_CAPTION_TEXTURES][aAL_CAPTION_TEXTURE_BYTES];
PC_DATA_OBJECT(aAL_press_start_tex);
#undef END7

// ---- the states --------------------------------------------------------------------

static s32 aAL_chk_start_key(Game* game) {
    // The connection test comes first, so the button record of an absent controller is not read.
    return padmgr_isConnectedController(0) && (game->pads[0].pressed.button & (BUTTON_START | BUTTON_A));
}

// Declared early because the state functions call it, while the tables it reads name those
// functions.
static void aAL_setupAction(Pellavine_Logo_actor* logo, Game_play* play, s32 action);

static void aAL_chk_start_key2(Pellavine_Logo_actor* logo, Game_play* play) {
    // A press during the animation only skips to the settled logo; starting the game takes another
    // press in state 6.
    if (aAL_chk_start_key(&play->game)) aAL_setupAction(logo, play, 5);
}

static void aAL_ivra_right_move_start_wait_init(Pellavine_Logo_actor* logo, Game_play*) {
    logo->letter_count = 0;
    // The timer drops before the state function runs, so the sweep is set up on the 74th move.
    logo->timer = 74;
    logo->scale_x = logo->scale_y = 1.0f;
    logo->mark_opacity = 0;
    // Chosen once here, so the colours hold through all later states.
    logo->colour_index = mTD_get_titledemo_no();
    mCD_set_aram_save_data();
    lbRTC_GetTime(&common_data.time.now_time);
    common_data.player_no = 0;
    common_data.start_kind = -1;
}

static void aAL_ivra_right_move_start_wait(Pellavine_Logo_actor* logo, Game_play* play) {
    if (logo->timer == 0) aAL_setupAction(logo, play, 1);
}

static void aAL_logo_rotate_init(Pellavine_Logo_actor* logo, Game_play*) {
    // The marker moves by half its speed each frame, here 16 units, so the first step takes it
    // from -16 to 0.
    logo->marker_x = -16.0f;
    logo->marker_speed = 32.0f;
}

static void aAL_logo_rotate(Pellavine_Logo_actor* logo, Game_play* play) {
    logo->marker_x += logo->marker_speed * 0.5f;
    // The step to exactly 656 does not pass this test; the 43rd frame reaches 672, is clamped and
    // ends the sweep.
    if (logo->marker_x > 656.0f) {
        logo->marker_x = 656.0f;
        logo->marker_speed = 0.0f;
        aAL_setupAction(logo, play, 2);
        return;
    }
    // One letter a frame is enough, because the thresholds lie at least 30 apart and the marker
    // steps 16. The first letter starts on the 13th frame, with the marker at 192.
    if (logo->letter_count < 6 && logo->marker_x >= check_posX_table[logo->letter_count]) {
        const s32 i = logo->letter_count;
        // A negative angle means still turning. Both values leave the letter edge-on, so it
        // appears without a jump; the last one makes a full extra turn.
        logo->letter_angle[i] = i == 5 ? -630.0f : -270.0f;
        logo->letter_speed[i] = 13.0f;
        logo->letter_count++;
    }
}

static void aAL_ivra_left_move_start_wait_init(Pellavine_Logo_actor* logo, Game_play*) { logo->timer = 52; }
static void aAL_ivra_left_move_start_wait(Pellavine_Logo_actor* logo, Game_play* play) {
    if (logo->timer == 0) aAL_setupAction(logo, play, 3);
}

static void aAL_pururun_start_wait_init(Pellavine_Logo_actor* logo, Game_play*) {
    // The marker returns at 6 units a frame: from 474 it reaches 420 on the ninth frame, which
    // ends this state.
    logo->marker_x = 474.0f;
    logo->marker_speed = -12.0f;
}
static void aAL_pururun_start_wait(Pellavine_Logo_actor* logo, Game_play* play) {
    logo->marker_x += logo->marker_speed * 0.5f;
    if (logo->marker_x <= 421.0f) aAL_setupAction(logo, play, 4);
}

static void aAL_pururun_end_wait_init(Pellavine_Logo_actor* logo, Game_play*) {
    // From here marker_x and marker_speed hold the wobble's stretch, which is safe because the
    // separate marker is drawn only up to state 3.
    logo->marker_x = 0.0f;  // the stretch
    logo->bounced = 0;
    logo->marker_speed = -600.0f;
    logo->wobble_target = 510.0f;
}
static void aAL_pururun_end_wait(Pellavine_Logo_actor* logo, Game_play* play) {
    // The speed is pulled towards the target, more strongly once the stretch has first crossed
    // zero.
    chase_f(&logo->marker_speed, logo->wobble_target, logo->bounced ? 150.0f : 45.0f);
    logo->marker_x += logo->marker_speed;
    logo->scale_x = (11190.883f + logo->marker_x) / 11190.883f;
    // Height changes against width at about a third of the strength: a scale_x of 0.95 gives a
    // scale_y of about 1.015.
    logo->scale_y = 1.0f / ((logo->scale_x - 1.0f) * 0.3f + 1.0f);
    // The product turns positive when the stretch crosses zero to the target's side. The target
    // then flips and shrinks to 85 percent: 510, -433.5, 368.5 and so on. The fifteenth crossing
    // brings it below 50 in size and ends the wobble.
    if (logo->marker_x * logo->wobble_target > 0.0f) {
        logo->wobble_target *= -0.85f;
        logo->bounced = 1;
        if (logo->wobble_target > -50.0f && logo->wobble_target < 50.0f) aAL_setupAction(logo, play, 5);
    }
}

static void aAL_start_key_chk_start_wait_init(Pellavine_Logo_actor* logo, Game_play*) {
    // This state is reached by a skip as well as by the wobble's end, so everything the animation
    // may have left halfway is set to its final value here.
    logo->letter_count = 6;
    for (s32 i = 0; i < 6; i++) logo->letter_angle[i] = 0.0f;
    logo->scale_x = logo->scale_y = 1.0f;
    logo->marker_x = 0.0f;
    logo->mark_opacity = 255;
    logo->timer = 60;
}
static void aAL_start_key_chk_start_wait(Pellavine_Logo_actor* logo, Game_play* play) {
    // With no controller, or while the archive check fails, the logo stays here and no caption is
    // drawn.
    if (padmgr_isConnectedController(0) && logo->timer == 0 && ruvex_mount_archive_end_check()) {
        aAL_setupAction(logo, play, 6);
    }
}

static s32 aAL_wipe_end_check(Game_play* play) {
    // A negative active type means none is set, so the type requested for the next wipe selects
    // the operations.
    const Wipe_ops* ops = fbdemo_wipe_proc(play->wipe.type < 0 ? play->wipe_type : play->wipe.type);
    // With no wipe running there is nothing to wait for, and the work area is not consulted.
    if (play->wipe_state == 0) return 1;
    return ops->is_finish(&play->wipe.work) != 0;
}

static void aAL_blink(Pellavine_Logo_actor* logo) {
    // The cast wraps the phase from positive to negative, keeping the cycle going. The positive,
    // brighter half takes about 50 frames at 655 a step and the darker half about 22 at 1489.
    logo->blink_phase = (s16)(logo->blink_phase + (logo->blink_phase > 0 ? 655 : 1489));
    f32 opacity = 127.5f + 127.5f * sin_s(logo->blink_phase);
    if (opacity < 0.0f) opacity = 0.0f;
    if (opacity > 255.0f) opacity = 255.0f;
    logo->caption_opacity = opacity;
}

static void aAL_game_start_wait(Pellavine_Logo_actor* logo, Game_play* play) {
    aAL_blink(logo);
    // The demo's own end wins over a press in the same frame. State 9 then idles without the
    // caption.
    if (play->change_request == PLAY_REQUEST_DEMO_END) {
        // A press counts only when all four checks hold in the same frame; it is not remembered
        // for later.
        aAL_setupAction(logo, play, 9);
    } else if (aAL_chk_start_key(&play->game) && mLd_CheckStartFlag() == 1 && aAL_wipe_end_check(play) &&
               mTD_tdemo_button_ok_check()) {
        aAL_setupAction(logo, play, 7);
    }
}

static void aAL_fade_out_start_wait_init(Pellavine_Logo_actor* logo, Game_play*) {
    sAdo_SysTrgStart(0x44D);
    logo->timer = 26;
    // The blink no longer runs in this state, so the caption is set to full and holds.
    logo->caption_opacity = 255.0f;
}
static void aAL_fade_out_start_wait(Pellavine_Logo_actor* logo, Game_play* play) {
    if (logo->timer != 0) return;
    // The request is made once: state 8 does nothing afterwards but keeps the caption on screen.
    play->change_request = PLAY_REQUEST_TITLE_LOGO;
    play->wipe_type = 3;
    common_data.fade_in_wipe_type = 3;
    mBGMPsComp_make_ps_wipe(0x1168);
    aAL_setupAction(logo, play, 8);
}

static void aAL_none_proc1(Pellavine_Logo_actor*, Game_play*) {}

typedef void (*aAL_proc)(Pellavine_Logo_actor*, Game_play*);
// Indexed by state, in step with processes. A null entry means the state needs no preparation.
static const aAL_proc init_procs[10] = {
    aAL_ivra_right_move_start_wait_init, aAL_logo_rotate_init, aAL_ivra_left_move_start_wait_init,
    aAL_pururun_start_wait_init,         aAL_pururun_end_wait_init, aAL_start_key_chk_start_wait_init,
    nullptr, aAL_fade_out_start_wait_init, nullptr, nullptr,
};
// Every entry must be a function, since aAL_actor_move calls the stored one without a null test.
static const aAL_proc processes[10] = {
    aAL_ivra_right_move_start_wait, aAL_logo_rotate, aAL_ivra_left_move_start_wait, aAL_pururun_start_wait,
    aAL_pururun_end_wait, aAL_start_key_chk_start_wait, aAL_game_start_wait, aAL_fade_out_start_wait,
    aAL_none_proc1, aAL_none_proc1,
};

static void aAL_setupAction(Pellavine_Logo_actor* logo, Game_play* play, s32 action) {
    // The init runs before the new state is stored. A change made inside a state function takes
    // effect on the next move, but a skip made by aAL_chk_start_key2 runs the new state in the
    // same move.
    if (init_procs[action] != nullptr) init_procs[action](logo, play);
    logo->action = action;
    logo->process = reinterpret_cast<void*>(processes[action]);
}

// ---- the start hook -----------------------------------------------------------------

static void flash_rom_and_player_info_clear(void) {
    // The whole image is zeroed first; the calls below then write their cleared values into it, so
    // they must follow.
    std::memset(&common_data.save, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    mFRm_ClearSaveCheckData(&Save_Get(save_check));
    for (s32 i = 0; i < 4; i++) mPr_ClearPrivateInfo(&Save_Get(private_info)[i]);
    common_data.save.image[26] = 1;
}

// The result of the last land load. title_action_data_init_start_select must set it before
// decide_next_scene_no reads it.
static s32 aAL_load_condition;

s32 decide_next_scene_no(void) {
    const bool no_save = !mFRm_CheckSaveData();
    const bool card_problem = aAL_load_condition >= 1 && aAL_load_condition <= 9;
    // Load results 1 to 9 and clock trouble share scene 28, but only the load results wipe the
    // save: clock trouble alone leaves it as loaded. This test comes before the missing-save test,
    // so it wins when both apply.
    if (card_problem || common_data.time.clock_trouble == 1) {
        if (card_problem) flash_rom_and_player_info_clear();
        mFI_ClearFieldIdentifiers();
        return 28;
    }
    if (no_save) {
        flash_rom_and_player_info_clear();
        mFI_ClearFieldIdentifiers();
        return 19;
    }
    return 27;
}

void title_action_data_init_start_select(Game_play* play) {
    // Loading comes first because the scene choice below depends on both its result and the save
    // it leaves.
    aAL_load_condition = mCD_LoadLand();
    mCPk_InitPak();
    common_data.player_no = 0;
    mTD_rtc_reserve();
    mTM_clear_renew_is();
    mNpc_ClearInAnimal();
    play->next_scene_no = decide_next_scene_no();
    const s32 live = common_data.time.clock_live;
    // The clock is marked live only for the limit check, then given back its earlier value.
    common_data.time.clock_live = 1;
    mTM_rtcTime_limit_check();
    common_data.time.clock_live = live;
    mEv_ClearEventInfo();
    mAN_regist_add_npc_info();
    common_data.start_kind = -1;
    common_data.door_data.next_scene = 0;
    common_data.submenu_first = 1;
}

// The villager shown in the player-select scene: a record in use drawn at
// random; none when no record holds a villager.
static void aAL_title_decide_p_sel_npc(void) {
    const s32 records = mNpc_record_count();
    bool any = false;
    // At least one used record is needed, or the drawing loop below would never end.
    for (s32 i = 0; i < records; i++) any = any || mNpc_record_id(i) != 0;
    if (!any) return;
    s32 chosen;
    do {
        // Draws 0 to 14 and draws again for a number past the record count or an empty record, so
        // the used records among those numbers are equally likely.
        chosen = (s32)(fqrand() * 15.0f);
    } while (chosen >= records || mNpc_record_id(chosen) == 0);
    const s16 id = mNpc_record_id(chosen);
    mNpc_RegistEventNpc((s16)0xD01F, id, id, mNpc_record_cloth(chosen));
}

// ---- life ---------------------------------------------------------------------------

static void aAL_actor_ct(Actor* actor, Game_play* play) {
    Pellavine_Logo_actor* logo = reinterpret_cast<Pellavine_Logo_actor*>(actor);
    // An occupied slot is left alone. If the allocation fails the slot stays null, and the logo
    // still runs without its hook.
    if (common_data.clip.slots[CLIP_TITLE_LOGO] == nullptr) {
        void** table = static_cast<void**>(brevik_malloc(sizeof(void*)));
        if (table != nullptr) {
            table[0] = reinterpret_cast<void*>(title_action_data_init_start_select);
            common_data.clip.slots[CLIP_TITLE_LOGO] = table;
        }
    }
    aAL_setupAction(logo, play, 0);
}

static void aAL_actor_dt(Actor*, Game_play*) {
    if (common_data.clip.slots[CLIP_TITLE_LOGO] != nullptr) {
        brevik_free(common_data.clip.slots[CLIP_TITLE_LOGO]);
        // Cleared after the free so that the next logo builds a new table instead of finding a
        // dead pointer.
        common_data.clip.slots[CLIP_TITLE_LOGO] = nullptr;
    }
    if (mEv_CheckTitleDemo() != -1) mEv_SetTitleDemo(0);
    if (mFRm_CheckSaveData() == 1) aAL_title_decide_p_sel_npc();
}

static void aAL_logo_rotate_proc(Pellavine_Logo_actor* logo) {
    for (s32 i = 0; i < logo->letter_count && i < 6; i++) {
        // An angle of zero or more marks a letter that has come to rest.
        if (logo->letter_angle[i] >= 0.0f) continue;
        // The speed settles at 1 rather than 0, so a slow letter still reaches its final angle;
        // the clamp below removes any overshoot.
        chase_f(&logo->letter_speed[i], 1.0f, spd_add[i]);
        logo->letter_angle[i] += logo->letter_speed[i];
        if (logo->letter_angle[i] > 0.0f) logo->letter_angle[i] = 0.0f;
    }
}

static void aAL_actor_move(Actor* actor, Game_play* play) {
    Pellavine_Logo_actor* logo = reinterpret_cast<Pellavine_Logo_actor*>(actor);
    lbRTC_Sampling();
    aAL_logo_rotate_proc(logo);
    // Counted before the state function, so a state that waits for zero acts in the very frame the
    // timer runs out.
    if (logo->timer > 0) logo->timer--;
    if (logo->action <= 4) {
        aAL_chk_start_key2(logo, play);
    }
    reinterpret_cast<aAL_proc>(logo->process)(logo, play);
}

// ---- drawing ----------------------------------------------------------------------

static const Gfx aAL_setup1[] = {{0xD7000002u, 0}, {0xD9C0F9FAu, 0}, {0xEF082CF0u, 0x00504244u}, {0xFC309661u, 0x552EFB7Du}, END_DL};
// These short lists set the combiner and modes for the model that follows. Some change only part
// of what the list before them set, so the order of calls in the draw functions matters.
static const Gfx aAL_setup2[] = {{0xFC30FE61u, 0x55FEF379u}, {0xD9000000u, 0x00040000u}, END_DL};
static const Gfx aAL_setup3[] = {{0xFCFFFFFFu, 0xFFFDF2F9u}, {0xFA0000FFu, 0xFFFFFFFFu}, END_DL};
static const Gfx aAL_setup4[] = {{0xD7000002u, 0}, {0xD9000000u, 0x00210405u}, {0xEF082CF0u, 0x00504244u}, {0xFC309661u, 0x552EFB7Du}, END_DL};
static const Gfx aAL_setup5[] = {{0xFC30FE61u, 0x55FEF379u}, END_DL};
static const Gfx aAL_setup6[] = {{0xFCFFFFFFu, 0xFFFDF2F9u}, END_DL};
static const Gfx aAL_setup7[] = {{0xD7000002u, 0}, {0xD9000000u, 0x00040000u}, {0xEF082CF0u, 0x00504244u}, {0xFCFFFFFFu, 0xFFFDF2F9u}, END_DL};

// Alpha is not masked, so it must be at most 255 or it would spill into blue.
static u32 rgba(const s32 c[3], u32 alpha) { return ((u32)c[0] << 24) | ((u32)c[1] << 16) | ((u32)c[2] << 8) | alpha; }

static void call(THA_GA* list, const void* dl) { gfx_buf_append(list, 0xDE000000u, gfx_addr(dl)); }

static void load_matrix(THA_GA* list, Graph* graph) {
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    // The load replaces the current model matrix. If no matrix could be allocated, no command is
    // written and the following models use the one loaded before.
    if (mtx != nullptr) gfx_buf_append(list, 0xDA380003u, gfx_addr(mtx));
}

// The logo's places are in the text space of the overlay's projection: each
// part's matrix starts afresh there rather than from the actor's own model
// matrix (whose 0.01 scale would shrink the logo to a dot at the centre).
static void aAL_logo_draw(Pellavine_Logo_actor* logo, Graph* graph, THA_GA* list, s32 i) {
    const s32 c = logo->colour_index;
    Matrix_push();
    // Text space has 16 units to a pixel: at scale 1 the first letter lies at 16 * (182.5 - 301) =
    // -1896. Because scale_x also multiplies posX, the letters spread or close up together during
    // the wobble.
    Matrix_translate(16.0f * (172.12671f + logo->scale_x * posX[i] - 141.0f - 160.0f), 896.0f, 0.0f, 0);
    // Converts degrees to 65536 steps a turn. Going through s32 lets the value wrap: -630 degrees
    // is -114688, which becomes 16384, the same quarter turn as -270.
    Matrix_RotateY((s16)(s32)(logo->letter_angle[i] * 182.04445f), 1);
    Matrix_scale(logo->scale_x * 0.16208267f, logo->scale_y * 0.16208267f, 0.16208267f, 1);
    load_matrix(list, graph);
    // From state 4 the last letter carries the marker, just as the separate marker stops being
    // drawn.
    const bool variant = i == 5 && logo->action >= 4;
    const s32 model = variant ? 6 : i;
    call(list, aAL_setup1);
    gfx_buf_append(list, 0xFA000000u, rgba(aAL_logo_squ_prim[c], 60));
    gfx_buf_append(list, 0xFB000000u, rgba(aAL_logo_squ_env[c], 150));
    call(list, aAL_logo_dl[model]);
    call(list, aAL_setup2);
    gfx_buf_append(list, 0xFA000000u, 0xFFFA27FFu);
    gfx_buf_append(list, 0xFB000000u, rgba(aAL_logo_str_env[c], 255));
    call(list, aAL_logo_dl2[model]);
    if (variant) {
        gfx_buf_append(list, 0xFA000000u, 0xFFCC00FFu);
        // The marker's parts reuse the letter's matrix, so they stretch with it.
        call(list, aAL_marker_model_data[1]);
        call(list, aAL_setup3);
        call(list, aAL_marker_model_data[2]);
    }
    Matrix_pull();
}

static void aAL_ivra_draw(Pellavine_Logo_actor* logo, Graph* graph, THA_GA* list) {
    const s32 c = logo->colour_index;
    Matrix_push();
    // The separate marker follows marker_x alone and takes no part in the letters' scaling.
    Matrix_translate(16.0f * (logo->marker_x - 141.0f - 160.0f), 896.0f, 0.0f, 0);
    Matrix_scale(0.16208267f, 0.16208267f, 0.16208267f, 1);
    load_matrix(list, graph);
    call(list, aAL_setup4);
    gfx_buf_append(list, 0xFA000000u, rgba(aAL_logo_squ_prim[c], 60));
    gfx_buf_append(list, 0xFB000000u, rgba(aAL_logo_squ_env[c], 150));
    call(list, aAL_marker_model_data[0]);
    call(list, aAL_setup5);
    gfx_buf_append(list, 0xFA000000u, 0xFFE600FFu);
    gfx_buf_append(list, 0xFB000000u, rgba(aAL_logo_str_env[c], 255));
    call(list, aAL_marker_model_data[1]);
    call(list, aAL_setup6);
    gfx_buf_append(list, 0xFA000000u, 0xFFFFFFFFu);
    call(list, aAL_marker_model_data[2]);
    Matrix_pull();
}


// Binds one of the caption's 64 x 16 intensity-alpha pictures (8 bits a
// texel) to the render tile: the texels are loaded as 16-bit words through
// the load tile, then tile 0 takes them with a line of 8 words and the
// picture's size, so that the rectangle draws this picture and no other.
static void load_caption_picture(THA_GA* list, const u8* picture) {
    constexpr u32 kWidth = 64, kHeight = 16;
    constexpr u32 kWords = kWidth * kHeight / 2;            // 16-bit words loaded
    constexpr u32 kLine = kWidth / 8;                       // 64-bit words a row
    // Rounded up: (2048 + 7) / 8 gives 256, the fraction of a row that each 64-bit word advances.
    constexpr u32 kDxt = ((1u << 11) + kLine - 1) / kLine;  // rows' step
    gfx_buf_append(list, 0xFD700000u, gfx_addr(picture));                        // image: IA, 16 bits, 1 wide
    gfx_buf_append(list, 0xF5700000u, 0x07000000u);                              // load tile 7: IA, 16 bits
    gfx_buf_append(list, 0xE6000000u, 0);                                        // load sync
    // The count field holds the last index, so 512 words are written as 511.
    gfx_buf_append(list, 0xF3000000u, 0x07000000u | (kWords - 1) << 12 | kDxt);  // load the words
    gfx_buf_append(list, 0xE7000000u, 0);                                        // pipe sync
    // The same texture memory is described again as 8-bit texels, 8 words a row; the 16-bit format
    // served only the load.
    gfx_buf_append(list, 0xF5680000u | kLine << 9, 0);                           // tile 0: IA, 8 bits
    // Sizes are in quarter texels and name the last texel: 63 * 4 across and 15 * 4 down.
    gfx_buf_append(list, 0xF2000000u, ((kWidth - 1) * 4) << 12 | (kHeight - 1) * 4);  // its size
}

static void aAL_actor_draw(Actor* actor, Game_play* play) {
    Pellavine_Logo_actor* logo = reinterpret_cast<Pellavine_Logo_actor*>(actor);
    Graph* graph = play->game.graph;
    THA_GA* list = gfx_buf_font(graph);
    // Leaves before mFont_SetMatrix, so its matching mFont_UnSetMatrix is not owed.
    if (!pc_matrix_ready()) return;  // no matrix stack: nothing can be placed
    mFont_SetMatrix(graph, 1);
    for (s32 i = 0; i < logo->letter_count && i < 6; i++) aAL_logo_draw(logo, graph, list, i);
    if (logo->action <= 3) aAL_ivra_draw(logo, graph, list);
    if (logo->action >= 5) {
        // Capped because the value becomes the colour's low byte: 256 would give an alpha of 0.
        logo->mark_opacity = logo->mark_opacity + 63 > 255 ? 255 : logo->mark_opacity + 63;
        Matrix_push();
        Matrix_translate(2080.0f, 656.0f, 0.0f, 0);
        Matrix_scale(0.16208267f, 0.16208267f, 0.16208267f, 1);
        load_matrix(list, graph);
        call(list, aAL_setup7);
        call(list, aAL_mark_model_data[0]);
        Matrix_pull();
        Matrix_push();
        Matrix_translate(32.0f, -1376.0f, 0.0f, 0);
        Matrix_scale(0.16208267f, 0.16208267f, 0.16208267f, 1);
        load_matrix(list, graph);
        gfx_buf_append(list, 0xFA000000u, 0xFFFFFF00u | (u32)logo->mark_opacity);
        call(list, aAL_mark_model_data[1]);
        Matrix_pull();
    }
    mFont_UnSetMatrix(graph, 1);
    mFont_SetMode(graph, 1);
    // States 6 to 8 keep the caption up through the fade delay; unplugging the controller hides it
    // at once.
    if (padmgr_isConnectedController(0) && logo->action >= 6 && logo->action <= 8) {
        const s32 c = logo->colour_index;
        gfx_buf_append(list, 0xFA000000u, rgba(ps_prim[c], (u32)(s32)logo->caption_opacity));
        gfx_buf_append(list, 0xFB000000u, rgba(ps_env[c], 0));
        gfx_buf_append(list, 0xEF000CF0u, 0x00504245u);
        gfx_buf_append(list, 0xD9000000u, 0);
        gfx_buf_append(list, 0xFC30B261u, 0x5566FF7Fu);
        for (s32 t = 0; t < 3; t++) {
            // Screen coordinates are in quarter pixels. The three pictures meet edge to edge: 79
            // to 143, 143 to 207 and 207 to 271.
            const u32 left = (u32)(79 + 64 * t) * 4, right = (u32)(143 + 64 * t) * 4;
            load_caption_picture(list, aAL_press_start_tex[t]);
            // The rectangle takes its texture start and step from the two commands after it, so
            // the three must stay together. They start at texel 0 and step one texel a pixel.
            gfx_buf_append(list, 0xE4000000u | (right << 12) | (170u * 4), (left << 12) | (154u * 4));
            gfx_buf_append(list, 0xE1000000u, 0);
            gfx_buf_append(list, 0xF1000000u, 0x04000400u);
        }
    }
}
