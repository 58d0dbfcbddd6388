// Mannequins and umbrella stands: the shop's kinds show one of the game's
// clothes or umbrellas by their furniture index; the design kinds show one
// of the eight designs of the player who owns the house (or the island
// cottage) they stand in. The textured kinds keep their texture at the start
// of the kind's bank and its palette 512 bytes in.
#include "actor/furniture/ac_ftr_kinds.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "submenu/m_needlework.h"
#include "pc_main.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

#define aFU_ROWS(X) \
    X(01) \
    X(02) \
    X(03) \
    X(04) \
    X(05) \
    X(06) \
    X(07) \
    X(08) \
    X(09) \
    X(10) \
    X(11) \
    X(12) \
    X(13) \
    X(14) \
    X(15) \
    X(16) \
    X(17) \
    X(18) \
    X(19) \
    X(20) \
    X(21) \
    X(22) \
    X(23) \
    X(24) \
    X(25) \
    X(26) \
    X(27) \
    X(28) \
    X(29) \
    X(30) \
    X(31) \
    X(32)

aMR_DISC_MODEL(obj_shop_manekin_model);
aMR_DISC_MODEL(obj_shop_umbmy_model);
#define aFU_MODELS(n)                    \
    aMR_DISC_MODEL(obj_shop_umb##n##_model); \
    aMR_DISC_MODEL(obj_shop_umb##n##_modelT);
aFU_ROWS(aFU_MODELS)
#undef aFU_MODELS

struct aFU_row {
    Gfx* opa;
    Gfx* xlu;
};
#define aFU_ROW(n) {obj_shop_umb##n##_model, obj_shop_umb##n##_modelT},
const aFU_row aFU_data[32] = {aFU_ROWS(aFU_ROW)};
#undef aFU_ROW

s32 (*aMR_load_cloth)(u8* tex, u8* pal, s32 cloth) = mPlib_Load_PlayerTexAndPallet;

namespace {

constexpr u32 PALETTE = 512;
bool l_cottage_reported;

// The house whose owner's designs the design kinds show; -1 when the island
// cottage names no house of the town.
s32 owner_house() {
    if (common_data.save.save.scene_no == 47 && common_data.island_home != nullptr) {
        const s32 house = common_data.island_home->island.host_house;
        if (house < 0 || house > 3) {
            if (!l_cottage_reported) {
                l_cottage_reported = true;
                pc_log("[PC] room: the island cottage names house %d; its designs are not shown\n", (int)house);
            }
            return -1;
        }
        return house;
    }
    return (mFI_GetFieldId() - 0x6000) & 3;
}

// Copies design n of the owner into the bank; a house without a resident
// player, or a cottage naming none, leaves the bank as it was.
void copy_design(u8* bank, s32 n) {
    if (bank == nullptr) return;
    const s32 house = owner_house();
    if (house < 0) return;
    const s32 player = mHS_get_pl_no(house);
    if (player < 0 || player >= PLAYER_NUM) return;
    const Original_data* design =
        reinterpret_cast<const Original_data*>(common_data.save.save.private_info[player].design[n & 7]);
    mNW_CopyOriginalTexture(bank, design);
    mNW_CopyOriginalPalette(reinterpret_cast<u16*>(bank + PALETTE), design);
}

void textured_dw(u8* bank, Game_play* play, u32 texture_segment, u32 palette_segment, Gfx* model) {
    if (bank == nullptr || play == nullptr) return;
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    gfx_buf_append(opa, texture_segment, gfx_addr(bank));
    gfx_buf_append(opa, palette_segment, gfx_addr(bank + PALETTE));
    gfx_buf_append(opa, 0xDE000000, gfx_addr(model));
}

}  // namespace

void aFmanekin_dma(u16 item, u8* bank) {
    if (bank == nullptr) return;
    const s32 cloth = item >= 6060 && item <= 7079 ? (item - 6060) >> 2 : 0;
    aMR_load_cloth(bank, bank + PALETTE, cloth);
}

void aFmanekin_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8* bank) {
    textured_dw(bank, play, 0xDB060020, 0xDB060024, obj_shop_manekin_model);
}

void aMyfmanekin_dma(u16 item, u8* bank) { copy_design(bank, ((item - 7080) >> 2) & 7); }

void aMyfmanekin_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8* bank) {
    textured_dw(bank, play, 0xDB060020, 0xDB060024, obj_shop_manekin_model);
}

void aMFU_dma(u16 item, u8* bank) { copy_design(bank, ((item - 7624) >> 2) & 7); }

// The design umbrella's model reads its texture from segment 9.
void aMFU_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8* bank) {
    textured_dw(bank, play, 0xDB060024, 0xDB060020, obj_shop_umbmy_model);
}

void aFU_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    if (piece == nullptr || play == nullptr) return;
    const aFU_row& row = aFU_data[(piece->name - 850) & 31];
    gfx_buf_append(gfx_buf_opaque(play->game.graph), 0xDE000000, gfx_addr(row.opa));
    gfx_buf_append(gfx_buf_translucent(play->game.graph), 0xDE000000, gfx_addr(row.xlu));
}

extern const Ftr_func aFmanekin_func = {nullptr, nullptr, aFmanekin_dw, nullptr, aFmanekin_dma};
extern const Ftr_func aMyfmanekin_func = {nullptr, nullptr, aMyfmanekin_dw, nullptr, aMyfmanekin_dma};
extern const Ftr_func aFU_func = {nullptr, nullptr, aFU_dw, nullptr, nullptr};
extern const Ftr_func aMFU_func = {nullptr, nullptr, aMFU_dw, nullptr, aMFU_dma};

void aMR_BindMannequinKinds(void) {
    for (u16 i = 491; i <= 745; i++) aMR_profile_part_table[i].func = &aFmanekin_func;
    for (u16 i = 746; i <= 753; i++) aMR_profile_part_table[i].func = &aMyfmanekin_func;
    for (u16 i = 850; i <= 881; i++) aMR_profile_part_table[i].func = &aFU_func;
    for (u16 i = 882; i <= 889; i++) aMR_profile_part_table[i].func = &aMFU_func;
}
