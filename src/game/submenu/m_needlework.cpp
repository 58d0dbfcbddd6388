// The original designs: palettes, defaults, texture forms and the small
// copy helpers.
#include "m_needlework.h"

#include "frame/m_common_data.h"
#include "message/m_string.h"
#include "pc_main.h"
#include "Kervane/kervwrap.h"

#include <cstring>
#include "player_records/m_private_types.h"

// clang-format off
const u16 needlework0_pal[16] = {0xA94A, 0xE529, 0xEE08, 0xF2A3, 0xF304, 0xEB63, 0xDB83, 0xC34A, 0x9F0D, 0x96B8, 0xA1FD, 0xB53C, 0xC979, 0xDD16, 0x8000, 0xFFFF};
const u16 needlework1_pal[16] = {0xA94A, 0xFE31, 0xFF30, 0xFF8B, 0xFFCC, 0xFFF0, 0xEFEA, 0xDBF0, 0xBFD5, 0xB39E, 0xC31F, 0xD27F, 0xEA7F, 0xFE7E, 0xC631, 0xFFFF};
const u16 needlework2_pal[16] = {0xA94A, 0xCC63, 0xD541, 0xD9E0, 0xDA40, 0xD2A0, 0xC2C0, 0xAA86, 0x8647, 0x81F2, 0x8937, 0x9C75, 0xACB2, 0xC42F, 0x8421, 0xFFFF};
const u16 needlework3_pal[16] = {0xA94A, 0xA24B, 0xBB11, 0xCB95, 0x822F, 0xAED5, 0xC318, 0x91D4, 0xA679, 0xB6BB, 0xBA17, 0xB5D5, 0xA952, 0x9CEF, 0x8C6C, 0xFFFF};
const u16 needlework4_pal[16] = {0xA94A, 0xCE0A, 0xDE4B, 0xEAF0, 0xCD4A, 0xE5CC, 0xF671, 0xC590, 0xD216, 0xEEDB, 0xDE10, 0xD5CD, 0xC94A, 0xBCE7, 0xB062, 0xFFFF};
const u16 needlework5_pal[16] = {0xA94A, 0xF560, 0xFE68, 0xFF30, 0xFFB4, 0xC525, 0xD9EB, 0xF2B1, 0xFF77, 0x9A3F, 0xB2DF, 0xCF7F, 0xE39F, 0xB5AD, 0x8000, 0xFFFF};
const u16 needlework6_pal[16] = {0xA94A, 0x9EC8, 0xB36B, 0xC7B0, 0xDBF5, 0x9098, 0xA95E, 0xC21F, 0xDADF, 0xE4E7, 0xEDAD, 0xF233, 0xF6F7, 0xB5AD, 0x8000, 0xFFFF};
const u16 needlework7_pal[16] = {0xA94A, 0x8480, 0xA167, 0xB60C, 0xCED2, 0xACA0, 0xBD24, 0xD1C9, 0xEA8F, 0xC9E0, 0xDA47, 0xE6CD, 0xEF53, 0xB5AD, 0x8000, 0xFFFF};
const u16 needlework8_pal[16] = {0xA94A, 0x909F, 0xFC84, 0xEB40, 0xB19F, 0xFD8C, 0xEB4C, 0xCA5F, 0xFE52, 0xEB52, 0xD6BF, 0xFEB5, 0xF395, 0xB5AD, 0x8000, 0xFFFF};
const u16 needlework9_pal[16] = {0xA94A, 0x9284, 0x9EBF, 0xCD5D, 0xAAEA, 0xAF1F, 0xDA7F, 0xB74E, 0xC79F, 0xE6DF, 0xCB75, 0xDFDF, 0xEB3F, 0xB5AD, 0x8000, 0xFFFF};
const u16 needlework10_pal[16] = {0xA94A, 0xE800, 0xFEE0, 0xF7C6, 0xA728, 0x9665, 0xAA37, 0xA135, 0xC95A, 0xF9FB, 0xD247, 0xCD08, 0xACC7, 0xB5AD, 0x8000, 0xFFFF};
// Entry 15 is not 0xFFFF in palettes 11 to 14, so a texture filled with 0xFF bytes is white under
// the other twelve palettes but coloured under these four.
const u16 needlework11_pal[16] = {0xA94A, 0xF323, 0x9303, 0xFDA0, 0x801F, 0xC817, 0xF323, 0x8280, 0xE500, 0x801A, 0xAC11, 0xCE23, 0x8200, 0xD080, 0x8014, 0xA40B};
const u16 needlework12_pal[16] = {0xA94A, 0xFC84, 0xF340, 0xF8F7, 0x8353, 0x89C2, 0xE084, 0xDE80, 0xE4F2, 0x826D, 0x9124, 0xC484, 0xC1A0, 0xC86C, 0x81C9, 0x8CE3};
const u16 needlework13_pal[16] = {0xA94A, 0xF75A, 0xEF18, 0xE6D6, 0xDE94, 0xD652, 0xCE10, 0xC5CE, 0xBD8C, 0xB54A, 0xAD08, 0xA4C6, 0x9C84, 0x9442, 0x8C00, 0x8800};
const u16 needlework14_pal[16] = {0xA94A, 0xF7BD, 0xEF7B, 0xE739, 0xDEF7, 0xD6B5, 0xCE73, 0xC631, 0xBDEF, 0xB5AD, 0xAD6B, 0xA529, 0x9CE7, 0x94A5, 0x8C63, 0x8842};
const u16 needlework15_pal[16] = {0xA94A, 0xF5EF, 0xE863, 0xFA43, 0xF38A, 0x81A0, 0x9EC7, 0x80F6, 0x9E7F, 0xC812, 0xFDBF, 0xC901, 0xF66B, 0xFF12, 0x8000, 0xFFFF};
// clang-format on

const u16* const mNW_needlework_pallet_table[mNW_PALETTE_NUM] = {
    needlework0_pal,  needlework1_pal,  needlework2_pal,  needlework3_pal,  needlework4_pal,  needlework5_pal,
    needlework6_pal,  needlework7_pal,  needlework8_pal,  needlework9_pal,  needlework10_pal, needlework11_pal,
    needlework12_pal, needlework13_pal, needlework14_pal, needlework15_pal};

// Scratch record for mNW_SwapOriginalData. There is one for the whole program, and it still holds
// the last swap's first record afterwards.
Original_data mNW_swap_work;

namespace {
// The blank design's name: five game characters, then spaces.
const u8 blank_name[mNW_NAME_LEN] = {0x23, 0xED, 0x18, 0x16, 0x18, 0x20, 0x20, 0x20, 0x20, 0x20};

// Indexed by design number. Entries 4-7 here and in the attribute table match what
// mNW_InitOriginalData writes (palette 0, attribute 3), so blanking those designs later leaves
// both fields unchanged.
const u8 my_original_pal[mNW_ORIGINAL_NUM] = {0, 8, 7, 7, 0, 0, 0, 0};
const u8 my_original_attr[mNW_ORIGINAL_NUM] = {2, 0, 5, 6, 3, 3, 3, 3};
const u8 needlework_pal[mNW_ORIGINAL_NUM] = {7, 1, 10, 3, 6, 0, 6, 7};
// Each base is followed by eight consecutive strings: 1759-1766 for a player's designs, then
// 1767-1774 for the town's. Raising mNW_ORIGINAL_NUM would make the first run read into the
// second.
enum { MY_ORIGINAL_NAME_STR = 1759, NEEDLEWORK_NAME_STR = 1767 };
enum { RES_MY_ORIGINAL = 5, RES_NEEDLEWORK = 6 };

// Texture n of a design resource; a resource too short for it (or absent)
// leaves a blank texture, said once per resource so a short disc shows.
void load_resource_texture(u8* dst, s32 resource, s32 n) {
    static bool logged[2] = {false, false};
    const u32 addr = ZW_GetAramAddress(resource);
    const u32 size = ZW_GetResSizeFileNo(resource);
    // The end of texture n, not its start, is compared with the size, so a partly present texture
    // counts as missing. Texture 3 needs 4 x 512 = 2048 bytes.
    const u32 end = (u32)(n + 1) * mNW_TEXTURE_SIZE;
    if (addr == 0 || size < end) {
        // 0xFF puts 15 in both nibbles, so each pixel takes the palette's last entry.
        std::memset(dst, 0xFF, mNW_TEXTURE_SIZE);
        bool& said = logged[resource == RES_NEEDLEWORK ? 1 : 0];
        if (!said) {
            pc_log("[PC] design resource %d holds %u bytes, texture %d needs %u: left blank\n", (int)resource,
                   (unsigned)size, (int)n, (unsigned)end);
            said = true;
        }
        return;
    }
    _ZW_GetResourceAram(addr + (u32)n * mNW_TEXTURE_SIZE, dst, mNW_TEXTURE_SIZE);
}
}  // namespace

// Points into the save data rather than at a copy, so writes through the result change the
// player's designs directly. The mask wraps the number: 4 gives player 0.
Original_data* mNW_player_designs(s32 player) {
    return reinterpret_cast<Original_data*>(Save_Get(private_info)[player & 3].design);
}

u8* mNW_player_order(s32 player) { return Save_Get(private_info)[player & 3].design_order; }

// SAVE_TOWN_DESIGN_OFFSET counts bytes, so the save's address is cast to u8* before the addition
// and to records after it.
Original_data* mNW_town_designs(void) {
    return reinterpret_cast<Original_data*>(reinterpret_cast<u8*>(&common_data.save) + SAVE_TOWN_DESIGN_OFFSET);
}

Original_data* mNW_InitOriginalData(Original_data* data) {
    if (data == nullptr) return nullptr;
    std::memcpy(data->name, blank_name, mNW_NAME_LEN);
    // Together with palette 0, whose entry 15 is 0xFFFF, this makes the blank design plain white.
    std::memset(data->texture, 0xFF, mNW_TEXTURE_SIZE);
    data->palette = 0;
    data->attribute = 3;
    return data;
}

void mNW_InitMyOriginalPal(s32 player) {
    Original_data* d = mNW_player_designs(player);
    for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) d[i].palette = my_original_pal[i];
}

void mNW_InitMyOriginalAttr(s32 player) {
    Original_data* d = mNW_player_designs(player);
    for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) d[i].attribute = my_original_attr[i];
}

void mNW_InitMyOriginalName(s32 player) {
    Original_data* d = mNW_player_designs(player);
    for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) {
        // Designs 4-7 are blanked afterwards; their names come from the
        // strings after the first four.
        mString_Load_StringFromRom(d[i].name, mNW_NAME_LEN, MY_ORIGINAL_NAME_STR + i);
    }
}

// Textures 4-7 are not touched here. Called by itself, this leaves whatever pixels those designs
// had; mNW_InitOneMyOriginal blanks them.
void mNW_InitMyOriginalTexture(s32 player) {
    Original_data* d = mNW_player_designs(player);
    for (s32 i = 0; i < 4; i++) load_resource_texture(d[i].texture, RES_MY_ORIGINAL, i);
}

void mNW_InitOneMyOriginal(s32 player) {
    mNW_InitMyOriginalPal(player);
    mNW_InitMyOriginalAttr(player);
    mNW_InitMyOriginalName(player);
    mNW_InitMyOriginalTexture(player);
    Original_data* d = mNW_player_designs(player);
    // Blanking has to come last: the name pass above loads strings into all eight designs, and
    // running it afterwards would replace the blank names of designs 4-7.
    for (s32 i = 4; i < mNW_ORIGINAL_NUM; i++) mNW_InitOriginalData(&d[i]);
}

// Resets the design records of all four players but not their order lists;
// mNW_InitPrivateOriginalData is the one that resets an order.
void mNW_InitMyOriginal(void) {
    for (s32 p = 0; p < 4; p++) mNW_InitOneMyOriginal(p);
}

void mNW_InitPrivateOriginalData(s32 player) {
    u8* order = mNW_player_order(player);
    Original_data* d = mNW_player_designs(player);
    for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) {
        // The identity order: place i shows design i until mNW_swap_image_no exchanges entries.
        order[i] = (u8)i;
        mNW_InitOriginalData(&d[i]);
    }
}

// The mask keeps n within the eight textures of the resource, so 8 loads texture 0 and no read
// goes past byte 4096.
void mNW_CopyNeedleworkDefaultTexture(u8* dst, s32 n) {
    if (dst == nullptr) return;
    load_resource_texture(dst, RES_NEEDLEWORK, n & 7);
}

void mNW_InitNeedleworkTexture(void) {
    Original_data* d = mNW_town_designs();
    for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) mNW_CopyNeedleworkDefaultTexture(d[i].texture, i);
}

void mNW_InitNeedleworkPelatteNo(void) {
    Original_data* d = mNW_town_designs();
    for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) d[i].palette = needlework_pal[i];
}

void mNW_InitNeedleworkAttr(void) {
    Original_data* d = mNW_town_designs();
    for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) d[i].attribute = 3;
}

void mNW_InitNeedleworkTextureName(void) {
    Original_data* d = mNW_town_designs();
    for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) {
        mString_Load_StringFromRom(d[i].name, mNW_NAME_LEN, NEEDLEWORK_NAME_STR + i);
    }
}

// Each pass writes a different field of the same eight records, so their order does not matter,
// but leaving one out keeps old data in that field.
void mNW_InitNeedleworkData(void) {
    mNW_InitNeedleworkTexture();
    mNW_InitNeedleworkPelatteNo();
    mNW_InitNeedleworkAttr();
    mNW_InitNeedleworkTextureName();
}

// The mask keeps a palette byte from a saved design inside the table: 16 reads palette 0, 31 reads
// palette 15.
const u16* mNW_PaletteIdx2Palette(s32 n) { return mNW_needlework_pallet_table[n & 15]; }

// Copies the whole 544-byte record, unused bytes included. A record copied onto itself is skipped
// because memcpy must not be given overlapping ranges.
void mNW_CopyOriginalTextureClass(Original_data* dst, const Original_data* src) {
    if (dst == nullptr || src == nullptr || dst == src) return;
    std::memcpy(dst, src, sizeof(Original_data));
}

void mNW_CopyOriginalTexture(u8* dst, const Original_data* src) {
    if (dst == nullptr || src == nullptr) return;
    std::memcpy(dst, src->texture, mNW_TEXTURE_SIZE);
}

// Copies the 16 colours (32 bytes) that the design's palette number selects; the record itself
// holds the number, not the colours.
void mNW_CopyOriginalPalette(u16* dst, const Original_data* src) {
    if (dst == nullptr || src == nullptr) return;
    std::memcpy(dst, mNW_PaletteIdx2Palette(src->palette), 16 * sizeof(u16));
}

// Replaces the pixels and leaves name, palette and attribute alone. memmove lets src overlap the
// record's own texture.
void mNW_OverWriteOriginalTexture(Original_data* data, const u8* src) {
    if (data == nullptr || src == nullptr) return;
    std::memmove(data->texture, src, mNW_TEXTURE_SIZE);
}

// Takes the name field rather than the record. Exactly 10 bytes are moved and no terminator is
// written, so src must be a full, space-padded name.
void mNW_OverWriteOriginalName(u8* name, const u8* src) {
    if (name == nullptr || src == nullptr) return;
    std::memmove(name, src, mNW_NAME_LEN);
}

// Three full-record copies through mNW_swap_work. As the buffer is shared, one swap must finish
// before another starts.
void mNW_SwapOriginalData(Original_data* a, Original_data* b) {
    if (a == nullptr || b == nullptr || a == b) return;
    std::memcpy(&mNW_swap_work, a, sizeof(Original_data));
    std::memcpy(a, b, sizeof(Original_data));
    std::memcpy(b, &mNW_swap_work, sizeof(Original_data));
}

// Exchanges the two pixels of each byte: 0x1F becomes 0xF1, the cast dropping the bits that the
// left shift pushes above the byte. Each byte is read before it is written, so src and dst may be
// the same buffer.
void mNW_HBY_to_VNT_texture(const u8* src, u8* dst) {
    if (src == nullptr || dst == nullptr) return;
    for (s32 i = 0; i < mNW_TEXTURE_SIZE; i++) dst[i] = (u8)((src[i] >> 4) | (src[i] << 4));
}

// Exchanging nibbles twice restores the byte, so the same loop serves for the way back.
void mNW_VNT_to_Hby_texture(const u8* src, u8* dst) { mNW_HBY_to_VNT_texture(src, dst); }
