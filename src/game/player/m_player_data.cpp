// The player's model data and its textures: the skeleton and object bank by
// sex, the five part tables, the 161 body animations with their part and face
// tables, the scene's texture banks for the shirt and the face, how shirts,
// face records and tan palettes are found in ARAM, and the double-buffered
// changes of the shirt and the face.
#include "m_player_lib.h"
#include "m_player.h"

#include "Kervane/kervwrap.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player_records/m_private.h"
#include "frame/m_scene.h"
#include "graphics/m_disc_store.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "sdk/os.h"

#include <cstdint>
#include <cstring>
#include "player_records/m_private_types.h"

// ---- model data ---------------------------------------------------------------------
// Each sex's skeleton, filled from the disc whole: its counts and the
// pointer to its joint table, which with each joint's list and vertices
// lies in the disc's shared stores.
cKF_Skeleton_R cKF_bs_r_boy_1;
PC_DATA_OBJECT(cKF_bs_r_boy_1);
cKF_Skeleton_R cKF_bs_r_grl_1;
PC_DATA_OBJECT(cKF_bs_r_grl_1);

// Which skeleton drives each entry of the joint work table, per part table
// (0 the body animation alone, 1-4 the arm poses of the held items).
s8 BOY_part_data[5][27];
PC_DATA_OBJECT(BOY_part_data);

// The body animations in table order (the data objects cKF_ba_r_ply_1_<name>).
// Named without internal linkage so that a test disc can fill it.
cKF_Animation_R l_anime_data[mPlayer_ANIME_NUM];
PC_DATA_OBJECT(l_anime_data);
// The position in this list is the animation number used elsewhere: entry 2, axe1, is the one the
// part table switch sends to table 1, and entry 73, menu_change1, is the one an ordinary cloth
// change plays. Inserting or moving a name shifts those numbers.
const char* const mPlib_anime_names[mPlayer_ANIME_NUM] = {
    "wait1",
    "walk1",
    "axe1",
    "run1",
    "push1",
    "pull1",
    "hold_wait1",
    "pickup1",
    "Lturn1",
    "Rturn1",
    "get1",
    "get_change1",
    "get_putaway1",
    "open1",
    "putaway1",
    "trans_wait1",
    "transfer1",
    "umb_open1",
    "umbrella1",
    "dash1",
    "run_slip1",
    "get_pull1",
    "get_m1",
    "kamae_move_m1",
    "kamae_wait_m1",
    "kokeru_a1",
    "kokeru_getup_a1",
    "kokeru_getup_n1",
    "kokeru_n1",
    "net1",
    "net_swing1",
    "axe_swing1",
    "kamae_slip_m1",
    "kokeru1",
    "kokeru_getup1",
    "sitdown1",
    "sitdown_wait1",
    "standup1",
    "putaway_m1",
    "bed_wait1",
    "inbed_L1",
    "inbed_R1",
    "intrain1",
    "kagu_open_d1",
    "kagu_open_h1",
    "kagu_open_k1",
    "negaeri_L1",
    "negaeri_R1",
    "outbed_L1",
    "outbed_R1",
    "outtrain1",
    "kagu_close_d1",
    "kagu_close_h1",
    "kagu_close_k1",
    "kagu_wait_d1",
    "kagu_wait_h1",
    "kagu_wait_k1",
    "go_out_o1",
    "go_out_s1",
    "into_s1",
    "axe_hane1",
    "axe_suka1",
    "hold_wait_h1",
    "hold_wait_o1",
    "get_t1",
    "get_t2",
    "putaway_t1",
    "sao1",
    "sao_swing1",
    "turi_hiki1",
    "turi_wait1",
    "not_get_t1",
    "menu_catch1",
    "menu_change1",
    "umb_close1",
    "not_sao_swing1",
    "intrain_wait1",
    "clear_table1",
    "dig1",
    "fill_up1",
    "not_dig1",
    "clear_table_l1",
    "pickup_l1",
    "scoop1",
    "confirm1",
    "dig_suka1",
    "get_d1",
    "putaway_d1",
    "dig_kabu1",
    "fill_up_i1",
    "send_mail1",
    "get_f1",
    "get_pull_f1",
    "get_putaway_f1",
    "trans_wait_f1",
    "transfer_f1",
    "shake1",
    "tired1",
    "wash1",
    "wash2",
    "wash3",
    "wash4",
    "wash5",
    "fukubiki1",
    "omairi1",
    "saisen1",
    "return_mail1",
    "return_mail2",
    "return_mail3",
    "eat1",
    "gaaan1",
    "gaaan2",
    "deru1",
    "guratuku1",
    "mogaku1",
    "otiru1",
    "zassou1",
    "knock1",
    "biku1",
    "hati1",
    "hati2",
    "hati3",
    "push_yuki1",
    "deru2",
    "otiru2",
    "itazura1",
    "umb_rot1",
    "pickup_wait1",
    "yatta1",
    "yatta2",
    "yatta3",
    "kaza1",
    "mosquito1",
    "mosquito2",
    "ride1",
    "ride2",
    "ridewait",
    "getoff1",
    "getoff2",
    "utiwa_wait1",
    "utiwa_d1",
    "axe_break1",
    "axe_breakwait1",
    "light_on1",
    "taisou1",
    "taisou2_1",
    "taisou2_2",
    "taisou3",
    "taisou4_1",
    "taisou4_2",
    "taisou5_1",
    "taisou5_2",
    "taisou6_1",
    "taisou6_2",
    "taisou7_1",
    "taisou7_2",
    "omairi_us1",
    "cracker_fire1",
    "cracker_wait1",
    "hana_pickup1",
    "hana_wait1"
};
#define A(n) &l_anime_data[n]
#define A10(n) A(n), A(n + 1), A(n + 2), A(n + 3), A(n + 4), A(n + 5), A(n + 6), A(n + 7), A(n + 8), A(n + 9)
// Sixteen runs of ten and one single entry make 161 pointers, each at its own number. If
// mPlayer_ANIME_NUM grew without a new entry here, the tail would silently be null.
cKF_Animation_R* const mPlib_anime_table[mPlayer_ANIME_NUM] = {
    A10(0), A10(10), A10(20), A10(30), A10(40), A10(50), A10(60), A10(70),
    A10(80), A10(90), A10(100), A10(110), A10(120), A10(130), A10(140), A10(150), A(160)};
#undef A10
#undef A

// The face tables: one eye and one mouth pattern list an animation, one
// pattern a frame, in the disc's shared store of animations' byte tables.
const u8* mPlib_eye_anime_table[mPlayer_ANIME_NUM];
PC_DATA_OBJECT(mPlib_eye_anime_table);
const u8* mPlib_mouth_anime_table[mPlayer_ANIME_NUM];
PC_DATA_OBJECT(mPlib_mouth_anime_table);

// A missing player record, or a sex other than 1, gives the boy's skeleton.
cKF_Skeleton_R* mPlib_get_player_mdl_p(void) {
    const Private_info* priv = common_data.now_private;
    return mPlib_get_player_mdl_p_of_sex(priv != nullptr && priv->sex == 1 ? 1 : 0);
}

cKF_Skeleton_R* mPlib_get_player_mdl_p_of_sex(s32 sex) {
    cKF_Skeleton_R* skeleton = sex == 1 ? &cKF_bs_r_grl_1 : &cKF_bs_r_boy_1;
    // A skeleton whose counts do not fit the joints the player keeps work
    // and matrices for, or whose table or lists run past their room, is
    // drawn as none.
    static cKF_Skeleton_R none = {0, 0, nullptr};
    if (!disc_skeleton_fits(skeleton, mPlayer_WORK_JOINT_NUM, mPlayer_JOINT_NUM)) {
        static bool logged[2];
        // The message comes at most once per sex, and a skeleton with no joints is refused without
        // one.
        if (!logged[sex == 1] && skeleton->num_joints != 0)
            pc_log("[PC] player: the disc's skeleton (%d joints, %d drawn) cannot be drawn; none shown\n",
                   (int)skeleton->num_joints, (int)skeleton->num_dl_joints);
        logged[sex == 1] = true;
        return &none;
    }
    return skeleton;
}

s32 mPlib_get_player_Object_Bank(void) {
    const Private_info* priv = common_data.now_private;
    return priv != nullptr && priv->sex == 1 ? 51 : 8;
}

// Both sexes share these tables. The destination needs room for 27 bytes, and an index out of
// range leaves it untouched.
void mPlib_DMA_player_Part_Table(s8* dest, s32 n) {
    if (dest == nullptr || n < 0 || n >= mPlayer_PART_TABLE_NUM) return;
    std::memcpy(dest, BOY_part_data[n], sizeof(BOY_part_data[n]));
}

cKF_Animation_R* mPlib_Get_Pointer_Animation(s32 n) {
    return n >= 0 && n < mPlayer_ANIME_NUM ? mPlib_anime_table[n] : nullptr;
}

// Picks the arm pose table that goes with an animation; those not listed use table 0, the body
// animation alone. A number outside the table gives -1, which mPlib_DMA_player_Part_Table then
// refuses.
s32 mPlib_Get_BasicPartTableIndex_fromAnimeIndex(s32 n) {
    if (n < 0 || n >= mPlayer_ANIME_NUM) return -1;
    switch (n) {
    case 2: case 67: case 83: return 1;
    case 7: case 77: case 81: case 82: case 132: case 133: return 2;
    case 18: case 29: case 131: case 139: case 140: case 158: case 160: return 3;
    default: return 0;
    }
}

const u8* mPlib_Get_PlayerEyeTexAnimation_p(s32 n) {
    return n >= 0 && n < mPlayer_ANIME_NUM ? mPlib_eye_anime_table[n] : nullptr;
}
const u8* mPlib_Get_PlayerMouthTexAnimation_p(s32 n) {
    return n >= 0 && n < mPlayer_ANIME_NUM ? mPlib_mouth_anime_table[n] : nullptr;
}

// ---- byte order ---------------------------------------------------------------------
void pc_bswap16_array(u16* values, s32 count) {
    // Swapping is its own inverse: 0x1234 becomes 0x3412, and a second pass turns it back. A
    // palette must therefore go through here exactly once after each load.
    if (values == nullptr) return;
    for (s32 i = 0; i < count; i++) values[i] = static_cast<u16>((values[i] >> 8) | (values[i] << 8));
}
// Sixteen colours of two bytes fill the 32 bytes of a cloth or face palette.
void mPlib_ByteSwapPlayerPalette(u16* palette) { pc_bswap16_array(palette, 16); }

// ---- ARAM addresses ---------------------------------------------------------------------
namespace {
// A face record is 14 pictures of 256 bytes, 8 eyes and then 6 mouths (3584 bytes), followed by
// its 32-byte palette, which makes 3616.
enum { CLOTH_TEX = 512, CLOTH_PAL = 32, FACE_TEX = 3584, FACE_PAL = 32, FACE_RECORD = 3616, FACE_RECORDS = 64 };
// A design record of the player: its name, palette number and texture.
struct Player_design {
    u8 name[16];
    u8 palette;
    u8 pad[15];
    u8 texture[512];
};
// The struct is laid over the raw design bytes in the player's record, so a change of size would
// shift the texture: 16 + 1 + 15 + 512 = 544.
static_assert(sizeof(Player_design) == 544, "a design record is 544 bytes");

// Cloth numbers 256 to 263 name design slots 0 to 7, so 258 is slot 2; other numbers fall back to
// slot 0. The result points into the player's record and is not a copy.
const Player_design* design_of(s32 cloth) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) return nullptr;
    const s32 d = cloth >= 256 && cloth <= 263 ? cloth - 256 : 0;
    return reinterpret_cast<const Player_design*>(priv->design[d]);
}
s32 current_cloth() {
    const Private_info* priv = common_data.now_private;
    return priv != nullptr ? priv->cloth_idx : 0;
}
s32 current_sex() {
    const Private_info* priv = common_data.now_private;
    return priv != nullptr && priv->sex == 1 ? 1 : 0;
}
// The mask keeps the face within 0 to 7, the range the record index is built for.
s32 current_face() {
    const Private_info* priv = common_data.now_private;
    return priv != nullptr ? (priv->face & 7) : 0;
}
s32 current_tan() {
    const Private_info* priv = common_data.now_private;
    return priv != nullptr ? priv->sunburn.rank : 0;
}
// Address 0 stands for a resource that could not be located. The copy is then skipped and the
// destination keeps its old bytes.
void aram_copy(u32 addr, void* dest, u32 size) {
    if (addr == 0 || dest == nullptr) return;
    _ZW_GetResourceAram(addr, static_cast<u8*>(dest), size);
}
// The design's palette (16 colours), or none.
const u16* design_palette(const Player_design* design) {
    return design != nullptr ? mNW_PaletteIdx2Palette(design->palette) : nullptr;
}
}  // namespace

// Textures lie 512 bytes apart, so cloth 3 starts at base + 1536, and its palette in the other
// resource at base + 96. A design number or a missing base gives 0, which aram_copy ignores.
u32 mPlib_Get_PlayerTexRom_p(s32 cloth) {
    const u32 base = ZW_GetAramAddress(2);
    return base != 0 && cloth >= 0 && cloth < 256 ? base + static_cast<u32>(cloth) * CLOTH_TEX : 0;
}
u32 mPlib_Get_PlayerPalletRom_p(s32 cloth) {
    const u32 base = ZW_GetAramAddress(1);
    return base != 0 && cloth >= 0 && cloth < 256 ? base + static_cast<u32>(cloth) * CLOTH_PAL : 0;
}
u32 mPlib_Get_UseTexRom_p(void) { return mPlib_Get_PlayerTexRom_p(current_cloth()); }
u32 mPlib_Get_UsePalletRom_p(void) { return mPlib_Get_PlayerPalletRom_p(current_cloth()); }
// Judges by number alone: 0 to 255 come from ARAM, while the rest are treated as the player's
// designs. It does not tell whether the resource has been loaded.
s32 mPlib_Check_PlayerClothInAram(s32 cloth) { return cloth >= 0 && cloth < 256 ? 1 : 0; }

// Two numberings share this function. Face records pack face, sex, stung and decoy into 0 to 63:
// face 3, sex 1, stung gives 3 + 8 + 16 = 27. Tan palettes leave eight places per face for the
// rank and ignore decoy: the same face gives 128 + 64 + 24 = 216.
s32 mPlib_Get_UseFaceRom_index(s32 sex, s32 face, s32 stung, s32 decoy, s32 tan) {
    if (tan) return 128 * stung + 64 * sex + 8 * face;
    return face + 8 * sex + 16 * stung + 32 * decoy;
}
// The bounds check keeps odd arguments from addressing past the 64 records, into the tan palettes
// behind them.
u32 mPlib_Get_UseFaceTexRom_p_common(s32 sex, s32 face, s32 stung, s32 decoy) {
    const u32 base = ZW_GetAramAddress(3);
    if (base == 0) return 0;
    const s32 index = mPlib_Get_UseFaceRom_index(sex, face, stung, decoy, 0);
    if (index < 0 || index >= FACE_RECORDS) return 0;
    return base + static_cast<u32>(index) * FACE_RECORD;
}
u32 mPlib_Get_UseFaceTexRom_p(void) {
    return mPlib_Get_UseFaceTexRom_p_common(current_sex(), current_face(), common_data.player_bee_swell ? 1 : 0,
                                            common_data.player_decoy_flag ? 1 : 0);
}
// The tan palettes follow the 64 face records, and ranks count from 1. With index 0 and rank 1 the
// offset is 63 * 3616 + 3584 + 32 = 231424, exactly 64 records; rank 0 would land on the last
// record's own palette. Callers here therefore handle rank 0 themselves.
u32 mPlib_Get_TanPalletRom_p(s32 sex, s32 face, s32 stung, s32 rank) {
    const u32 base = ZW_GetAramAddress(3);
    if (base == 0) return 0;
    const s32 index = mPlib_Get_UseFaceRom_index(sex, face, stung, 0, 1);
    return base + 63u * FACE_RECORD + FACE_TEX + static_cast<u32>(index + rank) * FACE_PAL;
}
u32 mPlib_Get_UseFacePalletRom_p(void) {
    const s32 tan = current_tan();
    // Without a tan, or with the decoy face, the palette is the one stored behind the record's own
    // texture. The tan palettes have no decoy variant.
    if (tan <= 0 || common_data.player_decoy_flag) {
        const u32 record = mPlib_Get_UseFaceTexRom_p();
        return record != 0 ? record + FACE_TEX : 0;
    }
    return mPlib_Get_TanPalletRom_p(current_sex(), current_face(), common_data.player_bee_swell ? 1 : 0, tan);
}

// ---- the scene's banks ---------------------------------------------------------------------
s32 Player_Tex_bank_ID[2] = {-1, -1};
// In these bank numbers -1 means no bank, and bank_ram answers it with null.
s32 Player_Pallet_bank_ID[2] = {-1, -1};
s32 Player_face_tex_bank_ID = -1;
s32 Player_face_pallet_bank_ID[2] = {-1, -1};
// Selects which of the two cloth banks is current, 0 or 1. The face palette has its own index, so
// shirt and face can change independently.
s32 Player_bank_ID_Index = 0;
s32 Player_face_bank_ID_Index = 0;

// Registers a bank, fills it and returns the bank number looked up by id. That number need not be
// the slot just filled when several banks share an id, which is why the callers work out their
// second bank by an offset.
s32 mPlib_Object_Exchange_keep_new_fill(Game_play* play, s16 id, const void* source, u32 size, s32 from_aram) {
    Object_Exchange* exchange = &play->object_exchange;
    // The slot is taken before registering, because that call can change the count.
    const s32 slot = exchange->num < OBJECT_EXCHANGE_BANK_NUM ? exchange->num : OBJECT_EXCHANGE_BANK_NUM - 1;
    if (!mPlib_Object_Exchange_keep_new(exchange, id, 0, size)) return -1;
    Object_Bank* bank = &exchange->banks[slot];
    // A null source still reserves the bank and leaves its contents to be filled later, as the
    // face banks do.
    if (source != nullptr && bank->ram != nullptr) {
        // With from_aram set, source is an ARAM address carried in a pointer and must not be
        // dereferenced.
        if (from_aram) aram_copy(static_cast<u32>(reinterpret_cast<uintptr_t>(source)), bank->ram, size);
        else std::memcpy(bank->ram, source, size);
    }
    // Writes the data cache back to memory, so that the graphics hardware reads the new bytes.
    if (bank->ram != nullptr) DCStoreRangeNoSync(bank->ram, size);
    return mSc_bank_regist_check(exchange->banks, id);
}

namespace {
u8* bank_ram(Game_play* play, s32 index) {
    if (play == nullptr || index < 0 || index >= OBJECT_EXCHANGE_BANK_NUM) return nullptr;
    Object_Bank* bank = &play->object_exchange.banks[index];
    return bank->id > 0 ? static_cast<u8*>(bank->ram) : nullptr;
}
// Fills a cloth texture and palette pair from ARAM or from the design.
void load_cloth(u8* tex, u8* pal, s32 cloth) {
    // ARAM palettes need their byte order swapped after the copy. A design's palette comes from a
    // table in main memory and is copied as it stands.
    if (mPlib_Check_PlayerClothInAram(cloth)) {
        aram_copy(mPlib_Get_PlayerTexRom_p(cloth), tex, CLOTH_TEX);
        aram_copy(mPlib_Get_PlayerPalletRom_p(cloth), pal, CLOTH_PAL);
        if (pal != nullptr) mPlib_ByteSwapPlayerPalette(reinterpret_cast<u16*>(pal));
        return;
    }
    const Player_design* design = design_of(cloth);
    if (tex != nullptr) {
        // With no player record there is no design, and the shirt is cleared to zeros so that no
        // old picture remains.
        if (design != nullptr) std::memcpy(tex, design->texture, CLOTH_TEX);
        else std::memset(tex, 0, CLOTH_TEX);
    }
    if (pal != nullptr) {
        const u16* p = design_palette(design);
        if (p != nullptr) std::memcpy(pal, p, CLOTH_PAL);
        else std::memset(pal, 0, CLOTH_PAL);
    }
}
}  // namespace

void mPlib_Object_Exchange_keep_new_PlayerMdl(Game_play*) {
    Player_Profile.bank = static_cast<s16>(mPlib_get_player_Object_Bank());
}

// A call with bank 0 fixes the numbers of both cloth textures. A later call for the second bank
// leaves them alone unless its registration failed, which marks both as missing.
void mPlib_Object_Exchange_keep_new_PlayerTex(Game_play* play, s32 bank, s32) {
    const s32 cloth = current_cloth();
    s32 first = -1;
    if (mPlib_Check_PlayerClothInAram(cloth)) {
        first = mPlib_Object_Exchange_keep_new_fill(
            play, 14, reinterpret_cast<const void*>(static_cast<uintptr_t>(mPlib_Get_UseTexRom_p())), CLOTH_TEX,
            mPlib_Get_UseTexRom_p() != 0);
    } else {
        // A design's texture lies in main memory, so it is copied directly and not through ARAM.
        const Player_design* design = design_of(cloth);
        first = mPlib_Object_Exchange_keep_new_fill(play, 14, design != nullptr ? design->texture : nullptr,
                                                    CLOTH_TEX, 0);
    }
    if (bank == 0 || first < 0) {
        Player_Tex_bank_ID[0] = first;
        // The offset of 2 holds only if the two textures are registered with a single bank, the
        // palette, between them.
        Player_Tex_bank_ID[1] = first < 0 ? -1 : first + 2;
    }
}

void mPlib_Object_Exchange_keep_new_PlayerPallet(Game_play* play, s32 bank, s32) {
    const s32 cloth = current_cloth();
    const s32 count = play->object_exchange.num;
    // Works out the slot that the fill below will use. The byte swap must reach the bank just
    // filled, and the returned number is found by id and may name another one.
    const s32 slot = count < OBJECT_EXCHANGE_BANK_NUM ? count : OBJECT_EXCHANGE_BANK_NUM - 1;
    s32 first;
    if (mPlib_Check_PlayerClothInAram(cloth)) {
        first = mPlib_Object_Exchange_keep_new_fill(
            play, 15, reinterpret_cast<const void*>(static_cast<uintptr_t>(mPlib_Get_UsePalletRom_p())), CLOTH_PAL,
            mPlib_Get_UsePalletRom_p() != 0);
        u8* ram = bank_ram(play, slot);
        if (ram != nullptr && mPlib_Get_UsePalletRom_p() != 0) mPlib_ByteSwapPlayerPalette(reinterpret_cast<u16*>(ram));
    } else {
        first = mPlib_Object_Exchange_keep_new_fill(play, 15, design_palette(design_of(cloth)), CLOTH_PAL, 0);
    }
    if (bank == 0 || first < 0) {
        Player_Pallet_bank_ID[0] = first;
        Player_Pallet_bank_ID[1] = first < 0 ? -1 : first + 2;
    }
}

// Reserves room only; mPlib_change_player_face loads the picture.
void mPlib_Object_Exchange_keep_new_PlayerFaceTex(Game_play* play) {
    Player_face_tex_bank_ID = mPlib_Object_Exchange_keep_new_fill(play, 52, nullptr, FACE_TEX, 0);
}

void mPlib_Object_Exchange_keep_new_PlayerFacePallet(Game_play* play, s32 bank, s32 part) {
    (void)bank;
    const s32 first = mPlib_Object_Exchange_keep_new_fill(play, 52, nullptr, FACE_PAL, 0);
    // The face palettes share id 52 with the face texture, so the lookup is expected to return the
    // texture's bank, with the palettes one and two banks behind it. The texture has to be
    // registered first, then part 0, then part 1.
    if (part >= 0 && part <= 1) Player_face_pallet_bank_ID[part] = first < 0 ? -1 : first + 1 + part;
}

// Forgets the bank numbers without releasing memory. Until banks are registered again, the getters
// below return null.
void mPlib_Object_Exchange_keep_Player_dt(void) {
    Player_Tex_bank_ID[0] = Player_Tex_bank_ID[1] = -1;
    Player_Pallet_bank_ID[0] = Player_Pallet_bank_ID[1] = -1;
    Player_face_tex_bank_ID = -1;
    Player_face_pallet_bank_ID[0] = Player_face_pallet_bank_ID[1] = -1;
    Player_bank_ID_Index = 0;
    Player_face_bank_ID_Index = 0;
}

u8* mPlib_get_player_tex_p(Game_play* play) { return bank_ram(play, Player_Tex_bank_ID[Player_bank_ID_Index]); }
// The palette is found 512 bytes behind the texture, not through Player_Pallet_bank_ID, so each
// palette bank has to follow its texture directly in memory.
u8* mPlib_get_player_pallet_p(Game_play* play) {
    u8* tex = mPlib_get_player_tex_p(play);
    return tex != nullptr ? tex + CLOTH_TEX : nullptr;
}
u8* mPlib_get_player_face_p(Game_play* play) { return bank_ram(play, Player_face_tex_bank_ID); }
u8* mPlib_get_player_face_pallet_p(Game_play* play) {
    return bank_ram(play, Player_face_pallet_bank_ID[Player_face_bank_ID_Index]);
}
// Pictures are 256 bytes each, so eye pattern 3 starts at 768. The running game is taken to be a
// Game_play, so call this only while one is running.
u8* mPlib_Get_eye_tex_p(s32 pattern) {
    if (pattern < 0 || pattern > 7) return nullptr;
    u8* face = mPlib_get_player_face_p(reinterpret_cast<Game_play*>(gamePT));
    return face != nullptr ? face + pattern * 256 : nullptr;
}
// Mouths begin after the eight eyes, at 2048. Pattern 5 starts at 3328 and ends at 3584, the end
// of the face texture.
u8* mPlib_Get_mouth_tex_p(s32 pattern) {
    if (pattern < 0 || pattern > 5) return nullptr;
    u8* face = mPlib_get_player_face_p(reinterpret_cast<Game_play*>(gamePT));
    return face != nullptr ? face + 8 * 256 + pattern * 256 : nullptr;
}

s32 Change_Player_bank_ID_Index(void) {
    Player_bank_ID_Index ^= 1;
    return Player_bank_ID_Index;
}
s32 Change_Player_face_bank_ID_Index(void) {
    Player_face_bank_ID_Index ^= 1;
    return Player_face_bank_ID_Index;
}

// ---- changes -----------------------------------------------------------------------------
void mPlib_change_player_cloth(Game_play* play, s32 cloth) {
    // The flip comes before the load, so the new shirt goes into the bank that was not current and
    // the picture in use until now stays whole.
    Change_Player_bank_ID_Index();
    u8* tex = mPlib_get_player_tex_p(play);
    // Without the scene's banks there is nowhere to write.
    if (tex == nullptr) return;
    load_cloth(tex, tex + CLOTH_TEX, cloth);
    // One range covers both parts because the palette lies directly behind the texture.
    DCStoreRangeNoSync(tex, CLOTH_TEX + CLOTH_PAL);
}

// Works like the cloth change: flip to the other palette, then fill it. The source follows the
// current sex, face, stings, decoy and tan.
void mPlib_change_player_face_pallet(Game_play* play) {
    Change_Player_face_bank_ID_Index();
    u8* pal = mPlib_get_player_face_pallet_p(play);
    const u32 src = mPlib_Get_UseFacePalletRom_p();
    if (pal == nullptr || src == 0) return;
    aram_copy(src, pal, FACE_PAL);
    mPlib_ByteSwapPlayerPalette(reinterpret_cast<u16*>(pal));
    DCStoreRangeNoSync(pal, FACE_PAL);
}

// The face texture has a single bank and is overwritten in place; its palette alone is
// double-buffered. The palette is changed even when the texture could not be loaded.
void mPlib_change_player_face(Game_play* play) {
    u8* tex = mPlib_get_player_face_p(play);
    const u32 src = mPlib_Get_UseFaceTexRom_p();
    if (tex != nullptr && src != 0) {
        aram_copy(src, tex, FACE_TEX);
        DCStoreRangeNoSync(tex, FACE_TEX);
    }
    mPlib_change_player_face_pallet(play);
}

// Loads a cloth into the caller's own buffers, 512 bytes for the texture and 32 for the palette,
// without touching the scene's banks. Numbers 256 to 263 read the designs of the current player.
// Returns 0 with nothing written on bad arguments.
s32 mPlib_Load_PlayerTexAndPallet(u8* tex, u8* pal, s32 cloth) {
    if (cloth < 0 || cloth > 263 || tex == nullptr || pal == nullptr) return 0;
    load_cloth(tex, pal, cloth);
    DCStoreRangeNoSync(tex, CLOTH_TEX);
    DCStoreRangeNoSync(pal, CLOTH_PAL);
    return 1;
}

s32 mPlib_PC_LoadFace(s32 sex, s32 face, s32 tan, u8* tex, u8* pal) {
    // The values come from a peer: anything outside the face records is refused.
    if (sex < 0 || sex > 1 || face < 0 || face > 7 || tan < 0 || tan > 8) return 0;
    const u32 record = mPlib_Get_UseFaceTexRom_p_common(sex, face, 0, 0);
    if (record == 0) return 0;
    // Either destination may be null, in which case that half is skipped. Stings and the decoy are
    // left out, so the plain face is loaded.
    aram_copy(record, tex, FACE_TEX);
    const u32 src = tan <= 0 ? record + FACE_TEX : mPlib_Get_TanPalletRom_p(sex, face, 0, tan);
    aram_copy(src, pal, FACE_PAL);
    if (pal != nullptr) mPlib_ByteSwapPlayerPalette(reinterpret_cast<u16*>(pal));
    return 1;
}

// The record is two u16 side by side, first the cloth index and then the item. A caller passing
// the address of cloth_idx relies on the item field following it. Item 0x2410 gives index 16;
// items outside 0x2400 to 0x24FE give index 0 but are stored unchanged.
void mPlib_change_player_cloth_info(u16* record, u16 item) {
    if (record == nullptr) return;
    record[0] = item >= 0x2400 && item <= 0x24FE ? static_cast<u16>(item - 0x2400) : 0;
    record[1] = item;
}

// Stores the same pair through the named fields, so it does not depend on their order. The drawn
// shirt stays as it is until mPlib_change_player_cloth loads the new one.
void mPlib_change_player_cloth_info_lv2(Private_info* priv, u16 cloth) {
    if (priv == nullptr) return;
    priv->cloth = cloth;
    priv->cloth_idx = cloth >= 0x2400 && cloth <= 0x24FE ? static_cast<u16>(cloth - 0x2400) : 0;
}
