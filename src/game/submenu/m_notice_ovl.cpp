// The notice board window: reading, page turns in hops, the writing page with
// the text editor and the edit-end check's answer.
#include "m_notice_ovl.h"
#include "services/m_lib.h"
#include "m_editor_ovl.h"
#include "m_submenu_programs.h"

#include "camera_events/m_event.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "m_menu_pen.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "pc_port_services.h"
#include "message/m_txt.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "villagers/m_quest_reserve.h"

#include <cmath>
#include <cstring>

// Each frame the move proc reads the stick and runs the proc for the window's state: moving,
// reading, waiting for the editor, answering the check or closing. In the reading state a second
// table picks the page step: read, turn, or slide to the writing page or back. The text being
// written stays in the editor's 16-bit buffer and goes to the board through mNtc_notice_write when
// the check's answer is to keep it. The procs leave page and offsets in this work area and the
// window's Menu_info, where drawing picks them up. Construct must run first, as it attaches the
// work area.
Notice_Overlay notice_ovl_data;

// The board's window, the key hints' panel, its marks for the next and the
// previous page, and the stick's picture for each stick code, from the disc.
mSM_MODEL_OBJECT(kei_win_model);
mSM_MODEL_OBJECT(kei_key_win_model);
mSM_MODEL_OBJECT(kei_key_mae_model);
mSM_MODEL_OBJECT(kei_key_ato_model);
mSM_MODEL_OBJECT(kei_key_stickT_model);
alignas(32) u8 kei_key_stick_tex[mNT_STICK_PICTURES][mNT_KEY_TEX];
PC_DATA_OBJECT(kei_key_stick_tex);
const u8* mNT_stick_picture[mNT_STICK_PICTURES];

namespace {
constexpr f32 kPageWidth = 320.0f;
constexpr s32 kCharWidth = 12;
// Room for 16 characters of width 12.
constexpr s32 kLineWidth = 192;
constexpr s32 kLines = 6;
enum { SE_TURN = 95, SE_OPEN = 380, SE_CLOSE = 381 };

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_NOTICE]; }
Notice_Overlay* work_of(Submenu* submenu) { return submenu->overlay->notice_ovl; }

// The newest page; an empty board shows one blank page.
s32 newest(const Notice_Overlay* nt) { return nt->count > 0 ? nt->count - 1 : 0; }

// Moves the value one step and tells whether less than 0.1 is left. It does not land exactly on
// the target, so callers set the final value themselves.
bool eased(f32* value, f32 target) { return std::fabs(add_calc(value, target, 0.2254f, 37.0f, 1.25f)) < 0.1f; }

// Starts a turn over d pages in at most three hops. d must not be 0, as it is divided by the hop
// count; the callers ensure this by testing for a page on that side. The new page starts one page
// width off and slides to 0.
void turn(Notice_Overlay* nt, Menu_info* info, s32 d) {
    nt->page_state = mNT_PAGE_MOVE;
    s32 hops = d < 0 ? -d : d;
    if (hops > 3) hops = 3;
    nt->hops = (u8)hops;
    nt->turn_dir = d > 0 ? 1 : -1;
    nt->prev_page = nt->page;
    nt->page = (u8)(nt->page + d / hops);
    info->position[0] = d > 0 ? kPageWidth : -kPageWidth;
    sAdo_SysTrgStart(SE_TURN);
}
}  // namespace

// Splits the circle into eight sectors of 0x2000. The four centred on the axes give 0, 2, 4 and 6,
// which the read page acts on; the four between give 8, which turns nothing. Angle 0x0800 gives 4,
// 0x2000 gives 8 and 0x4000 gives 2. Below a magnitude of 0.2 the stick counts as at rest.
u8 mNT_stick_area_check(s16 angle, f32 magnitude) {
    if (magnitude < 0.2f) return mNT_STICK_NONE;
    const s32 a = angle;
    if (a < -0x7000) return 0;
    if (a < -0x5000) return 8;
    if (a < -0x3000) return 6;
    if (a < -0x1000) return 8;
    if (a <= 0x0FFF) return 4;
    if (a <= 0x2FFF) return 8;
    if (a <= 0x4FFF) return 2;
    if (a <= 0x6FFF) return 8;
    return 0;
}

namespace {
// A character's width in a line: 12, or in Korean mode the Korean width (a
// pair's second byte 0, so a pair never splits; spaces and stops 6).
s32 char_width(const u8* text, s32 i) {
    if (!g_pc_ko_mode) return kCharWidth;
    const u16 units[2] = {static_cast<u16>(i > 0 ? text[i - 1] : 0), text[i]};
    return static_cast<s32>(pc_ko_line_char_width(units + 1, i > 0 ? units : units + 1));
}
}  // namespace

// Returns how many bytes from start belong to one line, its line break included; length is the end
// of the whole text, not a count from start. Twenty plain characters of width 12 give 16, then 4.
// The break is tested before the width, so a break after 16 characters ends that line with 17
// bytes instead of making an empty one.
s32 mNT_strLineCheck(const u8* text, s32 start, s32 length) {
    s32 width = 0;
    s32 i = start;
    while (i < length) {
        if (text[i] == mNtc_LINE_BREAK) return i + 1 - start;
        const s32 w = char_width(text, i);
        if (width + w > kLineWidth) break;
        width += w;
        i++;
    }
    return i - start;
}

void mNT_finish_notice_first_job(void) {
    if (!mEv_CheckFirstJob()) return;
    Quest_errand* job = mQst_GetFirstJobData();
    if (job == nullptr) return;
    const u8 kind = job->info.type_kind;
    // The low two bits must be 1 and the upper six 7, so type_kind is 7 x 4 + 1 = 29. Bits 1 to 4
    // of the state are cleared and the others kept.
    if ((kind & 3) == 1 && (kind >> 2) == 7) job->info.state &= (u8)~0x1E;
}

// ---- page procs of the Play state ----
namespace {
// The first matching branch wins, so a turn by one page goes before a jump to either end. The
// stick is read by position, not by change, so holding it turns again as soon as a turn is over.
void mNT_Play_page_read(Submenu* submenu, Menu_info* info, Notice_Overlay* nt) {
    const s32 trig = submenu->overlay->trigger;
    const s32 last = newest(nt);
    const s32 page = nt->page;
    if (page > 0 && (nt->stick == 0 || (trig & BUTTON_CLEFT))) {
        turn(nt, info, -1);
    } else if (page < last && (nt->stick == 4 || (trig & BUTTON_CRIGHT))) {
        turn(nt, info, 1);
    } else if (page > 0 && (nt->stick == 6 || (trig & BUTTON_CDOWN))) {
        turn(nt, info, -page);
    } else if (page < last && (nt->stick == 2 || (trig & BUTTON_CUP))) {
        turn(nt, info, last - page);
    } else if (trig & BUTTON_A) {
        nt->page_state = mNT_PAGE_TO_WRITE;
        nt->prev_page = nt->page;
        nt->page = mNT_WRITE_PAGE;
        info->position[0] = kPageWidth;
        // The notice bears the time at which writing began, not the time it is posted.
        nt->notice.time = common_data.time.now_time;
        std::memset(nt->notice.text, ' ', mNtc_TEXT_LEN);
        sAdo_SysTrgStart(SE_TURN);
        u16* buf = mTxt_get_first_buff();
        mTxt_conv_16bit(nt->notice.text, buf, mNtc_TEXT_LEN);
        mSM_open_submenu_new2(submenu, mSM_OVL_EDITOR, mED_KIND_NOTICE, 16, buf, 192);
    } else if (trig & (BUTTON_B | BUTTON_START)) {
        submenu->overlay->chg_base_proc(info, 4);
        sAdo_SysTrgStart(SE_CLOSE);
    }
}

void mNT_Play_page_move(Submenu*, Menu_info* info, Notice_Overlay* nt) {
    f32& x = info->position[0];
    bool hop_done;
    if (nt->hops <= 1) {
        hop_done = eased(&x, 0.0f);
    } else {
        // Hops before the last run at a steady 37 a frame and end on reaching or passing 0; the
        // last one eases to a stop.
        x += x > 0.0f ? -37.0f : 37.0f;
        hop_done = nt->turn_dir > 0 ? x <= 0.0f : x >= 0.0f;
    }
    if (!hop_done) return;
    if (nt->hops > 0) nt->hops--;
    nt->prev_page = nt->page;
    if (nt->hops == 0) {
        x = 0.0f;
        nt->page_state = mNT_PAGE_READ;
        return;
    }
    sAdo_SysTrgStart(SE_TURN);
    if (nt->turn_dir > 0) {
        // Adding the width instead of setting it carries the overshoot along: nine steps from 320
        // reach -13, and the next page starts at 307.
        x += kPageWidth;
        // The distance left is shared among the hops left. From page 0 to 14 of 15, the turn
        // starts with 14 / 3 = 4, then 10 / 2 = 5 leads to 9, and 5 / 1 leads to 14.
        nt->page = (u8)(nt->page + (nt->count - nt->page - 1) / nt->hops);
    } else {
        x -= kPageWidth;
        nt->page = (u8)(nt->page - nt->page / nt->hops);
    }
}

void mNT_Play_page_to_write(Submenu*, Menu_info* info, Notice_Overlay* nt) {
    // Both values are eased before the test; joined in one condition, the key hints would stand
    // still until the page had arrived.
    const bool x_done = eased(&info->position[0], 0.0f);
    const bool key_done = eased(&nt->key_ofs, -100.0f);
    if (x_done && key_done) {
        info->position[0] = 0.0f;
        nt->key_ofs = -100.0f;
        nt->prev_page = nt->page;
        info->proc_status = mSM_OVL_PROC_WAIT;
    }
}

void mNT_Play_page_to_read(Submenu*, Menu_info* info, Notice_Overlay* nt) {
    const bool x_done = eased(&info->position[0], 0.0f);
    const bool key_done = eased(&nt->key_ofs, 0.0f);
    if (x_done && key_done) {
        info->position[0] = 0.0f;
        nt->key_ofs = 0.0f;
        nt->prev_page = nt->page;
        nt->page_state = mNT_PAGE_READ;
    }
}

typedef void (*mNT_PAGE_PROC)(Submenu*, Menu_info*, Notice_Overlay*);
const mNT_PAGE_PROC page_procs[4] = {mNT_Play_page_read, mNT_Play_page_move, mNT_Play_page_to_write,
                                     mNT_Play_page_to_read};

// The page follows the editor's cursor line: top <= line <= top + 2.
void mNT_roll_control(Submenu* submenu, Menu_info* info, Notice_Overlay* nt) {
    const Edit_Overlay* ed = submenu->overlay->editor_ovl;
    const s32 line = ed != nullptr ? ed->cursor_line : 0;
    if (line < nt->top_line) {
        nt->top_line = (u8)line;
        info->speed[1] = 1.0f;
    } else if (line - 2 > nt->top_line) {
        nt->top_line = (u8)(line - 2);
        info->speed[1] = 1.0f;
    }
    const f32 goal = nt->top_line * 16.0f;
    const f32 dist = std::fabs(goal - info->position[1]);
    if (dist < 0.1f) {
        info->position[1] = goal;
        return;
    }
    if (info->speed[1] < 1.0f) info->speed[1] = 1.0f;
    // Far from the goal the speed doubles up to 4, near it it halves down to 1; between 7 and 9 it
    // is kept.
    if (dist > 9.0f) {
        info->speed[1] = info->speed[1] * 2.0f > 4.0f ? 4.0f : info->speed[1] * 2.0f;
    } else if (dist < 7.0f) {
        info->speed[1] = info->speed[1] * 0.5f < 1.0f ? 1.0f : info->speed[1] * 0.5f;
    }
    chase_f(&info->position[1], goal, info->speed[1]);
}

// Scrolls back to the top while the check is answered, at 1, 2, 4, 8 and then 16 a frame, and
// resets the top line on arrival.
void mNT_roll_control2(Menu_info* info, Notice_Overlay* nt) {
    if (info->speed[1] < 1.0f) info->speed[1] = 1.0f;
    info->position[1] -= info->speed[1];
    info->speed[1] = info->speed[1] * 2.0f > 16.0f ? 16.0f : info->speed[1] * 2.0f;
    if (info->position[1] <= 0.0f) {
        info->position[1] = 0.0f;
        info->speed[1] = 0.0f;
        nt->top_line = 0;
    }
}

// ---- state procs ----
void mNT_move_Move(Submenu* submenu, Menu_info* info) {
    submenu->overlay->move_Move_proc(submenu, info);
    work_of(submenu)->key_ofs = -info->position[1];
}

void mNT_move_Play(Submenu* submenu, Menu_info* info) {
    Notice_Overlay* nt = work_of(submenu);
    if (nt->page_state < 4) page_procs[nt->page_state](submenu, info, nt);
}

void mNT_move_Wait(Submenu* submenu, Menu_info* info) {
    Notice_Overlay* nt = work_of(submenu);
    // The editor's window ending is the signal that writing has stopped; until then the page
    // follows its cursor.
    if (submenu->overlay->menu_info[mSM_OVL_EDITOR].next_proc_status != mSM_OVL_PROC_END) {
        mNT_roll_control(submenu, info, nt);
        return;
    }
    info->proc_status = mSM_OVL_PROC_OBEY;
    mSM_open_submenu(submenu, mSM_OVL_EDITENDCHK, 1, 0);
}

void mNT_move_Obey(Submenu* submenu, Menu_info* info) {
    Notice_Overlay* nt = work_of(submenu);
    mNT_roll_control2(info, nt);
    const Menu_info* check = &submenu->overlay->menu_info[mSM_OVL_EDITENDCHK];
    // The answer in param2 is read once the check window is on its way out: 0 posts the text, 1
    // goes back to the editor, and other values drop the text.
    if (submenu->overlay->editEndChk_ovl == nullptr || check->proc_status != mSM_OVL_PROC_MOVE ||
        check->next_proc_status != mSM_OVL_PROC_END) {
        return;
    }
    if (check->param2 == 0) {
        u8 text[mNtc_TEXT_LEN];
        std::memset(text, ' ', sizeof text);
        mTxt_conv_9or8bit(mTxt_get_first_buff(), text, mNtc_TEXT_LEN, mNtc_TEXT_LEN);
        std::memcpy(nt->notice.text, text, mNtc_TEXT_LEN);
        mNtc_notice_write(&nt->notice);
        submenu->overlay->chg_base_proc(info, 4);
        mNT_finish_notice_first_job();
    } else if (check->param2 == 1) {
        mSM_open_submenu_new2(submenu, mSM_OVL_EDITOR, mED_KIND_NOTICE, 0, mTxt_get_first_buff(), 192);
        // The page step is still the slide to the writing page. Its offsets are already at their
        // goals, so it ends at once and the window waits for the editor again.
        info->proc_status = mSM_OVL_PROC_PLAY;
    } else {
        info->proc_status = mSM_OVL_PROC_PLAY;
        nt->page_state = mNT_PAGE_TO_READ;
        nt->page = (u8)newest(nt);
        info->position[0] = -kPageWidth;
    }
}

void mNT_move_End(Submenu* submenu, Menu_info* info) {
    submenu->overlay->move_End_proc(submenu, info);
    mBGMPsComp_pause(5);
}

typedef void (*mNT_STATE_PROC)(Submenu*, Menu_info*);
const mNT_STATE_PROC state_procs[5] = {mNT_move_Move, mNT_move_Play, mNT_move_Wait, mNT_move_Obey, mNT_move_End};
}  // namespace

void mNT_notice_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    Notice_Overlay* nt = work_of(submenu);
    nt->stick = gamePT != nullptr ? mNT_stick_area_check(gamePT->mcon.angle, gamePT->mcon.magnitude)
                                  : (u8)mNT_STICK_NONE;
    info->return_move_proc(submenu);
    // The status is the index into the table, so the table's order must follow the status values;
    // others run nothing.
    if (info->proc_status >= 0 && info->proc_status < 5) state_procs[info->proc_status](submenu, info);
}

// ---- drawing ----
namespace {
void digits(u8* out, s32 v, s32 n) {
    for (s32 i = n - 1; i >= 0; i--) {
        out[i] = (u8)('0' + v % 10);
        v /= 10;
    }
}

// A date as year, month and day separated by spaces; blanks for a date
// outside the calendar (the record may come from any save).
s32 date_text(u8* out, const lbRTC_time& t) {
    std::memset(out, ' ', 10);
    if (t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return 10;
    digits(out, t.year, 4);
    digits(out + 5, t.month, 2);
    digits(out + 8, t.day, 2);
    return 10;
}

void draw_text(Game* game, const u8* text, s32 length, f32 x, f32 y, bool show_breaks) {
    s32 pos = 0;
    for (s32 line = 0; line < kLines && pos < length; line++) {
        const s32 n = mNT_strLineCheck(text, pos, length);
        if (n <= 0) break;
        s32 shown = n;
        // The break is left out of the drawn characters but still counted in pos, so the next line
        // starts after it.
        if (!show_breaks && text[pos + n - 1] == mNtc_LINE_BREAK) shown--;
        if (shown > 0) mFont_SetLineStrings(game, text + pos, shown, 50, 30, 10, x, y + line * 16.0f, 1.0f, 1.0f, 255, 0, 0, 0);
        pos += n;
    }
}

// The board's window under a page.
void mNT_set_frame_dl(Game_play* play, f32 x, f32 y) {
    mSM_Pen p(play->game.graph);
    p.at(x, y);
    p.model(kei_win_model);
}

// Text is placed with y subtracted while the window model takes y as it is, so both scroll the
// same way.
void mNT_set_page_dl(Submenu* submenu, Game_play* play, Notice_Overlay* nt, s32 page, f32 x, f32 y) {
    Game* game = &play->game;
    mNT_set_frame_dl(play, x, y);
    submenu->overlay->set_char_matrix_proc(game->graph);
    u8 label[5];
    const bool writing = page == mNT_WRITE_PAGE;
    // Pages are numbered from 1. On a full board the new notice takes the place of the fifteenth,
    // so the number stops at 15.
    const s32 number = writing ? (nt->count + 1 < 15 ? nt->count + 1 : 15) : page + 1;
    digits(label, number, 2);
    label[2] = 0x08;
    label[3] = 0xC3;
    label[4] = 0x24;
    mFont_SetLineStrings(game, label, 5, 50, 30, 10, x + 63.0f, 46.0f - y, 0.75f, 0.75f, 255, 0, 0, 0);
    const bool blank = !writing && page >= nt->count;  // the empty board's one page
    const mNtc_board_data* n = writing ? &nt->notice : blank ? nullptr : &mNtc_board()[page];
    u8 date[10];
    if (n != nullptr) {
        date_text(date, n->time);
        mFont_SetLineStrings(game, date, 10, 50, 30, 10, x + 63.0f + 109.0f, 46.0f - y, 0.75f, 0.75f, 255, 0, 0, 0);
    }
    if (writing) {
        const Edit_Overlay* ed = submenu->overlay->editor_ovl;
        // The draft is converted from the editor's buffer on every draw, so typing shows at once;
        // with no editor attached the length is 0 and no text appears.
        const s32 len = ed != nullptr ? ed->length : 0;
        u8 text[mNtc_TEXT_LEN];
        std::memset(text, ' ', sizeof text);
        mTxt_conv_9or8bit(mTxt_get_first_buff(), text, len < mNtc_TEXT_LEN ? len : mNtc_TEXT_LEN, mNtc_TEXT_LEN);
        draw_text(game, text, len < mNtc_TEXT_LEN ? len : mNtc_TEXT_LEN, x + 63.0f, 63.0f - y,
                  info_of(submenu)->proc_status == mSM_OVL_PROC_WAIT);
        // The editor's cursor and end mark where its layout puts them.
        if (ed != nullptr) {
            if (ed->cursor_draw != nullptr) {
                ed->cursor_draw(submenu, play, x + 63.0f + ed->cursor_x - 7.0f, 63.0f - y + 16.0f * ed->cursor_line);
            }
            s16 col = 0, line = 0, end_x = 0;
            mED_get_col_line_width(ed, &col, &line, &end_x, ed->length);
            if (ed->end_code_draw != nullptr) {
                ed->end_code_draw(submenu, play, x + 63.0f + end_x, 63.0f - y + 16.0f * line);
            }
        }
    } else if (n != nullptr) {
        draw_text(game, n->text, mMsg_Get_Length_String(n->text, mNtc_TEXT_LEN), x + 63.0f, 63.0f - y, false);
    }
}

}  // namespace

void mNT_notice_draw_init(void) {
    for (s32 code = 0; code < mNT_STICK_PICTURES; code++) mNT_stick_picture[code] = kei_key_stick_tex[code];
}

void mNT_set_key_dl(Game_play* play, const Notice_Overlay* nt) {
    mSM_Pen p(play->game.graph);
    p.at(0.0f, nt->key_ofs);
    p.model(kei_key_win_model);
    if (nt->page_state == mNT_PAGE_READ) {
        if (nt->page + 1 < nt->count) p.model(kei_key_mae_model);
        if (nt->page > 0) p.model(kei_key_ato_model);
    }
    const u8 code = nt->stick < mNT_STICK_PICTURES ? nt->stick : static_cast<u8>(mNT_STICK_NONE);
    // Codes 3 to 5 are drawn with a horizontal scale of -1, which mirrors their pictures.
    if (code >= 3 && code <= 5) p.at(0.0f, nt->key_ofs, -1.0f, 1.0f);
    if (mNT_stick_picture[code] == nullptr) return;
    p.seg(mSM_PICTURE_SEGMENT, mNT_stick_picture[code]);
    p.model(kei_key_stickT_model);
}

void mNT_set_dl(Submenu* submenu, Game_play* play, Menu_info* info, Notice_Overlay* nt) {
    const f32 x = info->position[0], y = info->position[1];
    mNT_set_page_dl(submenu, play, nt, nt->page, x, y);
    // During a turn the page being left is drawn one width away. Going forward with x = 320, the
    // new page stands at 320 and the old one at 0, and both slide together.
    if (nt->prev_page != nt->page) {
        const f32 px = nt->prev_page < nt->page ? x - kPageWidth : x + kPageWidth;
        mNT_set_page_dl(submenu, play, nt, nt->prev_page, px, y);
    }
    if (info->proc_status != mSM_OVL_PROC_WAIT && info->proc_status != mSM_OVL_PROC_OBEY) mNT_set_key_dl(play, nt);
}

void mNT_notice_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    Notice_Overlay* nt = work_of(submenu);
    if (play == nullptr || nt == nullptr) return;
    mNT_set_dl(submenu, play, info, nt);
}

void mNT_notice_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = info_of(submenu);
    Notice_Overlay* nt = work_of(submenu);
    ovl->shared_flag = 0;
    ovl->chg_base_proc(info, 5);
    sAdo_SysTrgStart(SE_OPEN);
    nt->page_state = mNT_PAGE_READ;
    nt->top_line = 0;
    // Counted once on opening. Posting a notice closes the window, so the number holds for as long
    // as pages are turned.
    nt->count = (u8)mNtc_notice_write_num();
    nt->page = nt->prev_page = (u8)newest(nt);
    nt->hops = 0;
    nt->turn_dir = 0;
    nt->key_ofs = info->position[0];
    nt->stick = mNT_STICK_NONE;
    mBGMPsComp_pause(3);
}

void mNT_notice_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mNT_notice_ovl_move;
    submenu->overlay->draw_proc = mNT_notice_ovl_draw;
}

void mNT_notice_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // The work area is static and is zeroed when no pointer is set. Destruct drops the pointer, so
    // the next opening starts from zero again.
    if (ovl->notice_ovl == nullptr) {
        std::memset(&notice_ovl_data, 0, sizeof notice_ovl_data);
        ovl->notice_ovl = &notice_ovl_data;
        mNT_notice_draw_init();
    }
    mNT_notice_ovl_init(submenu);
    mNT_notice_ovl_set_proc(submenu);
}

void mNT_notice_ovl_destruct(Submenu* submenu) { submenu->overlay->notice_ovl = nullptr; }
