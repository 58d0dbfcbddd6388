// Tells the user where the disc image is expected when none was found. Kept
// apart from the other file helpers because it needs the game window.
#include "pc_disc.h"
#include "pc_file_picker.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_settings.h"

#include <SDL2/SDL.h>

#include <cstdio>

s32 pc_rom_dir_ask(const char* current_dir) {
    char folder[1100];
    if (g_pc_settings.rom_dir[0]) {
        snprintf(folder, sizeof folder, "%s", g_pc_settings.rom_dir);
    } else {
        snprintf(folder, sizeof folder, "%s/rom", current_dir ? current_dir : ".");
    }
    char message[4096];
    const char* refused = pc_disc_refusals();
    if (refused && refused[0]) {
        // Images were found but none could be used: say which and why.
        snprintf(message, sizeof message,
                 "사용할 수 있는 Pellavine Ivra 디스크 이미지가 없습니다. 찾은 이미지와 사용할 수 없는 이유:\n"
                 "No usable Pellavine Ivra disc image was found. Found and refused:\n"
                 "%.2000s\n"
                 "아래 폴더에 온전한 이미지를 넣거나 settings.ini의 rom_dir을 고쳐 주세요:\n"
                 "Put a complete image in this folder, or set rom_dir in settings.ini:\n"
                 "%s",
                 refused, folder);
    } else {
        snprintf(message, sizeof message,
                 "Pellavine Ivra 디스크 이미지(.iso/.ciso/.vntm)를 찾지 못했습니다.\n"
                 "아래 폴더에 넣거나 settings.ini의 rom_dir에 이미지가 있는 폴더를 적어 주세요:\n"
                 "%s\n\n"
                 "No Pellavine Ivra disc image (.iso, .ciso or .vntm) was found.\n"
                 "Put it in the folder above, or set rom_dir in settings.ini.",
                 folder);
    }
    fprintf(pc_user_stderr(), "%s\n", message);
    pc_show_error_box(message, g_pc_window);
    return 0;
}
