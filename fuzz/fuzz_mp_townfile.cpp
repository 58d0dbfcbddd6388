// Fuzzes the check of a town received from a host: any bytes, laid over a
// town image (its checksum made to hold so the header check lets them
// through), are either refused or hold every count and index within its
// records and tables, as checked here again field by field.
#include "field/m_field_conv.h"
#include "frame/data_objects.h"
#include "save/m_flashrom.h"
#include "m_save_image_hooks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kImage = 0x2E000;
constexpr u32 kWords = 200;  // the block table's words while fuzzing

// The input is pairs of (offset, byte), the offsets spread over the image
// with the fields the check reads made likely.
std::vector<u8> image_from(const uint8_t* data, size_t size) {
    std::vector<u8> image(kImage, 0);
    static const u32 kFields[] = {mSI_NOW_NPC_MAX,   mSI_REMOVE_ANIMAL_NO, mSI_SOUND_OPTION,  mSI_VOICE_OPTION,
                                  mSI_INSECT_TERM_MONTH, mSI_FISH_TERM_NEXT, mSI_STATION_KIND, mSI_ADDED_BRIDGE,
                                  mSI_MONUMENT_SET,  mSI_MONUMENT_NUM,     mSI_GROUND_TEX_SET, mSI_PLAYERS,
                                  mSI_HOMES,         mSI_ANIMALS,          mSI_COMBI,         mSI_COMBI + 138,
                                  mSI_FG,            mSI_FG + 7680,        mSI_FG + 15352,
                                  mSI_HOMES + 3 * mSI_HOME_SIZE + mSI_HOME_ISLAND_FG + 1016};
    for (size_t i = 0; i + 3 <= size; i += 3) {
        const u32 pick = data[i];
        const u32 offset = pick < 128 ? kFields[pick % (sizeof kFields / sizeof kFields[0])] + data[i + 1] % 8
                                      : (static_cast<u32>(data[i + 1]) << 10 | (pick & 127) << 3) % kImage;
        image[offset] = data[i + 2];
    }
    return image;
}

u16 w16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }

bool within_tables(const u8* image) {
    const auto byte_ok = [&](u32 at, u8 last) { return image[at] <= last; };
    if (!byte_ok(mSI_NOW_NPC_MAX, 15) || !(image[mSI_REMOVE_ANIMAL_NO] <= 14 || image[mSI_REMOVE_ANIMAL_NO] == 0xFF) ||
        !byte_ok(mSI_STATION_KIND, 14) || !byte_ok(mSI_GROUND_TEX_SET, 2) || !byte_ok(mSI_MONUMENT_SET, 4))
        return false;
    s32 monuments;
    memcpy(&monuments, image + mSI_MONUMENT_NUM, 4);
    if (monuments < 0 || monuments > 5) return false;
    for (u32 h = 0; h < mSI_HOME_NUM; h++) {
        const u8 s = image[mSI_HOMES + h * mSI_HOME_SIZE + mSI_HOME_SIZE_INFO];
        if ((s & 7) > 5 || ((s >> 3) & 7) > 5) return false;
    }
    for (u32 a = 0; a < mSI_ANIMAL_NUM; a++) {
        const u8* home = image + mSI_ANIMALS + a * mSI_ANIMAL_SIZE + mSI_ANIMAL_HOME;
        if ((home[0] > 5 && home[0] != 0xFF) || (home[1] > 6 && home[1] != 0xFF)) return false;
    }
    for (u32 b = 0; b < mSI_COMBI_NUM; b++)
        if ((w16(image + mSI_COMBI + 2 * b) & 0x3FFF) >= kWords) return false;
    for (u32 u = 0; u < mSI_FG_BLOCKS * mSI_FG_UNITS; u++) {
        const u16 item = w16(image + mSI_FG + 2 * u);
        const u16 kind = item >> 12;
        if ((kind == 0 && !(item <= 0x92 || (item >= 0x800 && item <= 0x869) || (item >= 0x900 && item <= 0x920))) ||
            (kind >= 1 && kind <= 3 && mNT_check_unknown(item)))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const u8 be[4] = {0, 0, 0, static_cast<u8>(kWords)};
    memcpy(data_combi_table_number, be, 4);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<u8> image = image_from(data, size);
    // The header check first, as the glue runs it; then the index check on
    // an image whose checksum holds.
    (void)mFRm_CheckLandImage(image.data());
    u32 sum = 0;
    image[mSI_CHECKSUM] = image[mSI_CHECKSUM + 1] = 0;
    for (size_t i = 0; i < kImage; i += 2) sum += static_cast<u32>(image[i] | image[i + 1] << 8);
    const u16 fix = static_cast<u16>(-sum);
    image[mSI_CHECKSUM] = static_cast<u8>(fix);
    image[mSI_CHECKSUM + 1] = static_cast<u8>(fix >> 8);
    if (mFRm_LandIndexProblem(image.data()) == nullptr && !within_tables(image.data())) abort();
    return 0;
}
