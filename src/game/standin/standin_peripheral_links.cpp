// The SD-card stack's setting that the frame passes on in debug mode, until
// the stack is built.
#include "frame/game_neighbours.h"

__attribute__((weak)) void S_CRV32SET(s32) {}


// The SD card's picture services, until the peripheral links are built: the
// format and the removal go straight to the SD stack (one call, then the
// answer), and no picture can be converted.
#include "save/m_card_sd.h"
#include "submenu/submenu_neighbours.h"

#include <cstdio>

static s32 l_sd_format_phase = 0;
__attribute__((weak)) s32 mSD_sdcard_format(void) {
    if (l_sd_format_phase == 0) {
        l_sd_format_phase = 1;
        return mSD_RESULT_WAIT;
    }
    l_sd_format_phase = 0;
    return mSD_get_stack()->format();
}

static s32 l_sd_remove_phase = 0;
__attribute__((weak)) s32 mSD_tiff_picno_remove(s32 number) {
    if (l_sd_remove_phase == 0) {
        l_sd_remove_phase = 1;
        return mSD_RESULT_WAIT;
    }
    l_sd_remove_phase = 0;
    char name[16];
    std::snprintf(name, sizeof name, "%08d.TIF", number < 0 ? 0 : number % 100000000);
    return mSD_get_stack()->remove(name);
}

// The SD card's town and photo tools, until the peripheral links are
// built: no SD card is found.
__attribute__((weak)) s32 mSD_mura_remove_all(void) { return mSD_RESULT_NO_CARD; }
__attribute__((weak)) s32 mSD_tiff_remove_all(void) { return mSD_RESULT_NO_CARD; }
__attribute__((weak)) s32 mSD_mura_named_remove(const u8*) { return mSD_RESULT_NO_CARD; }
__attribute__((weak)) s32 mSD_tiff_nextnumber_get(s32* number, s32*) {
    if (number != nullptr) *number = -1;
    return mSD_RESULT_NO_CARD;
}
__attribute__((weak)) s32 mSD_mura_make_directory(void) { return mSD_RESULT_NO_CARD; }

__attribute__((weak)) bool mSD_TiffToRGB565(const void*, void*, u32) { return false; }
__attribute__((weak)) void* mSD_Get_tex_p_inResTIMG(void* image) { return image; }
__attribute__((weak)) u32 mSD_Get_tex_size_inResTIMG(const void*) { return 0; }
