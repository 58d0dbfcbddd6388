// What every prop shares (see ac_t_prop.h).
#include "ac_t_prop.h"

#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"

// Keeps a prop's mode, process and request in step, and supplies the matrix and model calls that
// the draws build on. A holder writes request_mode; the next move notices the difference, runs the
// prop's own setup and then the process. In a draw, aTPR_draw_matrix comes first, because
// aTPR_call_model writes out the current matrix.
bool aTPR_setupAction(Prop_actor* prop, const Prop_proc table[aTPR_MODE_NUM], s32 mode, bool keep_request) {
    if (mode < 0 || mode >= aTPR_MODE_NUM) return false;
    prop->process = table[mode];
    prop->mode = mode;
    if (!keep_request) prop->tool.request_mode = mode;
    return true;
}

bool aTPR_move_common(Prop_actor* prop, Game_play* play, bool (*setup)(Prop_actor*, s32, Game_play*)) {
    if (prop->tool.request_mode != prop->mode) setup(prop, prop->tool.request_mode, play);
    if (prop->process != nullptr) prop->process(prop, play);
    // A null move pointer is the sign that the process deleted the actor. Callers that go on to
    // use the prop must stop on false.
    return prop->tool.actor.move != nullptr;
}

void aTPR_destruct(Prop_actor* prop, Game_play*) { Actor_delete(&prop->tool.actor); }
void aTPR_none(Prop_actor*, Game_play*) {}
void aTPR_actor_none(Actor*, Game_play*) {}

bool aTPR_draw_matrix(Tool_actor* tool) {
    if (tool->matrix_set == 1) {
        Matrix_put(&tool->matrix);
        Matrix_Position_Zero(&tool->actor.world.position);
        tool->matrix_set = 0;
        return true;
    }
    const xyz_t& p = tool->actor.world.position;
    Matrix_translate(p.x, p.y, p.z, 0);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    return false;
}

bool aTPR_call_model(Graph* graph, const Gfx* model) {
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return false;
    THA_GA* buf = gfx_buf_opaque(graph);
    gfx_buf_append(buf, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(buf, 0xDE000000u, gfx_addr(model));
    return true;
}
