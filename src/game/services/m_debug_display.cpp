// Drawing the debug markers: sprites facing the camera and lit models at
// the world positions actors registered this frame.
#include "frame/graph.h"
#include "m_debug.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_lights.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"

// Draws the linked list of debug markers, choosing a picture by each entry's shape. Shapes 0 to 3
// become camera-facing sprites in the translucent list and shapes 4 and 5 lit models in the opaque
// list. Both paths set the drawing mode and colour first, then build a matrix from the entry's
// position, rotation and scale, and call a display list last. The entries themselves are only
// read.
#define END_DL {static_cast<u64>(0xDF000000u), 0}
// The markers' textures and models, filled from the disc (m_debug.h); each
// list ends at once until it is.
alignas(32) u8 no_txt[DEBUG_MARKER_TEXTURE_BYTES];
PC_DATA_OBJECT(no_txt);
alignas(32) u8 nx_txt[DEBUG_MARKER_TEXTURE_BYTES];
PC_DATA_OBJECT(nx_txt);
alignas(32) u8 np_txt[DEBUG_MARKER_TEXTURE_BYTES];
PC_DATA_OBJECT(np_txt);
alignas(32) u8 nt_txt[DEBUG_MARKER_TEXTURE_BYTES];
PC_DATA_OBJECT(nt_txt);
// Shared by the four sprite shapes; the texture is chosen just before it is called.
alignas(16) Gfx RCP_debug_texture_16x16_8[DEBUG_MARKER_MODEL_GFX] = {END_DL};
PC_DATA_OBJECT(RCP_debug_texture_16x16_8);
alignas(16) Gfx darrow_model[DEBUG_MARKER_MODEL_GFX] = {END_DL};
PC_DATA_OBJECT(darrow_model);
alignas(16) Gfx camera_model[DEBUG_MARKER_MODEL_GFX] = {END_DL};
PC_DATA_OBJECT(camera_model);

// Packs red into the top byte and alpha into the lowest: 255, 128, 0, 255 gives 0xFF8000FF. The
// casts come before the shifts because a u8 would otherwise widen to a signed int, too small for a
// red of 128 or more shifted by 24.
static u32 marker_colour(const Debug_Display_entry* e) {
    return ((u32)e->r << 24) | ((u32)e->g << 16) | ((u32)e->b << 8) | e->a;
}

static void debug_display_output_sprite_16x16_I8(const Debug_Display_entry* e, const void* texture, Game_play* play) {
    Graph* graph = play->game.graph;
    THA_GA* xlu = gfx_buf_translucent(graph);
    softsprite_prim(graph);
    gfx_buf_append(xlu, 0xFA000000u, marker_colour(e));
    Matrix_translate(e->x, e->y, e->z, 0);
    Matrix_scale(e->sx, e->sy, e->sz, 1);
    // The billboard matrix turns the sprite toward the camera, and the entry's own rotation
    // follows it, so that rotation is relative to the camera-facing picture and not to the world.
    Matrix_mult(&play->billboard_mtxf, 1);
    Matrix_rotateXYZ(e->rx, e->ry, e->rz, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    // Without room for a matrix this marker is dropped before its list is called, and the caller
    // goes on with the next one.
    if (mtx == nullptr) return;
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(mtx));
    // The texture: 16 x 16, 8-bit intensity, loaded as one block.
    gfx_buf_append(xlu, 0xFD900000u, gfx_addr(texture));
    // Must follow the texture command above, since the list draws with whichever texture was set
    // last.
    gfx_buf_append(xlu, 0xDE000000u, gfx_addr(RCP_debug_texture_16x16_8));
}

// The lights and the matrix both need frame memory, and failing to get either one leaves the model
// undrawn.
static void debug_display_output_polygon(const Debug_Display_entry* e, const void* model, Game_play* play) {
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    polygon_z_light_prim(graph);
    gfx_buf_append(opa, 0xFA000000u, marker_colour(e));
    // An ambient level of 128 keeps the sides turned away from the light visible at about half
    // brightness.
    LightsN* lights = new_LightsN(graph, 128, 128, 128);
    if (lights == nullptr) return;
    Light_entry* light = LightsN_new_diffuse(lights);
    light->col[0] = light->col[1] = light->col[2] = 255;
    light->colc[0] = light->colc[1] = light->colc[2] = 255;
    // Three equal parts make a diagonal direction; 73 times the square root of 3 is about 126,
    // which nearly fills the signed byte range of 127.
    light->u.d.dir[0] = light->u.d.dir[1] = light->u.d.dir[2] = 73;
    LightsN_disp(lights, graph);
    const s_xyz angles = {e->rx, e->ry, e->rz};
    // Loads rotation and position in one step, so nothing left from an earlier marker carries
    // over; the scale is then applied on top.
    Matrix_softcv3_load(&angles, e->x, e->y, e->z);
    Matrix_scale(e->sx, e->sy, e->sz, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    if (mtx == nullptr) return;
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(mtx));
    gfx_buf_append(opa, 0xDE000000u, gfx_addr(model));
}

// Needs the matrix stack, and draws nothing until it is ready. An empty list simply ends the loop
// at once.
void Debug_Display_output(Game_play* play) {
    if (!pc_matrix_ready()) return;
    for (const Debug_Display_entry* e = debug_display; e != nullptr; e = e->next) {
        switch (e->shape) {
            case 0: debug_display_output_sprite_16x16_I8(e, no_txt, play); break;
            case 1: debug_display_output_sprite_16x16_I8(e, nx_txt, play); break;
            case 2: debug_display_output_sprite_16x16_I8(e, np_txt, play); break;
            case 3: debug_display_output_sprite_16x16_I8(e, nt_txt, play); break;
            case 4: debug_display_output_polygon(e, darrow_model, play); break;
            case 5: debug_display_output_polygon(e, camera_model, play); break;
            default: break;  // an unknown shape draws nothing
        }
    }
}
