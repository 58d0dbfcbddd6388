// The Vulkan back end on Mesa's lavapipe under Xvfb, with the Khronos
// validation layer logging to a file: GX and UI scenes drawn through OpenGL
// and through Vulkan (uber pipelines shared across raster states and per
// raster key, specialised pipelines, multisampling)
// are read back and compared pixel by pixel, and any validation error fails.
#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pc_gfx_vk.h"
#include "gx_base_state.h"
#include "pc_gx_config.h"
#include "pc_gx_state.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "pi_test.h"
#include "sdk/gx.h"
#include "sdk/vi.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <imgui.h>
#include <link.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr s32 kSize = 256;
using Image = std::vector<u8>;

GXColor rgba(u8 r, u8 g, u8 b, u8 a) { return GXColor{r, g, b, a}; }

struct Px {
    int r, g, b, a;
};

// A GX RGBA8 texture: 4 x 4 tiles, 32 bytes of alpha-red pairs then 32 of
// green-blue pairs.
std::vector<u8> encode_rgba8(int w, int h, const std::function<Px(int, int)>& texel) {
    std::vector<u8> out;
    for (int ty = 0; ty < h; ty += 4)
        for (int tx = 0; tx < w; tx += 4) {
            u8 ar[32], gb[32];
            for (int i = 0; i < 16; i++) {
                const Px p = texel(tx + i % 4, ty + i / 4);
                ar[2 * i] = (u8)p.a;
                ar[2 * i + 1] = (u8)p.r;
                gb[2 * i] = (u8)p.g;
                gb[2 * i + 1] = (u8)p.b;
            }
            out.insert(out.end(), ar, ar + 32);
            out.insert(out.end(), gb, gb + 32);
        }
    return out;
}

// 16-bit GX texels (RGB565, RGB5A3, IA8) in 4 x 4 tiles, big-endian.
std::vector<u8> encode16(int w, int h, const std::function<u16(int, int)>& texel) {
    std::vector<u8> out;
    for (int ty = 0; ty < h; ty += 4)
        for (int tx = 0; tx < w; tx += 4)
            for (int i = 0; i < 16; i++) {
                const u16 v = texel(tx + i % 4, ty + i / 4);
                out.push_back((u8)(v >> 8));
                out.push_back((u8)v);
            }
    return out;
}

// 8-bit GX texels (I8) in 8 x 4 tiles.
std::vector<u8> encode8(int w, int h, const std::function<u8(int, int)>& texel) {
    std::vector<u8> out;
    for (int ty = 0; ty < h; ty += 4)
        for (int tx = 0; tx < w; tx += 8)
            for (int i = 0; i < 32; i++) out.push_back(texel(tx + i % 8, ty + i / 8));
    return out;
}

void base_state(GXColor clear) {
    gx_test::base_state(clear);
    GXSetScissor(0, 0, 640, 480);
}

using gx_test::quad;

void load_texture(const std::vector<u8>& data, int w, int h, GXTexFmt fmt, GXTexMapID map, GXTexObj* obj,
                  GXTexFilter filter = GX_NEAR) {
    GXInitTexObj(obj, const_cast<u8*>(data.data()), (u16)w, (u16)h, fmt, GX_REPEAT, GX_CLAMP, GX_FALSE);
    GXInitTexObjLOD(obj, filter, filter, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(obj, map);
}

// ---------------------------------------------------------------------------
// Scenes: each draws one frame from a cleared window.

std::vector<u8>& tex_rgba8() {
    static std::vector<u8> t = encode_rgba8(8, 8, [](int x, int y) {
        return Px{x * 32, y * 32, (x ^ y) * 30, 64 + 24 * ((x + y) & 7)};
    });
    return t;
}

void scene_primitives() {
    base_state(rgba(20, 20, 40, 255));
    const GXColor corners[4] = {rgba(255, 0, 0, 255), rgba(0, 255, 0, 255), rgba(0, 0, 255, 255),
                                rgba(255, 255, 0, 255)};
    const f32 qv[4][2] = {{0, 0}, {300, 0}, {300, 200}, {0, 200}};
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (int i = 0; i < 4; i++) {
        GXPosition2f32(qv[i][0], qv[i][1]);
        GXColor4u8(corners[i].r, corners[i].g, corners[i].b, 255);
    }
    GXEnd();
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    GXPosition2f32(340, 10);
    GXColor4u8(255, 0, 255, 255);
    GXPosition2f32(630, 10);
    GXColor4u8(0, 255, 255, 255);
    GXPosition2f32(480, 200);
    GXColor4u8(255, 255, 255, 255);
    GXEnd();
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 4);
    const f32 sv[4][2] = {{10, 240}, {10, 460}, {300, 240}, {300, 460}};
    for (int i = 0; i < 4; i++) {
        GXPosition2f32(sv[i][0], sv[i][1]);
        GXColor4u8((u8)(60 * i), 200, (u8)(255 - 60 * i), 255);
    }
    GXEnd();
    GXBegin(GX_TRIANGLEFAN, GX_VTXFMT0, 5);
    const f32 fv[5][2] = {{480, 350}, {360, 240}, {600, 240}, {620, 460}, {360, 460}};
    for (int i = 0; i < 5; i++) {
        GXPosition2f32(fv[i][0], fv[i][1]);
        GXColor4u8(200, (u8)(50 * i), 100, 255);
    }
    GXEnd();
    GXBegin(GX_LINES, GX_VTXFMT0, 4);
    GXPosition2f32(20, 220);
    GXColor4u8(255, 255, 255, 255);
    GXPosition2f32(620, 221);
    GXColor4u8(255, 255, 255, 255);
    GXPosition2f32(320, 5);
    GXColor4u8(0, 255, 0, 255);
    GXPosition2f32(321, 470);
    GXColor4u8(0, 255, 0, 255);
    GXEnd();
    // Seven quad vertices: the last three are ignored.
    GXBegin(GX_QUADS, GX_VTXFMT0, 7);
    const f32 q7[7][2] = {{400, 380}, {440, 380}, {440, 420}, {400, 420}, {500, 380}, {540, 380}, {540, 420}};
    for (auto& p : q7) {
        GXPosition2f32(p[0], p[1]);
        GXColor4u8(255, 128, 0, 255);
    }
    GXEnd();
}

void scene_tev_presets() {
    base_state(rgba(0, 0, 0, 255));
    GXTexObj obj;
    load_texture(tex_rgba8(), 8, 8, GX_TF_RGBA8, GX_TEXMAP0, &obj);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    const GXTevMode modes[5] = {GX_MODULATE, GX_DECAL, GX_BLEND, GX_REPLACE, GX_PASSCLR};
    for (int i = 0; i < 5; i++) {
        GXSetTevOp(GX_TEVSTAGE0, modes[i]);
        quad(128.0f * i, 0, 128.0f * i + 120, 480, rgba(100, 150, 250, 200));
    }
}

void scene_random_stages() {
    base_state(rgba(0, 0, 0, 255));
    std::mt19937 rng(1234);
    GXTexObj obj;
    load_texture(tex_rgba8(), 8, 8, GX_TF_RGBA8, GX_TEXMAP0, &obj);
    GXSetTevColor(GX_TEVREG0, rgba(200, 40, 90, 160));
    GXSetTevColor(GX_TEVREG1, rgba(30, 220, 60, 90));
    GXSetTevColor(GX_TEVREG2, rgba(120, 120, 250, 240));
    const f32 k[4][4] = {{0.25f, 0.5f, 0.75f, 0.125f}, {1, 0.05f, 0.4f, 0.85f}, {0, 0.6f, 0, 0}, {0, 0, 0, 0.9f}};
    std::memcpy(g_gx.kcolor, k, sizeof(k));
    g_gx.dirty |= PC_GX_DIRTY_KCOLORS;
    for (int cell = 0; cell < 16; cell++) {
        const int stages = 1 + (int)(rng() % 4);
        GXSetNumTevStages((u8)stages);
        for (int s = 0; s < stages; s++) {
            const GXTevStageID st = (GXTevStageID)s;
            GXSetTevOrder(st, GX_TEXCOORD0, (rng() % 2) ? GX_TEXMAP0 : GX_TEXMAP_NULL, GX_COLOR0A0);
            auto c = [&] { return (GXTevColorArg)(rng() % 16); };
            auto a = [&] { return (GXTevAlphaArg)(rng() % 8); };
            GXSetTevColorIn(st, c(), c(), c(), c());
            GXSetTevAlphaIn(st, a(), a(), a(), a());
            GXSetTevColorOp(st, (GXTevOp)(rng() % 2), (GXTevBias)(rng() % 3), (GXTevScale)(rng() % 4), GX_TRUE,
                            (GXTevRegID)(rng() % 4));
            GXSetTevAlphaOp(st, (GXTevOp)(rng() % 2), (GXTevBias)(rng() % 3), (GXTevScale)(rng() % 4), GX_TRUE,
                            (GXTevRegID)(rng() % 4));
            GXSetTevKColorSel(st, (GXTevKColorSel)(rng() % 2 ? 12 + rng() % 2 : rng() % 8));
            GXSetTevKAlphaSel(st, (GXTevKAlphaSel)(rng() % 8));
        }
        // The last stage writes the previous register, as the game's do.
        GXSetTevColorOp((GXTevStageID)(stages - 1), GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
        GXSetTevAlphaOp((GXTevStageID)(stages - 1), GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
        const f32 x = 160.0f * (cell % 4), y = 120.0f * (cell / 4);
        quad(x, y, x + 150, y + 110, rgba((u8)(rng() % 256), (u8)(rng() % 256), (u8)(rng() % 256), 255));
    }
}

void scene_fog_lights() {
    base_state(rgba(0, 0, 0, 255));
    GXSetFog(GX_FOG_ORTHO_LIN, 0, 1, 0.1f, 1, rgba(0, 0, 255, 255));
    quad(0, 0, 320, 240, rgba(255, 0, 0, 255), -0.5f);
    quad(320, 0, 640, 240, rgba(255, 0, 0, 255), 0.5f);
    GXSetFog(GX_FOG_NONE, 0, 1, 0.1f, 1, rgba(0, 0, 255, 255));
    GXSetChanCtrl(GX_COLOR0, GX_TRUE, GX_SRC_REG, GX_SRC_VTX, 0x0F, GX_DF_CLAMP, GX_AF_NONE);
    GXSetChanAmbColor(GX_COLOR0A0, rgba(0x20, 0x20, 0x20, 0xFF));
    GXLightObj lights[4];
    for (int i = 0; i < 4; i++) {
        GXInitLightPos(&lights[i], (f32)i - 1.5f, 0.5f, 1.0f);
        GXInitLightColor(&lights[i], rgba((u8)(0x40 * i), 0x30, 0x60, 0xFF));
        GXLoadLightObjImm(&lights[i], (GXLightID)(1 << i));
    }
    quad(0, 240, 640, 480, rgba(200, 200, 200, 255));
}

void scene_blend() {
    base_state(rgba(51, 102, 153, 255));
    const struct {
        GXBlendMode type;
        GXBlendFactor s, d;
    } modes[] = {
        {GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA}, {GX_BM_LOGIC, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA},
        {GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA}, {GX_BM_BLEND, GX_BL_INVSRCALPHA, GX_BL_SRCALPHA},
        {GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE},             {GX_BM_BLEND, GX_BL_ZERO, GX_BL_ONE},
        {GX_BM_BLEND, GX_BL_DSTCLR, GX_BL_ZERO},         {GX_BM_BLEND, GX_BL_ZERO, GX_BL_SRCCLR},
        {GX_BM_BLEND, GX_BL_INVDSTCLR, GX_BL_INVSRCCLR}, {GX_BM_SUBTRACT, GX_BL_ZERO, GX_BL_ZERO},
        {GX_BM_BLEND, GX_BL_DSTALPHA, GX_BL_INVDSTALPHA},
    };
    int i = 0;
    for (const auto& m : modes) {
        GXSetBlendMode(m.type, m.s, m.d, GX_LO_COPY);
        const f32 x = 160.0f * (i % 4), y = 160.0f * (i / 4);
        quad(x, y, x + 150, y + 150, rgba(200, 100, 50, 128));
        i++;
    }
}

void scene_depth_cull_mask() {
    base_state(rgba(10, 20, 30, 255));
    GXSetZMode(GX_TRUE, GX_LESS, GX_TRUE);
    quad(0, 0, 320, 240, rgba(255, 0, 0, 255), 0.0f);
    quad(0, 0, 320, 240, rgba(0, 255, 0, 255), 0.5f);
    quad(100, 60, 220, 180, rgba(0, 0, 255, 255), -0.5f);
    GXSetZMode(GX_TRUE, GX_GREATER, GX_FALSE);
    quad(0, 120, 320, 240, rgba(255, 255, 0, 255), 0.8f);
    GXSetZMode(GX_FALSE, GX_NEVER, GX_FALSE);
    for (int m = 0; m < 4; m++) {
        GXSetCullMode((GXCullMode)m);
        for (int r = 0; r < 2; r++) {
            const f32 x = 330.0f + 75.0f * m, y = 10.0f + 110.0f * r;
            GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
            GXColor4u8(255, 255, 255, 255);
            GXPosition2f32(x, y);
            GXPosition2f32(r ? x : x + 70, r ? y + 100 : y);
            GXPosition2f32(r ? x + 70 : x, r ? y : y + 100);
            GXEnd();
        }
    }
    GXSetCullMode(GX_CULL_NONE);
    GXSetColorUpdate(GX_FALSE);
    quad(0, 250, 200, 480, rgba(255, 255, 255, 255));
    GXSetColorUpdate(GX_TRUE);
    GXSetScissor(250, 300, 200, 100);
    quad(200, 250, 640, 480, rgba(255, 0, 255, 255));
    GXSetScissor(0, 0, 640, 480);
}

void scene_textures() {
    base_state(rgba(0, 0, 0, 255));
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    static const std::vector<u8> t565 =
        encode16(8, 8, [](int x, int y) { return (u16)((x * 4) << 11 | (y * 8) << 5 | ((x ^ y) * 4)); });
    static const std::vector<u8> t5a3 =
        encode16(8, 8, [](int x, int y) { return (u16)(x < 4 ? 0x8000 | (x << 11) | (y << 6) | 31 : (y << 12) | 0x0F0F); });
    static const std::vector<u8> tia8 = encode16(8, 8, [](int x, int y) { return (u16)((x * 32) << 8 | (y * 32)); });
    static const std::vector<u8> ti8 = encode8(8, 8, [](int x, int y) { return (u8)(x * 30 + y * 2); });
    struct T {
        const std::vector<u8>* data;
        GXTexFmt fmt;
    } texs[] = {{&tex_rgba8(), GX_TF_RGBA8}, {&t565, GX_TF_RGB565}, {&t5a3, GX_TF_RGB5A3},
                {&tia8, GX_TF_IA8},          {&ti8, GX_TF_I8}};
    GXTexObj obj[5];
    int i = 0;
    for (const T& t : texs) {
        load_texture(*t.data, 8, 8, t.fmt, GX_TEXMAP0, &obj[i]);
        const f32 x = 128.0f * i;
        quad(x, 0, x + 120, 240, rgba(255, 255, 255, 255));
        i++;
    }
    // Linear filtering and a second texture on stage 1.
    load_texture(tex_rgba8(), 8, 8, GX_TF_RGBA8, GX_TEXMAP0, &obj[0], GX_LINEAR);
    load_texture(t565, 8, 8, GX_TF_RGB565, GX_TEXMAP1, &obj[1]);
    GXSetNumTevStages(2);
    GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR0A0);
    GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    quad(0, 240, 640, 480, rgba(255, 255, 255, 255));
}

void scene_copy() {
    static u8 dest[64 * 64 * 4];
    base_state(rgba(0, 0, 0, 255));
    quad(0, 0, 320, 240, rgba(255, 0, 0, 255));
    quad(320, 0, 640, 240, rgba(0, 255, 0, 255));
    GXSetTexCopySrc(0, 0, 640, 240);
    GXSetTexCopyDst(320, 120, GX_TF_RGBA8, GX_FALSE);
    GXCopyTex(dest, GX_FALSE);
    GXTexObj obj;
    GXInitTexObj(&obj, dest, 64, 64, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
    GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    quad(0, 240, 640, 480, rgba(0, 0, 0, 255));
}

// UI shapes, an RGB565 and the compressed formats through the interface.
std::vector<PCGfxUIVertex> ui_rect(f32 x0, f32 y0, f32 x1, f32 y1, const u8 c[4], f32 kind = 0, f32 inner = 0) {
    const f32 px[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const f32 uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<PCGfxUIVertex> out;
    for (int i : {0, 1, 2, 0, 2, 3}) {
        PCGfxUIVertex v{};
        v.position[0] = px[i][0];
        v.position[1] = px[i][1];
        v.uv[0] = uv[i][0];
        v.uv[1] = uv[i][1];
        v.local[0] = uv[i][0] * 2 - 1;
        v.local[1] = uv[i][1] * 2 - 1;
        std::memcpy(v.color, c, 4);
        v.shape[0] = kind;
        v.shape[1] = inner;
        out.push_back(v);
    }
    return out;
}

void draw_ui(s32 tex, const std::vector<PCGfxUIVertex>& v) {
    pc_gfx_draw_ui(tex, v.data(), (s32)v.size(), nullptr, 0, kSize, kSize);
}

void ui_state() {
    const f32 black[4] = {0, 0, 0, 1};
    pc_gfx_viewport(0, 0, kSize, kSize);
    pc_gfx_scissor_test(0);
    pc_gfx_depth_test(0);
    pc_gfx_cull(0);
    pc_gfx_blend(1);
    pc_gfx_blend_func(PC_GFX_BLEND_SRC_ALPHA, PC_GFX_BLEND_INV_SRC_ALPHA);
    pc_gfx_color_write(1, 1);
    pc_gfx_clear(1, 1, black, 1.0f);
}

void scene_ui() {
    ui_state();
    const u8 red[4] = {255, 40, 40, 255}, white[4] = {255, 255, 255, 255}, teal[4] = {0, 200, 200, 180};
    draw_ui(0, ui_rect(4, 4, 60, 60, red));
    draw_ui(0, ui_rect(70, 4, 126, 60, teal, 1));
    draw_ui(0, ui_rect(136, 4, 192, 60, white, 2, 0.5f));
    std::vector<u16> px565(16 * 16);
    for (int i = 0; i < 256; i++) px565[i] = (u16)((i % 16) * 2 | ((i / 16) * 4) << 5 | ((i * 7) % 32) << 11);
    const s32 t = pc_gfx_tex_new();
    pc_gfx_tex_upload(t, 16, 16, PC_GFX_TEXFMT_RGB565, px565.data(), px565.size() * 2, 0);
    draw_ui(t, ui_rect(200, 4, 248, 52, white));
    // Compressed blocks of fixed pseudo-random bytes, where the device has them.
    std::mt19937 rng(99);
    std::vector<u8> blocks(16 * 16);
    for (u8& b : blocks) b = (u8)rng();
    const s32 fmts[3] = {PC_GFX_TEXFMT_BC1, PC_GFX_TEXFMT_BC3, PC_GFX_TEXFMT_BC7};
    s32 texs[3] = {};
    for (int i = 0; i < 3; i++) {
        const bool have = fmts[i] == PC_GFX_TEXFMT_BC7 ? pc_gfx_has_bc7() : pc_gfx_has_s3tc();
        if (!have) continue;
        texs[i] = pc_gfx_tex_new();
        const u64 size = fmts[i] == PC_GFX_TEXFMT_BC1 ? 8 * 16 : 16 * 16;
        pc_gfx_tex_upload(texs[i], 16, 16, fmts[i], blocks.data(), size, 0);
        draw_ui(texs[i], ui_rect(4 + 64.0f * i, 70, 52 + 64.0f * i, 118, white));
    }
    // Indexed.
    std::vector<PCGfxUIVertex> v = ui_rect(4, 140, 120, 250, teal);
    const u16 idx[6] = {0, 1, 2, 3, 4, 5};
    pc_gfx_draw_ui(0, v.data(), 6, idx, 6, kSize, kSize);
    pc_gfx_tex_delete(t);
    for (s32 h : texs) pc_gfx_tex_delete(h);
}

void scene_imgui() {
    ui_state();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(kSize, kSize);
    io.DeltaTime = 1.0f / 60.0f;
    gui::pc_gui_render_init();
    io.Fonts->Build();
    ImDrawData* data = nullptr;
    for (int i = 0; i < 3; i++) {
        ImGui::NewFrame();
        ImGui::ShowDemoWindow();
        ImGui::Render();
        data = ImGui::GetDrawData();
    }
    gui::pc_gui_render_draw(data, kSize, kSize, true);
    ImGui::DestroyContext();
}

struct Scene {
    const char* name;
    void (*draw)();
};
const Scene kScenes[] = {
    {"primitives", scene_primitives}, {"tev presets", scene_tev_presets}, {"random stages", scene_random_stages},
    {"fog and lights", scene_fog_lights}, {"blend modes", scene_blend}, {"depth, cull, mask", scene_depth_cull_mask},
    {"textures", scene_textures}, {"copy", scene_copy}, {"ui shapes", scene_ui}, {"imgui", scene_imgui},
};
constexpr int kSceneCount = sizeof(kScenes) / sizeof(kScenes[0]);
const std::vector<int> kSpecScenes = {1, 2, 3, 6};
const std::vector<int> kMsaaScenes = {0, 8};
// The scenes that switch blending, depth, culling and write masks most.
const std::vector<int> kRasterScenes = {4, 5, 8};

// ---------------------------------------------------------------------------

// Every driver loaded so far stays loaded (the leak checker needs their
// names; see the OpenGL window tests).
void pin_drivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "vulkan_lvp") ||
                         std::strstr(name, "VkLayer")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

struct RunImages {
    bool opened = false;
    s32 built = 0;          // specialised pipelines the worker finished
    u64 spec_draws = 0, variant_draws = 0, uber_draws = 0;  // GX draws by pipeline
    bool configs = false;   // the configuration file existed after the run
    u32 dynamic_fields = 0; // the raster-key fields the device set at draw time
    s32 uber_pipelines = 0, ui_pipelines = 0;  // built
    // Specialised pipelines built, the configurations among them, and
    // those built under a key that is not the one the device shares.
    s32 spec_pipelines = 0, spec_configs = 0, spec_unshared = 0;
    std::string output;
    std::vector<Image> images;
};

// Opens a renderer, draws every scene (twice with specialised pipelines: the
// first round queues them, the second draws with them once built), reads
// each frame back and closes. With variants_only the uber variants draw in
// place of the specialised pipelines; with per_key one uber and UI pipeline
// per raster key is built, as on a device without dynamic raster state.
RunImages render_all(s32 api, s32 msaa, s32 specialized, const std::vector<int>& scenes, s32 variants_only = 0,
                     s32 per_key = 0) {
    RunImages run;
    g_pc_settings.specialized_shaders = specialized;
    g_pc_settings.vsync = 0;
    testing::internal::CaptureStdout();
    run.opened = pc_gfx_open_window(api, "vulkan test", kSize, kSize, SDL_WINDOW_SHOWN, msaa) == 1;
    pin_drivers();
    if (!run.opened) {
        run.output = testing::internal::GetCapturedStdout();
        return run;
    }
    pc_gfx_drawable_size(&g_pc_window_w, &g_pc_window_h);
    pc_gfx_set_vsync(0);
    pc_gx_init();
    g_pc_vi_skip = 0;
    if (api == PC_GFX_API_VULKAN) {
        vk.variants_only = variants_only;
        vk.per_key_pipelines = per_key;
    }
    const int rounds = (api == PC_GFX_API_VULKAN && specialized) ? 2 : 1;
    for (int round = 0; round < rounds; round++) {
        if (round == 1) {
            // Wait for the worker to drain its queue.
            for (int i = 0; i < 6000; i++) {
                SDL_LockMutex(vk.queue_mutex);
                const s32 left = vk.queue_count;
                SDL_UnlockMutex(vk.queue_mutex);
                bool busy = left > 0;
                for (u32 s = 0; !busy && s < PC_VK_PIPE_SLOTS; s++)
                    busy = vk.pipe_table[s].used && SDL_AtomicGet(&vk.pipe_table[s].state) == PC_VK_PIPE_QUEUED;
                if (!busy) break;
                SDL_Delay(10);
            }
        }
        run.images.clear();
        for (int index : scenes) {
            const Scene& s = kScenes[index];
            s.draw();
            Image img((size_t)kSize * kSize * 4);
            pc_gfx_read_pixels(0, 0, kSize, kSize, 1, img.data());
            run.images.push_back(std::move(img));
            pc_gfx_present();
        }
    }
    run.built = vk.built_count;
    run.spec_draws = vk.stat_spec_draws;
    run.variant_draws = vk.stat_variant_draws;
    run.uber_draws = vk.stat_uber_draws;
    if (api == PC_GFX_API_VULKAN) {
        run.dynamic_fields = vk.dynamic_fields;
        for (u32 i = 0; i < PC_VK_PIPE_SLOTS; i++) {
            const PCVkPipeEntry& e = vk.pipe_table[i];
            if (!e.used || !e.pipeline) continue;
            if (e.kind == PC_VK_KIND_UBER) run.uber_pipelines++;
            if (e.kind == PC_VK_KIND_UI) run.ui_pipelines++;
            if (e.kind != PC_VK_KIND_SPEC) continue;
            run.spec_pipelines++;
            if (e.key != vk_shared_key(e.key, vk.dynamic_fields)) run.spec_unshared++;
            bool seen = false;
            for (u32 j = 0; j < i && !seen; j++) {
                const PCVkPipeEntry& o = vk.pipe_table[j];
                seen = o.used && o.pipeline && o.kind == PC_VK_KIND_SPEC &&
                       std::memcmp(o.config, e.config, PC_VK_CFG_BYTES) == 0;
            }
            if (!seen) run.spec_configs++;
        }
    }
    pc_gx_shutdown();
    pc_gfx_close_window();
    run.configs = !pi_test::read_file("shader_cache/vulkan_configs.bin").empty();
    run.output = testing::internal::GetCapturedStdout();
    return run;
}

// Share of pixels whose red, green and blue are each within 2 levels.
double agreement(const Image& a, const Image& b, std::string* where) {
    size_t good = 0, n = a.size() / 4;
    int first_bad = -1;
    for (size_t i = 0; i < n; i++) {
        bool ok = true;
        for (int c = 0; c < 3; c++) ok = ok && std::abs((int)a[i * 4 + c] - (int)b[i * 4 + c]) <= 2;
        if (ok) good++;
        else if (first_bad < 0) first_bad = (int)i;
    }
    if (first_bad >= 0 && where) {
        const size_t i = (size_t)first_bad;
        *where = "first difference at (" + std::to_string(i % kSize) + ", " + std::to_string(i / kSize) + "): " +
                 std::to_string(a[i * 4]) + "," + std::to_string(a[i * 4 + 1]) + "," + std::to_string(a[i * 4 + 2]) +
                 " against " + std::to_string(b[i * 4]) + "," + std::to_string(b[i * 4 + 1]) + "," +
                 std::to_string(b[i * 4 + 2]);
    }
    return (double)good / (double)n;
}

// Turns the validation layer on for the instances made from here on and
// returns its log. The layer reads its settings once a process, at its
// first instance, and starts the log anew with each instance: every suite
// here shares one configuration (errors, and warnings with the
// best-practice checks) in a folder that lasts as long as the process.
const std::string& use_validation_layer() {
    static const std::string folder = [] {
        std::string made = (std::filesystem::temp_directory_path() / "pi-vk-validation-XXXXXX").string();
        if (!mkdtemp(made.data())) made = std::filesystem::temp_directory_path().string();
        static const std::string removed_at_exit = made;
        std::atexit([] { std::filesystem::remove_all(removed_at_exit); });
        return made;
    }();
    static const std::string log = folder + "/validation.log";
    static const std::string settings = folder + "/vk_layer_settings.txt";
    if (!std::filesystem::exists(settings))
        pi_test::write_text(settings, "khronos_validation.debug_action = VK_DBG_LAYER_ACTION_LOG_MSG\n"
                                      "khronos_validation.report_flags = error,warn\n"
                                      "khronos_validation.enables = VK_VALIDATION_FEATURE_ENABLE_BEST_PRACTICES_EXT\n"
                                      "khronos_validation.log_filename = " + log + "\n");
    setenv("VK_INSTANCE_LAYERS", "VK_LAYER_KHRONOS_validation", 1);
    setenv("VK_LAYER_SETTINGS_PATH", settings.c_str(), 1);
    return log;
}

class GfxVulkan : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        scratch_ = new pi_test::ScratchDir();
        log_path_ = new std::string(use_validation_layer());
        ASSERT_EQ(pc_sdl_init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Every scene on both renderers; the specialised pipelines on the
        // scenes with many shader configurations; multisampling as a smoke
        // run. (Each new pipeline costs lavapipe a shader compile.)
        std::vector<int> all;
        for (int i = 0; i < kSceneCount; i++) all.push_back(i);
        gl_ = new RunImages(render_all(PC_GFX_API_OPENGL, 0, 0, all));
        uber_ = new RunImages(render_all(PC_GFX_API_VULKAN, 0, 0, all));
        variant_ = new RunImages(render_all(PC_GFX_API_VULKAN, 0, 1, kSpecScenes, 1));
        spec_ = new RunImages(render_all(PC_GFX_API_VULKAN, 0, 1, kSpecScenes));
        spec_raster_ = new RunImages(render_all(PC_GFX_API_VULKAN, 0, 1, kRasterScenes));
        msaa_ = new RunImages(render_all(PC_GFX_API_VULKAN, 4, 0, kMsaaScenes));
        per_key_ = new RunImages(render_all(PC_GFX_API_VULKAN, 0, 0, kRasterScenes, 0, 1));
    }
    static void TearDownTestSuite() {
        SDL_Quit();
        delete gl_;
        delete uber_;
        delete variant_;
        delete spec_;
        delete spec_raster_;
        delete msaa_;
        delete per_key_;
        delete log_path_;
        delete scratch_;
        unsetenv("VK_INSTANCE_LAYERS");
        unsetenv("VK_LAYER_SETTINGS_PATH");
    }

    // b drew the listed scenes (all when empty); a drew every scene.
    static void compare(const RunImages& a, const RunImages& b, double need, const std::vector<int>& scenes = {}) {
        ASSERT_TRUE(a.opened) << a.output;
        ASSERT_TRUE(b.opened) << b.output;
        ASSERT_EQ(a.images.size(), (size_t)kSceneCount);
        ASSERT_EQ(b.images.size(), scenes.empty() ? (size_t)kSceneCount : scenes.size());
        for (size_t i = 0; i < b.images.size(); i++) {
            const int s = scenes.empty() ? (int)i : scenes[i];
            std::string where;
            const double share = agreement(a.images[s], b.images[i], &where);
            EXPECT_GE(share, need) << kScenes[s].name << ": " << where;
        }
    }

    static inline pi_test::ScratchDir* scratch_ = nullptr;
    static inline std::string* log_path_ = nullptr;
    static inline RunImages* gl_ = nullptr;
    static inline RunImages* uber_ = nullptr;
    static inline RunImages* variant_ = nullptr;
    static inline RunImages* spec_ = nullptr;
    static inline RunImages* spec_raster_ = nullptr;
    static inline RunImages* msaa_ = nullptr;
    static inline RunImages* per_key_ = nullptr;
};

TEST_F(GfxVulkan, OpensWithItsStartLine) {
    ASSERT_TRUE(uber_->opened) << uber_->output;
    EXPECT_NE(uber_->output.find("[PC/Vulkan] "), std::string::npos) << uber_->output;
    EXPECT_NE(uber_->output.find("x MSAA, specialized pipelines off"), std::string::npos) << uber_->output;
    EXPECT_NE(spec_->output.find("specialized pipelines on (built on a thread)"), std::string::npos) << spec_->output;
    EXPECT_NE(msaa_->output.find(", 4x MSAA"), std::string::npos) << msaa_->output;
}

TEST_F(GfxVulkan, ScenesMatchOpenGL) { compare(*gl_, *uber_, 0.995); }

TEST_F(GfxVulkan, SpecialisedPipelinesMatchTheUberOnes) {
    EXPECT_EQ(uber_->built, 0);
    EXPECT_FALSE(uber_->configs) << "no worker, no configuration file";
    EXPECT_GT(spec_->built, 4) << "the worker built the scenes' configurations";
    EXPECT_TRUE(spec_->configs);
    EXPECT_GT(spec_->spec_draws, 0u);
    EXPECT_EQ(uber_->spec_draws + uber_->variant_draws, 0u) << "uber only: nothing else draws";
    EXPECT_GT(uber_->uber_draws, 0u);
    compare(*uber_, *spec_, 0.995, kSpecScenes);
}

// The uber variants made for one stage count draw as the uber pipeline does
// (the second round draws with them once built).
TEST_F(GfxVulkan, UberVariantsMatchTheUberPipeline) {
    EXPECT_EQ(variant_->spec_draws, 0u);
    EXPECT_GT(variant_->variant_draws, 20u) << "the random stages alone draw 16 cells of one to four stages";
    compare(*uber_, *variant_, 0.995, kSpecScenes);
}

// With the raster state set at draw time, the scenes' many blend, depth,
// cull and mask states draw with one uber pipeline per topology class (the
// primitives scene meets triangles, lines and points) and one UI pipeline;
// per raster key, as without that state, they draw the same.
TEST_F(GfxVulkan, UberPipelinesAreSharedAcrossRasterStates) {
    ASSERT_TRUE(uber_->opened) << uber_->output;
    ASSERT_TRUE(per_key_->opened) << per_key_->output;
    compare(*gl_, *per_key_, 0.995, kRasterScenes);
    EXPECT_GT(per_key_->uber_pipelines, 8) << "the raster scenes alone meet many raster keys";
    if (uber_->dynamic_fields != vk_dynamic_fields(1, 1)) GTEST_SKIP() << "the device sets no raster state at draw time";
    EXPECT_LE(uber_->uber_pipelines, 3);
    EXPECT_GE(uber_->uber_pipelines, 1);
    EXPECT_EQ(uber_->ui_pipelines, 1);
}

// Specialised pipelines are shared across raster states as the uber ones
// are: a material drawn under many blend, depth, cull and mask states is
// built once per topology class, and draws as OpenGL does in each state.
TEST_F(GfxVulkan, SpecialisedPipelinesAreSharedAcrossRasterStates) {
    ASSERT_TRUE(spec_raster_->opened) << spec_raster_->output;
    compare(*gl_, *spec_raster_, 0.995, kRasterScenes);
    EXPECT_GT(spec_raster_->spec_draws, 0u);
    EXPECT_GE(spec_raster_->spec_configs, 1);
    EXPECT_EQ(spec_raster_->spec_unshared, 0);
    if (spec_raster_->dynamic_fields != vk_dynamic_fields(1, 1))
        GTEST_SKIP() << "the device sets no raster state at draw time";
    EXPECT_LE(spec_raster_->spec_pipelines, 3 * spec_raster_->spec_configs) << "one a topology class at most";
}

TEST_F(GfxVulkan, MultisampledRunDrawsTheScenes) {
    // Edges are smoothed, so only the bulk of each scene has to agree.
    compare(*uber_, *msaa_, 0.95, kMsaaScenes);
}

TEST_F(GfxVulkan, NoValidationErrors) {
    bool layer = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "VkLayer_khronos_validation"))
                *static_cast<bool*>(found) = true;
            return 0;
        },
        &layer);
    EXPECT_TRUE(layer) << "the validation layer was not loaded";
    const std::string log = pi_test::read_text(*log_path_);
    EXPECT_EQ(log.find("Validation Error"), std::string::npos) << log.substr(0, 4000);
}



// ---------------------------------------------------------------------------
// Scripted failures and life-cycle cases through substituted entry points.

namespace scripted {
int acquire_failures = 0;
VkResult acquire_error = VK_SUCCESS;
int acquire_calls = 0;
PFN_vkAcquireNextImageKHR real_acquire = nullptr;
VKAPI_ATTR VkResult VKAPI_CALL acquire(VkDevice d, VkSwapchainKHR s, u64 t, VkSemaphore sem, VkFence f, u32* i) {
    acquire_calls++;
    if (acquire_failures > 0) {
        acquire_failures--;
        return acquire_error;
    }
    return real_acquire(d, s, t, sem, f, i);
}

// Rebuilds counted by their calls: a handle's value cannot tell a new
// swapchain or surface from the old one, as the driver may hand the freed
// memory straight back.
int swapchain_creates = 0;
PFN_vkCreateSwapchainKHR real_create_swapchain = nullptr;
VKAPI_ATTR VkResult VKAPI_CALL create_swapchain(VkDevice d, const VkSwapchainCreateInfoKHR* info,
                                                const VkAllocationCallbacks* a, VkSwapchainKHR* out) {
    swapchain_creates++;
    return real_create_swapchain(d, info, a, out);
}
int surface_destroys = 0;
PFN_vkDestroySurfaceKHR real_destroy_surface = nullptr;
VKAPI_ATTR void VKAPI_CALL destroy_surface(VkInstance i, VkSurfaceKHR s, const VkAllocationCallbacks* a) {
    surface_destroys++;
    real_destroy_surface(i, s, a);
}

bool zero_extent = false;
PFN_vkGetPhysicalDeviceSurfaceCapabilitiesKHR real_caps = nullptr;
VKAPI_ATTR VkResult VKAPI_CALL caps(VkPhysicalDevice p, VkSurfaceKHR s, VkSurfaceCapabilitiesKHR* out) {
    VkResult r = real_caps(p, s, out);
    if (zero_extent) out->currentExtent = {0, 0};
    return r;
}

std::vector<VkFormat> formats;
PFN_vkGetPhysicalDeviceSurfaceFormatsKHR real_surface_formats = nullptr;
VKAPI_ATTR VkResult VKAPI_CALL surface_formats(VkPhysicalDevice device, VkSurfaceKHR surface, u32* count,
                                               VkSurfaceFormatKHR* out) {
    // The real query as well, answered in full, so that the validation
    // layer has seen the surface's formats asked for.
    u32 real_count = 0;
    real_surface_formats(device, surface, &real_count, nullptr);
    std::vector<VkSurfaceFormatKHR> real(real_count);
    real_surface_formats(device, surface, &real_count, real.data());
    if (!out) {
        *count = (u32)formats.size();
        return VK_SUCCESS;
    }
    const u32 n = std::min<u32>(*count, (u32)formats.size());
    for (u32 i = 0; i < n; i++) out[i] = {formats[i], VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
    *count = n;
    return VK_SUCCESS;
}

VkSampleCountFlags sample_mask = 0;
PFN_vkGetPhysicalDeviceProperties real_props = nullptr;
VKAPI_ATTR void VKAPI_CALL props(VkPhysicalDevice p, VkPhysicalDeviceProperties* out) {
    real_props(p, out);
    out->limits.framebufferColorSampleCounts &= sample_mask;
    out->limits.framebufferDepthSampleCounts &= sample_mask;
}

VkResult forced = VK_SUCCESS;
VKAPI_ATTR VkResult VKAPI_CALL fence_wait(VkDevice, u32, const VkFence*, VkBool32, u64) { return forced; }
PFN_vkQueueSubmit real_submit = nullptr;
VKAPI_ATTR VkResult VKAPI_CALL submit(VkQueue q, u32 n, const VkSubmitInfo* s, VkFence f) {
    if (forced != VK_SUCCESS) return forced;
    return real_submit(q, n, s, f);
}

void (*on_instance)() = nullptr;
void hook(s32 stage) {
    if (stage == 1 && on_instance) on_instance();
}
} // namespace scripted

// A record of the pipeline configuration file: raster key, configuration
// words, checksum.
constexpr size_t kConfigRecordBytes = (1 + PC_GX_CONFIG_WORDS + 1) * 4;
std::vector<u8> config_record(u32 key, const u32* config) {
    std::vector<u32> r(1 + PC_GX_CONFIG_WORDS + 1, 0);
    r[0] = key;
    std::memcpy(&r[1], config, PC_GX_CONFIG_WORDS * 4);
    u32 h = 0x811C9DC5u;
    for (size_t i = 0; i + 1 < r.size(); i++)
        for (u32 b = 0; b < 4; b++) h = (h ^ ((r[i] >> (8 * b)) & 0xFFu)) * 16777619u;
    r.back() = h;
    std::vector<u8> out(kConfigRecordBytes);
    std::memcpy(out.data(), r.data(), out.size());
    return out;
}

// A record no scene draws: points, colour written, only the last
// configuration word set (to 1000 + n).
std::vector<u8> padding_record(u32 n) {
    u32 cfg[PC_GX_CONFIG_WORDS] = {};
    cfg[PC_GX_CONFIG_WORDS - 1] = 1000 + n;
    return config_record(1u << 26, cfg);
}

// Waits (up to 30 s) until the worker has no queued pipeline, or with
// `only`, none queued among those slots.
void wait_worker(const std::vector<s32>& only = {}) {
    for (int i = 0; i < 3000; i++) {
        SDL_LockMutex(vk.queue_mutex);
        bool busy = only.empty() && vk.queue_count > 0;
        SDL_UnlockMutex(vk.queue_mutex);
        if (only.empty()) {
            for (u32 k = 0; !busy && k < PC_VK_PIPE_SLOTS; k++)
                busy = vk.pipe_table[k].used && SDL_AtomicGet(&vk.pipe_table[k].state) == PC_VK_PIPE_QUEUED;
        } else {
            for (s32 k : only) busy = busy || SDL_AtomicGet(&vk.pipe_table[k].state) == PC_VK_PIPE_QUEUED;
        }
        if (!busy) return;
        SDL_Delay(10);
    }
}

bool validation_layer_loaded() {
    bool layer = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "VkLayer_khronos_validation"))
                *static_cast<bool*>(found) = true;
            return 0;
        },
        &layer);
    return layer;
}

// The scripted cases run under the validation layer with its best-practice
// checks: what they do to the renderer (passes ended and begun again within
// a frame, clears between passes, failures) must not make it read what a
// pass discarded, nor query the device carelessly. Each window's messages
// are gathered as it closes, before the next instance starts the log anew.
class GfxVulkanScripted : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        log_ = use_validation_layer();
        pi_test::write_text(log_, "");  // what an earlier case's last window left
        ASSERT_EQ(pc_sdl_init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        g_pc_settings.specialized_shaders = 0;
        g_pc_settings.vsync = 0;
        g_pc_settings.renderer = 1;
        pc_vk_loaded_hook = scripted::hook;
        scripted::on_instance = nullptr;
    }
    void TearDown() override {
        if (open_) close();
        gather_messages();
        pc_vk_loaded_hook = nullptr;
        SDL_Quit();
        unsetenv("VK_INSTANCE_LAYERS");
        unsetenv("VK_LAYER_SETTINGS_PATH");
        // (A case whose window opens in a child process only has no layer here.)
        if (opened_here_) {
            EXPECT_TRUE(layer_seen_) << "the validation layer was not loaded";
        }
        EXPECT_EQ(messages_.find("Validation Error"), std::string::npos) << messages_.substr(0, 4000);
        EXPECT_EQ(messages_.find("Validation Warning"), std::string::npos) << messages_.substr(0, 4000);
    }
    void gather_messages() { messages_ += pi_test::read_text(log_); }
    // Opens the window; output_ holds the warnings (standard error) and then
    // the log lines (standard output).
    bool open(s32 msaa = 0) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        open_ = pc_gfx_open_window(PC_GFX_API_VULKAN, "vulkan scripted", 64, 64, SDL_WINDOW_SHOWN, msaa) == 1;
        layer_seen_ = layer_seen_ || validation_layer_loaded();
        opened_here_ = true;
        pin_drivers();
        output_ = testing::internal::GetCapturedStderr();
        output_ += testing::internal::GetCapturedStdout();
        if (open_) pc_gfx_drawable_size(&g_pc_window_w, &g_pc_window_h);
        return open_;
    }
    void close() {
        pc_gfx_close_window();
        open_ = false;
        gather_messages();
    }
    static void clear(f32 r, f32 g, f32 b) {
        const f32 c[4] = {r, g, b, 1};
        pc_gfx_viewport(0, 0, 64, 64);
        pc_gfx_scissor_test(0);
        pc_gfx_color_write(1, 1);
        pc_gfx_depth_write(1);
        pc_gfx_clear(1, 1, c, 1.0f);
    }
    static Px pixel() {
        u8 p[4] = {};
        pc_gfx_read_pixels(32, 32, 1, 1, 1, p);
        return {p[0], p[1], p[2], p[3]};
    }
    pi_test::ScratchDir dir_;
    bool open_ = false;
    std::string output_;
    std::string log_;
    bool layer_seen_ = false;
    bool opened_here_ = false;
    std::string messages_;
};

TEST_F(GfxVulkanScripted, OutOfDateAndLostSurfaceAtAcquireAreRebuiltWithinTheCall) {
    ASSERT_TRUE(open()) << output_;
    scripted::real_acquire = vkAcquireNextImageKHR;
    vkAcquireNextImageKHR = scripted::acquire;
    scripted::real_create_swapchain = vkCreateSwapchainKHR;
    vkCreateSwapchainKHR = scripted::create_swapchain;
    scripted::real_destroy_surface = vkDestroySurfaceKHR;
    vkDestroySurfaceKHR = scripted::destroy_surface;
    const VkResult errors[2] = {VK_ERROR_OUT_OF_DATE_KHR, VK_ERROR_SURFACE_LOST_KHR};
    for (VkResult e : errors) {
        SCOPED_TRACE(e);
        pc_gfx_present();
        scripted::swapchain_creates = 0;
        scripted::surface_destroys = 0;
        scripted::acquire_error = e;
        scripted::acquire_failures = 1;
        scripted::acquire_calls = 0;
        clear(1, 0, 0);
        const Px p = pixel();
        EXPECT_EQ(p.r, 255);
        EXPECT_EQ(scripted::acquire_calls, 2) << "acquired again in the same call";
        EXPECT_EQ(scripted::swapchain_creates, 1) << "the swapchain was rebuilt, once";
        EXPECT_NE(vk.swapchain, nullptr);
        EXPECT_EQ(scripted::surface_destroys, e == VK_ERROR_SURFACE_LOST_KHR ? 1 : 0)
            << "a lost surface, and only that, is made anew";
        EXPECT_NE(vk.surface, nullptr);
        EXPECT_EQ(vk.failed, 0);
    }
    vkAcquireNextImageKHR = scripted::real_acquire;
    vkCreateSwapchainKHR = scripted::real_create_swapchain;
    vkDestroySurfaceKHR = scripted::real_destroy_surface;
}

TEST_F(GfxVulkanScripted, BackgroundSuspendsAndForegroundAndResizeRebuild) {
    ASSERT_TRUE(open()) << output_;
    pc_gfx_present();
    SDL_Event e = {};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    pc_gfx_handle_event(&e);
    EXPECT_EQ(vk.suspended, 1);
    EXPECT_EQ(vk.surface, nullptr);
    EXPECT_EQ(vk.swapchain, nullptr);
    clear(1, 0, 0);
    EXPECT_EQ(pixel().r, 0) << "nothing is drawn while suspended";
    pc_gfx_present();
    e.type = SDL_APP_DIDENTERFOREGROUND;
    pc_gfx_handle_event(&e);
    EXPECT_EQ(vk.suspended, 0);
    clear(1, 0, 0);
    EXPECT_EQ(pixel().r, 255);
    EXPECT_NE(vk.surface, nullptr);
    pc_gfx_present();

    SDL_SetWindowSize(g_pc_window, 96, 80);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    pc_gfx_handle_event(&e);
    EXPECT_EQ(vk.needs_recreate, 1);
    for (int i = 0; i < 100 && vk.width != 96; i++) {
        SDL_PumpEvents();
        clear(0, 1, 0);
        pc_gfx_present();
        SDL_Delay(10);
    }
    EXPECT_EQ(vk.width, 96);
    EXPECT_EQ(vk.height, 80);
}

TEST_F(GfxVulkanScripted, FullStreamingBuffersFlushInTheMiddleOfAFrame) {
    ASSERT_TRUE(open()) << output_;
    clear(0, 0, 0);
    pc_gfx_present();
    const u8 red[4] = {255, 0, 0, 255};
    const std::vector<PCGfxUIVertex> cover = ui_rect(0, 0, 64, 64, red);
    pc_gfx_blend(0);
    clear(0, 0, 0);
    pc_gfx_draw_ui(0, cover.data(), 6, nullptr, 0, 64, 64); // the image is acquired and waited for
    // Ten requests of 7 MiB: one per streaming buffer fills the first and its
    // eight extras, the tenth flushes and starts over; twice in one frame.
    const u64 flushes = vk.stat_flushes;
    for (int round = 0; round < 2; round++) {
        for (int d = 0; d < 10; d++) {
            PCVkHostBuffer* b = nullptr;
            u64 offset = 0;
            ASSERT_NE(stream_alloc(7u << 20, 16, &b, &offset), nullptr);
        }
    }
    EXPECT_EQ(vk.stat_flushes, flushes + 2);
    EXPECT_EQ(vk.frames[vk.frame_index].stream_extra_count, 8);
    PCVkHostBuffer* big = nullptr;
    u64 offset = 0;
    EXPECT_EQ(stream_alloc(9u << 20, 16, &big, &offset), nullptr) << "more than a buffer holds after a flush";
    pc_gfx_draw_ui(0, cover.data(), 6, nullptr, 0, 64, 64);
    EXPECT_EQ(pixel().r, 255);
    pc_gfx_present();
    clear(0, 0, 0);
    pc_gfx_draw_ui(0, cover.data(), 6, nullptr, 0, 64, 64);
    EXPECT_EQ(pixel().r, 255) << "the next frames go on";
    EXPECT_EQ(vk.failed, 0);
}

TEST_F(GfxVulkanScripted, ZeroSizedWindowSkipsFramesUntilItHasASize) {
    ASSERT_TRUE(open()) << output_;
    pc_gfx_present();
    scripted::real_caps = vkGetPhysicalDeviceSurfaceCapabilitiesKHR;
    vkGetPhysicalDeviceSurfaceCapabilitiesKHR = scripted::caps;
    scripted::zero_extent = true;
    vk.needs_recreate = 1;
    clear(0, 1, 0);
    EXPECT_EQ(pixel().g, 0) << "nothing drawn while minimised";
    pc_gfx_present();
    EXPECT_EQ(vk.needs_recreate, 1);
    scripted::zero_extent = false;
    clear(0, 1, 0);
    EXPECT_EQ(pixel().g, 255);
    pc_gfx_present();
    vkGetPhysicalDeviceSurfaceCapabilitiesKHR = scripted::real_caps;
}

// Each clear reaches its targets once, whether a pass starts with it or it
// comes between passes, and a clear no draw comes after still reaches the
// frame that is read back or presented.
TEST_F(GfxVulkanScripted, ClearsReachEachTargetOnce) {
    ASSERT_TRUE(open()) << output_;
    PCGfxClearCounts a{}, b{};
    clear(1, 0, 0);
    EXPECT_EQ(pixel().r, 255);
    pc_gfx_clear_counts(&a);
    // Colour alone between passes: the pass it starts clears it.
    const f32 blue[4] = {0, 0, 1, 1};
    pc_gfx_depth_write(0);
    pc_gfx_clear(1, 1, blue, 1.0f);
    pc_gfx_depth_write(1);
    EXPECT_EQ(pixel().b, 255);
    pc_gfx_clear_counts(&b);
    EXPECT_EQ(b.color - a.color, 1u);
    EXPECT_EQ(b.depth - a.depth, 0u);
    // Both targets between passes, with no draw after: read back, then
    // presented.
    clear(0, 1, 0);
    EXPECT_EQ(pixel().g, 255);
    clear(1, 1, 1);
    pc_gfx_present();
    pc_gfx_clear_counts(&a);
    EXPECT_EQ(a.color - b.color, 2u);
    EXPECT_EQ(a.depth - b.depth, 2u);
    EXPECT_EQ(a.frames, 1u);
    EXPECT_EQ(a.most_color, 4u);
    // A frame of one clear and a draw-less present clears each target once.
    clear(0, 0, 0);
    pc_gfx_present();
    pc_gfx_clear_counts(&b);
    EXPECT_EQ(b.color - a.color, 1u);
    EXPECT_EQ(b.depth - a.depth, 1u);
    // Within a pass, as after a draw, the clear is made there and then.
    clear(1, 0, 0);
    ASSERT_TRUE(pass_begin());
    pc_gfx_clear_counts(&a);
    clear(0, 1, 0);
    pc_gfx_clear_counts(&b);
    EXPECT_EQ(b.color - a.color, 1u);
    EXPECT_EQ(b.depth - a.depth, 1u);
    EXPECT_EQ(pixel().g, 255);
    pc_gfx_present();
}

TEST_F(GfxVulkanScripted, SurfaceFormatsSamplesAndTheirMessages) {
    scripted::on_instance = [] {
        scripted::real_props = vkGetPhysicalDeviceProperties;
        vkGetPhysicalDeviceProperties = scripted::props;
    };
    // The device shares 1 and 4 samples: 8 falls back to 4; with 1 alone
    // (scripted) 4 falls back to none.
    scripted::sample_mask = ~0u;
    ASSERT_TRUE(open(8)) << output_;
    EXPECT_NE(output_.find("[PC] MSAA 8x is not available, using 4x"), std::string::npos) << output_;
    EXPECT_EQ(vk.samples, 4);
    clear(0, 0, 1);
    EXPECT_EQ(pixel().b, 255);
    close();
    scripted::sample_mask = VK_SAMPLE_COUNT_1_BIT;
    ASSERT_TRUE(open(4)) << output_;
    EXPECT_NE(output_.find("[PC] MSAA 4x is not available, using 0x"), std::string::npos) << output_;
    EXPECT_EQ(vk.samples, 1);
    close();
    ASSERT_TRUE(open(1)) << output_;
    EXPECT_EQ(output_.find("MSAA 1x is not available"), std::string::npos) << "one sample asked, one given";
    close();

    scripted::on_instance = [] {
        scripted::real_surface_formats = vkGetPhysicalDeviceSurfaceFormatsKHR;
        vkGetPhysicalDeviceSurfaceFormatsKHR = scripted::surface_formats;
    };
    scripted::formats = {VK_FORMAT_UNDEFINED};
    ASSERT_TRUE(open()) << output_;
    EXPECT_EQ(vk.color_format, VK_FORMAT_B8G8R8A8_UNORM);
    EXPECT_NE(output_.find("; BGRA, 0x MSAA"), std::string::npos) << output_;
    close();

    scripted::formats = {VK_FORMAT_R5G6B5_UNORM_PACK16, VK_FORMAT_B5G6R5_UNORM_PACK16};
    EXPECT_FALSE(open());
    EXPECT_NE(output_.find("[PC/Vulkan] cannot start Vulkan here"), std::string::npos) << output_;
    EXPECT_EQ(g_gfx_backend, nullptr);
    EXPECT_EQ(vk.device, nullptr);
}

TEST_F(GfxVulkanScripted, FailureStopsDrawingAndSwitchesTheNextStartToOpenGL) {
    ASSERT_TRUE(open()) << output_;
    pi_test::write_text("graphics_starting.txt", "Vulkan\n");
    clear(1, 1, 1);
    pc_gfx_present();
    scripted::real_submit = vkQueueSubmit;
    vkQueueSubmit = scripted::submit;
    scripted::forced = VK_ERROR_INITIALIZATION_FAILED;
    testing::internal::CaptureStderr();
    pc_gfx_present();
    pc_gfx_present();
    const std::string err = testing::internal::GetCapturedStderr();
    scripted::forced = VK_SUCCESS;
    vkQueueSubmit = scripted::real_submit;
    EXPECT_EQ(vk.failed, 1);
    const std::string line = "[PC/Vulkan] vkQueueSubmit failed (-3)\n";
    EXPECT_EQ(err, line) << "reported once";
    EXPECT_EQ(g_pc_settings.renderer, 0);
    EXPECT_NE(pi_test::read_text("settings.ini").find("renderer = 0"), std::string::npos);
    clear(1, 1, 1);
    EXPECT_EQ(pixel().r, 0) << "read-backs give zeros";
    for (int i = 0; i < 300; i++) pc_gfx_present();
    close();
    EXPECT_EQ(pi_test::read_text("graphics_starting.txt"), "Vulkan\n") << "the run never counts as proven";
}

TEST_F(GfxVulkanScripted, DeviceLostOnAFenceWaitEndsTheRun) {
    // A forked child would share this process's display connection and
    // close it on its way out; a fresh process has its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("PI_VK_DEATH_DIR", dir_.path().c_str(), 0); // the child runs this line too
    EXPECT_EXIT(
        {
            // The child's settings file goes where this test looks for it.
            if (chdir(getenv("PI_VK_DEATH_DIR")) != 0) exit(2);
            if (!open()) exit(3);
            // The fatal report's message box cannot be answered here.
            unsetenv("DISPLAY");
            vkWaitForFences = scripted::fence_wait;
            scripted::forced = VK_ERROR_DEVICE_LOST;
            pc_gfx_present();
            pc_gfx_present();
            pc_gfx_present();
            exit(4);
        },
        testing::ExitedWithCode(1),
        "vkWaitForFences failed \\(-4\\).*The graphics driver stopped \\(Vulkan: vkWaitForFences, error -4\\)\\. "
        "The game will use OpenGL from the next start");
    unsetenv("PI_VK_DEATH_DIR");
    EXPECT_NE(pi_test::read_text("settings.ini").find("renderer = 0"), std::string::npos);
}

TEST_F(GfxVulkanScripted, ReplacedImageIsFreedTwoFramesLater) {
    ASSERT_TRUE(open()) << output_;
    const u8 px[16 * 16 * 4] = {};
    const s32 t = pc_gfx_tex_new();
    pc_gfx_tex_upload(t, 8, 8, PC_GFX_TEXFMT_RGBA8, px, 8 * 8 * 4, 0);
    pc_gfx_present();
    clear(0, 0, 0); // the frame of the re-upload has begun and may use the old image
    const u32 before = vk.garbage_count;
    pc_gfx_tex_upload(t, 16, 16, PC_GFX_TEXFMT_RGBA8, px, sizeof(px), 0);
    EXPECT_EQ(vk.garbage_count, before + 1) << "the old image waits";
    pc_gfx_present();
    clear(0, 0, 0);
    EXPECT_EQ(vk.garbage_count, before + 1) << "still in flight one frame later";
    pc_gfx_present();
    clear(0, 0, 0);
    EXPECT_EQ(vk.garbage_count, before) << "freed once its frame's fence was waited for";
    pc_gfx_tex_delete(t);
}

TEST_F(GfxVulkanScripted, PipelineFilesCarryOverToTheNextRun) {
    g_pc_settings.specialized_shaders = 1;
    const size_t record = 4u + PC_GX_CONFIG_WORDS * 4u + 4u;
    size_t records = 0;
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(open()) << output_;
        if (run == 1) {
            const std::string line = "[PC/Vulkan] " + std::to_string(records) + " pipelines of earlier runs queued";
            EXPECT_NE(output_.find(line), std::string::npos) << output_;
            // The start queues the specialised pipelines under the keys the
            // device shares, and one uber variant for each raster key and
            // stage count among them, for whatever is not built when drawn.
            s32 spec = 0;
            std::set<std::pair<u32, u32>> wanted, variants;
            for (u32 k = 0; k < PC_VK_PIPE_SLOTS; k++) {
                PCVkPipeEntry& e = vk.pipe_table[k];
                if (!e.used) continue;
                if (e.kind == PC_VK_KIND_UBER_STAGES) {
                    EXPECT_NE(SDL_AtomicGet(&e.state), PC_VK_PIPE_EMPTY);
                    variants.insert({e.key, e.config[0]});
                }
                if (e.kind != PC_VK_KIND_SPEC) continue;
                EXPECT_EQ(e.key, vk_shared_key(e.key, vk.dynamic_fields));
                EXPECT_NE(SDL_AtomicGet(&e.state), PC_VK_PIPE_EMPTY);
                if (const s32 stages = uber_variant_stages(e.config)) wanted.insert({e.key, (u32)stages});
                spec++;
            }
            EXPECT_EQ((size_t)spec, records);
            EXPECT_FALSE(wanted.empty());
            EXPECT_EQ(variants, wanted);
        }
        pc_gx_init();
        g_pc_vi_skip = 0;
        for (int frame = 0; frame < 2; frame++) {
            scene_fog_lights();
            pc_gfx_present();
            // The worker builds what the frame queued.
            for (int i = 0; i < 3000; i++) {
                SDL_LockMutex(vk.queue_mutex);
                const bool idle = vk.queue_count == 0;
                SDL_UnlockMutex(vk.queue_mutex);
                bool busy = !idle;
                for (u32 k = 0; !busy && k < PC_VK_PIPE_SLOTS; k++)
                    busy = vk.pipe_table[k].used && SDL_AtomicGet(&vk.pipe_table[k].state) == PC_VK_PIPE_QUEUED;
                if (!busy) break;
                SDL_Delay(10);
            }
        }
        EXPECT_GE(vk.built_count, 1);
        pc_gx_shutdown();
        close();
        const std::vector<u8> configs = pi_test::read_file("shader_cache/vulkan_configs.bin");
        ASSERT_GE(configs.size(), 8u);
        u32 head[2];
        std::memcpy(head, configs.data(), 8);
        EXPECT_EQ(head[0], 0x32435856u);
        EXPECT_EQ(head[1], (u32)PC_GX_CONFIG_WORDS);
        EXPECT_EQ((configs.size() - 8) % record, 0u);
        if (run == 0) {
            records = (configs.size() - 8) / record;
            EXPECT_GE(records, 1u);
        } else {
            EXPECT_EQ(configs.size(), 8 + records * record) << "each configuration once, whatever the number of runs";
        }
        // The driver's data, at least its 32-byte header (lavapipe keeps no more).
        const std::vector<u8> cache = pi_test::read_file("shader_cache/vulkan.bin");
        ASSERT_GE(cache.size(), 32u);
        EXPECT_EQ(cache[0], 32);
        EXPECT_FALSE(pi_test::read_file("shader_cache/vulkan.bin.new").size()) << "renamed over the old file";
    }
}

// A scene met in an earlier run starts by having the workers build its
// specialised pipelines, ahead of the rest and even when they are older than
// what the start queues, and waits for them there: built within the wait,
// its first frame, drawn at once, draws with them alone and waits for none.
// The wait is bounded by what a start allows (a few frames by default); past
// it, the frames draw at once with the uber pipeline or its variants, and
// with the specialised pipelines once they land.
TEST_F(GfxVulkanScripted, WarmedSceneDrawsItsFirstFrameWithSpecialisedPipelines) {
    g_pc_settings.specialized_shaders = 1;
    constexpr s32 kScene = 77;
    std::filesystem::remove_all("shader_cache");
    pc_gx_scene_reset();

    // The earlier run: the scene meets its materials and they are built.
    ASSERT_TRUE(open()) << output_;
    // What a start allows by default: a few frames.
    const u32 allowance = vk.scene_wait_ms;
    EXPECT_GT(allowance, 0u);
    EXPECT_LE(allowance, 50u);
    pc_gx_init();
    g_pc_vi_skip = 0;
    EXPECT_EQ(pc_gx_scene_begin(kScene), 0);
    scene_tev_presets();
    pc_gfx_present();
    wait_worker();
    // The scene as drawn once its pipelines are built: what a warmed first
    // frame must show (five presets in five colours, not one clear colour).
    std::vector<u8> built(64 * 64 * 4);
    scene_tev_presets();
    pc_gfx_read_pixels(0, 0, 64, 64, 1, built.data());
    pc_gfx_present();
    std::set<u32> colours;
    for (size_t i = 0; i < built.size(); i += 4) colours.insert(built[i] | built[i + 1] << 8 | built[i + 2] << 16);
    EXPECT_GE(colours.size(), 5u);
    struct Met {
        u32 key;
        std::vector<u32> config;
    };
    std::vector<Met> met;
    for (u32 k = 0; k < PC_VK_PIPE_SLOTS; k++) {
        const PCVkPipeEntry& e = vk.pipe_table[k];
        if (e.used && e.kind == PC_VK_KIND_SPEC) met.push_back({e.key, std::vector<u32>(e.config, e.config + PC_GX_CONFIG_WORDS)});
    }
    ASSERT_GE(met.size(), 5u) << "five tev presets";
    pc_gx_shutdown();
    close();
    pc_gx_scene_reset();

    // Newer configurations of other scenes: 520 push the scene's past what
    // the start queues; 300 leave them queued, below all of those.
    const std::vector<u8> earlier = pi_test::read_file("shader_cache/vulkan_configs.bin");
    ASSERT_EQ(earlier.size(), 8 + met.size() * kConfigRecordBytes);
    auto write_configs = [&](u32 newer) {
        std::vector<u8> f = earlier;
        for (u32 n = 0; n < newer; n++) {
            const std::vector<u8> r = padding_record(n);
            f.insert(f.end(), r.begin(), r.end());
        }
        pi_test::write_file("shader_cache/vulkan_configs.bin", f);
    };

    // What the wait may run past its allowance: the wake-up of the waiting
    // thread on a loaded machine, not a build (no build is waited for).
    constexpr u32 kWakeUpMs = 1000;

    struct Case {
        const char* what;
        u32 newer;      // configurations of other scenes after the scene's
        u32 wait_ms;    // the scene start's allowance
        s32 then_scene; // another scene started before the frame, or -1
    } cases[] = {
        // Far more than the scene's five builds take on an idle machine.
        {"warmed, not queued at the start", 520, 10000, -1},
        {"warmed, queued at the start", 300, 10000, -1},
        {"the default allowance", 520, allowance, -1},
        {"no allowance", 520, 0, -1},
        // The scene before it built them: no start of another undoes that.
        {"another scene started", 520, 10000, 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_configs(c.newer);
        ASSERT_TRUE(open()) << output_;
        const u32 queued = c.newer >= 512 ? 512 : c.newer + (u32)met.size();
        EXPECT_NE(output_.find("[PC/Vulkan] " + std::to_string(queued) + " pipelines of earlier runs queued"),
                  std::string::npos) << output_;
        std::vector<s32> slots;
        for (const Met& m : met) {
            PCVkPipeEntry* e = pipe_find(PC_VK_KIND_SPEC, m.key, m.config.data(), 0);
            ASSERT_TRUE(e);
            slots.push_back((s32)(e - vk.pipe_table));
            // Under the other scenes' in the queue, none is built yet.
            EXPECT_EQ(SDL_AtomicGet(&e->state), c.newer >= 512 ? PC_VK_PIPE_EMPTY : PC_VK_PIPE_QUEUED);
        }
        vk.scene_wait_ms = c.wait_ms;
        pc_gx_init();
        g_pc_vi_skip = 0;
        const u32 t0 = SDL_GetTicks();
        EXPECT_EQ(pc_gx_scene_begin(kScene), (s32)met.size());
        const u32 start_ms = SDL_GetTicks() - t0;
        bool all_built = true;
        for (const Met& m : met)
            all_built = all_built && SDL_AtomicGet(&pipe_find(PC_VK_KIND_SPEC, m.key, m.config.data(), 0)->state) ==
                                         PC_VK_PIPE_READY;
        // The wait ends when the pipelines are built, or at the allowance.
        EXPECT_LE(start_ms, c.wait_ms + kWakeUpMs);
        if (!all_built) {
            EXPECT_GE(start_ms, c.wait_ms) << "stopped waiting before the allowance with builds left";
        }
        if (c.wait_ms == 0) {
            EXPECT_LT(start_ms, 100u) << "no allowance, no wait";
        }
        // Each has its uber variant made or on its way, whether the device's
        // start queued the scene's pipelines or the scene's start did; so
        // has the uber pipeline of its raster key, which draws it meanwhile.
        for (const Met& m : met) {
            PCVkPipeEntry* u = pipe_find(PC_VK_KIND_UBER, m.key, nullptr, 0);
            ASSERT_TRUE(u);
            EXPECT_NE(SDL_AtomicGet(&u->state), PC_VK_PIPE_EMPTY);
            const s32 stages = uber_variant_stages(m.config.data());
            if (!stages) continue;
            u32 variant[PC_GX_CONFIG_WORDS] = {(u32)stages};
            PCVkPipeEntry* v = pipe_find(PC_VK_KIND_UBER_STAGES, m.key, variant, 0);
            ASSERT_TRUE(v) << stages << " stages";
            EXPECT_NE(SDL_AtomicGet(&v->state), PC_VK_PIPE_EMPTY);
        }
        // What neither the start queued nor the scene asked for stays unbuilt.
        for (u32 n = 0; c.newer > 512 && n < c.newer - 512; n++) {
            const std::vector<u8> r = padding_record(n);
            PCVkPipeEntry* e = pipe_find(PC_VK_KIND_SPEC, vk_shared_key(1u << 26, vk.dynamic_fields),
                                         reinterpret_cast<const u32*>(r.data() + 4), 0);
            ASSERT_TRUE(e);
            EXPECT_EQ(SDL_AtomicGet(&e->state), PC_VK_PIPE_EMPTY) << "padding " << n;
        }
        if (c.then_scene >= 0) pc_gx_scene_begin(c.then_scene);
        auto frame = [] {
            scene_tev_presets();
            std::vector<u8> img(64 * 64 * 4);
            pc_gfx_read_pixels(0, 0, 64, 64, 1, img.data());
            pc_gfx_present();
            return img;
        };
        vk.stat_spec_draws = vk.stat_variant_draws = vk.stat_uber_draws = 0;
        u64 flushes = vk.stat_flushes;
        const std::vector<u8> first = frame();
        // Nothing was sent before the read: no draw waited for a build.
        EXPECT_EQ(vk.stat_flushes - flushes, 1u);
        if (all_built) {
            EXPECT_GE(vk.stat_spec_draws, 5u);
            EXPECT_EQ(vk.stat_variant_draws + vk.stat_uber_draws, 0u);
            EXPECT_TRUE(first == built) << "the first frame as drawn once built";
        } else {
            EXPECT_GE(vk.stat_variant_draws + vk.stat_uber_draws, 1u);
        }
        // Once the builds land the frames draw with them alone.
        wait_worker(slots);
        vk.stat_spec_draws = vk.stat_variant_draws = vk.stat_uber_draws = 0;
        flushes = vk.stat_flushes;
        EXPECT_TRUE(frame() == built);
        EXPECT_EQ(vk.stat_flushes - flushes, 1u);
        EXPECT_GE(vk.stat_spec_draws, 5u);
        EXPECT_EQ(vk.stat_variant_draws + vk.stat_uber_draws, 0u);
        pc_gx_shutdown();
        close();
        pc_gx_scene_reset();
    }
    std::filesystem::remove_all("shader_cache");
}

// An uber pipeline the renderer's start queued for the workers and no worker
// has taken yet is taken back out of the queue by the first draw that needs
// it and built there: the draw has its pipeline, and the rest of the queue
// keeps its order.
TEST_F(GfxVulkanScripted, AQueuedUberPipelineIsTakenBackByTheDrawThatNeedsIt) {
    g_pc_settings.specialized_shaders = 0;
    ASSERT_TRUE(open()) << output_;
    worker_stop_join();  // nothing takes from the queue now
    const u32 raster = 1u << 26;
    const u32 key = vk.per_key_pipelines ? raster : vk_shared_key(raster, vk.dynamic_fields);
    u32 config_a[PC_GX_CONFIG_WORDS] = {1, 0xA}, config_b[PC_GX_CONFIG_WORDS] = {1, 0xB};
    PCVkPipeEntry* a = pipe_find(PC_VK_KIND_SPEC, key, config_a, 1);
    PCVkPipeEntry* u = pipe_find(PC_VK_KIND_UBER, key, nullptr, 1);
    PCVkPipeEntry* b = pipe_find(PC_VK_KIND_SPEC, key, config_b, 1);
    ASSERT_TRUE(a && u && b);
    ASSERT_EQ(SDL_AtomicGet(&u->state), PC_VK_PIPE_EMPTY);
    const s32 before = vk.queue_count;
    queue_spec(a);
    queue_spec(u);
    queue_spec(b);
    ASSERT_EQ(vk.queue_count, before + 3);
    s32 shared = 0;
    EXPECT_NE(gx_pipeline(raster, &shared), VK_NULL_HANDLE);
    EXPECT_EQ(SDL_AtomicGet(&u->state), PC_VK_PIPE_READY);
    ASSERT_EQ(vk.queue_count, before + 2);
    EXPECT_EQ(vk.spec_queue[before], (s32)(a - vk.pipe_table));
    EXPECT_EQ(vk.spec_queue[before + 1], (s32)(b - vk.pipe_table));
    EXPECT_EQ(SDL_AtomicGet(&a->state), PC_VK_PIPE_QUEUED);
    close();
}

// The configuration file as a later run finds it. Each record carries a
// checksum; the first bad or torn record ends what is read and the file is
// cut there; an older layout starts anew with one line; and of many good
// records only the newest few hundred are queued for building.
TEST_F(GfxVulkanScripted, DamagedConfigurationFileIsCutAtTheFirstBadRecord) {
    g_pc_settings.specialized_shaders = 1;
    const size_t bytes = kConfigRecordBytes;
    auto good = [&](u32 n) { return padding_record(n); };
    auto file = [&](u32 magic, const std::vector<std::vector<u8>>& records) {
        std::vector<u8> f(8);
        const u32 head[2] = {magic, (u32)PC_GX_CONFIG_WORDS};
        std::memcpy(f.data(), head, 8);
        for (const auto& r : records) f.insert(f.end(), r.begin(), r.end());
        return f;
    };
    std::vector<std::vector<u8>> three = {good(1), good(2), good(3)};
    std::vector<std::vector<u8>> flipped = three;
    flipped[1][4 + 7] ^= 0x10;  // a configuration byte of the second record
    std::vector<std::vector<u8>> torn = {good(1), good(2), good(3)};
    torn[2].resize(bytes / 2);
    std::vector<std::vector<u8>> junk(2000, std::vector<u8>(bytes));
    u32 seed = 12345;
    for (auto& r : junk)
        for (u8& b : r) b = (u8)((seed = seed * 1103515245u + 12345u) >> 16);
    std::vector<std::vector<u8>> many;
    for (u32 n = 0; n < 600; n++) many.push_back(good(n));
    std::vector<std::vector<u8>> old_layout = {std::vector<u8>(bytes - 4, 0), std::vector<u8>(bytes - 4, 0)};
    // One material's records under two blend states (as a run without
    // dynamic raster state writes them), then under the shared key of both
    // (points: topology 0).
    u32 material[PC_GX_CONFIG_WORDS] = {};
    material[PC_GX_CONFIG_WORDS - 1] = 77;
    const u32 opaque = 1u << 26, blended = opaque | (1u << 3) | (6u << 4) | (7u << 8);
    std::vector<std::vector<u8>> two_states = {config_record(opaque, material), config_record(blended, material)};
    std::vector<std::vector<u8>> shared_too = two_states;
    shared_too.push_back(config_record(PC_VK_KEY_SHARED, material));

    struct Case {
        const char* what;
        std::vector<u8> data;
        int queued;          // the line's count; 0 for no line; -1 one with dynamic raster state, else two
        size_t size_after;   // the file after the start
        const char* line;    // another line the start prints, or null
    } cases[] = {
        {"whole", file(0x32435856u, three), 3, 8 + 3 * bytes, nullptr},
        {"flipped byte", file(0x32435856u, flipped), 1, 8 + bytes, nullptr},
        {"torn", file(0x32435856u, torn), 2, 8 + 2 * bytes, nullptr},
        {"junk", file(0x32435856u, junk), 0, 8, nullptr},
        {"older layout", file(0x31435856u, old_layout), 0, 8, "older layout: it starts anew"},
        {"many", file(0x32435856u, many), 512, 8 + 600 * bytes, nullptr},
        {"one material, two raster states", file(0x32435856u, two_states), -1, 8 + 2 * bytes, nullptr},
        {"and its shared key", file(0x32435856u, shared_too), -1, 8 + 3 * bytes, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mkdir("shader_cache", 0755);
        pi_test::write_file("shader_cache/vulkan_configs.bin", c.data);
        ASSERT_TRUE(open()) << output_;
        const std::string queued = "pipelines of earlier runs queued";
        if (c.queued) {
            const int n = c.queued > 0 ? c.queued : (vk.dynamic_fields == vk_dynamic_fields(1, 1) ? 1 : 2);
            EXPECT_NE(output_.find("[PC/Vulkan] " + std::to_string(n) + " " + queued), std::string::npos)
                << output_;
        } else {
            EXPECT_EQ(output_.find(queued), std::string::npos) << output_;
        }
        if (c.line) { EXPECT_NE(output_.find(c.line), std::string::npos) << output_; }
        close();
        const std::vector<u8> after = pi_test::read_file("shader_cache/vulkan_configs.bin");
        EXPECT_EQ(after.size(), c.size_after);
        ASSERT_GE(after.size(), 4u);
        u32 magic = 0;
        std::memcpy(&magic, after.data(), 4);
        EXPECT_EQ(magic, 0x32435856u);
    }
}

} // namespace
