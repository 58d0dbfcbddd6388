// Letters of the letter archives: header, body and footer with the letter
// free strings inserted.
#pragma once
#include "pc_types.h"

// The sizes of a stored letter's parts.
enum { mHandbill_HEADER_LEN = 14, mHandbill_BODY_LEN = 110, mHandbill_FOOTER_LEN = 20 };

void mHandbill_Load_HandbillFromRom(u8* header, s32* name_pos, u8* footer, u8* body, s32 number);
// Each part fills its buffer, blanks after the text; 1 when all three loaded.
s32 mHandbill_Load_HandbillFromRom2(u8* header, s32 header_len, s32* name_pos, u8* footer, s32 footer_len, u8* body,
                                    s32 body_len, s32 number);
void mHandbill_Set_free_str(s32 slot, const u8* text, s32 length);
void mHandbill_Set_free_str_art(s32 slot, const u8* text, s32 length, s32 article);

typedef struct mHandbillz_Info {
    u8* header;
    s32 header_size;
    u8* body;
    s32 body_size;
    u8* footer;
    s32 footer_size;
    s32 header_no, body_no[3], footer_no;
    s32 name_pos;  // out
} mHandbillz_Info;
// A composed letter: header, three body pieces one after another, footer.
s32 mHandbillz_load(mHandbillz_Info* info);
