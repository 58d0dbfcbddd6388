// The letter board: shows a letter on its paper and runs the writing of one
// (address book, editor, edit-end check); a finished letter is stored in the
// opener's `Mail`, its header and footer become the player's defaults and the
// paper stack loses a sheet.
#include "m_board_ovl.h"
#include "m_address_ovl.h"
#include "m_editor_ovl.h"
#include "m_submenu_programs.h"
#include "m_tag_ovl.h"

#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_font.h"
#include "message/m_txt.h"
#include "m_menu_pen.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "pc_port_services.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "services/m_controller.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cstdio>
#include <cstring>
#include "player_records/m_private_types.h"

// Keeps a 16-bit work copy of one letter and carries it through reading or writing. Init fills the
// copy from the opener's `Mail`, or from the player's saved header and footer for a new letter,
// and opens the address book unless the letter is just read. The move proc follows `proc_status`:
// Play scrolls while the editor works, Obey waits for the edit-end check, and its answer either
// reopens the editor or leads to `mBD_finish`, which writes everything back. A letter being read
// waits for a button instead. Drawing works from the same copy and breaks lines by the same widths
// as the end mark.
Board_Overlay board_ovl_data;

enum { mBD_PAPER_ITEM = 0x2000, mBD_PAPER_NUM = 64, mBD_FOOTER_KO_ID = 49500 };

// ---- the work letter ----
void mBO_mMlW_clear_buf(u16* text, s32 count, u16 value) {
    for (s32 i = 0; i < count; i++) text[i] = value;
}

// Texts are filled with spaces rather than zeros, because every length here is found by trimming
// trailing spaces; zeros would count as text. The two names come from a cleared `Mail` header, so
// an empty name looks the same in both forms.
void mMlW_clear_mail(MailW* mail) {
    std::memset(mail, 0, sizeof(*mail));
    Mail header{};
    mMl_clear_mail_header(&header);
    mail->to = header.to;
    mail->from = header.from;
    mBO_mMlW_clear_buf(mail->header, mMlW_HEADER_LEN, ' ');
    mBO_mMlW_clear_buf(mail->body, mMlW_BODY_LEN, ' ');
    mBO_mMlW_clear_buf(mail->footer, mMlW_FOOTER_LEN, ' ');
    mail->type = mMl_TYPE_FREE;
}

void mMlW_set_playername_edit(MailW* mail, const Personal_id* pid) {
    mPr_CopyPersonalID(&mail->from.personal_id, pid);
    mail->from.kind = mMl_NAME_PLAYER;
}

// The clearing has to come first, since it also resets the sender and sets the type to
// `mMl_TYPE_FREE`; the player's id and type 1 then go over it.
void mMlW_init_mail(MailW* mail, const Personal_id* pid) {
    mMlW_clear_mail(mail);
    mMlW_set_playername_edit(mail, pid);
    mail->type = 1;
    mail->letter_kind = 0;
    mail->paper = 0;
}

// Trims from the end, so fill inside or before the text still counts: " A B  " gives 4. A text of
// nothing but fill gives 0.
s32 mMlW_strlen(const u16* text, s32 count, u16 fill) {
    while (count > 0 && text[count - 1] == fill) count--;
    return count;
}

void mBD_chrCopyOneByteTwoByte(u16* dst, const u8* src, s32 count) {
    // The source bytes are unsigned, so each becomes a code from 0 to 255 and cannot turn into a
    // pictograph code, which starts at 256.
    for (s32 i = 0; i < count; i++) dst[i] = src[i];
}

void mMl_conv_MlP2MlW(const Mail* mail, MailW* work) {
    work->to = mail->to;
    work->from = mail->from;
    work->present = mail->present;
    work->type = mail->type;
    work->header_name_pos = mail->header_name_pos;
    work->letter_kind = mail->letter_kind;
    work->paper = mail->paper;
    mTxt_conv_16bit(mail->header, work->header, mMlW_HEADER_LEN);
    mTxt_conv_16bit(mail->body, work->body, mMlW_BODY_LEN);
    mTxt_conv_16bit(mail->footer, work->footer, mMlW_FOOTER_LEN);
}

// Every text of the work letter fits its area in either form; a failure can
// only come from a caller's bad record and leaves the letter untouched.
s32 mMl_conv_MlW2MlP(const MailW* work, Mail* mail) {
    // All three texts are converted into local buffers before the first write to `mail`, so a
    // failure in the last one cannot leave a half-changed letter. The buffers start as spaces, so
    // a byte the conversion does not write stays blank.
    u8 header[MAIL_HEADER_LEN], body[MAIL_BODY_LEN], footer[MAIL_FOOTER_LEN];
    std::memset(header, ' ', sizeof(header));
    std::memset(body, ' ', sizeof(body));
    std::memset(footer, ' ', sizeof(footer));
    if (mTxt_conv_9or8bit(work->header, header, mMlW_HEADER_LEN, MAIL_HEADER_LEN) < 0 ||
        mTxt_conv_9or8bit(work->body, body, mMlW_BODY_LEN, MAIL_BODY_LEN) < 0 ||
        mTxt_conv_9or8bit(work->footer, footer, mMlW_FOOTER_LEN, MAIL_FOOTER_LEN) < 0) {
        return 0;
    }
    mail->to = work->to;
    mail->from = work->from;
    mail->present = work->present;
    mail->type = work->type;
    mail->header_name_pos = work->header_name_pos;
    mail->letter_kind = work->letter_kind;
    mail->paper = work->paper;
    std::memcpy(mail->header, header, sizeof(header));
    std::memcpy(mail->body, body, sizeof(body));
    std::memcpy(mail->footer, footer, sizeof(footer));
    return 1;
}

// Turns trailing spaces into leading ones, the reverse of the shift in `mBD_board_ovl_init`. With
// "Bob" and a `footer_len` of 5, n is 3 and s is 2, so the result is two spaces, "Bob", then
// spaces to 16. Spaces already in front are skipped, and the bound on `o` cuts off text that would
// pass the end.
void mBD_store_footer(u16* footer, s32 footer_len) {
    const s32 n = mMlW_strlen(footer, mMlW_FOOTER_LEN, ' ');
    s32 lead = 0;
    while (lead < n && footer[lead] == ' ') lead++;
    s32 s = footer_len - n;
    if (s < 0) s = 0;
    if (s > mMlW_FOOTER_LEN) s = mMlW_FOOTER_LEN;
    u16 out[mMlW_FOOTER_LEN];
    mBO_mMlW_clear_buf(out, mMlW_FOOTER_LEN, ' ');
    s32 o = s;
    for (s32 i = lead; i < n && o < mMlW_FOOTER_LEN; i++) out[o++] = footer[i];
    std::memcpy(footer, out, sizeof(out));
}

// ---- set-up ----
static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_BOARD]; }

static s32 name_length(const u8* name) {
    s32 n = PLAYER_NAME_LEN;
    while (n > 0 && name[n - 1] == ' ') n--;
    return n;
}

// A never-written player's first letter: a greeting after the name, and the
// player's name with a closing as the footer.
static void mBD_first_defaults(MailW* work, const Private_info* priv) {
    work->header[0] = 10;
    work->header[1] = 195;
    work->header[2] = 28;
    const s32 n = name_length(priv->personal_id.player_name);
    mBD_chrCopyOneByteTwoByte(work->footer, priv->personal_id.player_name, n);
    static const char closing[2] = {96, 124};
    const char* text = closing;
    s32 len = 2;
    if (g_pc_ko_mode) {
        // The Korean closing is four bytes of patched text; never more is
        // copied, whatever the patch holds.
        text = pc_ko_patched_str(mBD_FOOTER_KO_ID, closing);
        len = 4;
        // The same pointer coming back means there is no patched text. The built-in closing holds
        // two bytes, so reading four would run past it.
        if (text == closing) len = 2;
    }
    // The cast stops a byte of 128 or more from being sign-extended into a large 16-bit code where
    // `char` is signed. The second bound keeps the name and closing together within the footer.
    for (s32 i = 0; i < len && n + i < mMlW_FOOTER_LEN; i++) work->footer[n + i] = static_cast<u8>(text[i]);
    work->header_name_pos = 0;
}

void mBD_board_ovl_init(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    Board_Overlay* bd = submenu->overlay->board_ovl;
    submenu->overlay->chg_base_proc(info, 5);
    bd->table = mBD_TABLE_BODY;
    bd->roll_line = 2;
    bd->header_mode = 0;
    // The letter belongs to the opener and must stay valid until `mBD_finish` has written to it.
    // It may be null: the board then starts from a cleared letter and stores none.
    bd->mail = static_cast<Mail*>(info->param_data);
    const s32 kind = info->param1;
    Private_info* priv = common_data.now_private;
    if (kind != mBD_KIND_NEW) {
        if (bd->mail != nullptr) {
            mMl_conv_MlP2MlW(bd->mail, &bd->work);
        } else {
            mMlW_clear_mail(&bd->work);
        }
        // Reading goes to the waiting state and opens neither address book nor editor. The other
        // kinds with an existing letter open the address book over it, with 1 as its first
        // parameter where a new letter passes 0.
        if (kind == mBD_KIND_READ || kind == mBD_KIND_READ_HANDED) {
            info->next_proc_status = mSM_OVL_PROC_WAIT;
        } else {
            mSM_open_submenu_new2(submenu, mSM_OVL_ADDRESS, 1, 0, bd->work.body, 192);
        }
        bd->new_letter = 0;
        bd->name_len = static_cast<u8>(name_length(bd->work.to.personal_id.player_name));
    } else {
        bd->new_letter = 1;
        mSM_open_submenu_new2(submenu, mSM_OVL_ADDRESS, 0, 0, bd->work.body, 192);
        if (priv != nullptr) {
            mMlW_init_mail(&bd->work, &priv->personal_id);
        } else {
            mMlW_clear_mail(&bd->work);
            bd->work.type = 1;
        }
        if (priv != nullptr && info->param2 >= 0 && info->param2 < mPr_POCKETS_NUM) {
            // The remainder drops the sheet count and leaves the paper: item 0x2045 is 69 above
            // the base, and 69 % 64 gives paper 5. With a slot outside the pockets the paper stays
            // 0.
            bd->work.paper = static_cast<u8>((priv->pockets[info->param2] - mBD_PAPER_ITEM) % mBD_PAPER_NUM);
        }
        if (priv != nullptr) {
            const Mail_header_common* def = &priv->mail_header_common;
            // `state` has two uses: 255 marks a player with no saved defaults, and any other value
            // is the position of the name in the saved header, as `mBD_finish` stored it.
            if (def->state == 255) {
                mBD_first_defaults(&bd->work, priv);
            } else {
                std::memcpy(bd->work.header, def->header, sizeof(bd->work.header));
                std::memcpy(bd->work.footer, def->footer, sizeof(bd->work.footer));
                bd->work.header_name_pos = def->state;
            }
        }
    }
    MailW* w = &bd->work;
    bd->header_len = static_cast<u8>(mMlW_strlen(w->header, mMlW_HEADER_LEN, ' '));
    bd->footer_len = static_cast<u8>(mMlW_strlen(w->footer, mMlW_FOOTER_LEN, ' '));
    bd->body_len = static_cast<u8>(mMlW_strlen(w->body, mMlW_BODY_LEN, ' '));
    // The clamp comes first because the position is then used as a length and an index into ten
    // units. Raising `header_len` keeps spaces in front of the name: a blank header with the name
    // at 3 trims to 0 but counts as 3.
    if (w->header_name_pos > mMlW_HEADER_LEN) w->header_name_pos = mMlW_HEADER_LEN;
    if (bd->header_len < w->header_name_pos) bd->header_len = w->header_name_pos;
    bd->point_x = 0.0f;
    bd->point_y = 76.0f;
    if (bd->footer_len > 0) {
        s32 lead = 0;
        while (lead < mMlW_FOOTER_LEN && w->footer[lead] == ' ') lead++;
        // Moves a stored footer to the left for editing. `footer_len` was taken before the shift
        // and still includes the leading spaces: two spaces and "Bob" become "Bob" with a length
        // of 5, from which `mBD_store_footer` puts the two spaces back.
        if (lead > 0) {
            u16 out[mMlW_FOOTER_LEN];
            mBO_mMlW_clear_buf(out, mMlW_FOOTER_LEN, ' ');
            for (s32 i = lead; i < mMlW_FOOTER_LEN; i++) out[i - lead] = w->footer[i];
            std::memcpy(w->footer, out, sizeof(out));
        }
    }
}

// ---- move steps ----
static void mBD_roll_control(Submenu* submenu, Menu_info* info, Board_Overlay* bd) {
    const Edit_Overlay* ed = submenu->overlay->editor_ovl;
    s32 target = 0;
    if (bd->table == mBD_TABLE_BODY) {
        target = (ed != nullptr ? ed->cursor_line : 0) + 2;
    } else if (bd->table == mBD_TABLE_FOOTER) {
        target = 9;
    }
    if (target > bd->roll_line + 2) {
        bd->roll_line = static_cast<u8>(target + 2 > 255 ? 255 : target + 2);
        info->speed[1] = 1.0f;
    } else if (target < bd->roll_line - 2) {
        bd->roll_line = static_cast<u8>(target - 2 < 0 ? 0 : target - 2);
        info->speed[1] = 1.0f;
    }
    const f32 goal = (bd->roll_line - 2) * 16.0f;
    f32 dist = goal - info->position[1];
    if (dist < 0) dist = -dist;
    // Settles exactly on the goal once it is closer than 0.1, so no small remainder is left in the
    // position.
    if (dist < 0.1f) {
        info->position[1] = goal;
        return;
    }
    // Far from the goal the speed doubles each frame up to 4, and close to it halves down to 1.
    // Between 7 and 9 it is kept as it is.
    if (dist > 9.0f) {
        info->speed[1] = info->speed[1] * 2.0f > 4.0f ? 4.0f : info->speed[1] * 2.0f;
    } else if (dist < 7.0f) {
        info->speed[1] = info->speed[1] * 0.5f < 1.0f ? 1.0f : info->speed[1] * 0.5f;
    }
    chase_f(&info->position[1], goal, info->speed[1]);
}

static void mBD_move_Play(Submenu* submenu, Menu_info* info) {
    Board_Overlay* bd = submenu->overlay->board_ovl;
    const Menu_info* editor = &submenu->overlay->menu_info[mSM_OVL_EDITOR];
    // The editor announces its end through its next status. Until then the board just scrolls;
    // afterwards it hands over to the edit-end check, and `roll_line` 2 matches position 0, to
    // which `mBD_move_Obey` slides the paper.
    if (editor->next_proc_status != mSM_OVL_PROC_END) {
        mBD_roll_control(submenu, info, bd);
        return;
    }
    info->proc_status = mSM_OVL_PROC_OBEY;
    bd->roll_line = 2;
    mSM_open_submenu(submenu, mSM_OVL_EDITENDCHK, 0, 0);
}

static void mBD_end_board(Submenu* submenu, Menu_info* info) {
    submenu->overlay->chg_base_proc(info, 4);
    // The address book opened by init may still exist beneath, so it is sent back along with the
    // board.
    if (submenu->overlay->address_ovl != nullptr) {
        submenu->overlay->return_proc(submenu, &submenu->overlay->menu_info[mSM_OVL_ADDRESS]);
    }
}

// Takes one sheet off the paper stack in the pocket the letter was written
// from: 0x2000 + 64 x (sheets - 1) + paper.
static void mBD_use_paper(Submenu* submenu, s32 slot) {
    Private_info* priv = common_data.now_private;
    // A slot outside the pockets means that no sheet is used up.
    if (priv == nullptr || slot < 0 || slot >= mPr_POCKETS_NUM) return;
    const u16 item = priv->pockets[slot];
    // Four stack sizes of 64 papers each are accepted, 0x2000 to 0x20FF; any other item in the
    // slot is left alone.
    if (item < mBD_PAPER_ITEM || item >= mBD_PAPER_ITEM + 4 * mBD_PAPER_NUM) return;
    // Subtracting 64 takes one sheet and keeps the paper: 0x2045 becomes 0x2005. A single sheet
    // lies below 0x2040 and becomes 0, an empty pocket.
    const u16 next = item < mBD_PAPER_ITEM + mBD_PAPER_NUM ? 0 : static_cast<u16>(item - mBD_PAPER_NUM);
    mPr_SetPossessionItem(priv, slot, next, 0);
    // Runs after the pocket has changed, so that the item window is set up from the new contents.
    Tag_Overlay* tag = submenu->overlay->tag_ovl;
    if (tag != nullptr && tag->init_item_win_proc != nullptr) tag->init_item_win_proc(submenu);
}

// The stored body as the log shows it: its bytes up to the last that is
// not a space, in hex.
static void mBD_log_letter(const Mail* mail) {
    s32 len = MAIL_BODY_LEN;
    while (len > 0 && mail->body[len - 1] == ' ') len--;
    // Each byte takes three characters, a space and two digits, plus one terminator for the whole.
    // The size 4 below covers one such group with its terminator, which the next group overwrites.
    char text[3 * MAIL_BODY_LEN + 1] = "";
    for (s32 i = 0; i < len; i++) snprintf(text + 3 * i, 4, " %02X", mail->body[i]);
    pc_log("[PC] letter: written, body%s\n", len > 0 ? text : " empty");
}

static void mBD_finish(Submenu* submenu, Menu_info* info, Board_Overlay* bd) {
    // The footer has to take its stored form first, since both the letter and the player's
    // defaults are copied from it below, and init expects that form when either is loaded again.
    mBD_store_footer(bd->work.footer, bd->footer_len);
    if (bd->mail != nullptr) {
        mMl_conv_MlW2MlP(&bd->work, bd->mail);
        mBD_log_letter(bd->mail);
    }
    const s32 kind = info->param1;
    Private_info* priv = common_data.now_private;
    // Letters to villagers and birthday messages leave the saved defaults as they were. For the
    // other kinds, storing the name position also replaces the 255 that marks a player without
    // defaults.
    if (kind != mBD_KIND_TO_VILLAGER && kind != mBD_KIND_BIRTHDAY && priv != nullptr) {
        Mail_header_common* def = &priv->mail_header_common;
        def->state = bd->work.header_name_pos;
        std::memcpy(def->header, bd->work.header, sizeof(def->header));
        std::memcpy(def->footer, bd->work.footer, sizeof(def->footer));
    }
    // The sheet is taken here, once the writing has been confirmed, and not when the board opens.
    // `param2` is the pocket slot init read the paper from.
    mBD_use_paper(submenu, info->param2);
    mBD_end_board(submenu, info);
}

static void mBD_move_Obey(Submenu* submenu, Menu_info* info) {
    Board_Overlay* bd = submenu->overlay->board_ovl;
    // Slides the paper back to the top with a speed that grows through 2, 4 and 8 to 16 a frame. A
    // position at or below 0 is set to exactly 0 with no speed, so further frames leave it there.
    info->position[1] -= info->speed[1];
    info->speed[1] = info->speed[1] < 1.0f ? 2.0f : (info->speed[1] * 2.0f > 16.0f ? 16.0f : info->speed[1] * 2.0f);
    if (info->position[1] <= 0.0f) {
        info->position[1] = 0.0f;
        info->speed[1] = 0.0f;
    }
    const Menu_info* check = &submenu->overlay->menu_info[mSM_OVL_EDITENDCHK];
    // The answer in `param2` is read when the check is still in its move state but has its end
    // lined up. Before that the board waits, still sliding.
    if (submenu->overlay->editEndChk_ovl == nullptr || check->proc_status != mSM_OVL_PROC_MOVE ||
        check->next_proc_status != mSM_OVL_PROC_END) {
        return;
    }
    // An answer of 1 goes back to writing: the editor opens again on the body, and Play resumes.
    // An answer of 0 completes the letter.
    if (check->param2 == 1) {
        mSM_open_submenu_new2(submenu, mSM_OVL_EDITOR, mED_KIND_LETTER, 0, bd->work.body, 192);
        bd->table = mBD_TABLE_BODY;
        bd->header_mode = 0;
        info->proc_status = mSM_OVL_PROC_PLAY;
    } else if (check->param2 == 0) {
        mBD_finish(submenu, info, bd);
    }
    Edit_Overlay* ed = submenu->overlay->editor_ovl;
    // Puts the editor's cursor at the start, to agree with the body being chosen again above.
    if (ed != nullptr) ed->cursor = ed->cursor_col = ed->cursor_line = 0;
}

// A, B or START closes a letter being read. This path does not go through `mBD_finish`, so the
// letter, the defaults and the paper stack stay unchanged.
static void mBD_move_Wait(Submenu* submenu, Menu_info* info) {
    if (chkTrigger(BUTTON_A | BUTTON_B | BUTTON_START) || (getTrigger() & (BUTTON_A | BUTTON_B | BUTTON_START))) {
        submenu->overlay->chg_base_proc(info, 4);
        sAdo_SysTrgStart(95);
    }
}

void mBD_board_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    // Runs before `proc_status` is read, so a status it changes already counts in this frame.
    info->return_move_proc(submenu);
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: submenu->overlay->move_Move_proc(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mBD_move_Play(submenu, info); break;
        case mSM_OVL_PROC_WAIT: mBD_move_Wait(submenu, info); break;
        case mSM_OVL_PROC_OBEY: mBD_move_Obey(submenu, info); break;
        case mSM_OVL_PROC_END: submenu->overlay->move_End_proc(submenu, info); break;
        default: break;
    }
}

// ---- drawing ----
// Text colour of each paper.
static const u8 letter_color[mBD_PAPER_NUM][3] = {
    {70, 40, 50},    {40, 40, 130},   {90, 30, 30},    {75, 115, 215},  {90, 70, 20},    {110, 60, 0},
    {95, 25, 0},     {255, 255, 255}, {0, 100, 120},   {40, 85, 0},     {0, 40, 135},    {155, 50, 60},
    {255, 255, 255}, {255, 255, 255}, {90, 90, 90},    {0, 10, 130},    {200, 255, 235}, {70, 45, 30},
    {105, 65, 160},  {65, 60, 0},     {60, 0, 90},     {85, 85, 85},    {255, 180, 0},   {85, 55, 0},
    {95, 75, 10},    {120, 120, 120}, {255, 255, 105}, {109, 83, 21},   {0, 155, 0},     {100, 130, 185},
    {0, 100, 0},     {90, 100, 0},    {160, 0, 0},     {115, 60, 0},    {255, 185, 0},   {255, 255, 205},
    {0, 0, 100},     {0, 100, 155},   {0, 100, 205},   {165, 20, 0},    {155, 40, 40},   {0, 80, 135},
    {0, 20, 90},     {100, 100, 155}, {0, 80, 5},      {95, 70, 0},     {100, 140, 100}, {255, 255, 255},
    {100, 110, 100}, {80, 70, 0},     {50, 155, 0},    {0, 95, 175},    {0, 50, 90},     {0, 60, 205},
    {0, 100, 0},     {0, 80, 80},     {0, 115, 60},    {100, 80, 100},  {255, 255, 200}, {90, 60, 0},
    {55, 125, 0},    {0, 155, 0},     {70, 50, 235},   {255, 255, 255},
};
static const u8 bday_color[3] = {90, 90, 110};

// The paper byte of a stored letter may hold anything; only its low six bits
// name a paper.
const u8* mBD_paper_color(u8 paper) { return letter_color[paper & (mBD_PAPER_NUM - 1)]; }

// The papers' models and their ruled lines (null where a paper has none),
// the birthday message's window, and the addressee pointer with its guide
// line, from the disc.
const Gfx* paper_disp_model[mBD_PAPER_NUM];
PC_DATA_OBJECT(paper_disp_model);
const Gfx* paper_disp_sen_model[mBD_PAPER_NUM];
PC_DATA_OBJECT(paper_disp_sen_model);
mSM_MODEL_OBJECT(win_b_mes_model);
mSM_MODEL_OBJECT(lat_tegami_yubiT_model);
mSM_MODEL_OBJECT(lat_tegami_senT_model);

// Both the drawing of the body and `mBD_body_end_place` measure through this function. A width
// changed in just one of them would put the end mark off the drawn text.
static f32 code_width(const u16* text, const u16* begin) {
    return g_pc_ko_mode ? pc_ko_line_char_width(text, begin) : mFont_GetCodeWidthWF(*text, 0);
}

mBD_end_place mBD_body_end_place(const u16* body, s32 length) {
    if (length < 0) length = 0;
    if (length > mMlW_BODY_LEN) length = mMlW_BODY_LEN;
    s32 line = 0;
    f32 width = 0.0f;
    for (s32 p = 0; p < length && line < 6; p++) {
        const f32 cw = code_width(&body[p], body);
        if (width + cw > 192.0f) {
            line++;
            width = 0.0f;
        }
        width += cw;
        if (body[p] == mED_CODE_BREAK) {
            line++;
            width = 0.0f;
        }
    }
    // Text that runs past the sixth line leaves the mark at the right edge of the last one.
    if (line >= 6) return {5, 192.0f};
    // The line is full for the code that comes next, so the mark moves down to where that code
    // would go: after 16 codes of width 12 it is {1, 0}, not {0, 192}. The length test keeps
    // `body[length]` inside the array, and the line test keeps the result within six lines.
    if (line < 5 && length < mMlW_BODY_LEN && width > 0.0f && width + code_width(&body[length], body) > 192.0f) {
        return {line + 1, 0.0f};
    }
    return {line, width};
}

void mBD_set_dl(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    Board_Overlay* bd = submenu->overlay->board_ovl;
    if (bd == nullptr || play == nullptr) return;
    const s32 kind = info->param1;
    Game* game = &play->game;
    mSM_Pen pen(game->graph);
    pen.at(info->position[0], info->position[1]);
    if (kind == mBD_KIND_BIRTHDAY) {
        pen.model(win_b_mes_model);
    } else {
        const s32 paper = bd->work.paper & (mBD_PAPER_NUM - 1);
        pen.model(paper_disp_model[paper]);
        if (paper_disp_sen_model[paper] != nullptr) pen.model(paper_disp_sen_model[paper]);
    }
    // Until an addressee has been chosen, a new letter shows just its bare paper.
    if (bd->new_letter == 1 && kind != mBD_KIND_READ && kind != mBD_KIND_READ_HANDED) return;
    submenu->overlay->set_char_matrix_proc(game->graph);
    const u8* c = kind == mBD_KIND_BIRTHDAY ? bday_color : mBD_paper_color(bd->work.paper);
    const f32 x = info->position[0] + 64.0f + 160.0f - 160.0f, top = 36.0f - info->position[1];
    const bool writing = info->proc_status == mSM_OVL_PROC_PLAY;
    const MailW* w = &bd->work;
    // Header: the text around the addressee's name.
    const bool plain = kind == mBD_KIND_TO_VILLAGER || kind == mBD_KIND_BIRTHDAY || kind == mBD_KIND_READ_HANDED ||
                       (!writing && (w->letter_kind == 2 || w->letter_kind == 3 || w->letter_kind == 5));
    // These headers are drawn as one text without a name inserted. The kinds from 3 up stop at
    // `header_len`; the others reaching this branch draw all ten units.
    if (plain) {
        mFont_SetLineStringsW(game, w->header, kind >= 3 ? bd->header_len : mMlW_HEADER_LEN, c[0], c[1], c[2], x, top,
                              1.0f, 1.0f, 255, 0, 0, 0);
    } else {
        const s32 pos = w->header_name_pos > mMlW_HEADER_LEN ? mMlW_HEADER_LEN : w->header_name_pos;
        // Each drawing call returns the width it used, so the name and the rest of the header
        // start where the part before them ended.
        f32 hx = x + mFont_SetLineStringsW(game, w->header, pos, c[0], c[1], c[2], x, top, 1.0f, 1.0f, 255, 0, 0, 0);
        // While the header is edited the name takes its full length, trailing spaces included, so
        // the text after it does not shift with the name; the cursor's fixed 72 pixels below count
        // on that. Otherwise the trimmed name is drawn.
        const s32 shown = writing && bd->table == mBD_TABLE_HEADER ? PLAYER_NAME_LEN : bd->name_len;
        hx += mFont_SetLineStrings(game, w->to.personal_id.player_name, shown, 185, 0, 0, hx, top, 1.0f, 1.0f, 255, 0,
                                   0, 0);
        if (pos <= 9) {
            mFont_SetLineStringsW(game, w->header + pos, mMlW_HEADER_LEN - pos, c[0], c[1], c[2], hx, top, 1.0f, 1.0f,
                                  255, 0, 0, 0);
        }
    }
    // Body: six lines of at most 192 pixels each.
    s32 p = 0;
    for (s32 line = 0; line < 6 && p < mMlW_BODY_LEN; line++) {
        const s32 start = p;
        f32 width = 0.0f;
        while (p < mMlW_BODY_LEN) {
            const f32 cw = code_width(&w->body[p], w->body);
            if (width + cw > 192.0f) break;
            width += cw;
            if (w->body[p++] == mED_CODE_BREAK) break;
        }
        // A single code wider than the line would leave `p` where it was. Stepping over it makes
        // sure that each line uses up at least one unit.
        if (p == start) p++;
        s32 n = p - start;
        // The break code at the end of a line is drawn while writing and left out while reading.
        if (!writing && n > 0 && w->body[p - 1] == mED_CODE_BREAK) n--;
        mFont_SetLineStringsW(game, w->body + start, n, c[0], c[1], c[2], x, top + 28.0f + 16.0f * line, 1.0f, 1.0f,
                              255, 0, 1, 0);
    }
    // Footer: right-aligned.
    const s32 flen = bd->footer_len > mMlW_FOOTER_LEN ? mMlW_FOOTER_LEN : bd->footer_len;
    // Outside Korean mode each unit counts as 12 pixels: a length of 5 starts at 12 x 11 = 132 and
    // ends at 192, the right edge of the body. Korean widths vary, so the text is measured
    // instead.
    const f32 fx = g_pc_ko_mode ? x + 192.0f - mFont_GetStringWidthW(w->footer, flen, 0)
                                : x + 12.0f * (mMlW_FOOTER_LEN - flen);
    mFont_SetLineStringsW(game, w->footer, flen, c[0], c[1], c[2], fx, top + 28.0f + 16.0f * 6 + 12.0f, 1.0f, 1.0f,
                          255, 0, 0, 0);
    Edit_Overlay* ed = submenu->overlay->editor_ovl;
    if (!writing || ed == nullptr) return;
    // The address book has the input, so a pointer and guide line mark the place of the name
    // instead of a cursor. These are models, so `position[1]` is added here, where the texts
    // subtract it.
    if (bd->header_mode == 1) {
        bd->point_x = 12.0f * (w->header_name_pos + 3) + info->position[0] - 96.0f;
        bd->point_y = 76.0f + info->position[1];
        pen.at(bd->point_x, bd->point_y);
        pen.model(lat_tegami_yubiT_model);
        pen.model(lat_tegami_senT_model);
    } else {
        // The cursor takes the rows of the texts above: 12 + 16 = 28 for the first body line, and
        // 24 + 112 = 136 for the footer, the same as 28 + 96 + 12. A change to a text's row has to
        // be made here too.
        f32 cx = x + ed->cursor_x - 7.0f, cy = top;
        if (bd->table == mBD_TABLE_HEADER) {
            if (bd->header_mode == 2) cx += 72.0f;
        } else if (bd->table == mBD_TABLE_BODY) {
            cy = top + 12.0f + 16.0f * (ed->cursor_line + 1);
        } else {
            // `cursor_x` is counted from the start of the text, so it is moved along by the
            // footer's right alignment.
            cx += fx - x;
            cy = top + 24.0f + 16.0f * 7;
        }
        if (ed->cursor_draw != nullptr) ed->cursor_draw(submenu, play, cx, cy);
    }
    // The end mark after the body's text: the editor's own length while it
    // edits the body, else the body without its trailing spaces.
    const s32 length = bd->table == mBD_TABLE_BODY ? ed->length : mMlW_strlen(w->body, mMlW_BODY_LEN, ' ');
    const mBD_end_place end_place = mBD_body_end_place(w->body, length);
    if (ed->end_code_draw != nullptr) {
        ed->end_code_draw(submenu, play, x + end_place.width, top + 28.0f + 16.0f * end_place.line);
    }
}

void mBD_board_ovl_draw(Submenu* submenu, Game_play* play) {
    info_of(submenu)->return_draw_proc(submenu, play);
    mBD_set_dl(submenu, play);
}

void mBD_board_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mBD_board_ovl_move;
    submenu->overlay->draw_proc = mBD_board_ovl_draw;
}

void mBD_board_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // The record is cleared when no board is attached, which also resets fields init leaves alone,
    // such as `name_len` for a new letter. Init itself runs each time.
    if (ovl->board_ovl == nullptr) {
        std::memset(&board_ovl_data, 0, sizeof(board_ovl_data));
        ovl->board_ovl = &board_ovl_data;
    }
    mBD_board_ovl_init(submenu);
    mBD_board_ovl_set_proc(submenu);
}

// Only the pointer is dropped, as the record is static; the next construct then clears it.
void mBD_board_ovl_destruct(Submenu* submenu) { submenu->overlay->board_ovl = nullptr; }
