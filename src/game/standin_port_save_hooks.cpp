// The save layer's services for the port's autosave and the SD town's way
// back, until they are built: no snapshot, no first save, no traveller
// patch, no villager-memory merge. The town file's name and layout are the
// card layer's own.
#include "pc_types.h"

#include <cstring>

struct Game_play;

__attribute__((weak)) s32 mCD_PC_AutoSaveSnapshot(u8*, Game_play*) { return 0; }
__attribute__((weak)) s32 mCD_PC_FirstSave(void) { return 0; }
__attribute__((weak)) s32 mCD_PC_FirstSaveDue(void) { return 0; }
__attribute__((weak)) s32 mCD_PC_PatchTraveller(u8*) { return 0; }
__attribute__((weak)) s32 mCD_PC_LandFileInfo(char* name, u32* file_size, u32* part1, u32* part2) {
    if (name) strcpy(name, "PellavineIvra_MURA");
    if (file_size) *file_size = 0x72000;
    if (part1) *part1 = 0x10000;
    if (part2) *part2 = 0x3E000;
    return 0x2E000;
}
// The villagers' memories are not merged when an SD town comes back.
__attribute__((weak)) void mFRm_mergeAnimal(u8*, const u8*, const u8*) {}
// A town moving to the SD card keeps its whole image on the memory card.
__attribute__((weak)) void mFRm_toEmptyLand(u8*) {}
