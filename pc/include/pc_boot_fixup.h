// Byte-order fix-ups of game data (the game lists its objects and runs them
// once after boot, frame/boot_fixups.h), the host copies of raw display lists
// in the 8-byte command form, and the 32-bit handle table that lets 32-bit
// fields of game data hold host pointers.
#pragma once
#include "pc_types.h"

enum PCFixupKind : u32 {
    PC_FIXUP_U16 = 0,      // array of 16-bit values
    PC_FIXUP_U32 = 1,      // array of 32-bit values
    PC_FIXUP_RAW_DL = 2,   // raw display list of 8-byte commands: 32-bit words, then widened
    PC_FIXUP_REC24 = 3,    // 24-byte records: 16-bit at 0, 16; 32-bit at 4, 8, 20
    PC_FIXUP_REC6 = 4,     // 6-byte records: 16-bit at 0, 2
    PC_FIXUP_REC8_HI = 5,  // 8-byte records: 16-bit at 4, 6
    PC_FIXUP_REC8_LO = 6,  // 8-byte records: 16-bit at 0, 2
    PC_FIXUP_REC12 = 7,    // 12-byte records: 16-bit at 0
    PC_FIXUP_REC16 = 8,    // 16-byte records: 16-bit at 0, 2, 4, 6, 8, 10
};

struct PCDataFixup {
    void* data;
    u32 length;  // bytes
    u32 kind;    // PCFixupKind; other values are skipped
};

enum { PC_RAW_DL_MAX = 64 };

// Converts one object (and registers it when it is a raw display list).
void pc_fixup_apply(const PCDataFixup* fixup);

// The host copy of the command that a pointer into a registered raw display
// list addresses (16-byte commands in place of 8-byte ones); any other
// pointer comes back unchanged.
void* pc_raw_dl_host(const void* p);
// Number of raw display lists registered.
s32 pc_raw_dl_count(void);

// Handle table. A null pointer is handle 0; storing the same pointer again
// gives the same handle. 0 also when the table cannot grow.
u32 pc_ptr32_set(u32 old_handle, const void* p);
// The pointer of a handle; null for 0 and for handles never given out.
void* pc_ptr32_get(u32 handle);

// A 32-bit field of game data that stands for a pointer: it holds a handle of
// the table above. Trivial, so records holding it keep their layout and can be
// copied as bytes.
template <typename T = void>
struct PCPtr32 {
    u32 handle;

    PCPtr32& operator=(T* p) {
        handle = pc_ptr32_set(handle, p);
        return *this;
    }
    operator T*() const { return static_cast<T*>(pc_ptr32_get(handle)); }
    T* get() const { return static_cast<T*>(pc_ptr32_get(handle)); }
    T* operator->() const { return get(); }
};
static_assert(sizeof(PCPtr32<>) == 4, "a handle field is 32 bits wide");
