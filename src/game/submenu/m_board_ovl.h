// The letter board (menu kind 12): a letter on its paper, read or written,
// and the 16-bit work copy of a letter the editor writes into.
#pragma once
#include "m_submenu.h"
#include "libvinery/dlemu/dlemu.h"

constexpr s32 mMlW_HEADER_LEN = 10, mMlW_BODY_LEN = 96, mMlW_FOOTER_LEN = 16;

// A letter with 16-bit texts, so that pictographs (codes 256 and above) can be
// typed; stored back into a `Mail` in 8-bit or 9-bit form.
struct MailW {
    Mail_name to;
    Mail_name from;
    u16 present;
    u8 type;             // 255 unused
    u8 header_name_pos;  // 0-10
    u8 letter_kind;      // header style: 2, 3 and 5 show no addressee
    u8 paper;            // 0-63
    u16 header[mMlW_HEADER_LEN];
    u16 body[mMlW_BODY_LEN];
    u16 footer[mMlW_FOOTER_LEN];
};

// Board kinds (param1).
enum {
    mBD_KIND_NEW = 0,
    mBD_KIND_READ = 1,
    mBD_KIND_REWRITE = 2,
    mBD_KIND_TO_VILLAGER = 3,
    mBD_KIND_READ_HANDED = 4,
    mBD_KIND_BIRTHDAY = 5
};
// Letter parts the editor works on.
enum { mBD_TABLE_HEADER = 0, mBD_TABLE_BODY = 1, mBD_TABLE_FOOTER = 2 };

struct Board_Overlay {
    u8 table;        // mBD_TABLE_*
    u8 roll_line;    // the line the scroll keeps in view
    u8 header_mode;  // 0 cursor before the name, 1 address book has the input, 2 after the name
    u8 name_len;
    u8 new_letter;   // 1 until the first addressee is chosen
    u8 header_len;
    u8 body_len;
    u8 footer_len;
    Mail* mail;
    MailW work;
    f32 point_x, point_y;
};
extern Board_Overlay board_ovl_data;

void mMlW_clear_mail(MailW* mail);
void mMlW_set_playername_edit(MailW* mail, const Personal_id* pid);
void mMlW_init_mail(MailW* mail, const Personal_id* pid);
s32 mMlW_strlen(const u16* text, s32 count, u16 fill);
void mBO_mMlW_clear_buf(u16* text, s32 count, u16 value);
void mBD_chrCopyOneByteTwoByte(u16* dst, const u8* src, s32 count);
void mMl_conv_MlP2MlW(const Mail* mail, MailW* work);
// False (the letter left as it was) when a text does not fit its area.
s32 mMl_conv_MlW2MlP(const MailW* work, Mail* mail);

// The stored form of a footer written with `footer_len` units: the spaces it
// was counted with go in front, the text follows, spaces fill the rest.
void mBD_store_footer(u16* footer, s32 footer_len);

// Where the editor's end mark stands after `length` units of a body: its
// line (0-5) and the width of the line's text before it.
struct mBD_end_place {
    s32 line;
    f32 width;
};
mBD_end_place mBD_body_end_place(const u16* body, s32 length);
constexpr s32 mBD_PAPERS = 64;
// The papers' models and ruled lines, from the disc.
extern const Gfx* paper_disp_model[mBD_PAPERS];
extern const Gfx* paper_disp_sen_model[mBD_PAPERS];

void mBD_board_ovl_init(Submenu* submenu);
void mBD_board_ovl_move(Submenu* submenu);
void mBD_board_ovl_draw(Submenu* submenu, Game_play* play);
// The paper (or the birthday window), the letter's texts, and while writing
// the addressee pointer or the cursor, and the end mark.
void mBD_set_dl(Submenu* submenu, Game_play* play);
