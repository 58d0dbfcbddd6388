// Render-state commands and the dirty check of the display-list emulator.
//
// State commands only record values and raise dirty flags when something
// changed; dirty_check pushes the changed state to GX right before a
// primitive, in a fixed order, so a list that sets the same colour a hundred
// times costs one GX call.
#include "sdk/gx.h"
#include "dlemu.h"
#include "sdk/mtx.h"

#include <cstring>

namespace {

// Command words are held in 64 bits; the field shifts below work on the low 32.
inline u32 lo32(u64 w) { return (u32)w; }

// Shifts pick the channels, so the result doesn't depend on the host's byte order: 0x11223344
// gives r = 0x11 and a = 0x44.
GXColor rgba_word(u32 word) {
    // 0xRRGGBBAA in memory order r, g, b, a.
    return GXColor{(u8)(word >> 24), (u8)(word >> 16), (u8)(word >> 8), (u8)word};
}

// GXSetTevColor takes registers 1 and 2 as the four bytes of a packed
// 0xRRGGBBAA word (see sdk/gx_tev.h).
GXColor packed_word(u32 word) {
    // A byte copy follows the host's byte order, unlike the shifts in rgba_word, so the two
    // helpers aren't interchangeable.
    GXColor c;
    std::memcpy(&c, &word, sizeof(c));
    return c;
}

// New value of an other-mode word after a SETOTHERMODE command: the command
// names the field by (31 - shift - length + 1, length - 1); fields outside the
// 32-bit word clear nothing.
u32 othermode_merge(u32 old, u32 w0, u32 w1) {
    // With b1 = 30 and b0 = 1 the shift is 0 and the length 2, so bits 0-1 are replaced; with b1 =
    // 0 and b0 = 28 the shift is 3 and the length 29, so bits 3-31 are.
    const int b1 = (w0 >> 8) & 0xFF;
    const int b0 = w0 & 0xFF;
    const int shift = 31 - b1 - b0;
    const int length = b0 + 1;
    // The length can reach 256, and shifting a 64-bit value by 64 or more is undefined. Such
    // lengths also make the shift negative, so the mask ends up 0.
    u64 mask = length >= 64 ? ~0ull : ((1ull << length) - 1);
    if (shift < 0 || shift >= 32)
        mask = 0;
    else
        mask <<= shift;
    // The new bits are ORed in unmasked: w1 must already hold them at their final position.
    return w1 | (old & ~(u32)mask);
}

} // namespace

// ---- Commands -------------------------------------------------------------

void dlemu::dl_G_SETOTHERMODE_H() {
    const u32 v = othermode_merge(othermode_h, lo32(gfx_p->w0), lo32(gfx_p->w1));
    if (v != othermode_h) {
        othermode_h = v;
        dirty[DIRTY_OTHERMODE_H] = 1;
    }
}

void dlemu::dl_G_SETOTHERMODE_L() {
    const u32 v = othermode_merge(othermode_l, lo32(gfx_p->w0), lo32(gfx_p->w1));
    // Shift 3 is the render-mode field.
    if ((verbose & 8) && 31 - (int)((gfx_p->w0 >> 8) & 0xFF) - (int)(gfx_p->w0 & 0xFF) == 3) show_render(v);
    if (v != othermode_l) {
        // set_fog reads the top two bits of this word, so a change here can switch fog on or off.
        dirty[DIRTY_FOG] = 1;
        othermode_l = v;
        dirty[DIRTY_OTHERMODE_L] = 1;
    }
}

// Replaces both mode words whole, with no field merge. The high word has 24 bits here because the
// top byte of w0 is the opcode.
void dlemu::dl_G_RDPSETOTHERMODE() {
    const u32 h = lo32(gfx_p->w0) & 0xFFFFFF;
    const u32 l = lo32(gfx_p->w1);
    if (h != othermode_h) {
        othermode_h = h;
        dirty[DIRTY_OTHERMODE_H] = 1;
    }
    if (l != othermode_l) {
        dirty[DIRTY_FOG] = 1;
        othermode_l = l;
        dirty[DIRTY_OTHERMODE_L] = 1;
    }
}

void dlemu::dl_G_GEOMETRYMODE() {
    const u32 clear_mask = lo32(gfx_p->w0) & 0xFFFFFF;
    const u32 set_bits = lo32(gfx_p->w1) & 0xFFFFFF;
    // The mask names the bits that survive, not those to clear: 0xFFFDFF drops 0x200 and keeps the
    // rest. Setting comes second, so a bit both dropped and set ends up set.
    const u32 v = (geometry_mode & clear_mask) | set_bits;
    if (v == geometry_mode) return;
    const u32 changed = v ^ geometry_mode;
    if (verbose & 8) print_geomflags(changed);
    // These flags follow the bits their consumers read: set_channels uses 0x20000 and 0x400000,
    // set_fog uses 0x10000, and texture_matrix chooses generated coordinates by 0x40000. A new
    // reader of a mode bit needs its flag raised here too.
    if (changed & 0x420000) dirty[DIRTY_CHANNELS] = 1;
    if (changed & 0x10000) dirty[DIRTY_FOG] = 1;
    if (changed & 0x40000) mark_tiles_dirty();
    geometry_mode = v;
    dirty[DIRTY_GEOMETRY] = 1;
}

// Goes to GX at once, without a dirty flag. Coordinates are 12-bit values in quarter pixels;
// shifting by 14 instead of 12 drops the fraction, so a stored 1280 becomes 320.
void dlemu::dl_G_SETSCISSOR() {
    const u32 w0 = lo32(gfx_p->w0);
    const u32 w1 = lo32(gfx_p->w1);
    // The lower-right corner goes over as width and height.
    GXSetScissor((w0 >> 14) & 0x3FF, ((w0 & 0xFFFF) >> 2) & 0x3FF, (w1 >> 14) & 0x3FF,
                 ((w1 & 0xFFFF) >> 2) & 0x3FF);
}

void dlemu::dl_G_SETPRIMCOLOR() {
    const u32 c = lo32(gfx_p->w1);
    const u8 lod = (u8)gfx_p->w0;
    if (c != prim_color) {
        prim_color = c;
        dirty[DIRTY_PRIM_COLOR] = 1;
    }
    if (lod != prim_lod_frac) {
        prim_lod_frac = lod;
        // The fraction travels as the alpha of TEV register 0, next to the fill colour, so it
        // shares that register's flag pair and not the one of the primitive colour.
        dirty[DIRTY_FILL_LOD] = 1;
    }
}

void dlemu::dl_G_SETENVCOLOR() {
    const u32 c = lo32(gfx_p->w1);
    if (c != env_color) {
        env_color = c;
        dirty[DIRTY_ENV_COLOR] = 1;
    }
}

void dlemu::dl_G_SETBLENDCOLOR() {
    const u32 c = lo32(gfx_p->w1);
    if (c != blend_color) {
        blend_color = c;
        // The low byte is the threshold that set_alpha_test compares against.
        dirty[DIRTY_BLEND_COLOR] = 1;
    }
}

void dlemu::dl_G_SETFOGCOLOR() {
    const u32 c = lo32(gfx_p->w1);
    if (c != fog_color) {
        fog_color = c;
        dirty[DIRTY_FOG] = 1;
    }
}

void dlemu::dl_G_SETFILLCOLOR() {
    const u32 c = lo32(gfx_p->w1);
    if (c == fill_color) return;
    fill_color = c;
    // The low 16 bits hold 5-5-5-1 colour. Each five-bit channel lands in the top of its byte with
    // the low three bits zero: 0xF801 gives (0xF8, 0, 0) and 0xFFFF gives 0xF8 three times. Bit 0
    // is dropped.
    fill_rgb[0] = (u8)(((c >> 8) & 0xFF) & ~7u);
    fill_rgb[1] = (u8)(((c >> 3) & 0xFF) & ~7u);
    fill_rgb[2] = (u8)((((c & 0xFFFF) >> 1) << 3) & 0xFF);
    dirty[DIRTY_FILL_COLOR] = 1;
    dirty[DIRTY_FILL_LOD] = 1;
}

void dlemu::dl_G_SETTEXEDGEALPHA() {
    texedge_alpha = (u8)gfx_p->w1;
    // The value is the second reference of set_alpha_test, which dirty_check runs under this flag.
    dirty[DIRTY_OTHERMODE_L] = 1;
}

// Records the value without raising a flag, so no GX call follows from it in dirty_check.
void dlemu::dl_G_SETPRIMDEPTH() { prim_depth = lo32(gfx_p->w1); }

// Synchronisation has no meaning for GX.
void dlemu::dl_G_RDPLOADSYNC() {}
void dlemu::dl_G_RDPPIPESYNC() {}
void dlemu::dl_G_RDPTILESYNC() {}
void dlemu::dl_G_RDPFULLSYNC() {}

// ---- Entry points of the move-word command ---------------------------------

void dlemu::set_light_count(u32 count) {
    // Eight light records, the last one in use holding the ambient colour.
    if (count > DL_MAX_LIGHTS) count = DL_MAX_LIGHTS;
    if (count != num_lights) {
        num_lights = (u8)count;
        // The count also sets the channel's light mask; dirty_check raises DIRTY_CHANNELS itself
        // when it handles this flag.
        dirty[DIRTY_LIGHTS] = 1;
    }
}

void dlemu::set_light_color(u32 index, u8 r, u8 g, u8 b) {
    // The index wraps at eight records, so 9 writes record 1. The fourth colour byte keeps its
    // value.
    dl_light& l = lights[index & 7];
    l.color[0] = r;
    l.color[1] = g;
    l.color[2] = b;
    dirty[DIRTY_LIGHTS] = 1;
}

void dlemu::set_fog_factors(s16 multiplier, s16 offset) {
    fog_multiplier = multiplier;
    fog_offset = offset;
    dirty[DIRTY_FOG] = 1;
}

// ---- Start of a walk ------------------------------------------------------

void dlemu::draw_state_init() {
    PSMTXIdentity(view_mtx);
    PSMTXIdentity(model_view[0]);
    PSMTXIdentity(position_mtx[0]);
    PSMTXIdentity(normal_mtx);
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) projection[r][c] = r == c ? 1.0f : 0.0f;
    // Top 1, bottom -1, left -1, right 1: the unit square that the rectangle functions place their
    // corners in.
    C_MTXOrtho(unit_ortho, 1.0f, -1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
    // GX's own state is unknown at the start of a walk, so flags are raised here to make the first
    // primitive push the recorded values even if no command changes them.
    for (int i = 0; i <= DIRTY_MATRIX_CMD; i++) dirty[i] = 1;
    dirty[DIRTY_LIGHTS] = 1;
    dirty[DIRTY_CHANNELS] = 1;
    texedge_alpha = 144;
    // 32 is also what dl_G_TEXTURE chooses for a zero scale.
    tex_scale_s = 32.0f;
    tex_scale_t = 32.0f;
}

// ---- The dirty check --------------------------------------------------------

void dlemu::set_fog() {
    // Cleared whether fog ends up on or off: switching it off is one GX call
    // per change like everything else, not one before every primitive.
    dirty[DIRTY_FOG] = 0;
    // The multiplier test also guards the two integer divisions below.
    const bool on = (othermode_l >> 30) == 3 && (geometry_mode & 0x10000) && fog_multiplier != 0;
    if (!on) {
        GXSetFog(GX_FOG_NONE, 0.0f, 0.0f, 0.0f, 0.0f, GXColor{0, 0, 0, 0});
        return;
    }
    // Recovers the fog range on a depth scale of 0 to 1000. Multiplier 1280 and offset -1024 give
    // start = 500 + 400 = 900 and end = 900 + 100 = 1000.
    const s32 start = 500 - fog_offset * 500 / fog_multiplier;
    const s32 end = start + 128000 / fog_multiplier;
    const f32 a = projection[2][2];
    const f32 b = projection[2][3];
    // Eye-space z that the projection maps to the normalised depth v.
    auto eye_z = [&](f32 v) { return proj_type == 0 ? -b / (a + v) : (v - b) / a; };
    // Eye space looks down negative z while GX wants positive distances, hence the minus. For end
    // = 1000 the normalised depth is 0, which a perspective matrix built by dl_G_MTX maps back to
    // far_z.
    const f32 near_depth = -eye_z(((f32)(u32)start - 1000.0f) / 1064.0f);
    const f32 far_depth = -eye_z(((f32)(u32)end - 1000.0f) / 1016.0f);
    GXSetFog(GX_FOG_PERSP_LIN, near_depth, far_depth, near_z, far_z, rgba_word(fog_color));
}

// Bit 0x10 asks for the depth compare and 0x20 for the depth write. The result is kept in the
// zmode fields and sent with one call at the end.
void dlemu::set_depth_mode() {
    const bool decal = (othermode_l & 0xC00) == 0xC00;
    if (othermode_l & 0x10) {
        zmode_compare = 1;
        if (decal) {
            const u32 g = geometry_mode & 0x30;
            // The compare matches the nudge in set_position: 0 pulls the point nearer and tests
            // LEQUAL, 0x10 pushes it away and tests GEQUAL. Change both together.
            zmode_func = g == 0 ? GX_LEQUAL : g == 0x10 ? GX_GEQUAL : g == 0x20 ? GX_EQUAL : GX_ALWAYS;
            // Geometry bits 0x40 and 0x10 together make a pass that writes destination alpha and
            // no colour; set_blend_mode's 0x40 preset then blends by that alpha.
            if ((geometry_mode & 0x40) && g == 0x10) {
                GXSetColorUpdate(GX_FALSE);
                GXSetAlphaUpdate(GX_TRUE);
            } else {
                GXSetColorUpdate(GX_TRUE);
                GXSetAlphaUpdate(GX_FALSE);
            }
        } else {
            zmode_func = GX_LESS;
        }
        zmode_update = (othermode_l & 0x20) ? 1 : 0;
    } else if (othermode_l & 0x20) {
        // GX writes no depth while the compare is off, so a write without a test needs the compare
        // on with a function that passes everything.
        zmode_compare = 1;
        zmode_func = GX_ALWAYS;
        zmode_update = 1;
    } else {
        zmode_compare = 0;
        zmode_func = GX_ALWAYS;
        zmode_update = 0;
    }
    GXSetZMode(zmode_compare, (GXCompare)zmode_func, zmode_update);
}

void dlemu::set_blend_mode() {
    const bool decal = (othermode_l & 0xC00) == 0xC00;
    const u32 preset = geometry_mode & 0x70;
    // The decal presets must be tested before the general blend: a decal's mode word may also have
    // 0x4000 and 0x40 set, and would otherwise blend by source alpha.
    if (decal && preset == 0x50)
        GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_NOOP);
    else if (decal && preset == 0x40)
        GXSetBlendMode(GX_BM_BLEND, GX_BL_DSTALPHA, GX_BL_INVDSTALPHA, GX_LO_NOOP);
    else if ((othermode_l & 0x4000) && (othermode_l & 0x40))
        GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_NOOP);
    else
        GXSetBlendMode(GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_NOOP);
}

void dlemu::set_alpha_test() {
    const bool threshold = (othermode_l & 3) == 1;
    const bool cutout = (othermode_l & 0x3008) == 0x3008 && (othermode_l & 0xB00) == 0;
    // The two tests are ANDed and an unused one becomes ALWAYS, so it has no effect. With both on,
    // a pixel must reach the blend colour's alpha and texedge_alpha.
    GXSetAlphaCompare(threshold ? GX_GEQUAL : GX_ALWAYS, (u8)blend_color, GX_AOP_AND,
                      cutout ? GX_GEQUAL : GX_ALWAYS, texedge_alpha);
    // Depth may be tested before texturing only if no pixel can be dropped by alpha; otherwise cut
    // pixels would still write their depth.
    GXSetZCompLoc(!threshold && !cutout ? GX_TRUE : GX_FALSE);
}

void dlemu::set_cull_mode() {
    const bool front = geometry_mode & 0x200;
    const bool back = geometry_mode & 0x400;
    GXSetCullMode(front && back ? GX_CULL_ALL : front ? GX_CULL_FRONT : back ? GX_CULL_BACK : GX_CULL_NONE);
}

void dlemu::set_lights() {
    const u32 n = num_lights > DL_MAX_LIGHTS ? (u32)DL_MAX_LIGHTS : (u32)num_lights;
    for (u32 i = 0; i < n; i++) {
        const dl_light& l = lights[i];
        GXLightObj obj;
        std::memset(&obj, 0, sizeof(obj));
        GXInitLightPos(&obj, l.x, l.y, l.z);
        // k0 tells the two kinds apart: load_light stores at least 0.5625 for a light with a
        // position and 0 for a directional one.
        if (l.k0 != 0.0f) {
            GXInitLightDir(&obj, 1.0f, 0.0f, 0.0f);
            GXInitLightAttn(&obj, 0.0f, 0.0f, 0.0f, l.k0, l.k1, l.k2);
        } else {
            GXInitLightDir(&obj, 0.0f, 0.0f, 0.0f);
            GXInitLightAttn(&obj, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
        }
        GXInitLightColor(&obj, GXColor{l.color[0], l.color[1], l.color[2], l.color[3]});
        // Light i takes GX bit i, matching the mask (1 << n) - 1 in set_channels. With n = 2,
        // records 0 and 1 are lights and record 2 is the ambient colour.
        GXLoadLightObjImm(&obj, (GXLightID)(1u << i));
    }
    const dl_light& amb = lights[n];
    GXSetChanAmbColor(GX_COLOR0A0, GXColor{amb.color[0], amb.color[1], amb.color[2], amb.color[3]});
}

void dlemu::set_channels() {
    if (geometry_mode & 0x20000) {
        const u32 n = num_lights > DL_MAX_LIGHTS ? (u32)DL_MAX_LIGHTS : (u32)num_lights;
        // With lighting on, the first three vertex colour bytes hold the normal, so the material
        // colour comes from the register. The fourth byte is still alpha, which is why the alpha
        // channel below reads the vertex.
        GXSetChanCtrl(GX_COLOR0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, (1u << n) - 1, GX_DF_CLAMP,
                      (geometry_mode & 0x400000) ? GX_AF_SPOT : GX_AF_NONE);
        GXSetChanCtrl(GX_ALPHA0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
    } else {
        GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
    }
}

// Bit 0x2000 asks for filtering; 0x200000, the bit under which rectangles bypass the combiner,
// overrules it.
bool dlemu::bilerp_on() const { return (othermode_h & 0x2000) && !(othermode_h & 0x200000); }

void dlemu::refresh_selkor_tile(int t) {
    const TexInfo& ti = tex_info[t];
    const u32 w = tile_selkor[t];
    // Wrap modes sit in bits 8-11 of the word and the palette number in bits 12-15. The low byte
    // holds the shifts that texture_matrix reads.
    const GXTexWrapMode wrap_s = (GXTexWrapMode)((w >> 10) & 3);
    const GXTexWrapMode wrap_t = (GXTexWrapMode)((w >> 8) & 3);
    const u16 fmt = cvtTarnToSlr(ti.format, ti.size);
    if (ti.format == 2)
        GXInitTexObjCI(&tex_obj[t], ti.image, ti.width, ti.height, (GXCITexFmt)fmt, wrap_s, wrap_t, GX_FALSE,
                       (w >> 12) & 15);
    else
        GXInitTexObj(&tex_obj[t], ti.image, ti.width, ti.height, (GXTexFmt)fmt, wrap_s, wrap_t, GX_FALSE);
    // Initialising a texture object selects linear filtering, so only the unfiltered case needs a
    // call, and it must come after the initialisation.
    if (!bilerp_on())
        GXInitTexObjLOD(&tex_obj[t], GX_NEAR, GX_NEAR, 0.0f, 0.0f, 0.0f, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(&tex_obj[t], (GXTexMapID)t);
}

// Call before GXBegin, since state can't change inside a primitive. A negative first_tile skips
// textures. Otherwise the tiles from first_tile to first_tile + extra_tiles + 1 are refreshed,
// wrapping at eight: 7 with 0 extra covers tiles 7 and 0.
void dlemu::dirty_check(int first_tile, int extra_tiles, int want_texture_matrix) {
    if (dirty[DIRTY_PRIM_COLOR]) {
        dirty[DIRTY_PRIM_COLOR] = 0;
        GXSetTevColor(GX_TEVREG1, packed_word(prim_color));
    }
    if (dirty[DIRTY_ENV_COLOR]) {
        dirty[DIRTY_ENV_COLOR] = 0;
        GXSetTevColor(GX_TEVREG2, packed_word(env_color));
    }
    if (dirty[DIRTY_FOG]) set_fog();
    if (dirty[DIRTY_FILL_COLOR] || dirty[DIRTY_FILL_LOD]) {
        dirty[DIRTY_FILL_COLOR] = 0;
        dirty[DIRTY_FILL_LOD] = 0;
        GXSetTevColor(GX_TEVREG0, GXColor{fill_rgb[0], fill_rgb[1], fill_rgb[2], prim_lod_frac});
    }
    if (dirty[DIRTY_COMBINE] || dirty[DIRTY_OTHERMODE_H]) {
        // This flag is cleared before combine() and DIRTY_OTHERMODE_H after it, so the second one
        // still stands while combine() runs.
        dirty[DIRTY_COMBINE] = 0;
        combine();
        dirty[DIRTY_OTHERMODE_H] = 0;
    }
    // Depth and blending read both mode words, so a change in either repeats them. The alpha test
    // depends on the first alone and culling on the second.
    if (dirty[DIRTY_OTHERMODE_L] || dirty[DIRTY_GEOMETRY]) {
        set_depth_mode();
        set_blend_mode();
        if (dirty[DIRTY_OTHERMODE_L]) {
            dirty[DIRTY_OTHERMODE_L] = 0;
            // set_alpha_test sends the current blend colour anyway; clearing the flag here avoids
            // a second call below.
            dirty[DIRTY_BLEND_COLOR] = 0;
            set_alpha_test();
        }
        if (dirty[DIRTY_GEOMETRY]) {
            dirty[DIRTY_GEOMETRY] = 0;
            set_cull_mode();
        }
    }
    // The alpha test's threshold is the blend colour's alpha: a new blend
    // colour under unchanged modes must still reach it, or the next
    // primitive is cut against the previous threshold.
    if (dirty[DIRTY_BLEND_COLOR]) {
        dirty[DIRTY_BLEND_COLOR] = 0;
        set_alpha_test();
    }
    if (dirty[DIRTY_LIGHTS]) {
        dirty[DIRTY_LIGHTS] = 0;
        // Lights come before channels because a new light count changes the channel's light mask.
        dirty[DIRTY_CHANNELS] = 1;
        set_lights();
    }
    if (dirty[DIRTY_CHANNELS]) {
        dirty[DIRTY_CHANNELS] = 0;
        set_channels();
    }
    if (first_tile >= 0) {
        // Must be read before the loop, which clears the tile flags. If the caller doesn't want
        // the matrix, the flag stays up for the next one that does.
        if (dirty[DIRTY_TILE0] || dirty[DIRTY_TILE0 + 1]) dirty[DIRTY_TEXTURE_MATRIX] = 1;
        for (int i = first_tile; i <= first_tile + extra_tiles + 1; i++) {
            const int t = i & 7;
            if (!dirty[DIRTY_TILE0 + t]) continue;
            dirty[DIRTY_TILE0 + t] = 0;
            if (tile_selkor_on[t])
                refresh_selkor_tile(t);
            else
                setup_texture_tile(t);
        }
        if (dirty[DIRTY_TEXTURE_MATRIX] && want_texture_matrix) {
            dirty[DIRTY_TEXTURE_MATRIX] = 0;
            texture_matrix();
        }
    }
    if (dirty[DIRTY_PROJECTION]) {
        dirty[DIRTY_PROJECTION] = 0;
        GXSetProjection(projection, proj_type ? GX_ORTHOGRAPHIC : GX_PERSPECTIVE);
    }
}
