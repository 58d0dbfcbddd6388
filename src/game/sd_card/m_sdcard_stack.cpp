// The SD-card jobs as the save layer's stack: what its worker and its steps
// call for every SD operation.
#include "sd_card/m_sdcard.h"

#include "save/m_card_sd.h"
#include "sdk/exi.h"

#include <cstring>

namespace {

// The bus answers 0 while it is busy finding out; bounded all the same.
s32 device(s32 slot) {
    s32 r = 0;
    for (s32 tries = 0; tries < 1000 && (r = EXIProbeEx(slot)) == 0; tries++) {
    }
    return r == 1 ? 1 : -1;
}

// The save layer names a town file NAME.PLV; it is always written through
// NAME.TMP so that the old file stays until the new one is whole.
void set_name(const char* name, const char* ext) {
    mSD_mura_name_set(name);
    char* dot = std::strchr(S_eng_name, '.');
    if (dot && dot - S_eng_name <= 8) std::memcpy(dot + 1, ext, 4);
}

s32 mura_write(const void* data, u32 length, s32 overwrite, const char* name) {
    set_name(name, "TMP");
    return mSD_sdcard_mura_write(data, length, overwrite);
}

s32 mura_read(void* buffer, u32 length, const char* name) {
    set_name(name, "PLV");
    return mSD_sdcard_mura_read(buffer, length);
}

s32 tiff_read(void* buffer, u32 length, s32 number) { return mSD_sdcard_tiff_read_common(buffer, length, number); }

s32 remove(const char* name) {
    set_name(name, "PLV");
    return mSD_mura_repayment_remove();
}

u32 tiff_make(void* source, void* out, u32 capacity) {
    return mSD_tiff_make(source, out, capacity) ? mSD_tiff_made_size() : 0;
}

}  // namespace

extern const mSD_stack mSD_card_stack = {
    device, mSD_sdcard_test, mura_write, mura_read, mSD_sdcard_tiff_write, tiff_read, mSD_sdcard_format,
    mSD_mura_allcount_get_common, mSD_mura_nextname_get_common, remove, mSD_sdcard_write_protect_check, tiff_make,
};
