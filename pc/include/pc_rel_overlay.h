// Loading the game's data objects from the disc image by the relocation map
// "PellavineIvra.relmap": each record names where an object's bytes lie in the
// main executable image or in one of the game's relocatable modules, how its
// fields are byte-swapped, and which program object receives them.
#pragma once
#include "pc_types.h"

#include <cstddef>

// A 4-byte object in the program's data. The map records its address in the
// build the map was made for; the difference to its address now is the load
// delta applied to every destination.
extern u32 pc_rel_overlay_anchor;

enum {
    PC_REL_MODULE_COUNT = 5,     // 0 the main executable image, 1-4 the modules
    PC_REL_MAX_SECTIONS = 32,
    PC_REL_MAIN_SECTIONS = 18,   // 7 text + 11 data sections of the main image
};

enum PCRelResult {
    PC_REL_OK = 0,
    PC_REL_MAP_MISSING,    // the map file can't be opened
    PC_REL_MAP_DAMAGED,    // short header, wrong magic, or fewer records than counted
    PC_REL_ASSETS_MISSING, // an asset record could not be applied
    PC_REL_MAP_FOREIGN,    // an asset record starts outside every data object: the map is another build's
};

struct PCRelStats {
    u32 applied;         // records applied
    u32 assets_applied;  // of those, assets
    u32 assets_total;    // asset records in the map
    u32 refused;         // records left out because they run past their object
    u32 assets_refused;  // of those, assets
};

// Where the bytes come from. load() returns a malloc'd buffer that the loader
// frees (module 0: the main executable image; 1-4: the module file, already
// decompressed), or null when the module can't be had.
struct PCRelSource {
    u8* (*load)(void* ctx, u32 module, const char* name, u32* size);
    void* ctx;
};

// One module while it is open: its bytes and, per section with bytes in the
// file, where they lie and (modules 1-4) which bytes relocations patch.
struct PCRelSection {
    u32 addr;    // load address (main image only)
    u32 offset;  // file offset; 0 when the section has no bytes in the file
    u32 size;
    u8* mask;    // one byte per section byte, 1 where a relocation patches it; may be null
};
struct PCRelModule {
    u8* data;
    u32 size;
    u32 section_count;
    PCRelSection sections[PC_REL_MAX_SECTIONS];
};

// The modules 1-4: file name on the disc and whether every record of the
// module is applied (otherwise only assets, and in Korean mode kinds 0 and 1).
struct PCRelModuleInfo {
    const char* name;
    s32 apply_all;
};
extern const PCRelModuleInfo rel_modules[4];

// Takes ownership of a relocatable module's bytes (malloc'd) and builds its
// section masks; 0 (bytes freed) when the file fails the checks.
s32 load_rel(u8* data, u32 size, PCRelModule* mod);
// Takes ownership of a main executable image and reads its section table.
s32 load_main_image(u8* data, u32 size, PCRelModule* mod);
void free_rel(PCRelModule* mod);

// Applies a map held in memory. Writes only into registered data objects.
// A record that starts inside an object but is longer than the room there is
// left out alone, named on one line of standard error, and the rest of the
// map is applied; an asset record that starts in no object makes the whole
// map another build's (nothing is written). Prints the loaded-objects line
// unless the map is damaged or foreign.
s32 pc_rel_overlay_run(const u8* map, size_t map_size, const PCRelSource* src, s32 ko_mode,
                       PCRelStats* stats);

// Reads "PellavineIvra.relmap" from the current directory and applies it with
// the given source and the Korean mode flag; stops the program on failure.
void pc_rel_overlay_apply_from(const PCRelSource* src);

// The start-up entry: applies the map with the open disc image as the source.
void pc_rel_overlay_apply(void);
