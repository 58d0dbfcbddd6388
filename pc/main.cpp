#include "pc_main.h"
#include "pc_texture_pack.h"

// The pause menu reaches the HD texture packs weakly, so that the port's unit
// tests can link the menus beside stand-ins of the packs. A weak reference
// pulls nothing from a library, so the program names the packs' functions
// here, where only the program looks: without this the linker leaves the
// installer out and the HD textures tab has nothing to show.
[[gnu::used]] static const void* const s_menu_packs[] = {
    reinterpret_cast<const void*>(&pc_texture_pack_info),
    reinterpret_cast<const void*>(&pc_texture_pack_set_enabled),
    reinterpret_cast<const void*>(&pc_texture_pack_reload),
    reinterpret_cast<const void*>(&pc_texture_pack_install_start),
    reinterpret_cast<const void*>(&pc_texture_pack_install_poll),
    reinterpret_cast<const void*>(&pc_texture_pack_install_state),
    reinterpret_cast<const void*>(&pc_texture_pack_install_progress),
    reinterpret_cast<const void*>(&pc_texture_pack_install_message),
    reinterpret_cast<const void*>(&pc_texture_pack_install_cancel),
    reinterpret_cast<const void*>(&pc_texture_pack_install_reset),
    reinterpret_cast<const void*>(&pc_texture_pack_remove),
};

int main(int argc, char** argv) { return pc_main(argc, argv); }
