// The town map window: what each block shows and who lives there, the
// cursor's moves and eases, and the window naming the block under it.
#include "m_map_ovl.h"
#include "services/m_lib.h"
#include "m_submenu_draw.h"
#include "m_submenu_programs.h"

#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "field/m_field_make.h"
#include "frame/brevik.h"
#include "frame/data_objects.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "message/m_txt.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "pc_port_services.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_npc_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

// Game texts and tables of the map, read from the disc.
// The villagers' house places by block layout: records of the layout's name
// (u16) and three candidate places (unit x, unit z - 1, place code), the
// list ended by name 952.
alignas(16) u8 mMP_house_pos_list[2424];
PC_DATA_OBJECT(mMP_house_pos_list);
u8 l_map_pal[256];
PC_DATA_OBJECT(l_map_pal);
u8 pluss_bridge[256];
PC_DATA_OBJECT(pluss_bridge);
u8 akiya_str[6];
PC_DATA_OBJECT(akiya_str);
static u8 mMP_label_shop[3];
PC_DATA_OBJECT(mMP_label_shop);
static u8 mMP_label_police[4];
PC_DATA_OBJECT(mMP_label_police);
static u8 mMP_label_post[4];
PC_DATA_OBJECT(mMP_label_post);
static u8 mMP_label_post2[3];
PC_DATA_OBJECT(mMP_label_post2);
static u8 mMP_label_shrine[4];
PC_DATA_OBJECT(mMP_label_shrine);
static u8 mMP_label_shrine2[3];
PC_DATA_OBJECT(mMP_label_shrine2);
static u8 mMP_label_station[2];
PC_DATA_OBJECT(mMP_label_station);
static u8 mMP_label_junk[5];
PC_DATA_OBJECT(mMP_label_junk);
static u8 mMP_label_musium[4];
PC_DATA_OBJECT(mMP_label_musium);
static u8 mMP_label_musium2[2];
PC_DATA_OBJECT(mMP_label_musium2);
static u8 mMP_label_needle[4];
PC_DATA_OBJECT(mMP_label_needle);
static u8 mMP_label_port[5];
PC_DATA_OBJECT(mMP_label_port);

// The map's pictures: one per block type (null: none) and the two palettes
// of 16 RGB5A3 colours a block's palette number picks.
alignas(16) const u8* l_map_texture[256];
PC_DATA_OBJECT(l_map_texture);
alignas(16) u16 l_kan_tizu_pal[2][16];
PC_DATA_OBJECT(l_kan_tizu_pal);
// The pictures of the block numbers the info window shows; empty (all
// clear through colour 0) until the disc fills them.
alignas(16) mMP_picture l_map_block_no_tex[mMP_BLOCK_NO_PICTURES];
PC_DATA_OBJECT(l_map_block_no_tex);

// The map's models: the window, the info window for 0-4 labels, the town
// name's panel, the label icons (by kind, then those of the two upper
// terraces), the house marker, the player's mark and the cursor.
mSM_MODEL_OBJECT(kan_win_model);
mSM_MODEL_OBJECT(kan_win_info0_model);
mSM_MODEL_OBJECT(kan_win_info1_model);
mSM_MODEL_OBJECT(kan_win_info2_model);
mSM_MODEL_OBJECT(kan_win_info3_model);
mSM_MODEL_OBJECT(kan_win_info4_model);
mSM_MODEL_OBJECT(kan_win_name_model);
mSM_MODEL_OBJECT(kan_icon_villager_model);
mSM_MODEL_OBJECT(kan_icon_player_model);
mSM_MODEL_OBJECT(kan_icon_shop_model);
mSM_MODEL_OBJECT(kan_icon_police_model);
mSM_MODEL_OBJECT(kan_icon_post_model);
mSM_MODEL_OBJECT(kan_icon_shrine_model);
mSM_MODEL_OBJECT(kan_icon_station_model);
mSM_MODEL_OBJECT(kan_icon_junk_model);
mSM_MODEL_OBJECT(kan_icon_museum_model);
mSM_MODEL_OBJECT(kan_icon_needle_model);
mSM_MODEL_OBJECT(kan_icon_port_model);
mSM_MODEL_OBJECT(kan_icon_layer1_model);
mSM_MODEL_OBJECT(kan_icon_layer2_model);
mSM_MODEL_OBJECT(kan_mark_model);
mSM_MODEL_OBJECT(kan_now_model);
mSM_MODEL_OBJECT(kan_cursor_model);

namespace {
constexpr f32 kBlockStep = 22.0f;
constexpr u16 kHousePosListEnd = 952;
// The Korean patch's facility labels, at these keys of its added section
// (the port's own numbering, as for the other overlays' Korean texts), a
// key a kind; a label is at most this many bytes.
constexpr s32 kKoLabelBase = 49530, kKoLabelMax = 16;
constexpr s32 kHousePosRecord = 12;
enum { SE_MOVE = 1, SE_OPEN = 380, SE_CLOSE = 381 };

// Where a kind's icon and text sit in the window, and its fixed text.
struct mMP_label_layout {
    f32 icon_x, icon_y;
    f32 text_x, text_y;
    const Gfx* icon;
    const u8* text;
    s32 length;
    const u8* second;  // a facility's second line
    s32 second_length;
    f32 second_dx;
};

const mMP_label_layout mMP_label_data[mMP_KIND_NUM] = {
    {-98.0f, -24.0f, -92.0f, -19.0f, kan_icon_villager_model, nullptr, 0, nullptr, 0, 0.0f},
    {-98.0f, -26.5f, -92.0f, -21.5f, kan_icon_player_model, nullptr, 0, nullptr, 0, 0.0f},
    {-93.0f, -30.0f, -83.0f, -25.0f, kan_icon_shop_model, mMP_label_shop, 3, nullptr, 0, 0.0f},
    {-93.0f, -30.0f, -83.0f, -25.0f, kan_icon_police_model, mMP_label_police, 4, nullptr, 0, 0.0f},
    {-93.0f, -30.0f, -83.0f, -19.0f, kan_icon_post_model, mMP_label_post, 4, mMP_label_post2, 3, 18.0f},
    {-93.0f, -30.0f, -83.0f, -19.0f, kan_icon_shrine_model, mMP_label_shrine, 4, mMP_label_shrine2, 3, 18.0f},
    {-93.0f, -31.0f, -83.0f, -25.0f, kan_icon_station_model, mMP_label_station, 2, nullptr, 0, 0.0f},
    {-93.0f, -30.0f, -83.0f, -25.0f, kan_icon_junk_model, mMP_label_junk, 5, nullptr, 0, 0.0f},
    {-93.0f, -30.0f, -83.0f, -19.0f, kan_icon_museum_model, mMP_label_musium, 4, mMP_label_musium2, 2, 20.0f},
    {-93.0f, -30.0f, -83.0f, -25.0f, kan_icon_needle_model, mMP_label_needle, 4, nullptr, 0, 0.0f},
    {-93.0f, -30.0f, -83.0f, -25.0f, kan_icon_port_model, mMP_label_port, 5, nullptr, 0, 0.0f},
};

// The block-kind bits of the facilities, the first set bit in this order winning.
const struct {
    u32 bit;
    s16 kind;
} kFacilityBits[] = {
    {0x00000002u, mMP_KIND_SHOP},    {0x00000008u, mMP_KIND_POLICE},  {0x00000010u, mMP_KIND_POST},
    {0x00000004u, mMP_KIND_SHRINE},  {0x00000020u, mMP_KIND_STATION}, {0x00010000u, mMP_KIND_JUNK},
    {0x00020000u, mMP_KIND_MUSEUM},  {0x00080000u, mMP_KIND_TAILORS}, {0x40000000u, mMP_KIND_DOCK},
};

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_MAP]; }
Map_Overlay* work_of(Submenu* submenu) { return submenu->overlay->map_ovl; }

s32 grid_index(s32 col, s32 row) { return (row + 1) * mFI_TOWN_BLOCKS_X + (col + 1); }

bool in_town(s32 col, s32 row) { return col >= 0 && col < mMP_BLOCK_X && row >= 0 && row < mMP_BLOCK_Z; }

// The player's block from the door the player came in by (indoors) or from
// the player actor; false when neither places the player inside the town.
bool player_block(s32* col, s32* row) {
    xyz_t pos;
    const Door_data& back = common_data.structure_exit_door_data;
    if (common_data.field_type != 0 && back.next_scene != 0) {
        pos = {static_cast<f32>(back.pos[0]), static_cast<f32>(back.pos[1]), static_cast<f32>(back.pos[2])};
    } else {
        Game_play* play = mSM_play();
        const Actor* player = play != nullptr ? get_player_actor_withoutCheck(play) : nullptr;
        if (player == nullptr) return false;
        pos = player->world.position;
    }
    s32 bx = 0, bz = 0;
    if (!mFI_Wpos2BlockNum(&bx, &bz, pos)) return false;
    *col = bx - 1;
    *row = bz - 1;
    return in_town(*col, *row);
}

void add_label(mMP_block_label* block, mMP_label_text* text) {
    if (block->count >= mMP_LABELS_PER_BLOCK) {
        pc_log("[PC] map: a fifth house label in one block is left out\n");
        return;
    }
    block->labels[block->count++] = text;
}
}  // namespace

bool mMP_type_shown(s32 type) { return (type >= 11 && type <= 60) || (type >= 63 && type <= 255); }

s32 mMP_check_layer(f32 height) {
    const s32 layer = mCoBG_Height2GetLayer(height);
    if (mRF_CheckFieldStep3()) return layer == 0 ? 2 : layer == 1 ? 1 : 0;
    return layer == 0 ? 1 : 0;
}

s32 mMP_check_bg_kind(u32 kind_bits) {
    for (const auto& f : kFacilityBits) {
        if (kind_bits & f.bit) return f.kind;
    }
    return -1;
}

u16 mMP_GetFgBlockName(s32 bx, s32 bz) {
    if (bx < 0 || bx >= mFI_TOWN_BLOCKS_X || bz < 0 || bz >= mFI_TOWN_BLOCKS_Z) return 0;
    mFM_combi_c combi;
    if (!mFM_GetCombi(&combi, Save_Get(combi_table)[bz * mFI_TOWN_BLOCKS_X + bx])) return 0;
    return combi.fg_num;
}

s32 mMP_house_pos(u16 block_name, s32 ut_x, s32 ut_z) {
    const s32 records = static_cast<s32>(sizeof mMP_house_pos_list) / kHousePosRecord;
    const u8* chosen = &mMP_house_pos_list[0];
    for (s32 i = 0; i < records; i++) {
        const u8* e = &mMP_house_pos_list[i * kHousePosRecord];
        u16 name;
        std::memcpy(&name, e, sizeof name);
        if (name == kHousePosListEnd) break;
        if (name != block_name) continue;
        chosen = e;
        for (s32 c = 0; c < 3; c++) {
            const u8* cand = e + 2 + c * 3;
            if (cand[0] == ut_x && cand[1] == ut_z - 1) return cand[2];
        }
        break;
    }
    return chosen[2 + 2];
}

namespace {
void mMP_set_map_texture_pal(Map_Overlay* map) {
    std::memset(map->block_type, mMP_DEFAULT_BLOCK_TYPE, sizeof map->block_type);
    const auto& bridge = Save_Get(added_bridge);
    s32 n = 0;
    for (s32 bz = 0; bz < mFI_TOWN_BLOCKS_Z && n < mMP_BLOCKS; bz++) {
        for (s32 bx = 0; bx < mFI_TOWN_BLOCKS_X && n < mMP_BLOCKS; bx++) {
            s32 type = mFI_town_block_type[bz * mFI_TOWN_BLOCKS_X + bx];
            if (!mMP_type_shown(type)) continue;
            if ((bridge.flags & 1) && bridge.block_x == bx && bridge.block_z == bz && pluss_bridge[type] != 255) {
                type = pluss_bridge[type];
            }
            map->block_type[n++] = static_cast<u8>(type);
        }
    }
    for (s32 i = 0; i < mMP_BLOCKS; i++) map->block_pal[i] = l_map_pal[map->block_type[i]] & 1;
}

void mMP_set_house_data(Map_Overlay* map) {
    mMP_block_label* block = &map->blocks[mMP_PLAYER_HOUSE_BLOCK];
    block->kind = mMP_KIND_PLAYERS;
    const bool intro = mEv_CheckFirstIntro() != 0;
    // Residents first, in player order; the houses left are vacant.
    s32 n = 0;
    for (s32 i = 0; i < PLAYER_NUM; i++) {
        const Private_info* p = &Save_Get(private_info)[i];
        if (!mPr_CheckPrivate(&p->personal_id) || (intro && p == common_data.now_private)) continue;
        mMP_label_text* t = &map->texts[n];
        std::memcpy(t->name, p->personal_id.player_name, sizeof t->name);
        t->sex = static_cast<u8>(p->sex);
        t->layer = t->pos = 0;
        n++;
    }
    for (; n < PLAYER_NUM; n++) {
        mMP_label_text* t = &map->texts[n];
        std::memcpy(t->name, akiya_str, sizeof t->name);
        t->sex = mMP_VACANT;
        t->layer = t->pos = 0;
    }
    for (s32 i = 0; i < PLAYER_NUM; i++) block->labels[i] = map->player_labels[i] = &map->texts[i];
    block->count = 4;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        const Animal_info* a = &Save_Get(animals)[i];
        if (mNpc_CheckFreeAnimalInfo(a)) continue;
        const s32 col = a->home_block_x - 1, row = a->home_block_z - 1;
        if (!in_town(col, row)) {
            pc_log("[PC] map: villager %d lives outside the town's blocks: no label\n", i);
            continue;
        }
        mMP_label_text* t = &map->texts[4 + i];
        mNpc_GetNpcWorldNameAnm(t->name, &a->id);
        t->sex = static_cast<u8>(mNpc_GetLooks2Sex(a->id.looks));
        t->layer = static_cast<u8>(mMP_check_layer(common_data.npc_list[i].home_pos[1]));
        t->pos = static_cast<u8>(mMP_house_pos(mMP_GetFgBlockName(a->home_block_x, a->home_block_z),
                                               a->home_ut_x, a->home_ut_z));
        add_label(&map->blocks[row * mMP_BLOCK_X + col], t);
    }
    // The highest terrace first; equals keep their order.
    for (mMP_block_label& b : map->blocks) {
        if (b.kind != mMP_KIND_VILLAGERS || b.count < 2) continue;
        for (s32 i = 1; i < b.count; i++) {
            mMP_label_text* t = b.labels[i];
            s32 j = i - 1;
            while (j >= 0 && b.labels[j]->layer > t->layer) {
                b.labels[j + 1] = b.labels[j];
                j--;
            }
            b.labels[j + 1] = t;
        }
    }
}

void mMP_set_field_data(Map_Overlay* map) {
    for (s32 row = 0; row < mMP_BLOCK_Z; row++) {
        for (s32 col = 0; col < mMP_BLOCK_X; col++) {
            mMP_block_label* b = &map->blocks[row * mMP_BLOCK_X + col];
            if (b->count != 0) continue;
            const s32 kind = mMP_check_bg_kind(mFI_town_block_kind[grid_index(col, row)]);
            if (kind < 0) continue;
            b->kind = static_cast<s16>(kind);
            b->count = 2;
        }
    }
}
}  // namespace

void mMP_set_init_data(Submenu*, Map_Overlay* map) {
    s32 col = 0, row = 0;
    map->player_known = player_block(&col, &row) ? 1 : 0;
    if (!map->player_known) col = row = 0;
    map->player_col = map->cursor_col = static_cast<u8>(col);
    map->player_row = map->cursor_row = static_cast<u8>(row);
    map->cursor_pos[0] = map->cursor_target[0] = kBlockStep * col;
    map->cursor_pos[1] = map->cursor_target[1] = -kBlockStep * row;
    map->pulse = 0;
    mMP_set_map_texture_pal(map);
    std::memset(map->blocks, 0, sizeof map->blocks);
    mMP_set_house_data(map);
    mMP_set_field_data(map);
    map->land_name_len = mMsg_Get_Length_String(Save_Get(land_name), LAND_NAME_LEN);
}

// ---- state procs ----
namespace {
void mMP_move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }

void mMP_move_Play(Submenu* submenu, Menu_info* info) {
    Map_Overlay* map = work_of(submenu);
    const s32 trig = submenu->overlay->trigger;
    s32 dc = 0, dr = 0;
    if ((trig & (BUTTON_A | BUTTON_B | BUTTON_START)) || (info->param1 == 1 && (trig & BUTTON_X))) {
        submenu->overlay->chg_base_proc(info, 4);
        sAdo_SysTrgStart(SE_CLOSE);
    } else if (trig & BUTTON_CLEFT) {
        if (map->cursor_col > 0) dc = -1;
    } else if (trig & BUTTON_CDOWN) {
        if (map->cursor_row <= 4) dr = 1;
    } else if (trig & BUTTON_CUP) {
        if (map->cursor_row > 0) dr = -1;
    } else if (trig & BUTTON_CRIGHT) {
        if (map->cursor_col <= 3) dc = 1;
    }
    if (dc != 0 || dr != 0) {
        map->cursor_col = static_cast<u8>(map->cursor_col + dc);
        map->cursor_row = static_cast<u8>(map->cursor_row + dr);
        map->cursor_target[0] += kBlockStep * dc;
        map->cursor_target[1] -= kBlockStep * dr;
        info->proc_status = mSM_OVL_PROC_WAIT;
        sAdo_SysTrgStart(SE_MOVE);
    }
    map->pulse = (map->pulse + 1) % mMP_PULSE_FRAMES;
}

void mMP_move_Wait(Submenu* submenu, Menu_info* info) {
    Map_Overlay* map = work_of(submenu);
    const f32 dx = add_calc(&map->cursor_pos[0], map->cursor_target[0], 0.7f, 19.0f, 1.8f);
    const f32 dy = add_calc(&map->cursor_pos[1], map->cursor_target[1], 0.7f, 19.0f, 1.8f);
    if (std::fabs(dx) < 0.1f && std::fabs(dy) < 0.1f) info->proc_status = mSM_OVL_PROC_PLAY;
}

void mMP_move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

typedef void (*mMP_STATE_PROC)(Submenu*, Menu_info*);
const mMP_STATE_PROC state_procs[5] = {mMP_move_Move, mMP_move_Play, mMP_move_Wait, nullptr, mMP_move_End};
}  // namespace

void mMP_map_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5 && state_procs[state] != nullptr) state_procs[state](submenu, info);
}

// ---- drawing ----
namespace {
// The window's texts: the town name, then what stands in the block under the
// cursor. Window coordinates are centred, y up; the font's start top left.
void mMP_set_label_dl(Submenu* submenu, Game_play* play, Menu_info* info, Map_Overlay* map) {
    Game* game = &play->game;
    const f32 x = info->position[0], y = info->position[1];
    const bool board = info->param1 == 0;
    const u8 nr = board ? 255 : 60, ng = board ? 0 : 60, nb = 255;
    mFont_SetLineStrings(game, Save_Get(land_name), map->land_name_len, nr, ng, nb, x + 50.0f, 46.0f - y, 1.0f, 1.0f,
                         255, 0, 0, 0);
    const mMP_block_label* b = &map->blocks[map->cursor_row * mMP_BLOCK_X + map->cursor_col];
    if (b->count == 0 || b->kind < 0 || b->kind >= mMP_KIND_NUM) return;
    const mMP_label_layout& l = mMP_label_data[b->kind];
    const f32 tx = 160.0f + x + l.text_x, ty = 120.0f - y - l.text_y;
    if (b->kind >= mMP_KIND_SHOP) {
        // In Korean mode the patch gives the facility's text and its length,
        // one line with no second.
        const u8* text = l.text;
        s32 length = l.length;
        if (g_pc_ko_mode) {
            const char* ko = pc_ko_patched_str(kKoLabelBase + b->kind, reinterpret_cast<const char*>(l.text));
            if (ko != nullptr && ko != reinterpret_cast<const char*>(l.text)) {
                text = reinterpret_cast<const u8*>(ko);
                length = static_cast<s32>(strnlen(ko, kKoLabelMax));
            }
        }
        mFont_SetLineStrings(game, text, length, 120, 95, 205, tx, ty, 0.75f, 0.75f, 255, 0, 0, 0);
        if (l.second != nullptr && !g_pc_ko_mode) {
            mFont_SetLineStrings(game, l.second, l.second_length, 120, 95, 205, tx + l.second_dx, ty + 12.0f, 0.75f,
                                 0.75f, 255, 0, 0, 0);
        }
        return;
    }
    for (s32 i = 0; i < b->count && i < mMP_LABELS_PER_BLOCK; i++) {
        const mMP_label_text* t = b->labels[i];
        const bool vacant = t->sex == mMP_VACANT;
        mFont_SetLineStrings(game, t->name, mMsg_Get_Length_String(t->name, 6), vacant ? 165 : 255,
                             vacant ? 145 : 75, vacant ? 140 : 40, tx, ty + 12.0f * i, 0.75f, 0.75f, 255, 0, 0, 0);
    }
}
}  // namespace

namespace {
constexpr u32 kMtxModelLoad = 0xDA380003u;
constexpr u32 kPrimColour = 0xFA000000u;
constexpr f32 kGridX = 11.7f, kGridY = 45.7f;  // block (0, 0)'s top left corner
constexpr f32 kIconStep = 12.0f;
const f32 kPulseScale[mMP_PULSE_FRAMES] = {1.0f,  1.015f, 1.03f, 1.04f, 1.05f, 1.06f, 1.07f,  1.08f, 1.09f,
                                           1.1f,  1.09f,  1.08f, 1.07f, 1.06f, 1.05f, 1.04f,  1.03f, 1.015f};
const u8 kPulseGreen[mMP_PULSE_FRAMES] = {0, 1, 2, 5, 10, 20, 50, 75, 90, 100, 90, 75, 50, 20, 10, 5, 2, 1};
// The house markers' colours by terrace layer (from the top).
const u32 kLayerColour[3] = {0xFF6040FFu, 0xFFC040FFu, 0x40A0FFFFu};
// The window's colour in mode 0 (the map board) and mode 1.
const u32 kWindowColour[2] = {0xF0D8A0FFu, 0xA0D0F0FFu};
const Gfx* const kInfoFrames[mMP_LABELS_PER_BLOCK + 1] = {kan_win_info0_model, kan_win_info1_model,
                                                         kan_win_info2_model, kan_win_info3_model,
                                                         kan_win_info4_model};

// A model at (x, y) of the window's space (centred, y up), scaled.
void draw_at(Graph* graph, const Gfx* model, f32 x, f32 y, f32 scale = 1.0f) {
    Matrix_push();
    Matrix_scale(16.0f * scale, 16.0f * scale, 1.0f, 0);
    Matrix_translate(x / scale, y / scale, 140.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (mtx == nullptr) return;
    gfx_buf_append(gfx_buf_overlay(graph), kMtxModelLoad, gfx_addr(mtx));
    mSM_draw_model(graph, model);
}

void prim(Graph* graph, u32 rgba) { gfx_buf_append(gfx_buf_overlay(graph), kPrimColour, rgba); }

// Texels through their palette, tinted by the primitive colour (white).
void picture_mode(THA_GA* list) {
    gfx_buf_append(list, 0xE7000000u, 0);  // pipe sync
    gfx_buf_append(list, 0xE3001001u, 0x00008000u);
    gfx_buf_append(list, 0xE3000A01u, 0);
    gfx_buf_append(list, 0xE200001Cu, 0x00504240u);
    gfx_buf_append(list, 0xFC11FE23u, 0xFFFFF3F9u);
    gfx_buf_append(list, kPrimColour, 0xFFFFFFFFu);
}

// A 32 x 32 picture through its palette, `size` pixels each way from (left,
// top): a texture rectangle of the 320 x 240 screen, cut at its edges.
void picture_rect(THA_GA* list, const u8* tex, const u16* pal, f32 left, f32 top, f32 size) {
    const u32 step = static_cast<u32>(1024.0f * 32.0f / size);
    const f32 cut_x = left < 0.0f ? -left : 0.0f, cut_y = top < 0.0f ? -top : 0.0f;
    if (cut_x >= size || cut_y >= size || left >= 320.0f || top >= 240.0f) return;
    gfx_buf_append(list, 0xFD000000u | 2u << 21 | 1u << 18 | 7u << 10 | 31u, gfx_addr(tex));
    gfx_buf_append(list, 0xF0800000u | 16u, gfx_addr(pal));
    gfx_buf_append(list, 0xD2000000u | 1u << 10 | 1u << 8, 0);
    const u32 l = static_cast<u32>((left + cut_x) * 4.0f), t = static_cast<u32>((top + cut_y) * 4.0f);
    const u32 r = static_cast<u32>((left + size) * 4.0f), b = static_cast<u32>((top + size) * 4.0f);
    const u32 s0 = static_cast<u32>(cut_x * static_cast<f32>(step) / 32.0f);
    const u32 t0 = static_cast<u32>(cut_y * static_cast<f32>(step) / 32.0f);
    gfx_buf_append(list, 0xE4000000u | (r & 0xFFF) << 12 | (b & 0xFFF), (l & 0xFFF) << 12 | (t & 0xFFF));
    gfx_buf_append(list, 0xE1000000u, (s0 & 0xFFFF) << 16 | (t0 & 0xFFFF));
    gfx_buf_append(list, 0xF1000000u, (step & 0xFFFF) << 16 | (step & 0xFFFF));
}

// The 30 block pictures, 22 units apart, each through its palette.
void mMP_set_map_dl(Graph* graph, const Map_Overlay* map, f32 x, f32 y) {
    THA_GA* list = gfx_buf_overlay(graph);
    picture_mode(list);
    for (s32 i = 0; i < mMP_BLOCKS; i++) {
        const u8* tex = l_map_texture[map->block_type[i]];
        if (tex == nullptr) continue;
        const f32 left = 160.0f + x + kGridX + kBlockStep * static_cast<f32>(i % mMP_BLOCK_X);
        const f32 top = 120.0f - y - kGridY + kBlockStep * static_cast<f32>(i / mMP_BLOCK_X);
        picture_rect(list, tex, l_kan_tizu_pal[map->block_pal[i] & 1], left, top, kBlockStep);
    }
    gfx_buf_append(list, 0xE7000000u, 0);
}

// The cursor's column and row as pictures of their numbers. Their place is
// this port's own: side by side at the top right of the info window's
// frame, right of where the longest label line ends, so that no frame
// shape covers them or the labels.
constexpr f32 kBlockNoX[2] = {-36.0f, -24.0f}, kBlockNoTop = -14.0f, kBlockNoSize = 10.0f;

void mMP_set_block_no_dl(Graph* graph, const Map_Overlay* map, f32 x, f32 y) {
    THA_GA* list = gfx_buf_overlay(graph);
    picture_mode(list);
    const u8 no[2] = {map->cursor_col, map->cursor_row};  // 0-4 and 0-5
    for (s32 i = 0; i < 2; i++) {
        const mMP_picture& p = l_map_block_no_tex[no[i]];
        picture_rect(list, p.tex, p.pal, 160.0f + x + kBlockNoX[i], 120.0f - y - kBlockNoTop, kBlockNoSize);
    }
    gfx_buf_append(list, 0xE7000000u, 0);
}

// The window, the block pictures, the info window with the number pictures
// and the icons of the block under the cursor, the house markers, the
// player's mark and the cursor (the texts come after, from mMP_set_label_dl).
void mMP_set_dl(Graph* graph, const Menu_info* info, const Map_Overlay* map) {
    const f32 x = info->position[0], y = info->position[1];
    prim(graph, kWindowColour[info->param1 == 0 ? 0 : 1]);
    draw_at(graph, kan_win_model, x, y);
    mMP_set_map_dl(graph, map, x, y);
    const mMP_block_label* b = &map->blocks[map->cursor_row * mMP_BLOCK_X + map->cursor_col];
    // A facility's two lines take the frame of two labels.
    const s32 count = std::clamp<s32>(b->count, 0, mMP_LABELS_PER_BLOCK);
    draw_at(graph, kInfoFrames[count], x, y);
    draw_at(graph, kan_win_name_model, x + 12.0f * static_cast<f32>(map->land_name_len) - 98.0f, y + 64.0f);
    mMP_set_block_no_dl(graph, map, x, y);
    if (b->count > 0 && b->kind >= 0 && b->kind < mMP_KIND_NUM) {
        const mMP_label_layout& l = mMP_label_data[b->kind];
        const s32 icons = b->kind >= mMP_KIND_SHOP ? 1 : std::min<s32>(b->count, mMP_LABELS_PER_BLOCK);
        for (s32 i = 0; i < icons; i++) {
            const Gfx* icon = l.icon;
            if (b->kind == mMP_KIND_VILLAGERS && b->labels[i]->layer == 1) icon = kan_icon_layer1_model;
            if (b->kind == mMP_KIND_VILLAGERS && b->labels[i]->layer == 2) icon = kan_icon_layer2_model;
            draw_at(graph, icon, x + l.icon_x, y + l.icon_y - kIconStep * static_cast<f32>(i));
        }
    }
    for (s32 i = 0; i < mMP_BLOCKS; i++) {
        const mMP_block_label& h = map->blocks[i];
        if (h.kind != mMP_KIND_VILLAGERS) continue;
        const f32 cx = x + kGridX + kBlockStep * static_cast<f32>(i % mMP_BLOCK_X);
        const f32 cy = y + kGridY - kBlockStep * static_cast<f32>(i / mMP_BLOCK_X);
        for (s32 k = 0; k < h.count && k < mMP_LABELS_PER_BLOCK; k++) {
            static const f32 kDx[3] = {5.0f, 13.0f, 17.0f}, kDy[3] = {-4.0f, -11.0f, -18.0f};
            const s32 pos = h.labels[k]->pos % 9;
            prim(graph, kLayerColour[std::min<s32>(h.labels[k]->layer, 2)]);
            draw_at(graph, kan_mark_model, cx + kDx[pos % 3], cy + kDy[pos / 3]);
        }
    }
    if (map->player_known) {
        draw_at(graph, kan_now_model, x + kGridX + kBlockStep * static_cast<f32>(map->player_col),
                y + kGridY - kBlockStep * static_cast<f32>(map->player_row));
    }
    const s32 pulse = map->pulse >= 0 && map->pulse < mMP_PULSE_FRAMES ? map->pulse : 0;
    prim(graph, 0xFF00FFFFu | static_cast<u32>(kPulseGreen[pulse]) << 16);
    draw_at(graph, kan_cursor_model, x + kGridX + map->cursor_pos[0] + kBlockStep / 2.0f,
            y + kGridY + map->cursor_pos[1] - kBlockStep / 2.0f, kPulseScale[pulse]);
}
}  // namespace

void mMP_map_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    Map_Overlay* map = work_of(submenu);
    if (play == nullptr || map == nullptr) return;
    mMP_set_dl(play->game.graph, info, map);
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    mMP_set_label_dl(submenu, play, info, map);
}

void mMP_map_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    ovl->shared_flag = 0;
    ovl->chg_base_proc(info_of(submenu), 5);
    sAdo_SysTrgStart(SE_OPEN);
    mMP_set_init_data(submenu, work_of(submenu));
}

void mMP_map_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mMP_map_ovl_move;
    submenu->overlay->draw_proc = mMP_map_ovl_draw;
}

void mMP_map_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->map_ovl == nullptr) {
        void* work = brevik_malloc(sizeof(Map_Overlay));
        if (work == nullptr) {
            // No room in the arena: the map cannot open, so it closes at once.
            pc_log("[PC] map: no room for the map's work record\n");
            ovl->chg_base_proc(info_of(submenu), 4);
            mSM_placeholder_set_proc(submenu);
            return;
        }
        std::memset(work, 0, sizeof(Map_Overlay));
        ovl->map_ovl = static_cast<Map_Overlay*>(work);
        ovl->map_ovl->combi_table = data_combi_table;
    }
    mMP_map_ovl_init(submenu);
    mMP_map_ovl_set_proc(submenu);
}

void mMP_map_ovl_destruct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->map_ovl != nullptr) brevik_free(ovl->map_ovl);
    ovl->map_ovl = nullptr;
}
