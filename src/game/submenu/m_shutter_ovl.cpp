// The camera shutter: the blades' close, hold and open over the captured
// picture, drawn from the disc's blade model, then the film menu.
#include "m_shutter_ovl.h"
#include "m_submenu_draw.h"
#include "m_submenu_programs.h"

#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"

#include <cmath>
#include <cstring>

// Plays the shutter through the steps of proc_status: MOVE swings the blade angle, PLAY counts
// down and requests the film menu, WAIT polls that menu, and END runs the shared closing proc.
// Construct links the one static record into the overlay area, resets it and installs the move and
// draw procs. The move proc advances blade_angle, and the draw proc turns the same angle into
// eight blade matrices without changing the record, so timing and picture meet only in that field.
Shutter_Overlay st_ovl_data;

static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_SHUTTER]; }

void mST_shutter_ovl_init(Submenu* submenu) {
    Shutter_Overlay* st = submenu->overlay->shutter_ovl;
    Menu_info* info = info_of(submenu);
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->next_proc_status = mSM_OVL_PROC_PLAY;
    st->blade_angle = 0;
    st->film_opened = 0;
    // Counted only in PLAY, so these 40 calls begin after the blades have opened again.
    st->wait_timer = 40;
    st->blade_state = 0;
    st->hold_timer = 8;
    sAdo_SysTrgStart(1131);
    mBGMPsComp_pause(1);
}

// Closing and opening are one sweep of blade_angle from 0 to 0x8000, interrupted at 0x4000 for the
// hold. Seven calls bring 7 * 2096 = 14672, and the eighth would give 16768 and is set to 0x4000.
// Eight hold calls and eight opening calls follow, so the step lasts 24 calls.
static void mST_move_Move(Submenu* submenu, Menu_info* info) {
    Shutter_Overlay* st = submenu->overlay->shutter_ovl;
    if (st->blade_state == 1) {
        if (--st->hold_timer <= 0) st->blade_state = 2;
        return;
    }
    // The sum is kept in 32 bits and clamped before it is stored, so the u16 field stays within
    // 0..0x8000. The last step computes 31056 + 2096 = 33152 and stores 32768.
    s32 angle = st->blade_angle + 2096;
    if (angle > 0x8000) {
        angle = 0x8000;
        info->proc_status = info->next_proc_status;
    } else if (st->blade_state == 0 && angle > 0x3FFF) {
        // Stopping exactly at 0x4000 makes the sine 1, the fully closed place, for the whole hold.
        // The test on state 0 keeps the opening half from being caught here again.
        angle = 0x4000;
        st->blade_state = 1;
    }
    st->blade_angle = (u16)angle;
}

static void mST_move_Play(Submenu* submenu, Menu_info* info) {
    Shutter_Overlay* st = submenu->overlay->shutter_ovl;
    if (st->film_opened) return;
    if (--st->wait_timer > 0) return;
    // Keeps a further PLAY call from requesting the film a second time.
    st->film_opened = 1;
    // The film takes the frame the shutter captured: the capture flag stays.
    const u8 capture = submenu->capture_last;
    mSM_open_submenu(submenu, mSM_OVL_FILM, 0, -1);
    // Has to follow the open call, which sets capture_last to 0.
    submenu->capture_last = capture;
    info->proc_status = mSM_OVL_PROC_WAIT;
}

// The film's next_proc_status is watched, not its proc_status. END set here is acted on in the
// next move call.
static void mST_move_Wait(Submenu* submenu, Menu_info* info) {
    if (submenu->overlay->menu_info[mSM_OVL_FILM].next_proc_status == mSM_OVL_PROC_END) {
        info->proc_status = mSM_OVL_PROC_END;
    }
}

static void mST_move_End(Submenu* submenu, Menu_info* info) {
    submenu->overlay->move_End_proc(submenu, info);
    mBGMPsComp_pause(5);
}

void mST_shutter_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: mST_move_Move(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mST_move_Play(submenu, info); break;
        case mSM_OVL_PROC_WAIT: mST_move_Wait(submenu, info); break;
        case mSM_OVL_PROC_END: mST_move_End(submenu, info); break;
        default: break;
    }
}

// The blades' draw mode and a blade, from the disc.
mSM_MODEL_OBJECT(ef_shutter_mode);
mSM_MODEL_OBJECT(ef_shutter_model);

// The eight blades: each turned by its eighth of the turn and a little more
// as the angle's sine grows, and slid along its own x axis from 240 units
// out (the blades clear of the screen) to the window's place (closed).
void mST_set_dl(Submenu* submenu, Game_play* play, Menu_info* info) {
    const Shutter_Overlay* st = submenu->overlay->shutter_ovl;
    if (st == nullptr || play == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* list = gfx_buf_overlay(graph);
    const f32 s = std::sin((f32)st->blade_angle * (3.14159265f / 32768.0f));
    if (disc_list_fits(ef_shutter_mode)) mSM_draw_model_list(list, ef_shutter_mode);
    const bool blade = disc_list_fits(ef_shutter_model);
    for (s32 i = 0; i < 8; i++) {
        Matrix_push();
        // 8192 is an eighth of the 65536-unit turn. The cast wraps a full turn to zero: blade 7 at
        // s = 1 gives 8192 + 57344 = 65536, which becomes 0.
        Matrix_RotateZ((s16)((s32)(8192.0f * s) + 8192 * i), 0);
        Matrix_scale(16.0f, 16.0f, 1.0f, 1);
        Matrix_translate(240.0f * (1.0f - s) + info->position[0], info->position[1], 140.0f, 1);
        TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
        // Pulled before the null test so the matrix stack is balanced on the early return too.
        Matrix_pull();
        if (mtx == nullptr) return;
        gfx_buf_append(list, 0xDA380003u, gfx_addr(mtx));
        if (blade) mSM_draw_model_list(list, ef_shutter_model);
    }
}

void mST_shutter_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    mST_set_dl(submenu, play, info);
}

void mST_shutter_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mST_shutter_ovl_move;
    submenu->overlay->draw_proc = mST_shutter_ovl_draw;
}

void mST_shutter_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->shutter_ovl == nullptr) {
        // Cleared only when no record is linked; a repeated construct keeps the link and relies on
        // the init below, which needs that pointer.
        std::memset(&st_ovl_data, 0, sizeof(st_ovl_data));
        ovl->shutter_ovl = &st_ovl_data;
    }
    mST_shutter_ovl_init(submenu);
    mST_shutter_ovl_set_proc(submenu);
}

// Only the link is dropped, as the record is static; the next construct clears it.
void mST_shutter_ovl_destruct(Submenu* submenu) { submenu->overlay->shutter_ovl = nullptr; }
