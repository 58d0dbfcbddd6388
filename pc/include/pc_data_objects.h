// Registry of the game's declared data objects: the places that data taken
// from the disc image may be written to. A write is accepted only when its
// whole range lies inside one registered object, so a map made for another
// build can never scribble over the program.
#pragma once
#include "pc_types.h"

#include <type_traits>

enum {
    PC_DATA_OBJECT_READONLY = 1,  // lives in read-only data
    PC_DATA_OBJECT_LIST = 2,      // a display list (its elements are commands)
};

struct Gfx;

struct PCDataObject {
    u8* addr;
    u32 size;
    u32 flags;         // PC_DATA_OBJECT_READONLY, PC_DATA_OBJECT_LIST
    const char* name;  // the object's name in the program, or null
};

// Registers an object under its name (a string that lives as long as the
// program; may be null); safe to call from static initialisers of any file.
// Returns 0 when the registry cannot grow (the object then stays unknown).
s32 pc_data_object_register(const void* addr, u32 size, u32 flags, const char* name = nullptr);

// Finds the registered object that holds the whole range [addr, addr + size)
// and copies it to *out (may be null); 1 when found, else 0. A zero-sized
// range needs its address inside or at the end of an object.
s32 pc_data_object_find(const void* addr, u64 size, PCDataObject* out);

// Finds the registered object that holds the byte at `addr` and reaches
// farthest past it (of nested objects the outer one); 1 when found, else 0.
s32 pc_data_object_holding(const void* addr, PCDataObject* out);

// Writes every registered object to `path`, one line each: its address and
// size in hexadecimal, its flags and its name when it has one
// ("0x... 0x... 0 name"), after a first line
// "anchor 0x..." with `anchor`'s address, by which a reader of the
// program's symbols finds where it was loaded. 0 when the file cannot be
// written. The program writes its registry there before anything else when
// PC_DATA_OBJECTS_FILE names a file, so that a check of what the disc can
// fill reads the registry of the very program users run.
s32 pc_data_object_write_list(const char* path, const void* anchor);

// Leads: the data the relocation map gives an object that is longer than the
// object lies in a store of its kind, and the object leads there. A display
// list leads by its first command, a branch the map writes; any other object
// (a texture, a palette, vertices) leads through the registry: the
// display-list walk resolves every address inside [addr, addr + size) the
// same distance into the copy. Leads are made before the game's first
// frame; a range may lead once (0 when it overlaps a range that leads
// already, or when it lies in no registered object).
s32 pc_data_object_lead(const void* addr, u32 size, const void* copy);
// A display list's room that leads by the branch the map writes as its
// first command: it leads once like any other, but the walk finds its own
// commands there (the branch goes on to the copy). 0 as for a lead.
s32 pc_data_object_lead_by_branch(const void* addr, u32 size);
// Where the drawing finds the byte at `addr`: inside the copy its range
// leads to, or at `addr` itself.
const void* pc_data_object_follow(const void* addr);
// Forgets every lead (a newly applied map makes its own).
void pc_data_object_clear_leads(void);

// The flags an object's type gives it: an array of commands is a list.
template <class T>
constexpr u32 pc_data_object_type_flags() {
    return std::is_same_v<std::remove_cv_t<std::remove_all_extents_t<T>>, Gfx> ? static_cast<u32>(PC_DATA_OBJECT_LIST)
                                                                               : 0u;
}

// Registers one data object while the program starts:
//   alignas(4) u16 some_table[16];
//   PC_DATA_OBJECT(some_table);
// Given the object's own address (or its first element's), it takes the
// flags its type gives.
struct PCDataObjectRegistration {
    PCDataObjectRegistration(const void* addr, u32 size, u32 flags, const char* name = nullptr) {
        pc_data_object_register(addr, size, flags, name);
    }
    template <class T>
    PCDataObjectRegistration(const T* addr, u32 size, u32 flags, const char* name = nullptr)
        : PCDataObjectRegistration(static_cast<const void*>(addr), size, flags | pc_data_object_type_flags<T>(),
                                   name) {}
};

#define PC_DATA_OBJECT_CAT2(a, b) a##b
#define PC_DATA_OBJECT_CAT(a, b) PC_DATA_OBJECT_CAT2(a, b)
#define PC_DATA_OBJECT(obj)                                                                        \
    static const PCDataObjectRegistration PC_DATA_OBJECT_CAT(pc_data_object_reg_, __COUNTER__)(   \
        &(obj), static_cast<u32>(sizeof(obj)),                                                     \
        std::is_const_v<std::remove_all_extents_t<std::remove_reference_t<decltype(obj)>>>         \
            ? static_cast<u32>(PC_DATA_OBJECT_READONLY)                                            \
            : 0u,                                                                                  \
        #obj)
