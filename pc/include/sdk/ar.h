// ARAM: the console's audio memory, here one zeroed 32 MiB host buffer whose
// addresses are byte offsets. DMA to and from it is an immediate copy.
#pragma once
#include <cstdint>

#include "pc_types.h"

#define ARAM_DIR_MRAM_TO_ARAM 0
#define ARAM_DIR_ARAM_TO_MRAM 1

// Size of the ARAM in bytes.
#define PC_ARAM_SIZE 0x2000000u
// The low part of the ARAM is reserved, as on the console: the allocator
// starts above it, so 0 is never a valid allocation and stays the failure
// value of ARAlloc. ARInit and ARGetBaseAddress return this first usable
// address.
#define PC_ARAM_RESERVED 0x4000u

// Allocates and zeroes the ARAM (once) and resets the allocator. The stack
// arguments are accepted for the console's signature and ignored. Returns the
// first address left to allocate (PC_ARAM_RESERVED).
u32 ARInit(u32* stack_index_addr, u32 num_entries);
// First usable ARAM address (PC_ARAM_RESERVED).
u32 ARGetBaseAddress(void);
// 0x2000000.
u32 ARGetSize(void);
// Bump allocation rounded up to 32 bytes; 0 when the ARAM is full or not
// initialised.
u32 ARAlloc(u32 length);
// type ARAM_DIR_MRAM_TO_ARAM copies length bytes from the host address into
// ARAM at aram_addr; ARAM_DIR_ARAM_TO_MRAM the other way. Complete on return.
// An out-of-range read of 1 byte to 1 MiB zeroes the host bytes instead.
void ARStartDMA(u32 type, uintptr_t mainmem_addr, u32 aram_addr, u32 length);
// Host pointer of ARAM address 0 (null before ARInit).
u8* pc_aram_get_base(void);
