// The relocation map's byte source at start-up: the open disc image.
#include "pc_disc.h"
#include "pc_rel_overlay.h"

#include <cstdlib>

namespace {

u8* load_from_disc(void*, u32 module, const char* name, u32* size) {
    if (module == 0) {
        *size = g_slr_size;
        return static_cast<u8*>(pc_disc_extract_slr());
    }
    return static_cast<u8*>(pc_disc_load_file(name, size));
}

}  // namespace

void pc_rel_overlay_apply(void) {
    const PCRelSource disc = {load_from_disc, nullptr};
    pc_rel_overlay_apply_from(&disc);
}
