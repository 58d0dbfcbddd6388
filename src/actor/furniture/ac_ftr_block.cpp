// Play blocks and the noise maker: pieces that sound once when touched, the
// coin, marked block, star and flame flower whose palettes cycle, the star
// that only one piece of the room may have on (the player changes colour
// while it is), and the cannon that fires away from the player.
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"

#define aBLK_PALETTE(name)         \
    alignas(32) u16 name[16] = {}; \
    PC_DATA_OBJECT(name)
aBLK_PALETTE(int_blk_coin_a_pal);
aBLK_PALETTE(int_blk_coin_b_pal);
aBLK_PALETTE(int_blk_coin_c_pal);
aBLK_PALETTE(int_blk_hatena_a_pal);
aBLK_PALETTE(int_blk_hatena_b_pal);
aBLK_PALETTE(int_blk_hatena_c_pal);
aBLK_PALETTE(int_blk_star_a_pal);
aBLK_PALETTE(int_blk_star_b_pal);
aBLK_PALETTE(int_blk_star_c_pal);
aBLK_PALETTE(int_blk_star_d_pal);
aBLK_PALETTE(int_blk_flower_a_pal);
aBLK_PALETTE(int_blk_flower_b_pal);
aBLK_PALETTE(int_blk_flower_c_pal);
aBLK_PALETTE(int_blk_flower_d_pal);
#undef aBLK_PALETTE
aMR_DISC_MODEL(int_blk_coin_model);
aMR_DISC_MODEL(int_blk_hatena_model);
aMR_DISC_MODEL(int_blk_hatena2_model);
aMR_DISC_MODEL(int_blk_star_model);
aMR_DISC_MODEL(int_blk_flower_head_model);
aMR_DISC_MODEL(int_blk_flower_body_model);

extern u16* const fIMC_palette_table[7] = {int_blk_coin_a_pal, int_blk_coin_a_pal, int_blk_coin_a_pal, int_blk_coin_a_pal,
                                    int_blk_coin_b_pal, int_blk_coin_c_pal, int_blk_coin_b_pal};
extern u16* const fIMH_palette_table[7] = {int_blk_hatena_a_pal, int_blk_hatena_a_pal, int_blk_hatena_a_pal,
                                    int_blk_hatena_a_pal, int_blk_hatena_b_pal, int_blk_hatena_c_pal,
                                    int_blk_hatena_b_pal};
extern u16* const fIMS_palette_table[4] = {int_blk_star_a_pal, int_blk_star_b_pal, int_blk_star_c_pal, int_blk_star_d_pal};
extern u16* const fYMF_palette_table[4] = {int_blk_flower_a_pal, int_blk_flower_b_pal, int_blk_flower_c_pal,
                                    int_blk_flower_d_pal};

// Where a lit star asks the player to change colour; the player library's
// request by default.
void (*aMR_change_color)(void) = mPlib_Set_change_color_request;

namespace {

// One touch, one sound, unless the piece is being born or removed.
template <u16 num>
void touch_sound_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (!aMR_KindQuiet(piece) && piece->switch_changed == 1) aMR_sound_trg(num, &piece->position);
}

// The matrix, the palette of this frame in segment 9 and the models.
void palette_dw(Game_play* play, const void* palette, Gfx* first, Gfx* second) {
    aMR_KindLoadMatrix(play);
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    gfx_buf_append(opa, 0xDB060024, gfx_addr(palette));
    gfx_buf_append(opa, 0xDE000000, gfx_addr(first));
    if (second != nullptr) gfx_buf_append(opa, 0xDE000000, gfx_addr(second));
}

}  // namespace

void fIMD_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank) {
    touch_sound_mv<376>(piece, room, play, bank);
}
void fHMD_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank) {
    touch_sound_mv<1102>(piece, room, play, bank);
}
// The mushroom's sound number has its top bit set; the sound side reads it so.
void fIMK_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank) {
    touch_sound_mv<0x8179>(piece, room, play, bank);
}
void fIMC_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank) {
    touch_sound_mv<378>(piece, room, play, bank);
}
void fIMH_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank) {
    touch_sound_mv<383>(piece, room, play, bank);
}
void fIMKoura_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank) {
    touch_sound_mv<1124>(piece, room, play, bank);
}
void fYMF_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank) {
    touch_sound_mv<379>(piece, room, play, bank);
}
void fTNM_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank) {
    touch_sound_mv<1130>(piece, room, play, bank);
}

// ---- coin and marked block: palette a for 32 frames, then b, c, b for 8
// frames each.

void fIMC_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const u32 frame = aMR_KindCounter(piece, play);
    palette_dw(play, fIMC_palette_table[(frame / 8) % 7], int_blk_coin_model, nullptr);
}

void fIMH_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const u32 frame = aMR_KindCounter(piece, play);
    palette_dw(play, fIMH_palette_table[(frame / 8) % 7], int_blk_hatena2_model, int_blk_hatena_model);
}

// ---- flame flower: four palettes, 20 frames each.

void fYMF_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const u32 frame = aMR_KindCounter(piece, play);
    palette_dw(play, fYMF_palette_table[(frame / 20) & 3], int_blk_flower_head_model, int_blk_flower_body_model);
}

// ---- star: starts off on every construction; while on it sounds and makes
// the player change colour. Switching one on switches every other off.

void fIMS_ct(Ftr_record* piece, u8*) { piece->switch_on = 0; }

void fIMS_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (aMR_KindQuiet(piece)) return;
    if (piece->switch_on == 1) {
        aMR_KindLoopSound(piece, 95);
        aMR_change_color();
    }
    if (piece->switch_changed && piece->switch_on == 1) {
        aMR_SameFurnitureSwitchOFF(piece->name);
        piece->switch_on = 1;
    }
}

void fIMS_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    // The counter read as signed, as the star's cycle always was.
    const s32 frame = (s32)aMR_KindCounter(piece, play);
    s32 index = (frame / 10) & 3;
    if (piece->made == 1 && piece->switch_on != 1) index = 0;
    palette_dw(play, fIMS_palette_table[index], int_blk_star_model, nullptr);
}

// ---- cannon: touched at its back it fires along its facing, at its front
// the other way; a side, or no contact, fires nothing.

void fIMT_mv(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    if (aMR_KindQuiet(piece) || piece->switch_changed != 1) return;
    const aMR_contact* contact = aMR_GetContactInfoLayer1();
    if (contact == nullptr || !contact->found) return;
    s16 direction;
    if (contact->part == 0)
        direction = piece->angle_s;
    else if (contact->part == 2)
        direction = (s16)(u16)((u32)(u16)piece->angle_s + 0x7FFFu);
    else
        return;
    aMR_KindEffect(122, &piece->position, 2, direction, play, 0, 0);
}

extern const Ftr_func fIMD_func = {nullptr, fIMD_mv, nullptr, nullptr, nullptr};
extern const Ftr_func fHMD_func = {nullptr, fHMD_mv, nullptr, nullptr, nullptr};
extern const Ftr_func fIMK_func = {nullptr, fIMK_mv, nullptr, nullptr, nullptr};
extern const Ftr_func fIMC_func = {nullptr, fIMC_mv, fIMC_dw, nullptr, nullptr};
extern const Ftr_func fIMH_func = {nullptr, fIMH_mv, fIMH_dw, nullptr, nullptr};
extern const Ftr_func fIMS_func = {fIMS_ct, fIMS_mv, fIMS_dw, nullptr, nullptr};
extern const Ftr_func fIMKoura_func = {nullptr, fIMKoura_mv, nullptr, nullptr, nullptr};
extern const Ftr_func fIMT_func = {nullptr, fIMT_mv, nullptr, nullptr, nullptr};
extern const Ftr_func fYMF_func = {nullptr, fYMF_mv, fYMF_dw, nullptr, nullptr};
extern const Ftr_func fTNM_func = {nullptr, fTNM_mv, nullptr, nullptr, nullptr};

const aMR_kind_binding aMR_block_kinds[] = {
    {1230, &fIMD_func}, {1233, &fHMD_func},     {1235, &fIMK_func}, {1237, &fIMC_func}, {1238, &fIMH_func},
    {1239, &fIMS_func}, {1240, &fIMKoura_func}, {1241, &fIMT_func}, {1243, &fYMF_func}, {1279, &fTNM_func},
};

void aMR_BindBlockKinds(void) {
    for (const aMR_kind_binding& b : aMR_block_kinds) aMR_profile_part_table[b.index].func = b.func;
}
