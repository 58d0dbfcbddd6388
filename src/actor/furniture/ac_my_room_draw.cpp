// Drawing the pieces of the room: row by row from the back, each with its
// alpha-compare edge, lights, highlight, model matrix (relative to its
// carrier when it rides on a moving piece), registered models, skeleton and
// its kind's own draw; the carrier also draws the items riding on it.
#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_lights.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"

// Draws the room's furniture into the opaque and translucent display lists. aMR_DrawFurniture
// picks the pieces row by row and sets the per-piece render state, then aMR_DrawOneFurniture
// builds the matrix and emits models, skeleton and the piece's own draw. The two share the room's
// fit entries, which record what rides on the carrier named by fit_ftr; a riding piece takes its
// place from the carrier and not from its own position. The current matrix is shared as well, so
// each piece starts by replacing it.
#define aMR_SHOP_GOODS_CLIP 44

namespace {

// The pointer held by the clip slot is cast to this type, so the layout has to match what is
// registered there.
struct Shop_goods_single {
    void (*draw)(Game_play* play, u16 item, const xyz_t* pos, s16 angle, s32 one, f32 scale);
};

// Sends one command to both lists, so that the state set for a piece holds for its opaque and its
// translucent parts alike.
void both(Graph* g, u32 w0, u64 w1) {
    gfx_buf_append(gfx_buf_opaque(g), w0, w1);
    gfx_buf_append(gfx_buf_translucent(g), w0, w1);
}

// Stores a copy of the current matrix in graph memory and points the list at it. When no matrix
// can be had, nothing is appended.
void load_matrix(Graph* g, THA_GA* buf) {
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m != nullptr) gfx_buf_append(buf, 0xDA380003, gfx_addr(m));
}

bool is_riding(const Ftr_record* r, My_Room_actor* room) {
    return r->layer == 1 && room->fit_ftr != -1 && aMR_GetFitNo(room, r) != -1;
}

}  // namespace

// The default of 127 equals the value aMR_DrawFurniture sets before its loop. Results must stay
// within 255, since the caller narrows them to u8.
s32 aMR_GetAlphaEdge(s32 index) {
    switch (index) {
    case 65:
    case 288:
    case 289:
    case 290: return 11;
    case 931:
    case 932: return 250;
    case 1244: return 20;
    case 1289: return 164;
    case 1299: return 196;
    default: return (index >= 1036 && index <= 1043) ? 96 : 127;
    }
}

s32 aMR_DrawSelkorMode(s32 index) {
    return index == 1046 || index == 1197 || index == 1247 || index == 1248 || index == 1249;
}

// Returns the index of the piece's entry among the four fit entries, or -1 when it does not ride
// or there is no room actor.
s32 aMR_GetFitNo(My_Room_actor* room, const Ftr_record* piece) {
    if (room == nullptr) return -1;
    for (s32 i = 0; i < 4; i++)
        if (room->fit[i].in_use && room->fit[i].slot == piece->own_index) return i;
    return -1;
}

// Returns the carrier only for a piece that has a fit entry. The carrier's slot is checked against
// the record table before it is used as an index.
Ftr_record* aMR_GetParentFactor(const Ftr_record* piece, My_Room_actor* room) {
    if (room == nullptr || room->fit_ftr == -1 || aMR_GetFitNo(room, piece) == -1) return nullptr;
    if (l_aMR_work.records == nullptr || room->fit_ftr < 0 || room->fit_ftr >= l_aMR_work.len) return nullptr;
    return &l_aMR_work.records[room->fit_ftr];
}

// Gives how far the carrier has turned from fit_angle. The s16 cast wraps it: 0x1000 against
// 0xF000 gives 0x2000, a short turn across zero.
s32 aMR_GetParentAngleOffset(const Ftr_record* piece, My_Room_actor* room) {
    const Ftr_record* carrier = aMR_GetParentFactor(piece, room);
    return carrier != nullptr ? (s16)(carrier->angle_s - room->fit_angle) : 0;
}

// Needs a room actor that is not null, as the carrier test at the end reads it directly. An
// unknown piece, one with the dummy profile, draws nothing.
void aMR_DrawOneFurniture(Ftr_record* piece, My_Room_actor* room, Game_play* play, s32 riding) {
    const Ftr_profile* p = aMR_GetFurnitureProfile(piece->name);
    if (p == &iam_dummy) return;
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    _texture_z_light_fog_prim_xlu(g);
    _texture_z_light_fog_prim(g);
    xyz_t centre;
    // Lights are chosen from the middle of the footprint, which on a two-unit piece differs from
    // its position.
    aMR_GetFtrShapeCenter(&centre, piece);
    if (LightsN* lights = Global_light_read(&play->global_light, g)) {
        LightsN_list_check(lights, play->global_light.list, &centre);
        LightsN_disp(lights, g);
    }
    if (p->kankyo_kind == 1)
        Setpos_HiliteReflect_init(&piece->position, play);
    else if (p->kankyo_kind == 2)
        Setpos_HiliteReflect_xlu_init(&piece->position, play);

    // Piece 154 is drawn 4 units lower; the value is subtracted from y below.
    const f32 lift = piece->name == 154 ? 4.0f : 0.0f;
    const Ftr_record* carrier = riding ? aMR_GetParentFactor(piece, room) : nullptr;
    const s32 fit = riding ? aMR_GetFitNo(room, piece) : -1;
    if (carrier != nullptr && fit >= 0) {
        const aMR_fit& f = room->fit[fit];
        // The order matters: go to the carrier, turn by what it has turned since the fit, then
        // apply the fit offset, which is thereby carried round with it. The piece's own angle and
        // shape offset come last.
        Matrix_translate(carrier->position.x, carrier->position.y, carrier->position.z, 0);
        Matrix_RotateY((s16)(carrier->angle_s - room->fit_angle), 1);
        Matrix_translate(carrier->shape_offset.x, carrier->shape_offset.y, carrier->shape_offset.z, 1);
        Matrix_translate(f.offset.x, f.offset.y - lift, f.offset.z, 1);
        Matrix_RotateY(piece->angle_s, 1);
        Matrix_translate(piece->shape_offset.x, piece->shape_offset.y, piece->shape_offset.z, 1);
    } else {
        Matrix_translate(piece->position.x, piece->position.y - lift, piece->position.z, 0);
        Matrix_RotateY(piece->angle_s, 1);
        // In scene 37 a fossil of shape 3 is shifted 2.5 units along its own x axis, since the
        // shift follows the rotation.
        const bool fossil = common_data.save.save.scene_no == 37 && (p->flags & aMR_FLAG_FOSSIL) && p->shape == 3;
        Matrix_translate(piece->shape_offset.x + (fossil ? 2.5f : 0.0f), piece->shape_offset.y,
                         piece->shape_offset.z, 1);
    }
    // Moves the scaling centre to x = 20 for shapes 0 to 3 in state 13. At scale 0.5 the point at
    // 20 stays put, while the origin moves to 10.
    const bool pivot = piece->state == 13 && piece->shape <= 3;
    if (pivot) Matrix_translate(20.0f, 0.0f, 0.0f, 1);
    Matrix_scale(piece->scale.x, piece->scale.y, piece->scale.z, 1);
    if (pivot) Matrix_translate(-20.0f, 0.0f, 0.0f, 1);
    // Applied after the pivot so that the 20 above stays in room units and not in the model's own.
    Matrix_scale(p->scale, p->scale, p->scale, 1);

    if (p->tex_anime != nullptr && p->tex_anime->textures != nullptr)
        gfx_buf_append(opa, 0xDB060020, gfx_addr(p->tex_anime->textures[piece->tex_anime_frame]));
    if (p->model_opa != nullptr || p->model_opa2 != nullptr) {
        // The matrix has to be in the list ahead of the models that use it, and is loaded only
        // when there is a model to draw.
        load_matrix(g, opa);
        if (p->model_opa != nullptr) gfx_buf_append(opa, 0xDE000000, gfx_addr(p->model_opa));
        if (p->model_opa2 != nullptr) gfx_buf_append(opa, 0xDE000000, gfx_addr(p->model_opa2));
    }
    if (p->model_xlu != nullptr || p->model_xlu2 != nullptr) {
        load_matrix(g, xlu);
        if (p->model_xlu != nullptr) gfx_buf_append(xlu, 0xDE000000, gfx_addr(p->model_xlu));
        if (p->model_xlu2 != nullptr) gfx_buf_append(xlu, 0xDE000000, gfx_addr(p->model_xlu2));
    }
    if (p->key_anime != nullptr && piece->keyframe.skeleton != nullptr) {
        load_matrix(g, opa);
        load_matrix(g, xlu);
        // Joint matrices alternate between two buffers by frame parity, so this frame does not
        // overwrite those written for the one before.
        cKF_Si3_draw_R_SV(&play->game, &piece->keyframe, piece->joint_mtx[play->game.frame_counter & 1], nullptr,
                          nullptr, nullptr);
    }
    if (p->func != nullptr && p->func->dw != nullptr) {
        // The kind's own draw may append to either list, so both get the matrix first.
        load_matrix(g, opa);
        load_matrix(g, xlu);
        p->func->dw(piece, room, play, aMR_FtrNo2BankAddress(piece->name));
    }
    // Only the carrier gets here, and it draws the goods in its fit entries. They are placed by
    // their stored world position, with just the angle corrected for the carrier's turn.
    if (piece->own_index == room->fit_ftr) {
        both(g, 0xCE000000, 144);
        const Shop_goods_single* shop = static_cast<const Shop_goods_single*>(CLIP(aMR_SHOP_GOODS_CLIP));
        for (const aMR_fit& f : room->fit) {
            if (!f.in_use || shop == nullptr || shop->draw == nullptr) continue;
            shop->draw(play, f.item, &f.world, (s16)(f.angle + piece->angle_s - room->fit_angle), 1, 0.01f);
        }
    }
}

// Mode 0 draws all pieces but those named index; any other mode draws only those.
void aMR_DrawFurniture(My_Room_actor* room, Game_play* play, s32 mode, s32 index) {
    Graph* g = play->game.graph;
    both(g, 0xCE000000, 127);
    if (l_aMR_work.used != nullptr) {
        // Rows run from high z to low. A piece whose z falls outside rows 0 to 15 matches none of
        // them and is not drawn.
        for (s32 row = 15; row >= 0; row--) {
            for (s32 i = 0; i < l_aMR_work.len; i++) {
                if (!l_aMR_work.used[i]) continue;
                Ftr_record* r = &l_aMR_work.records[i];
                // The sign is tested first because truncation would otherwise put a z of -10 in
                // row 0.
                if (r->position.z < 0.0f || (s32)(r->position.z / 40.0f) != row) continue;
                if ((mode == 0) == (r->name == index)) continue;
                both(g, 0xCE000000, (u8)aMR_GetAlphaEdge(r->name));
                const bool selkor = aMR_DrawSelkorMode(r->name);
                if (selkor) both(g, 0xD5020001, 0);
                aMR_DrawOneFurniture(r, room, play, is_riding(r, room));
                // Undoes the state set before the draw, so that the next piece does not inherit
                // it.
                if (selkor) both(g, 0xD5020000, 0);
            }
        }
    }
    // Leaves a fixed edge value behind, whichever piece was drawn last.
    both(g, 0xCE000000, 144);
}
