// The town minimap: placement, when it shows, the town it reads, the game's
// map screen it opens and closes, and its drawing as one textured batch.
#include "pc_minimap_hooks.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc_record.h"
#include "pc_data_objects.h"
#include "pc_gfx_backend.h"
#include "pc_gx_state.h"
#include "pc_gx_vertex.h"
#include "pc_input_script.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_settings.h"
#include "sdk/vi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "villagers/m_npc_record_types.h"

// Draws a small town map in the window's lower left corner and turns a touch or a held button into
// opening or closing the game's own map screen. Input only leaves a request; pc_minimap_game_frame
// consumes it once per call, decides whether the minimap shows and, if so, copies the town's state
// into s_town. pc_minimap_draw then works from that copy and not from the game. A hash of the acre
// tiles and palettes guards the costly step, so the atlas is decoded and uploaded again only when
// the tiles change or the texture is new.
s32 mFI_Wpos2BlockNum(s32* block_x, s32* block_z, xyz_t wpos);
s32 mFI_CheckInIsland(void);

// ---------------------------------------------------------------- tiles

// The game's 32 x 32 map-screen tiles of the acres, 4-bit indexes in the
// console's 8 x 8 tiled order, filled from the disc image.
#define PC_MINIMAP_TILE(x)                  \
    alignas(32) u8 kan_tizu_##x##_TA_tex_txt[512]; \
    PC_DATA_OBJECT(kan_tizu_##x##_TA_tex_txt);
PC_MINIMAP_TILE(f)
PC_MINIMAP_TILE(tst1)
PC_MINIMAP_TILE(t)
PC_MINIMAP_TILE(tr1)
PC_MINIMAP_TILE(fmh)
PC_MINIMAP_TILE(c1)
PC_MINIMAP_TILE(c2)
PC_MINIMAP_TILE(c3)
PC_MINIMAP_TILE(c4)
PC_MINIMAP_TILE(c5)
PC_MINIMAP_TILE(c6)
PC_MINIMAP_TILE(c7)
PC_MINIMAP_TILE(c1r1)
PC_MINIMAP_TILE(c2r1)
PC_MINIMAP_TILE(c3r1)
PC_MINIMAP_TILE(c4r1)
PC_MINIMAP_TILE(c5r1)
PC_MINIMAP_TILE(c6r1)
PC_MINIMAP_TILE(c7r1)
PC_MINIMAP_TILE(c1r2)
PC_MINIMAP_TILE(c2r2)
PC_MINIMAP_TILE(c3r2)
PC_MINIMAP_TILE(c4r2)
PC_MINIMAP_TILE(c5r2)
PC_MINIMAP_TILE(c6r3)
PC_MINIMAP_TILE(c7r3)
PC_MINIMAP_TILE(r1)
PC_MINIMAP_TILE(r2)
PC_MINIMAP_TILE(r4)
PC_MINIMAP_TILE(r5)
PC_MINIMAP_TILE(r6)
PC_MINIMAP_TILE(r7)
PC_MINIMAP_TILE(r1b)
PC_MINIMAP_TILE(r2b)
PC_MINIMAP_TILE(r4b)
PC_MINIMAP_TILE(r5b)
PC_MINIMAP_TILE(r6b)
PC_MINIMAP_TILE(r7b)
PC_MINIMAP_TILE(c1s)
PC_MINIMAP_TILE(c2s)
PC_MINIMAP_TILE(c3s)
PC_MINIMAP_TILE(c4s)
PC_MINIMAP_TILE(c5s)
PC_MINIMAP_TILE(c6s)
PC_MINIMAP_TILE(c7s)
PC_MINIMAP_TILE(m)
PC_MINIMAP_TILE(mr1)
PC_MINIMAP_TILE(fsh)
PC_MINIMAP_TILE(fpk)
PC_MINIMAP_TILE(fpo)
PC_MINIMAP_TILE(fko)
PC_MINIMAP_TILE(pr1)
PC_MINIMAP_TILE(pr2)
PC_MINIMAP_TILE(pr4)
PC_MINIMAP_TILE(pr5)
PC_MINIMAP_TILE(pr6)
PC_MINIMAP_TILE(pr7)
PC_MINIMAP_TILE(mr1b)
PC_MINIMAP_TILE(fmu)
PC_MINIMAP_TILE(fta)
PC_MINIMAP_TILE(tr1b)
PC_MINIMAP_TILE(c1r2b)
PC_MINIMAP_TILE(c3r1b)
PC_MINIMAP_TILE(c4r1b)
PC_MINIMAP_TILE(c4r2b)
PC_MINIMAP_TILE(c5r2b)
PC_MINIMAP_TILE(c6r1b)
PC_MINIMAP_TILE(c7r1b)
PC_MINIMAP_TILE(mwf)
#undef PC_MINIMAP_TILE

static const u8* const kTileData[PC_MINIMAP_TILES] = {
    kan_tizu_f_TA_tex_txt,     kan_tizu_tst1_TA_tex_txt,  kan_tizu_t_TA_tex_txt,     kan_tizu_tr1_TA_tex_txt,
    kan_tizu_fmh_TA_tex_txt,   kan_tizu_c1_TA_tex_txt,    kan_tizu_c2_TA_tex_txt,    kan_tizu_c3_TA_tex_txt,
    kan_tizu_c4_TA_tex_txt,    kan_tizu_c5_TA_tex_txt,    kan_tizu_c6_TA_tex_txt,    kan_tizu_c7_TA_tex_txt,
    kan_tizu_c1r1_TA_tex_txt,  kan_tizu_c2r1_TA_tex_txt,  kan_tizu_c3r1_TA_tex_txt,  kan_tizu_c4r1_TA_tex_txt,
    kan_tizu_c5r1_TA_tex_txt,  kan_tizu_c6r1_TA_tex_txt,  kan_tizu_c7r1_TA_tex_txt,  kan_tizu_c1r2_TA_tex_txt,
    kan_tizu_c2r2_TA_tex_txt,  kan_tizu_c3r2_TA_tex_txt,  kan_tizu_c4r2_TA_tex_txt,  kan_tizu_c5r2_TA_tex_txt,
    kan_tizu_c6r3_TA_tex_txt,  kan_tizu_c7r3_TA_tex_txt,  kan_tizu_r1_TA_tex_txt,    kan_tizu_r2_TA_tex_txt,
    kan_tizu_r4_TA_tex_txt,    kan_tizu_r5_TA_tex_txt,    kan_tizu_r6_TA_tex_txt,    kan_tizu_r7_TA_tex_txt,
    kan_tizu_r1b_TA_tex_txt,   kan_tizu_r2b_TA_tex_txt,   kan_tizu_r4b_TA_tex_txt,   kan_tizu_r5b_TA_tex_txt,
    kan_tizu_r6b_TA_tex_txt,   kan_tizu_r7b_TA_tex_txt,   kan_tizu_c1s_TA_tex_txt,   kan_tizu_c2s_TA_tex_txt,
    kan_tizu_c3s_TA_tex_txt,   kan_tizu_c4s_TA_tex_txt,   kan_tizu_c5s_TA_tex_txt,   kan_tizu_c6s_TA_tex_txt,
    kan_tizu_c7s_TA_tex_txt,   kan_tizu_m_TA_tex_txt,     kan_tizu_mr1_TA_tex_txt,   kan_tizu_fsh_TA_tex_txt,
    kan_tizu_fpk_TA_tex_txt,   kan_tizu_fpo_TA_tex_txt,   kan_tizu_fko_TA_tex_txt,   kan_tizu_pr1_TA_tex_txt,
    kan_tizu_pr2_TA_tex_txt,   kan_tizu_pr4_TA_tex_txt,   kan_tizu_pr5_TA_tex_txt,   kan_tizu_pr6_TA_tex_txt,
    kan_tizu_pr7_TA_tex_txt,   kan_tizu_mr1b_TA_tex_txt,  kan_tizu_fmu_TA_tex_txt,   kan_tizu_fta_TA_tex_txt,
    kan_tizu_tr1b_TA_tex_txt,  kan_tizu_c1r2b_TA_tex_txt, kan_tizu_c3r1b_TA_tex_txt, kan_tizu_c4r1b_TA_tex_txt,
    kan_tizu_c4r2b_TA_tex_txt, kan_tizu_c5r2b_TA_tex_txt, kan_tizu_c6r1b_TA_tex_txt, kan_tizu_c7r1b_TA_tex_txt,
    kan_tizu_mwf_TA_tex_txt,
};

// An index outside the table gives null, so a caller has to test the result.
const u8* pc_minimap_tile_data(s32 index) {
    return index >= 0 && index < PC_MINIMAP_TILES ? kTileData[index] : nullptr;
}

// Both rows are in the console's RGB5A3 format. Entry 0 is fully transparent in each, so the map's
// background colour shows through wherever a tile uses index 0.
static const u16 kPalettes[2][16] = {
    {0x0000, 0xC3B0, 0x9E87, 0xD294, 0xCA52, 0xBDEF, 0xB5AD, 0xB9CE, 0xA2E8, 0xB18C, 0xA705, 0xDAFF, 0xAB4A, 0xFFFF,
     0xB635, 0xBE9F},
    {0x0000, 0xC3B0, 0x9E87, 0xC94A, 0xE70D, 0xE1CE, 0xB5AD, 0xB195, 0xF390, 0xB18C, 0xA705, 0xFFFF, 0xD54A, 0xDAFF,
     0xB635, 0xBE9F},
};

// Acre types run from 0 to 107. kNoAcre is itself a type number, one that type_tile turns into
// tile 0 and type_palette into palette 0, so it can fill unused places without a special case.
enum { kTypes = 108, kNoAcre = 39 };

// The tile of each acre type.
static u8 type_tile(s32 type) {
    if (type <= 10) return 0;
    // The tiles follow the types here with a fixed offset: type 11 gives tile 1 and type 33 gives
    // tile 23. The ranges after the switch work the same way, each with its own offset.
    if (type <= 33) return static_cast<u8>(type - 10);
    switch (type) {
        case 34: return 19;
        case 35: return 22;
        case 36: return 23;
        case 37: return 24;
        case 38: return 25;
        case 39: return 0;
        case 40: return 26;
        case 41: case 42: return 27;
        case 49: return 33;
        case 61: case 62: return 0;
        case 71: return 52;
        case 76: return 0;
        case 77: return 26;
        case 82: return 57;
        case 83: return 46;
        case 105: return 61;
        case 106: return 64;
        case 107: return 65;
        default: break;
    }
    if (type >= 43 && type <= 48) return static_cast<u8>(type - 15);
    if (type >= 50 && type <= 60) return static_cast<u8>(type - 16);
    if (type >= 63 && type <= 70) return static_cast<u8>(type - 18);
    if (type >= 72 && type <= 75) return static_cast<u8>(type - 19);
    if (type >= 78 && type <= 81) return 5;
    if (type >= 84 && type <= 93) return static_cast<u8>(type - 26);
    if (type >= 94 && type <= 99) return 67;
    return 68;  // 100 to 104
}

// Returns a row of kPalettes. The ranges cover both sides of a bridge change: type 13 and its
// bridged form 86 both give 1, so building the bridge does not recolour the acre.
static u8 type_palette(s32 type) {
    const bool warm = (type >= 11 && type <= 14) || (type >= 63 && type <= 68) || (type >= 82 && type <= 86) ||
                      (type >= 100 && type <= 104);
    return warm ? 1 : 0;
}

// The acre type once the town's new bridge stands on it.
static s32 bridged_type(s32 type) {
    switch (type) {
        case 13: return 86;
        case 24: return 88;
        case 25: return 89;
        case 27: return 92;
        case 28: return 93;
        case 29: return 87;
        case 32: return 90;
        case 33: return 91;
        case 34: return 105;
        case 35: return 106;
        case 36: return 107;
        case 64: return 82;
        default: break;
    }
    // These types have their bridged forms seven further on: 41 becomes 48, which moves the tile
    // from 27 to 33. A type with no bridged form is returned unchanged.
    if (type >= 40 && type <= 46) return type + 7;
    return type;
}

// Fills all PC_MINIMAP_ACRES entries of tiles and palettes, whatever the block table holds. The
// first pass collects acre types in row order, the second turns them into tiles and palettes.
void pc_minimap_pick_tiles(const u8* block_types, s32 bridge_built, s32 bridge_x, s32 bridge_z, u8* tiles,
                           u8* palettes) {
    s32 types[PC_MINIMAP_ACRES];
    // Places that the scan below does not reach keep this filler and still get a valid tile.
    for (s32& t : types) t = kNoAcre;
    s32 n = 0;
    for (s32 row = 1; row <= 6 && n < PC_MINIMAP_ACRES; row++) {
        for (s32 col = 1; col <= 5 && n < PC_MINIMAP_ACRES; col++) {
            // The block table is seven wide, and the town is its columns 1 to 5 and rows 1 to 6.
            // Column 2 of row 3 is entry 23.
            s32 type = block_types[row * 7 + col];
            if (type <= 10 || type == 61 || type == 62) continue;  // not an acre of the map
            // The bridge position is in block numbers, so it is compared with row and col, not
            // with n. The kTypes test keeps unknown types away from the bridge table.
            if (type < kTypes && bridge_built && col == bridge_x && row == bridge_z) type = bridged_type(type);
            // n grows only for types that were kept, so the list is packed and a skipped block
            // leaves no gap in it.
            types[n++] = type;
        }
    }
    for (s32 i = 0; i < PC_MINIMAP_ACRES; i++) {
        // A type of 108 or more would otherwise fall through to the last return of type_tile.
        const s32 type = types[i] >= kTypes ? kNoAcre : types[i];
        tiles[i] = type_tile(type);
        palettes[i] = type_palette(type);
    }
}

// Mixes one value per acre in the manner of FNV-1a. Palette times 128 plus tile keeps the pair
// distinct as long as the tile number is below 128.
u32 pc_minimap_tiles_hash(const u8* tiles, const u8* palettes) {
    u32 h = 0x811C9DC5u;
    for (s32 i = 0; i < PC_MINIMAP_ACRES; i++) h = (h ^ (static_cast<u32>(palettes[i]) * 128u + tiles[i])) * 16777619u;
    // The low bit is forced on so that the result is never 0, the value s_tiles_hash has while no
    // town has been stored.
    return h | 1u;
}

// Writes four bytes, red, green, blue and alpha. With the top bit set the colour is opaque with
// five bits a channel; otherwise it has three bits of alpha and four bits a channel. 0x7FFF gives
// 255 in all four bytes by the second path, and 0x0000 gives 0 in all four.
void pc_minimap_rgb5a3(u16 v, u8* out) {
    if (v & 0x8000) {
        out[0] = static_cast<u8>(((v >> 10) & 31) * 255 / 31);
        out[1] = static_cast<u8>(((v >> 5) & 31) * 255 / 31);
        out[2] = static_cast<u8>((v & 31) * 255 / 31);
        out[3] = 255;
    } else {
        out[0] = static_cast<u8>(((v >> 8) & 15) * 17);
        out[1] = static_cast<u8>(((v >> 4) & 15) * 17);
        out[2] = static_cast<u8>((v & 15) * 17);
        out[3] = static_cast<u8>(((v >> 12) & 7) * 255 / 7);
    }
}

// Reads 512 bytes and writes 32 rows of 32 RGBA pixels, with stride being the bytes between rows
// of dest. Only the lowest bit of palette counts.
void pc_minimap_decode_tile(const u8* tile, s32 palette, u8* dest, s32 stride) {
    u8 colours[16][4];
    for (s32 i = 0; i < 16; i++) pc_minimap_rgb5a3(kPalettes[palette & 1][i], colours[i]);
    // The loop order is the order of the source bytes: 8 x 8 tiles from left to right, then down,
    // each stored as eight rows of four bytes. Byte 32 therefore starts the second tile and lands
    // at x 8, y 0, not on a lower row.
    for (s32 ty = 0; ty < 4; ty++)
        for (s32 tx = 0; tx < 4; tx++)
            for (s32 py = 0; py < 8; py++)
                for (s32 pair = 0; pair < 4; pair++) {
                    const u8 b = *tile++;
                    u8* row = dest + static_cast<ptrdiff_t>(ty * 8 + py) * stride;
                    // The high four bits are the left pixel of the pair.
                    memcpy(row + (tx * 8 + 2 * pair) * 4, colours[b >> 4], 4);
                    memcpy(row + (tx * 8 + 2 * pair + 1) * 4, colours[b & 15], 4);
                }
}

// ---------------------------------------------------------------- layout

void pc_minimap_layout(s32 width, s32 height, s32 small, PCMinimapLayout* out) {
    // Sizes follow the shorter side of the window, so turning it on its side keeps the acre size.
    // For 1280 x 720 and small 0, t is 25, the margin 18, x is 18 and y is 720 - 18 - 150 = 552.
    const f32 m = static_cast<f32>(std::min(width, height));
    f32 t = std::floor((small ? 0.03f : 0.036f) * m);
    // An acre is at least 8 pixels wide, however small the window is.
    if (t < 8.0f) t = 8.0f;
    const f32 margin = (small ? 0.02f : 0.025f) * m;
    out->t = t;
    out->x = std::floor(margin);
    out->y = std::floor(static_cast<f32>(height) - margin - 6.0f * t);
}

f32 pc_minimap_width(const PCMinimapLayout* l) { return 5.0f * l->t; }
f32 pc_minimap_height(const PCMinimapLayout* l) { return 6.0f * l->t; }

// Takes window pixels. Slack widens the rectangle on all four sides; the left and top edges count
// as inside, the right and bottom ones do not.
bool pc_minimap_hit(const PCMinimapLayout* l, f32 x, f32 y, f32 slack) {
    return x >= l->x - slack && x < l->x + pc_minimap_width(l) + slack && y >= l->y - slack &&
           y < l->y + pc_minimap_height(l) + slack;
}

void pc_minimap_world_to_screen(const PCMinimapLayout* l, f32* out_x, f32* out_y, f32 world_x, f32 world_z) {
    // A block is 640 world units wide, and the town starts at block 1, hence the subtraction.
    // World x 1920 lies two acres from the left edge. Clamping holds markers of positions outside
    // the town on the map's border.
    const f32 ax = std::clamp(world_x / 640.0f - 1.0f, 0.0f, 5.0f);
    const f32 az = std::clamp(world_z / 640.0f - 1.0f, 0.0f, 6.0f);
    *out_x = l->x + l->t * ax;
    *out_y = l->y + l->t * az;
}

bool pc_minimap_in_town(f32 world_x, f32 world_z) {
    const f32 bx = world_x / 640.0f, bz = world_z / 640.0f;
    // The same columns 1 to 5 and rows 1 to 6 that pc_minimap_pick_tiles reads, but without
    // clamping, so a position outside is reported and not moved to the edge.
    return bx >= 1.0f && bx < 6.0f && bz >= 1.0f && bz < 7.0f;
}

// ---------------------------------------------------------------- state

namespace {
s32 s_visible = 0;
s32 s_map_open = 0;
// Set by touch, button or caller, and cleared by the next pc_minimap_game_frame. Several requests
// before that frame count as one.
s32 s_toggle_request = 0;
// The button's state at the previous pad read, kept to find the moment it goes down.
s32 s_map_held = 0;
u32 s_close_until = 0;
bool s_closing = false;  // s_close_until is a window still to come
PCMinimapTown s_town = {};
// 0 until a town is stored, and pc_minimap_draw draws nothing while it is 0.
u32 s_tiles_hash = 0;
// Set when the hash changes or a texture is made, cleared after the upload.
s32 s_tiles_dirty = 0;
f32 s_fade = 0.0f;
s32 s_decodes = 0;
// The atlas: 30 acre cells, a disc at (192, 0) and a white square at (240, 0).
u8 s_atlas[256 * 256 * 4];
bool s_atlas_fixed = false;
s32 s_texture = 0;
PCGfxUIVertex s_vertices[PC_MINIMAP_MAX_VERTICES];
}  // namespace

// Returns to the state before any town was stored. The atlas bytes stay as they are, but clearing
// s_atlas_fixed has them rebuilt before the next use.
void pc_minimap_reset(void) {
    s_visible = s_map_open = s_toggle_request = s_map_held = 0;
    s_close_until = 0;
    s_closing = false;
    s_town = PCMinimapTown{};
    s_tiles_hash = 0;
    s_tiles_dirty = 0;
    s_fade = 0.0f;
    s_decodes = 0;
    // The texture belongs to the window; a test's new window makes a new one.
    s_texture = 0;
    s_atlas_fixed = false;
}

f32 pc_minimap_fade(void) { return s_fade; }
u32 pc_minimap_hash(void) { return s_tiles_hash; }
s32 pc_minimap_atlas_decodes(void) { return s_decodes; }
const u8* pc_minimap_atlas(void) { return s_atlas; }
s32 pc_minimap_map_open(void) { return s_map_open; }
void pc_minimap_set_visible(s32 visible) { s_visible = visible != 0; }
void pc_minimap_request_toggle(void) { s_toggle_request = 1; }

void pc_minimap_store_town(const PCMinimapTown* town) {
    s_town = *town;
    // pc_minimap_build loops up to this count over s_town.houses, so it is bounded on the stored
    // copy.
    if (s_town.house_count < 0) s_town.house_count = 0;
    if (s_town.house_count > 15) s_town.house_count = 15;
    const u32 h = pc_minimap_tiles_hash(town->tiles, town->palettes);
    // Only tiles and palettes enter the hash. Moving players and houses are drawn as vertices and
    // need no new decode.
    if (h != s_tiles_hash) {
        s_tiles_hash = h;
        s_tiles_dirty = 1;
    }
}

// The layout is worked out anew from the current window size at each call, so drawing and hit
// testing agree after a resize.
static void current_layout(PCMinimapLayout* out) {
    pc_minimap_layout(g_pc_window_w, g_pc_window_h, g_pc_settings.touch_controls == 1, out);
}

// Takes a position as a fraction of the window, 0 to 1 on each axis. The map reacts only once it
// is more than half faded in, and within a quarter of an acre around it.
bool pc_minimap_at(f32 x, f32 y) {
    if (g_pc_paused || !s_visible || !(s_fade > 0.5f)) return false;
    PCMinimapLayout l;
    current_layout(&l);
    return pc_minimap_hit(&l, x * static_cast<f32>(g_pc_window_w), y * static_cast<f32>(g_pc_window_h), l.t / 4.0f);
}

s32 pc_minimap_touch(f32 x, f32 y) {
    // While the game's map screen is open, a touch anywhere asks to close it, as the minimap
    // itself is hidden then. The return value tells the caller whether the touch was used.
    if (pc_minimap_at(x, y) || (s_map_open && !g_pc_paused)) {
        s_toggle_request = 1;
        return 1;
    }
    return 0;
}

void pc_minimap_pad_read(s32 held, u16* buttons) {
    // Only the change from released to held makes a request, so holding the button does not open
    // and close the map over and over.
    if (held && !s_map_held) s_toggle_request = 1;
    s_map_held = held != 0;
    // Signed difference: the frame counter may wrap during a long run. Once
    // the window has passed it is closed for good, so neither the reset
    // value nor an old one reads as a future frame near the wrap.
    if (s_closing && static_cast<s32>(s_close_until - pc_frame_counter) <= 0) s_closing = false;
    // Closing works through the pad: the button bit is added to what the game reads, and its own
    // map screen reacts to it. buttons may be null, and the timing above still runs.
    if (buttons && s_closing) *buttons |= 0x0200;
}

// Weak: the pad reader's tests put a recording one in its place.
__attribute__((weak)) void pc_minimap_pad(s32 held, u16* buttons) { pc_minimap_pad_read(held, buttons); }

// ---------------------------------------------------------------- the game

static Game_play* play_of(Game* game) {
    // Only a game whose exec is play_main is really a Game_play, so this test has to come before
    // the cast.
    return game && game->exec == play_main ? reinterpret_cast<Game_play*>(game) : nullptr;
}

// Every condition has to hold: the ordinary outdoor scene, no menu, scene change, wipe, demo or
// visible message, and a player standing on the town's acres. A missing message window counts as
// hidden.
static bool shows_minimap(Game_play* play, Actor* player) {
    if (!player || g_pc_kestro_active || common_data.reset_scold_flag) return false;
    if (Save_Get(scene_no) != 7 || ((mFI_GetFieldId() >> 12) & 15) != 0 || common_data.field_type != 0 ||
        mFI_CheckInIsland())
        return false;
    if (play->submenu.move_step != 0 || play->change_request != 0 || play->wipe_state != 0) return false;
    if (mEv_CheckFirstIntro() || mDemo_CheckDemo()) return false;
    Msg_window* w = mMsg_Get_base_window_p();
    if (w && !mMsg_Check_MainHide(w)) return false;
    return pc_minimap_in_town(player->world.position.x, player->world.position.z);
}

// Opens the game's map screen if the game could open a menu now; otherwise the request is dropped
// without a retry.
static void open_map(Game_play* play, Actor* player) {
    Submenu* sm = &play->submenu;
    if (sm->move_step != 0 || sm->menu_kind != 0) return;
    if (play->change_request != 0 || play->wipe_state != 0) return;
    if (common_data.reset_scold_flag || sm->open_lock || sm->reopen_wait || !mPlib_able_submenu_type1(play)) return;
    // The null test on player has to stay ahead of the position read below.
    if (mEv_CheckFirstIntro() || !player || Save_Get(scene_no) == 47 || Save_Get(scene_no) == 48) return;
    s32 bx = 0, bz = 0;
    mFI_Wpos2BlockNum(&bx, &bz, player->world.position);
    if (mFI_CheckBlockKind_OR(bx, bz, 0x100000)) return;
    mSM_open_submenu(sm, mSM_OVL_MAP, 1, 0);
    reinterpret_cast<Player_actor*>(player)->a_consumed = 1;
    // With move_step no longer 0, shows_minimap hides the minimap in this same frame, and another
    // request is turned away by the first test above.
    sm->move_step = 1;
    sm->process_status = 1;
    SetGameFrame(1);
    pc_log("[MINIMAP] map opened\n");
}

static void read_town(Game_play* play, Actor* player) {
    PCMinimapTown town = {};
    town.player_x = player->world.position.x;
    town.player_z = player->world.position.z;
    // The angle is a signed 16-bit value in the game; as unsigned, a full turn runs from 0 to
    // 65535.
    town.player_angle = static_cast<u16>(player->shape_info.rot.y);
    for (s32 i = 0; i < ANIMAL_NUM_MAX && town.house_count < 15; i++) {
        const Animal_info& a = Save_Get(animals[i]);
        // Free entries have no house, so houses are packed and house_count can be lower than the
        // loop index.
        if (mNpc_CheckFreeAnimalInfo(&a)) continue;
        // A block is 640 units and a unit 40, and 20 more reaches the unit's centre. Block 3, unit
        // 8 gives 1920 + 320 + 20 = 2260.
        town.houses[town.house_count][0] = a.home_block_x * 640.0f + a.home_ut_x * 40.0f + 20.0f;
        town.houses[town.house_count][1] = a.home_block_z * 640.0f + a.home_ut_z * 40.0f + 20.0f;
        town.house_count++;
    }
    const mEv_bridge& bridge = Save_Get(added_bridge);
    pc_minimap_pick_tiles(mFI_town_block_type, bridge.flags & 1, bridge.block_x, bridge.block_z, town.tiles,
                          town.palettes);
    (void)play;
    pc_minimap_store_town(&town);
}

// Runs once for each game frame, with a game that may be null or not in play; the minimap is then
// hidden.
void pc_minimap_game_frame(Game* game) {
    Game_play* play = play_of(game);
    Actor* player = play ? get_player_actor_withoutCheck(play) : nullptr;
    const s32 toggle = s_toggle_request;
    // Cleared before it is acted on, so a request made while paused or out of play is lost and
    // does not fire later.
    s_toggle_request = 0;
    // Read from the game each time and not remembered, so the map counts as open also when the
    // player opened it another way, and only once it has finished opening.
    s_map_open = play && play->submenu.menu_kind == mSM_OVL_MAP && play->submenu.move_step == mSM_MOVE_PLAY;
    if (toggle && play && !g_pc_paused) {
        if (s_map_open) {
            // From frame 100 the window ends at 103: pad reads up to frame 102 carry the button,
            // and the read at 103 ends it.
            s_close_until = pc_frame_counter + 3;
            s_closing = true;
        } else {
            open_map(play, player);
        }
    }
    s_visible = g_pc_settings.minimap && play && shows_minimap(play, player);
    if (s_visible) read_town(play, player);
}

// ---------------------------------------------------------------- drawing

static void build_fixed_parts(void) {
    // This wipes the acre cells as well, so decode_atlas has to run before the atlas is uploaded.
    memset(s_atlas, 0, sizeof(s_atlas));
    for (s32 y = 0; y < 8; y++)
        for (s32 x = 240; x < 248; x++) memset(&s_atlas[(y * 256 + x) * 4], 255, 4);
    for (s32 y = 0; y < 32; y++)
        for (s32 x = 0; x < 32; x++) {
            const f32 dx = x + 0.5f - 16.0f, dy = y + 0.5f - 16.0f;
            // Signed distance to a circle of radius 14.5. The alpha falls from 1 to 0 over the two
            // pixels around it, which gives the disc a soft edge; on the circle itself it is 0.5.
            const f32 d = std::sqrt(dx * dx + dy * dy) - 14.5f;
            const f32 a = d <= -1.0f ? 1.0f : d >= 1.0f ? 0.0f : 0.5f - d / 2.0f;
            u8* p = &s_atlas[(y * 256 + 192 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<u8>(std::lround(a * 255.0f));
        }
    s_atlas_fixed = true;
}

static void decode_atlas(void) {
    if (!s_atlas_fixed) build_fixed_parts();
    for (s32 i = 0; i < PC_MINIMAP_ACRES; i++) {
        // A tile number past the table falls back to tile 0 and is never used as an index.
        const s32 tile = s_town.tiles[i] < PC_MINIMAP_TILES ? s_town.tiles[i] : 0;
        // Five cells to a row of the atlas: acre 7 starts at pixel x 64, y 32. The stride of 1024
        // is 256 pixels of four bytes.
        u8* cell = &s_atlas[((i / 5) * 32 * 256 + (i % 5) * 32) * 4];
        pc_minimap_decode_tile(kTileData[tile], s_town.palettes[i], cell, 1024);
    }
    s_decodes++;
}

namespace {
// Appends vertices to a caller's array and counts them in n. Texture positions are given in atlas
// pixels and scaled to 0 to 1 here.
struct Builder {
    PCGfxUIVertex* out;
    s32 n;
    f32 fade;
    void vertex(f32 x, f32 y, f32 u, f32 v, const u8 c[4]) {
        // Vertices past the limit are dropped, so the array is never overrun.
        if (n >= PC_MINIMAP_MAX_VERTICES) return;
        PCGfxUIVertex& o = out[n++];
        o.position[0] = x;
        o.position[1] = y;
        o.uv[0] = u / 256.0f;
        o.uv[1] = v / 256.0f;
        o.local[0] = o.local[1] = 0.0f;
        o.color[0] = c[0];
        o.color[1] = c[1];
        o.color[2] = c[2];
        // Only the alpha is scaled by the fade: 216 at half fade becomes 108.
        o.color[3] = static_cast<u8>(std::lround(c[3] * fade));
        o.shape[0] = o.shape[1] = 0.0f;
    }
    void quad(f32 x0, f32 y0, f32 x1, f32 y1, f32 u0, f32 v0, f32 u1, f32 v1, const u8 c[4]) {
        vertex(x0, y0, u0, v0, c);
        vertex(x1, y0, u1, v0, c);
        vertex(x1, y1, u1, v1, c);
        vertex(x0, y0, u0, v0, c);
        vertex(x1, y1, u1, v1, c);
        vertex(x0, y1, u0, v1, c);
    }
    // All corners sample one point in the middle of the white square, so linear filtering meets
    // only white and the vertex colour comes out unchanged.
    void solid(f32 x0, f32 y0, f32 x1, f32 y1, const u8 c[4]) { quad(x0, y0, x1, y1, 244, 4, 244, 4, c); }
    void disc(f32 cx, f32 cy, f32 r, const u8 c[4]) { quad(cx - r, cy - r, cx + r, cy + r, 192, 0, 224, 32, c); }
};
}  // namespace

// Returns the number of vertices written, at most 267 with 15 houses. Everything goes into one
// batch without a depth test, so the order here is the stacking order: frame, background, acres,
// grid, houses, player.
s32 pc_minimap_build(const PCMinimapLayout* l, f32 fade, PCGfxUIVertex* out) {
    Builder b{out, 0, fade};
    const f32 t = l->t, X = l->x, Y = l->y, W = 5.0f * t, H = 6.0f * t;
    // The lower bounds keep lines and markers visible on a small map. With t at 25 the grid line
    // would be 0.75 pixels wide and is raised to 1.
    const f32 f = std::max(0.08f * t, 2.0f), g = std::max(0.03f * t, 1.0f);
    const f32 r = std::max(0.1f * t, 2.5f), e = std::max(0.16f * t, 3.5f);
    static const u8 kFrame[4] = {58, 44, 30, 216}, kBack[4] = {232, 222, 190, 255}, kAcres[4] = {255, 255, 255, 240},
                    kGrid[4] = {48, 36, 24, 80}, kHouseOut[4] = {64, 40, 16, 255}, kHouseIn[4] = {255, 176, 48, 255},
                    kWhite[4] = {255, 255, 255, 255}, kPlayer[4] = {232, 48, 32, 255};
    b.solid(X - f, Y - f, X + W + f, Y + H + f, kFrame);
    b.solid(X, Y, X + W, Y + H, kBack);
    // The half-pixel inset keeps linear filtering from blending in the empty atlas pixels beside
    // the 160 x 192 acre area.
    b.quad(X, Y, X + W, Y + H, 0.5f, 0.5f, 159.5f, 191.5f, kAcres);
    for (s32 i = 1; i <= 4; i++) b.solid(X + i * t - g / 2, Y, X + i * t + g / 2, Y + H, kGrid);
    for (s32 i = 1; i <= 5; i++) b.solid(X, Y + i * t - g / 2, X + W, Y + i * t + g / 2, kGrid);
    for (s32 i = 0; i < s_town.house_count; i++) {
        f32 hx = 0, hy = 0;
        pc_minimap_world_to_screen(l, &hx, &hy, s_town.houses[i][0], s_town.houses[i][1]);
        b.disc(hx, hy, r, kHouseOut);
        b.disc(hx, hy, 0.7f * r, kHouseIn);
    }
    f32 px = 0, py = 0;
    pc_minimap_world_to_screen(l, &px, &py, s_town.player_x, s_town.player_z);
    const f32 a = static_cast<f32>(s_town.player_angle) * 2.0f * static_cast<f32>(M_PI) / 65536.0f;
    const f32 s = std::sin(a), c = std::cos(a);
    // A triangle pointing the way the player faces. At angle 0 the tip lies straight below the
    // centre, as world z grows down the screen; at 0x4000 it lies to the right. The two base
    // corners end up under the disc drawn next.
    b.vertex(px + 1.9f * e * s, py + 1.9f * e * c, 244, 4, kWhite);
    b.vertex(px - 0.85f * e * c, py + 0.85f * e * s, 244, 4, kWhite);
    b.vertex(px + 0.85f * e * c, py - 0.85f * e * s, 244, 4, kWhite);
    b.disc(px, py, e, kWhite);
    b.disc(px, py, 0.72f * e, kPlayer);
    return b.n;
}

void pc_minimap_draw(void) {
    // Fading in takes eight calls, hiding takes one. The steps of 0.125 are exact in binary, so
    // the comparison with 0 below is reliable. The fade moves on even in frames that are not
    // drawn.
    if (s_visible && !g_pc_paused)
        s_fade = std::min(1.0f, s_fade + 0.125f);
    else
        s_fade = 0.0f;
    if (s_fade == 0.0f || g_pc_skip_draw || g_pc_vi_skip || s_tiles_hash == 0) return;
    if (s_texture == 0) {
        build_fixed_parts();
        s_texture = pc_gfx_tex_new();
        // Without a texture nothing is drawn, and the next call tries again.
        if (s_texture == 0) return;
        // A new texture is empty although the tile hash may not have changed, so the upload has to
        // be forced.
        s_tiles_dirty = 1;
    }
    if (s_tiles_dirty) {
        decode_atlas();
        pc_gfx_tex_upload(s_texture, 256, 256, PC_GFX_TEXFMT_RGBA8, s_atlas, sizeof(s_atlas), PC_GFX_FILTER_LINEAR);
        s_tiles_dirty = 0;
    }
    PCMinimapLayout l;
    current_layout(&l);
    const s32 n = pc_minimap_build(&l, s_fade, s_vertices);
    pc_gfx_viewport(0, 0, g_pc_window_w, g_pc_window_h);
    pc_gfx_depth_test(0);
    pc_gfx_scissor_test(0);
    pc_gfx_cull(PC_GFX_CULL_NONE);
    pc_gfx_color_write(1, 1);
    pc_gfx_blend(1);
    pc_gfx_blend_subtract(0);
    // The alpha factors leave the target's own alpha as it was, while the colours blend as usual.
    pc_gfx_blend_func_separate(PC_GFX_BLEND_SRC_ALPHA, PC_GFX_BLEND_INV_SRC_ALPHA, PC_GFX_BLEND_ZERO,
                               PC_GFX_BLEND_ONE);
    pc_gfx_draw_ui(s_texture, s_vertices, n, nullptr, 0, static_cast<f32>(g_pc_window_w),
                   static_cast<f32>(g_pc_window_h));
    // The calls above change the graphics state directly, so this has to follow the draw, or later
    // drawing would run with the minimap's settings.
    pc_gx_restore_after_kestro();
}
