// Files chosen by the user: UTF-8 paths, the desktop's own file dialog
// (zenity or kdialog) and the description of the disc-image folder.
//
// The dialog commands are fixed text: nothing the user typed or configured is
// ever placed in a shell command. The chosen path comes back on the dialog's
// standard output and is only ever opened as a file.
#include "pc_file_picker.h"

#include "pc_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

FILE* pc_fopen_utf8(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    return fopen(path, mode);
}

enum PickerChoice { PICKER_UNKNOWN, PICKER_NONE, PICKER_ZENITY, PICKER_KDIALOG };

static PickerChoice s_picker = PICKER_UNKNOWN;

static bool env_set(const char* name) {
    const char* v = getenv(name);
    return v && v[0];
}

static PickerChoice picker_choice(void) {
    if (s_picker != PICKER_UNKNOWN) return s_picker;
    if (!env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY")) {
        s_picker = PICKER_NONE;
    } else if (system("command -v zenity >/dev/null 2>&1") == 0) {
        s_picker = PICKER_ZENITY;
    } else if (system("command -v kdialog >/dev/null 2>&1") == 0) {
        s_picker = PICKER_KDIALOG;
    } else {
        s_picker = PICKER_NONE;
    }
    return s_picker;
}

s32 pc_pick_file_available(void) { return picker_choice() != PICKER_NONE ? 1 : 0; }

static void set_name(char* name, u32 size, const char* text) {
    if (name && size) snprintf(name, size, "%s", text);
}

FILE* pc_pick_file(s32 kind, char* name, u32 size) {
    set_name(name, size, "");
    PickerChoice choice = picker_choice();
    if (choice == PICKER_NONE) return nullptr;

    const char* title = kind == 1 ? "HD texture pack (.zip)" : "Korean patch (.zip / .xdelta)";
    const char* filter = kind == 1 ? "*.zip" : "*.zip *.xdelta";
    char command[512];
    if (choice == PICKER_ZENITY) {
        snprintf(command, sizeof command, "zenity --file-selection --title='%s' --file-filter='%s' 2>/dev/null", title,
                 filter);
    } else {
        snprintf(command, sizeof command, "kdialog --getopenfilename . '%s' 2>/dev/null", filter);
    }
    FILE* pipe = popen(command, "r");
    if (!pipe) return nullptr;
    char path[1024];
    path[0] = '\0';
    if (!fgets(path, sizeof path, pipe)) path[0] = '\0';
    // Read the rest so that the dialog never blocks on a full pipe.
    char rest[256];
    while (fgets(rest, sizeof rest, pipe)) {
    }
    pclose(pipe);
    path[strcspn(path, "\r\n")] = '\0';
    if (!path[0]) return nullptr;

    const char* base = path;
    for (const char* p = path; *p; p++) {
        if (*p == '/' || *p == '\\') base = p + 1;
    }
    set_name(name, size, base);
    return pc_fopen_utf8(path, "rb");
}

FILE* pc_pick_patch_file(char* name, u32 size) { return pc_pick_file(0, name, size); }

s32 pc_rom_dir_can_pick(void) { return 0; }

s32 pc_rom_dir_pick(void) { return 0; }

s32 pc_rom_dir_changed(void) { return 0; }

void pc_rom_dir_describe(char* buf, u32 size) {
    if (!buf || size == 0) return;
    const char* setting = g_pc_settings.rom_dir;
    if (!setting[0]) {
        snprintf(buf, size, "%s", "rom (default)");
        return;
    }
    char dir[1024];
    snprintf(dir, sizeof dir, "%s", setting);
    size_t len = strlen(dir);
    while (len > 1 && (dir[len - 1] == '/' || dir[len - 1] == '\\')) dir[--len] = '\0';
    const char* name = dir;
    for (const char* p = dir; *p; p++) {
        if (*p == '/' || *p == '\\' || *p == ':') name = p + 1;
    }

    u32 out = 0;
    u32 width = 0;
    bool cut = false;
    size_t name_len = strlen(name);
    size_t i = 0;
    while (i < name_len) {
        unsigned char lead = static_cast<unsigned char>(name[i]);
        u32 bytes = 1;
        u32 w = 1;
        if (lead >= 0xF0) {
            bytes = 4;
            w = 2;
        } else if (lead >= 0xE0) {
            bytes = 3;
            w = 2;
        } else if (lead >= 0xC0) {
            bytes = 2;
            w = 2;
        }
        // A character cut off by the end of the text is not copied half.
        if (i + bytes > name_len) {
            cut = true;
            break;
        }
        if (width + w > 14 || size - out < bytes + 3) {
            cut = true;
            break;
        }
        memcpy(buf + out, name + i, bytes);
        out += bytes;
        width += w;
        i += bytes;
    }
    if (cut && size - out >= 3) {
        buf[out++] = '.';
        buf[out++] = '.';
    }
    buf[out] = '\0';
}
