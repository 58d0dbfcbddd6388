// The cloth mural. Panels load their cloth once when the mural is made; a
// debug change is loaded when it differs from the one applied last, which
// looks the same as loading it every frame.
#include "ac_mural.h"

#include "actor/structures/ac_structure_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "player/m_player_lib.h"
#include "services/m_debug.h"

// Builds a 4 x 4 wall of cloth panels from texture and palette buffers that belong to the program,
// not to one mural. The constructor points its panels at these buffers and fills them, the move
// step lets the debug registers reload one panel, and the draw step sends one model sixteen times
// with a different pair bound. A second mural's constructor refills the buffers for the first as
// well.
alignas(32) u8 aMural_texture[aMural_PANELS][aMural_TEX_SIZE];
alignas(32) u8 aMural_palette[aMural_PANELS][aMural_PAL_SIZE];
// The panel's model comes with the game data.
aSTR_DISC_MODEL(obj_mural_model);
Gfx* aMural_model = obj_mural_model;
s32 (*aMural_load)(u8* tex, u8* pal, s32 cloth) = mPlib_Load_PlayerTexAndPallet;

namespace {

Mural_actor* as(Actor* a) { return reinterpret_cast<Mural_actor*>(a); }

// Without debug mode each register reads 0, which equals the applied change set up by the
// constructor, so nothing is reloaded.
s16 reg(s32 n) { return debug_mode != nullptr ? debug_mode->r[n] : 0; }

void load(s32 panel, s32 cloth) {
    if (aMural_load != nullptr) aMural_load(aMural_texture[panel], aMural_palette[panel], cloth);
}

void mural_ct(Actor* a, Game_play*) {
    Mural_actor* m = as(a);
    for (s32 i = 0; i < aMural_PANELS; i++) {
        m->panel[i].texture = aMural_texture[i];
        m->panel[i].palette = aMural_palette[i];
        load(i, i);
        m->panel[i].value = 0;
    }
    // Panel 0 holds cloth 0 already: the change the registers read at rest.
    m->applied[0] = 0;
    m->applied[1] = 0;
    m->applied[2] = 0;
}

void mural_dt(Actor*, Game_play*) {}

void mural_move(Actor* a, Game_play*) {
    Mural_actor* m = as(a);
    const s16 v = reg(aMural_REG_VALUE), p = reg(aMural_REG_PANEL), c = reg(aMural_REG_CLOTH);
    // The panel number indexes the buffers, so one register out of range drops the whole change.
    if ((v == 0 || v == 1) && c >= 0 && c <= 254 && p >= 0 && p < aMural_PANELS) {
        m->panel[p].value = v;
        if (v != m->applied[0] || p != m->applied[1] || c != m->applied[2]) {
            load(p, c);
            // Registers 1, 5, 40 load cloth 40 into panel 5 once; going back to 0, 0, 0 reloads
            // panel 0 and leaves panel 5 as it is.
            m->applied[0] = v;
            m->applied[1] = p;
            m->applied[2] = c;
        }
    }
    a->world.position.y = 140.0f;
}

void mural_draw(Actor* a, Game_play* play) {
    Mural_actor* m = as(a);
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    const xyz_t& w = a->world.position;
    for (s32 r = 0; r < 4; r++) {
        for (s32 k = 0; k < 4; k++) {
            const aMural_panel& panel = m->panel[4 * r + k];
            Matrix_push();
            // Panels run row by row: panel 6 is r = 1, k = 2, so it sits at x + 48, y - 24.
            Matrix_translate(w.x + 24.0f * k, w.y - 24.0f * r, w.z, 0);
            Matrix_scale(0.01f, 0.01f, 0.01f, 1);
            TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
            Matrix_pull();
            // The matrix was pulled before this test, so leaving early keeps the stack balanced;
            // the remaining panels are skipped for this frame.
            if (mtx == nullptr) return;
            gfx_buf_append(opa, 0xDB060020u, gfx_addr(panel.palette));
            gfx_buf_append(opa, 0xDB060024u, gfx_addr(panel.texture));
            gfx_buf_append(opa, 0xDA380003u, gfx_addr(mtx));
            aSTR_call_model(opa, aMural_model);
        }
    }
}

}  // namespace

Actor_profile actor_profile_193 = {aMR_MURAL_PROFILE, ACTOR_PART_BG, 0, 0x20000030, 0, 412, {}, sizeof(Mural_actor),
                                   mural_ct, mural_dt, mural_move, mural_draw, nullptr};
extern Actor_profile Mural_Profile __attribute__((alias("actor_profile_193")));
