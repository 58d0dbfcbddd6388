// Fuzzes the SD card's file system: the input is the card's first sectors
// (the rest reads as zeros) behind the simulated SPI card; the drive is
// mounted, its folders walked and its files read, then a few changes are
// made and the drive unmounted. Damaged images must end in codes.
#include <cstring>

#include "../pc/platform/sd/pc_sd_sim.h"
#include "fs.h"

namespace {

constexpr u32 kCardSectors = 4096;

void walk(FS_DRV_INFO* info, const char* path, int depth) {
    FS_DIR* d = nullptr;
    if (FS_Opendir(info, &d, path) != 0) return;
    static char buf[8192];
    FS_DIRENT e;
    for (int n = 0; n < 48; n++) {
        const u16 rc = FS_Readdir(d, &e);
        if (rc == FS_ERR_LONG_PATH) continue;
        if (rc) break;
        const size_t len = strlen(e.path);
        if (len == 0 || e.path[len - 1] == '.') continue;
        if (e.attr & 0x10) {
            if (depth < 2) walk(info, e.path, depth + 1);
            continue;
        }
        FS_FILE* f = nullptr;
        if (FS_Open(info, &f, e.path, FS_O_RDONLY) == 0) {
            FS_IO_RESULT r;
            FS_Read(f, buf, sizeof buf, 0, &r);
            FS_Seek(f, 0, FS_SEEK_END);
            FS_Seek(f, 1, FS_SEEK_SET);
            FS_Read(f, buf, 700, 0, &r);
            FS_Close(f);
        }
    }
    FS_Closedir(d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static sdsim::Card* card = nullptr;
    if (!card) card = new sdsim::Card;
    card->set_size(kCardSectors, 0, 0x32);
    card->trace.clear();
    card->write_commands.clear();
    card->trace.shrink_to_fit();
    std::vector<u8> image(data, data + std::min<size_t>(size, kCardSectors * 512u));
    card->load(image);
    card->install();
    FS_CardIFReset();
    if (FS_Init(0, 0, 0) != 0) return 0;
    FS_DRV_INFO* info = nullptr;
    const u16 rc = FS_Mount(&info, 0);
    if (info && info->state == 2) {
        (void)rc;
        walk(info, "\\", 0);
        FS_FILE* f = nullptr;
        if (FS_Open(info, &f, "\\FUZZ.TXT", 0x204) == 0) {
            FS_IO_RESULT r;
            static const char text[1500] = "fuzz";
            FS_Write(f, text, sizeof text, 0, &r);
            FS_Close(f);
        }
        FS_Mkdir(info, "\\NEWDIR");
        FS_Rename(info, "\\FUZZ.TXT", "\\NEWDIR\\MOVED.TXT");
        FS_Delete(info, "\\NEWDIR\\MOVED.TXT");
        FS_Umount(info);
    }
    sdsim::Card::uninstall();
    return 0;
}
