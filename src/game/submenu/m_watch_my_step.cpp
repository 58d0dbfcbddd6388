// The play scene's hints: the item name balloon, the camera hint and the
// bell counter. Each runs its own small state machine once a frame of the
// play move; the draw shows the window models of the disc and the texts.
#include "m_watch_my_step.h"
#include "m_submenu_draw.h"

#include "camera_events/m_camera2.h"
#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "frame/play_neighbours.h"
#include "message/m_font.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cstring>
#include "player_records/m_private_types.h"

// The hints' window models, from the disc.
mSM_MODEL_OBJECT(cam_win_model_before);
mSM_MODEL_OBJECT(cam_win_winT_model);
mSM_MODEL_OBJECT(cam_win_cT_model);
mSM_MODEL_OBJECT(cam_win_yajirushi_model);
mSM_MODEL_OBJECT(cam_win_mojiT_model);
mSM_MODEL_OBJECT(elc_win_winT_model);
mSM_MODEL_OBJECT(elc_win_crossT_model);
mSM_MODEL_OBJECT(elc_win_moji2T_model);
mSM_MODEL_OBJECT(fki_win_mode);
mSM_MODEL_OBJECT(mny_win_ueT_model);
mSM_MODEL_OBJECT(mny_win_beruT_model);
mSM_MODEL_OBJECT(mny_win_mojiT_model);
mSM_MODEL_OBJECT(fki_win_w1T_model);
mSM_MODEL_OBJECT(fki_win_w2T_model);
mSM_MODEL_OBJECT(fki_win_w3T_model);
mSM_MODEL_OBJECT(fki_win_w4_model);

S_watch_my_step watch_my_step;
S_navigate navigate;
S_mybell_conf mybell_conf;
// Tells whether the coin sound is running, so that mWt_set_coin_se starts and stops it once per
// change and not once per call.
u8 S_se_play_flg;

namespace {

// The hints draw into the font list: the font's view, then one model matrix
// (scale 16, moved as asked) for the window models that follow.
THA_GA* hint_list(Game_play* play) {
    // Gives null when there is no graph or the font list has no memory; the callers then leave the
    // window models out.
    Graph* graph = play->game.graph;
    THA_GA* list = graph != nullptr ? gfx_buf_font(graph) : nullptr;
    return list != nullptr && list->tha.start != nullptr ? list : nullptr;
}

// The second scale comes after the move, so sx and sy stretch a model about its own place and do
// not shift it.
void hint_matrix(Game_play* play, THA_GA* list, f32 x, f32 y, f32 sx, f32 sy) {
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(x, y, 0.0f, 1);
    Matrix_scale(sx, sy, 1.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(play->game.graph);
    Matrix_pull();
    // When no matrix could be made nothing is added, and the models that follow use the matrix
    // loaded before.
    if (mtx != nullptr) gfx_buf_append(list, 0xDA380003u, gfx_addr(mtx));
}

void coloured(THA_GA* list, const Gfx* model, u32 r, u32 g, u32 b, u32 a) {
    // Packs the colour as one byte each of red, green, blue and alpha, so a part above 255 would
    // spill into its neighbour: 95, 50, 175 with alpha 255 gives 0x5F32AFFF.
    gfx_buf_append(list, 0xFA000000u, r << 24 | g << 16 | b << 8 | a);
    mSM_draw_model_list(list, model);
}

constexpr u8 kSpace = 32;
constexpr u8 kCoinSound = 76;
constexpr u16 kStopSound = 0x1050;
// The longest the coin sound runs from one start, counted down in mWt_mybell_confirmation_move.
constexpr s16 kCoinFrames = 300;
// The balloon keeps away while the normal camera's change timer is above
// this (it starts at 80), i.e. for the first 60 frames of a change.
constexpr s32 kCameraBusyAbove = 20;

// The lost items of the quests share one name: the game's word for a lost
// thing, as the font codes it.
constexpr u8 kLostItemName[5] = {0x04, 0x13, 0x0B, 0x5B, 0x18};

bool menu_open(const Game_play* play) {
    return play->submenu.open_flag != 0 || play->submenu.move_step != 0;
}

// The timer counts only in the normal camera mode; in another mode the camera never holds the
// balloon back.
bool camera_busy(const Game_play* play) {
    return play->camera.main_index == CAMERA2_MODE_NORMAL && play->camera.normal_change_timer > kCameraBusyAbove;
}

// Cuts blanks at the end and leaves those between words; a name of nothing but blanks gives 0.
s32 trimmed_length(const u8* text, s32 size) {
    s32 n = size;
    while (n > 0 && text[n - 1] == kSpace) n--;
    return n;
}

}  // namespace

// ---- money --------------------------------------------------------------------

u32 mWt_get_all_money(void) {
    // The two tables belong together by index, and the last bag breaks the rising order. With 500
    // in money, two of 0x2100 and one of 0x2103 the sum is 500 + 2000 + 100 = 2600.
    static const u16 bags[4] = {0x2100, 0x2101, 0x2102, 0x2103};
    static const u32 worth[4] = {1000, 10000, 30000, 100};
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return 0;
    u32 money = priv->money;
    for (s32 i = 0; i < 4; i++) {
        money += static_cast<u32>(mPr_GetPossessionItemSumWithCond(priv, bags[i], 0)) * worth[i];
    }
    return money;
}

// Tells whether the current scene is in the list. first_five may be null; otherwise it is written
// on both outcomes, so the caller never reads an old value.
s32 mWt_place_chk(s32* first_five) {
    // The order carries meaning: the first five scenes also set first_five, which the bell counter
    // combines with the shop status. A new scene has to go into the right part.
    static const s32 scenes[8] = {9, 23, 24, 25, 29, 12, 14, 46};
    const s32 scene = Save_Get(scene_no);
    for (s32 i = 0; i < 8; i++) {
        if (scenes[i] == scene) {
            if (first_five != nullptr) *first_five = i < 5;
            return 1;
        }
    }
    if (first_five != nullptr) *first_five = 0;
    return 0;
}

// Moves the shown sum one frame closer to the real one, by a tenth of the gap. From 1000 towards
// 1500 it goes to 1050, then by 45 to 1095. The step lies between 1 and 10000 and never exceeds
// the gap, so it cannot overshoot.
u32 mWt_money_step(u32 shown, u32 money) {
    if (shown == money) return shown;
    // The larger value always stands first, because the unsigned difference would wrap otherwise.
    const u32 gap = money > shown ? money - shown : shown - money;
    u32 step = gap / 10;
    if (step > 10000) step = 10000;
    // Below a gap of 10 the division gives 0, and the counter would stop short of the sum.
    if (step < 1) step = 1;
    return money > shown ? shown + step : shown - step;
}

// ---- the coin sound -----------------------------------------------------------

void mWt_set_coin_se(s32 on) {
    if (on) {
        // Asking again while the sound runs does nothing; in particular the 300 frames do not
        // start anew.
        if (!S_se_play_flg) {
            sAdo_SysLevStart(kCoinSound);
            mybell_conf.coin_se = 1;
            mybell_conf.stop_se = 0;
            mybell_conf.coin_timer = kCoinFrames;
        }
    } else if (S_se_play_flg) {
        sAdo_SysLevStop(kCoinSound);
        mybell_conf.coin_se = 0;
        mybell_conf.stop_se = 0;
        mybell_conf.coin_timer = 0;
    }
    // Set last, because both branches above compare the request with the old value.
    S_se_play_flg = on ? 1 : 0;
}

// ---- the bell counter ---------------------------------------------------------

void mWt_mybell_confirmation_ct(void) {
    std::memset(&mybell_conf, 0, sizeof(mybell_conf));
    // Starts at the real sum, so the counter does not run up from 0 when it first appears. It must
    // follow the memset, which would wipe it.
    mybell_conf.shown_money = mWt_get_all_money();
    S_se_play_flg = 0;
}

void mWt_mybell_confirmation_move(Game_play* play) {
    S_mybell_conf& c = mybell_conf;
    // Cleared every frame; the states that show the counter set it again.
    c.draw_flag = 0;
    // Plays the closing sound one frame after the counter settled, because the request is made
    // further down in this function.
    if (c.stop_se) {
        sAdo_SysTrgStart(kStopSound);
        c.stop_se = 0;
    }
    if (c.coin_timer > 0) {
        c.coin_timer--;
        if (c.coin_timer == 0) mWt_set_coin_se(0);
    }
    s32 first_five = 0;
    const s32 here = mWt_place_chk(&first_five);
    // Where the counter has no place the state machine does not run: state and alpha stay frozen,
    // and the counter is gone at once without a fade.
    if (!here || mEv_CheckFirstJob() || (first_five && common_data.shop_status == 3)) {
        if (c.coin_se) {
            // A count that was under way jumps to its end, so it does not go on when the counter
            // comes back.
            c.shown_money = mWt_get_all_money();
            mWt_set_coin_se(0);
        }
        c.coin_se = 0;
        return;
    }
    switch (c.state) {
        case 0:
            if (!menu_open(play)) {
                c.state = 1;
                pc_log("[PC] hints: bell counter shown\n");
            }
            break;
        case 1: {
            const u32 money = mWt_get_all_money();
            // The sound begins as soon as the shown sum differs from the real one, in either
            // direction.
            if (money != c.shown_money) mWt_set_coin_se(1);
            if (menu_open(play)) c.state = 2;
            // The sound ends when the sum is reached or a menu opens, but the closing sound is
            // asked for only if the sum was really reached.
            if (c.coin_se && (money == c.shown_money || c.state == 2)) {
                mWt_set_coin_se(0);
                if (money == c.shown_money) c.stop_se = 1;
            }
            // Steps after the comparison above, so reaching the sum is noticed in the next frame,
            // and the last value is on show before the sound stops.
            c.shown_money = mWt_money_step(c.shown_money, money);
            add_calc(&c.alpha, 1.0f, 0.105573f, 0.075f, 0.005f);
            c.draw_flag = 1;
            break;
        }
        case 2:
            // The shown sum is not stepped during the fade; a count cut off by a menu resumes when
            // state 1 comes back.
            add_calc(&c.alpha, 0.0f, 0.105573f, 0.05f, 0.005f);
            if (c.alpha < 0.0001f) {
                // Back to the waiting state, from which the counter fades in again once no menu is
                // open.
                c.state = 0;
            } else {
                c.draw_flag = 1;
            }
            break;
        default: break;
    }
}

void mWt_mybell_confirmation_draw(Game_play* play) {
    const S_mybell_conf& c = mybell_conf;
    if (!c.draw_flag || play == nullptr) return;
    const u32 alpha = static_cast<u32>(255.0f * c.alpha);
    // Without a list only the window is left out; the digits below are still drawn.
    if (THA_GA* list = hint_list(play)) {
        mFont_SetMatrix(play->game.graph, 1);
        hint_matrix(play, list, 0.0f, 0.0f, 1.0f, 1.0f);
        mSM_draw_model_list(list, fki_win_mode);
        coloured(list, mny_win_ueT_model, 95, 50, 175, alpha);
        coloured(list, mny_win_beruT_model, 255, 245, 255, alpha);
        coloured(list, mny_win_mojiT_model, 255, 245, 255, alpha);
        // The font's matrix is undone before the digits go out through the font's own call.
        mFont_UnSetMatrix(play->game.graph, 1);
    }
    u8 digits[6];
    mFont_UnintToString(digits, 6, c.shown_money, 6, 0, 0, 0);
    const u8 a = static_cast<u8>(255.0f * c.alpha);
    mFont_SetLineStrings(&play->game, digits, 6, 255, 245, 0, 214.0f, 48.0f, 0.75f, 0.75f, a, 0, 0, 0);
}

// ---- the camera hint ----------------------------------------------------------

void navigate_camera_ct(void) { std::memset(&navigate, 0, sizeof(navigate)); }

// Shows the hint once: waiting, visible, fading, done. State 3 has no case of its own, so the hint
// stays away until navigate_camera_ct clears the record.
void navigate_camera_move(Game_play* play) {
    S_navigate& n = navigate;
    n.draw_kind = 0;
    switch (n.state) {
        case 0:
            if (mPlib_check_able_change_camera_normal_index(0.0f) && play->change_request == 0) {
                // Visible for at most 150 frames, the fade-in included.
                n.timer = 150;
                n.state = 1;
                pc_log("[PC] hints: camera hint shown\n");
            }
            break;
        case 1:
            add_calc(&n.alpha, 1.0f, 0.105573f, 0.075f, 0.005f);
            n.timer--;
            // A menu or the message window ends the hint early; it then fades out like one whose
            // time has run out.
            if (n.timer <= 0 || menu_open(play) || mMsg_Check_MainHide(mMsg_Get_base_window_p()) == 0) n.state = 2;
            // Asked anew each frame, so the light switch part can come or go while the hint is up.
            n.draw_kind = mRmTp_PleaseDrawLightSwitch() ? 2 : 1;
            break;
        case 2:
            add_calc(&n.alpha, 0.0f, 0.105573f, 0.05f, 0.005f);
            if (n.alpha < 0.0001f) {
                n.state = 3;
            } else {
                n.draw_kind = mRmTp_PleaseDrawLightSwitch() ? 2 : 1;
            }
            break;
        default: break;
    }
}

// The hint is made of window models only.
void navigate_camera_draw(Game_play* play) {
    const S_navigate& n = navigate;
    if (n.draw_kind == 0 || play == nullptr) return;
    THA_GA* list = hint_list(play);
    if (list == nullptr) return;
    const u32 a = static_cast<u32>(255.0f * n.alpha);
    mFont_SetMatrix(play->game.graph, 1);
    hint_matrix(play, list, 0.0f, 0.0f, 1.0f, 1.0f);
    mSM_draw_model_list(list, cam_win_model_before);
    coloured(list, cam_win_winT_model, 40, 40, 140, a);
    coloured(list, cam_win_cT_model, 245, 245, 30, a);
    coloured(list, cam_win_yajirushi_model, 30, 165, 30, a);
    coloured(list, cam_win_mojiT_model, 255, 255, 255, a);
    // Kind 2 adds the second set of models to the first one, under the same matrix and alpha.
    if (n.draw_kind == 2) {
        coloured(list, elc_win_winT_model, 40, 40, 140, a);
        coloured(list, elc_win_crossT_model, 130, 120, 140, a);
        coloured(list, elc_win_moji2T_model, 255, 255, 255, a);
    }
    mFont_UnSetMatrix(play->game.graph, 1);
}

// ---- the name balloon ---------------------------------------------------------

void mWt_set_fixed_name(u8* name, s32 size, const u8* text, s32 len) {
    // Blanks fill the whole field first, so a short text leaves no rest of an older name. A long
    // text is cut to the field, and no zero is put at the end.
    std::memset(name, kSpace, static_cast<size_t>(size));
    if (text == nullptr || len <= 0) return;
    if (len > size) len = size;
    std::memcpy(name, text, static_cast<size_t>(len));
}

static void set_name(S_watch_my_step& w, u16 item) {
    // Leaves the text and its width alone, so a balloon that is fading out still shows the last
    // name. Clearing name_item makes the next item look its name up again, even if it is the same
    // one.
    if (item == 0) {
        w.name_item = 0;
        return;
    }
    // The name is looked up when the item changes and not each frame.
    if (item != w.name_item || w.name_item == 0) {
        w.name_item = item;
        if (item >= 0x2501 && item <= 0x2508) {
            // The Korean text layer names this word under no known key: the
            // game's own text is shown in every mode.
            mWt_set_fixed_name(w.name, sizeof(w.name), kLostItemName, sizeof(kLostItemName));
        } else {
            std::memset(w.name, kSpace, sizeof(w.name));
            mIN_copy_name_str(w.name, item);
        }
    }
    // Maps the width of the name to the plate's stretch: 72 wide gives 48 / 96 = 0.5, 120 gives 1,
    // and 24 or less gives 0, the narrowest plate.
    const s32 width = mFont_GetStringWidth(w.name, trimmed_length(w.name, sizeof(w.name)), 0) - 24;
    w.width_rate = width > 0 ? static_cast<f32>(width) / 96.0f : 0.0f;
}

static void balloon_move(Game_play* play) {
    S_watch_my_step& w = watch_my_step;
    w.draw_flag = 0;
    // Leaves the state as it is, so during the title demo the balloon is merely not drawn.
    if (mEv_CheckTitleDemo() > 0) return;
    const u16 item = mPlib_Get_itemNo_forWindow();
    const bool busy = camera_busy(play);
    switch (w.state) {
        case mWt_BALLOON_HIDDEN:
            if (item != 0 && !busy) {
                w.rate = 0.0f;
                w.step_timer = 2;
                w.state = mWt_BALLOON_BUBBLE1;
            }
            break;
        case mWt_BALLOON_BUBBLE1:
        case mWt_BALLOON_BUBBLE2:
            // The timer runs 2, 1, 0 and then the state moves on, so each bubble stage takes three
            // frames. The increment relies on the two bubble states and the plate following one
            // another in the enum.
            if (w.step_timer == 0) {
                w.step_timer = 2;
                w.state++;
            } else {
                w.step_timer--;
            }
            break;
        case mWt_BALLOON_PLATE:
            add_calc(&w.rate, 1.0f, 0.292893f, 0.25f, 0.15f);
            // This is where a missing item or a busy camera is noticed; the bubble stages run
            // through without looking. Changing to another item keeps the plate and swaps the
            // name.
            if (item == 0 || busy) w.state = mWt_BALLOON_FADE;
            break;
        case mWt_BALLOON_FADE:
            add_calc(&w.rate, 0.0f, 0.292893f, 0.1f, 0.05f);
            add_calc(&w.rate, 0.0f, 0.292893f, 0.005f, 0.005f);
            // The fade has to finish before a new balloon can start, even if an item is there
            // again.
            if (w.rate < 0.01f) w.state = mWt_BALLOON_HIDDEN;
            break;
        default: w.state = mWt_BALLOON_HIDDEN; break;
    }
    // The balloon follows the player until it fades; from then on it stays at its last place.
    if (w.state != mWt_BALLOON_HIDDEN && w.state != mWt_BALLOON_FADE) {
        Actor* player = get_player_actor_withoutCheck(play);
        if (player != nullptr) {
            xyz_t pos = player->world.position;
            // Aims at a point 30 above the player's position.
            pos.y += 30.0f;
            xyz_t screen;
            Game_play_Projection_Trans(play, &pos, &screen);
            const bool faces_right = player->shape_info.rot.y >= 0;
            // Picks the side away from the screen edge, and in the middle band the side the player
            // is turned away from. At x 210 it is -1; at 150 it is -1 when facing right and 1
            // otherwise.
            w.side_x = (screen.x > 200.0f || (screen.x > 120.0f && faces_right)) ? -1.0f : 1.0f;
            w.side_y = screen.y < 68.0f ? -1.0f : 1.0f;
            // The offset is counted from the screen's middle and puts the balloon 40 to the chosen
            // side: at x 210, 210 - 200 = 10 and so a middle of 170. Below, y 100 gives -62 and a
            // middle of 58, which is 42 above the point.
            w.ofs_x = screen.x - (160.0f - 40.0f * w.side_x);
            w.ofs_y = screen.y - (120.0f + 42.0f * w.side_y);
        }
    }
    // Comes after the state step and runs even while hidden, so text and width are ready before
    // the plate appears.
    set_name(w, item);
    if (w.state != mWt_BALLOON_HIDDEN) {
        const bool outdoors = (mFI_GetFieldId() & 0xF000) == 0 && !mEv_CheckFirstIntro();
        // The top four bits of the item number give its kind; kinds 1 and 3 get no balloon
        // indoors.
        const s32 kind = item >> 12;
        const bool own_room = common_data.field_type == 1 && kind != 1 && kind != 3;
        // Decides the drawing alone: the states above run on in places where the balloon is not
        // shown.
        w.draw_flag = (outdoors || own_room) ? 1 : 0;
    }
}

// The balloon's plate and bubbles, each under its own matrix.
static void balloon_models(Game_play* play, THA_GA* list, const S_watch_my_step& w) {
    // The offsets grow downwards as on the screen, the model matrix upwards, hence the minus sign.
    const f32 x = w.ofs_x, y = -w.ofs_y;
    // The plate is never narrower than a third: a width_rate of 0.5 gives 1/3 + 1/3 = 2/3 of the
    // full width.
    const f32 wide = 1.0f / 3.0f + 2.0f / 3.0f * w.width_rate;
    mFont_SetMatrix(play->game.graph, 1);
    mSM_draw_model_list(list, fki_win_mode);
    // A fading balloon is one plate of full height that loses alpha, without the bubbles; a
    // growing one changes its size instead.
    if (w.state == mWt_BALLOON_FADE) {
        hint_matrix(play, list, x, y, wide, 1.0f);
        coloured(list, fki_win_w4_model, 255, 255, 215, static_cast<u32>(255.0f * w.rate));
    } else {
        if (w.state == mWt_BALLOON_PLATE) {
            hint_matrix(play, list, x, y, w.rate * wide, w.rate);
            mSM_draw_model_list(list, fki_win_w3T_model);
        }
        if (w.state == mWt_BALLOON_PLATE || w.state == mWt_BALLOON_BUBBLE2) {
            // The bubbles are set off against side_x and side_y, so they lead from the plate back
            // towards the player whichever side it is on.
            hint_matrix(play, list, x - w.side_x, y - 20.0f * w.side_y, 1.0f, 1.0f);
            mSM_draw_model_list(list, fki_win_w2T_model);
        }
        hint_matrix(play, list, x - 13.0f * w.side_x, y - 30.0f * w.side_y, 1.0f, 1.0f);
        mSM_draw_model_list(list, fki_win_w1T_model);
    }
    mFont_UnSetMatrix(play->game.graph, 1);
}

static void balloon_draw(Game_play* play) {
    const S_watch_my_step& w = watch_my_step;
    if (!w.draw_flag) return;
    if (w.state == mWt_BALLOON_HIDDEN) return;
    if (THA_GA* list = hint_list(play)) balloon_models(play, list, w);
    // The name belongs to the plate, so the bubble stages end here.
    if (w.state != mWt_BALLOON_PLATE && w.state != mWt_BALLOON_FADE) return;
    // The text shows in the upper half of the rate: 0.5 gives 0, 0.75 gives half and 1 gives full
    // alpha. It thus appears late while the plate grows and is gone early while it fades.
    const f32 fade = (w.rate - 0.5f) * 2.0f;
    // Stops before a negative value could reach the cast to u8.
    if (!(fade > 0.0f)) return;
    // Narrow names start further right to stay centred on the plate: at 107 for a width_rate of 1
    // and at 150 for 0, plus the balloon's offset.
    const f32 x = w.ofs_x + 107.0f + 43.0f * (1.0f - w.width_rate);
    const f32 y = w.ofs_y + 113.0f;
    mFont_SetLineStrings(&play->game, w.name, sizeof(w.name), 45, 45, 35, x, y, 0.875f, 0.875f,
                         static_cast<u8>(fade * 255.0f), 0, 0, 0);
}

// ---- the three together -------------------------------------------------------

void watch_my_step_ct(void) {
    // Clears the balloon's record, which also puts it in its first state; the two calls do the
    // same for the other hints.
    std::memset(&watch_my_step, 0, sizeof(watch_my_step));
    navigate_camera_ct();
    mWt_mybell_confirmation_ct();
}

void watch_my_step_move(Game_play* play) {
    if (play == nullptr) return;
    navigate_camera_move(play);
    mWt_mybell_confirmation_move(play);
    balloon_move(play);
}

void watch_my_step_draw(Game_play* play) {
    if (play == nullptr) return;
    navigate_camera_draw(play);
    mWt_mybell_confirmation_draw(play);
    // The balloon comes last, so its commands follow those of the other two hints in the font
    // list.
    balloon_draw(play);
}
