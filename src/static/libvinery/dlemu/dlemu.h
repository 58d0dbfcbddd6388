// The display-list emulator as the game's frame sees it: the earlier
// console's display-list commands and the walk that turns them into GX calls.
#pragma once
#include "pc_types.h"

// One display-list command on the host: the console's 32-bit first word
// (opcode in bits 24-31) widened to 64 bits, and a second word that holds a
// 32-bit parameter or a host pointer.
struct Gfx {
    u64 w0;
    u64 w1;
};
static_assert(sizeof(Gfx) == 16, "display-list commands are 16 bytes");

#define G_SETSEGMENT_MOVEWORD 0xDB
#define G_DL 0xDE
#define G_ENDDL 0xDF
#define G_NOOP 0xE0
#define G_RDPPIPESYNC 0xE7
#define G_RDPFULLSYNC 0xE9

// {type, microcode text start}
struct DLEmuUcodeInfo {
    u32 type;
    const void* text;
};

// The emulator: one global instance whose state lives for one walk.
class dlemu {
public:
    // The walk, list control and segments.
    void dl_G_NOOP();
    void dl_G_SPNOOP();
    void dl_G_MOVEWORD();
    void dl_G_LOAD_UCODE();
    void dl_G_DL();
    void dl_G_ENDDL();
    void dl_G_RDPHALF_1();
    void dl_G_SETZIMG();
    void dl_G_SETCIMG();
    void dl_G_CULLDL();
    void dl_G_BRANCH_Z();

#include "dlemu_draw.inc"
#include "dlemu_texture.inc"
#include "dlemu_combine.inc"
};

extern dlemu dlemu_class;

void dlemu_init(void);
void dlemu_set_ucode_info(s32 count, const DLEmuUcodeInfo* info);
void dlemu_set_first_ucode(const void* text);
void dlemu_taskstart(Gfx* root);
void dlemu_cleanup(void);
void dlemu_refresh(void);
void dlemu_set_aflags(s32 index, u8 value);
u8 dlemu_get_aflags(s32 index);
