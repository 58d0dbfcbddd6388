// Files in a memory card's folder that the game will never read as a town.
// The game opens its town by one exact name; a town copied in under another
// (an export with a header and ".gci" added, "(1)" from a second copy, a
// changed case) would otherwise be passed over without a word while a new
// town is started beside it.
#include "sdk/card.h"

#include "pc_main.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <string>
#include <sys/stat.h>

u32 mCD_PC_LandFileInfo(const char** name, u32* file_size, u32* main_offset, u32* backup_offset);

namespace {

// The header some save managers put before a card file's bytes.
constexpr s64 kExportHeader = 0x40;

bool contains_nocase(const char* text, const char* part) {
    const size_t n = strlen(part);
    for (const char* p = text; *p; p++)
        if (strncasecmp(p, part, n) == 0) return true;
    return false;
}

}  // namespace

bool pc_card_stray_town(const char* name, s64 size, const char* town, s64 town_size) {
    if (!name || !town || name[0] == '.' || strcmp(name, town) == 0) return false;
    // The game's own copy made while a town is written.
    const size_t n = strlen(town);
    if (strncmp(name, town, n) == 0 && strcmp(name + n, "_d") == 0) return false;
    return contains_nocase(name, town) || size == town_size || size == town_size + kExportHeader;
}

s32 pc_card_report_strays(void) {
    const char* town = nullptr;
    u32 town_size = 0;
    mCD_PC_LandFileInfo(&town, &town_size, nullptr, nullptr);
    if (!town) return 0;
    s32 found = 0;
    for (s32 chan = 0; chan < 2; chan++) {
        const char* dir = pc_card_dir(chan);
        DIR* d = dir[0] ? opendir(dir) : nullptr;
        if (!d) continue;
        std::string names;
        s32 count = 0;
        while (const dirent* de = readdir(d)) {
            const std::string path = std::string(dir) + "/" + de->d_name;
            struct stat st;
            if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            if (!pc_card_stray_town(de->d_name, static_cast<s64>(st.st_size), town, town_size)) continue;
            if (count < 8) names += std::string(count ? ", " : "") + "\"" + de->d_name + "\"";
            count++;
        }
        closedir(d);
        if (!count) continue;
        pc_warn("[PC] The card folder %s holds %s the game does not read: %s%s. A town is read only from %s/%s.\n",
                dir, count == 1 ? "a file" : "files", names.c_str(), count > 8 ? ", ..." : "", dir, town);
        found += count;
    }
    return found;
}
