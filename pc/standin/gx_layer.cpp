// Minimal GX layer: nothing is drawn yet; each frame starts from a cleared
// window. The GX layer with its state, shaders and textures takes its place.
#include "pc_gfx.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "sdk/vi.h"

#include <glad/gl.h>

s32 pc_gfx_standin_has_context(void);

// The colour the frame starts from (opaque black until GX sets another).
static const f32 s_clear_rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};

void pc_gx_init(void) {}
void pc_gx_shutdown(void) {}

void pc_gx_begin_frame(void) {
    if (g_pc_vi_skip || !pc_gfx_standin_has_context()) return;
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, g_pc_window_w, g_pc_window_h);
    glClearColor(s_clear_rgba[0], s_clear_rgba[1], s_clear_rgba[2], s_clear_rgba[3]);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

f32 pc_gx_ui_extra_half_width(void) { return 0.0f; }

