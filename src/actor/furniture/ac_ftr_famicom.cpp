// Furniture shaped as the 8-bit console: fifteen pieces that each carry a
// built-in game, the disk add-on that offers the games on the memory card,
// and a console piece that only makes a remark. Pressing A flips the
// piece's switch; the piece's move sees the flip and asks the room for a
// start, which the room's message machine then runs.
#include "actor/furniture/ac_ftr_kinds.h"
#include "actors/m_clip.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"

// Built-in game and handheld program (255 none) of each console piece, by
// furniture index - 890.
const u8 fFC_game_table[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 14};
const u8 fFC_hby_game_table[20] = {1, 2, 3, 4, 5, 6, 7, 255, 9, 255, 11, 12, 13, 14, 255, 16, 17, 18, 255, 255};

// The console's models, filled from the disc; until then each list only ends.
alignas(16) Gfx int_mep_kestro01_on_model[64] = {{(u64)0xDF000000, 0}};
PC_DATA_OBJECT(int_mep_kestro01_on_model);
alignas(16) Gfx int_mep_kestro01_onT_model[64] = {{(u64)0xDF000000, 0}};
PC_DATA_OBJECT(int_mep_kestro01_onT_model);
alignas(16) Gfx int_mep_kestro01_game_on_model[64] = {{(u64)0xDF000000, 0}};
PC_DATA_OBJECT(int_mep_kestro01_game_on_model);
// The label images of the games (the plain console's in entries 0 and 9,
// one label for entries 13 and 19), of the disk add-on and of the remark
// piece, bound to segments 8 and 9: the disc points each at its picture in
// the shared texture and palette stores. A piece whose label the disc left
// out draws without it.
const void* fFC_texture_table[20];
PC_DATA_OBJECT(fFC_texture_table);
const void* fFC_palette_table[20];
PC_DATA_OBJECT(fFC_palette_table);
const void* aWenRvd8_disk_texture;
PC_DATA_OBJECT(aWenRvd8_disk_texture);
const void* fMepKestro_texture;
PC_DATA_OBJECT(fMepKestro_texture);
const void* fMepKestro_palette;
PC_DATA_OBJECT(fMepKestro_palette);

namespace {

s32 table_index(u16 name) { return name >= 890 && name <= 909 ? name - 890 : 0; }

void console_draw(Game_play* play, const void* texture, const void* palette) {
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    aMR_KindLoadMatrix(play);
    gfx_buf_append(opa, 0xDB060020, gfx_addr(texture));
    gfx_buf_append(opa, 0xDB060024, gfx_addr(palette));
    gfx_buf_append(opa, 0xDE000000, gfx_addr(int_mep_kestro01_on_model));
    gfx_buf_append(opa, 0xDE000000, gfx_addr(int_mep_kestro01_onT_model));
    // The cartridge or disk wears the label: without its picture it would
    // read one from nowhere.
    if (texture == nullptr || palette == nullptr) return;
    gfx_buf_append(opa, 0xDE000000, gfx_addr(int_mep_kestro01_game_on_model));
}

My_Room_clip* room_clip() { return static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT)); }

}  // namespace

void fFC_ct(Ftr_record*, u8*) {}

void fFC_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8*) {
    My_Room_clip* clip = room_clip();
    if (clip == nullptr || clip->ruvex_emu_common_move == nullptr) return;
    const s32 p = table_index(piece->name);
    clip->ruvex_emu_common_move(piece, room, play, fFC_game_table[p], fFC_hby_game_table[p]);
}

void fFC_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const s32 p = table_index(piece->name);
    console_draw(play, fFC_texture_table[p], fFC_palette_table[p]);
}

void aWenRvd8_ct(Ftr_record*, u8*) {}
void aWenRvd8_dt(Ftr_record*, u8*) {}

void aWenRvd8_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8*) {
    My_Room_clip* clip = room_clip();
    if (clip == nullptr || clip->ruvex_emu_common_move == nullptr) return;
    clip->ruvex_emu_common_move(piece, room, play, 0, -1);
}

void aWenRvd8_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) {
    console_draw(play, aWenRvd8_disk_texture, fFC_palette_table[0]);
}

void fMepKestro_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) {
    console_draw(play, fMepKestro_texture, fMepKestro_palette);
}

const Ftr_func iam_ruvex_common_func = {fFC_ct, fFC_mv, fFC_dw, nullptr, nullptr};
const Ftr_func aWenRvd8_func = {aWenRvd8_ct, aWenRvd8_mv, aWenRvd8_dw, aWenRvd8_dt, nullptr};
const Ftr_func fMepKestro_func = {nullptr, nullptr, fMepKestro_dw, nullptr, nullptr};

void aMR_BindConsoleKinds(void) {
    for (u16 i = 890; i <= 904; i++) aMR_profile_part_table[i].func = &iam_ruvex_common_func;
    aMR_profile_part_table[909].func = &aWenRvd8_func;
    aMR_profile_part_table[1200].func = &fMepKestro_func;
}
