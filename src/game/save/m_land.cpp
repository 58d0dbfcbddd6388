// The town's name and id: compares, copies, a new id, and whether the
// current player is a visitor.
#include "m_land.h"

#include "m_land_repair.h"
#include "libcq/qrand.h"
#include "frame/m_common_data.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"

#include <cstring>
#include "player_records/m_private_types.h"

static s32 l_mld_start_flag = 0;

s32 mLd_NullCheckLandName(const u8* name) {
    for (int i = 0; i < LAND_NAME_LEN; i++) {
        if (name[i] != ' ') return 0;
    }
    return 1;
}

// An empty name never compares equal, not even to another empty name.
s32 mLd_CheckCmpLandName(const u8* a, const u8* b) {
    if (mLd_NullCheckLandName(a) || mLd_NullCheckLandName(b)) return 0;
    return std::memcmp(a, b, LAND_NAME_LEN) == 0;
}

s32 mLd_CheckCmpLand(const u8* name_a, u16 id_a, const u8* name_b, u16 id_b) {
    return id_a == id_b && mLd_CheckCmpLandName(name_a, name_b);
}

// A name read from a card compares as the town's mended at its load: the
// town whose name held text-command bytes is still this town until its
// next save writes the mended name.
s32 mLd_CheckThisLand(const u8* name, u16 id) {
    u8 mended[LAND_NAME_LEN];
    std::memcpy(mended, name, LAND_NAME_LEN);
    mFRm_MendName(mended, LAND_NAME_LEN);
    return mLd_CheckCmpLand(mended, id, Save_Get(land_name), Save_Get(land_id));
}

s32 mLd_CheckId(u16 id) { return (id & 0x3000) == 0x3000; }

void mLd_ClearLandName(u8* name) { std::memset(name, ' ', LAND_NAME_LEN); }

void mLd_CopyLandName(u8* dst, const u8* src) { std::memmove(dst, src, LAND_NAME_LEN); }

u16 mLd_MakeLandId(void) { return static_cast<u16>(0x3000 | static_cast<s32>(fqrand() * 256.0f)); }

void mLd_LandInfoInit(void) {
    Save_Get(land_id) = mLd_MakeLandId();
    Save_Get(land_present) = 1;
}

void mLd_LandDataInit(void) {
    mLd_LandInfoInit();
    mHm_ClearAllHomeInfo();
}

s32 mLd_PlayerManKindCheckNo(u8 player_no) { return player_no > 3; }

s32 mLd_PlayerManKindCheck(void) { return mLd_PlayerManKindCheckNo(common_data.player_no); }

s32 mLd_CheckCmpLand_trip(void) {
    const Private_info* p = common_data.now_private;
    if (p == nullptr) return 0;
    return mLd_CheckCmpLand(p->personal_id.land_name, p->personal_id.land_id, common_data.land_left.land_name,
                            common_data.land_left.land_id);
}

void mLd_StartFlagOn(void) { l_mld_start_flag = 1; }

s32 mLd_CheckStartFlag(void) { return l_mld_start_flag; }

// ---- the town's name with its suffix ----

namespace {

constexpr s32 kMuraString = 484;
constexpr s32 kStringLen = 66;
constexpr s32 kNameTextLen = 72;

s32 name_with_suffix(u8* out, const u8* name) {
    std::memset(out, ' ', kNameTextLen);
    const s32 len = mMsg_Get_Length_String(name, LAND_NAME_LEN);
    std::memcpy(out, name, static_cast<size_t>(len));
    return mLd_AddMuraString(out, len);
}

}  // namespace

s32 mLd_AddMuraString(u8* text, s32 length) {
    u8 suffix[kStringLen];
    mString_Load_StringFromRom(suffix, kStringLen, kMuraString);
    s32 n = mMsg_Get_Length_String(suffix, kStringLen);
    if (length < 0) length = 0;
    if (length + n > kNameTextLen) n = kNameTextLen - length;
    if (n > 0) std::memcpy(text + length, suffix, static_cast<size_t>(n));
    return length + (n > 0 ? n : 0);
}

s32 mLd_GetLandNameStringAddMura(u8* out) { return name_with_suffix(out, Save_Get(land_name)); }

void mLd_SetFreeStrLandMuraName(const u8* name, s32 slot) {
    u8 text[kNameTextLen];
    const s32 len = name_with_suffix(text, name);
    mMsg_Set_free_str(mMsg_Get_base_window_p(), slot, text, len);
}

// The town's name for the message text; a never-set (zero or cleared) or
// empty name is no name.
s32 mLd_GetLandName(u8* out) {
    const u8* name = Save_Get(land_name);
    bool zero = true;
    for (int i = 0; i < LAND_NAME_LEN; i++) zero = zero && name[i] == 0;
    if (zero || name[0] == 0xFF || mLd_NullCheckLandName(name)) return 0;
    std::memcpy(out, name, LAND_NAME_LEN);
    return 1;
}
