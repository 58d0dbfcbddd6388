// The diary: a copy of the whole diary save is taken from ARAM at opening
// and written back only when the player stores an edited page. Only the
// owner may write; another player reads it unless the owner locked it.
#include "m_diary_ovl.h"
#include "m_editor_ovl.h"
#include "m_submenu_programs.h"

#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_font.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "pc_port_services.h"
#include "save/m_card_work.h"
#include "services/m_controller.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"
#include "submenu/m_calendar.h"
#include "villagers/m_mail.h"

#include <cmath>
#include <cstring>

// Runs one month's diary page from opening to closing. The construct step checks the request, gets
// a buffer for the whole save and widens the chosen entry into the shared 16-bit text buffer,
// which reading, editing and measuring then use. Each frame the move step branches on proc_status,
// and within PLAY on play_state: read, roll to the end, wait for the editor, follow it, roll back
// for the check. The check's answer then either narrows the text back into the entry and writes
// the save to ARAM, or sends the page round to the editor again.
Diary_Overlay diary_ovl_data;

namespace {

constexpr u16 SE_PAGE = 95;
constexpr u16 SE_SCROLL = 53;
constexpr u16 CODE_BREAK = 205;
constexpr s32 ARAM_DIARY = 2;
constexpr u32 STICK_UP = 0x0800, STICK_DOWN = 0x0400, STICK_LEFT = 0x0200, STICK_RIGHT = 0x0100;
constexpr u32 CSTICK_UP = 0x0008, CSTICK_DOWN = 0x0004;

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_DIARY]; }
Diary_Overlay* work_of(Submenu* submenu) { return submenu->overlay->diary_ovl; }
u16* text_buffer() { return mTxt_get_first_buff(); }

void chase(f32* value, f32 target, f32 step) { chase_f(value, target, step); }

// The common form of the rolls toward a goal that end with speed 0.
void roll_to(f32* p, f32* v, f32 goal, f32 start_distance) {
    // The speed depends on the distance left: above 9 units it doubles up to 8, under 7 it halves
    // down to 1, and between them it holds. A roll from rest over a long way therefore takes steps
    // of 2, 4, 8, 8 and slows near the goal.
    const f32 dist = std::fabs(goal - *p);
    if (dist > 0.1f) {
        if (*v == 0.0f && dist > start_distance) *v = 1.0f;
        if (dist > 9.0f) {
            *v = *v * 2.0f > 8.0f ? 8.0f : *v * 2.0f;
        } else if (dist < 7.0f) {
            *v = *v * 0.5f < 1.0f ? 1.0f : *v * 0.5f;
        }
        chase(p, goal, *v);
    }
    // Position and speed are set exactly here because the callers wait for a speed of exactly 0
    // before they open the next window.
    if (std::fabs(goal - *p) < 0.1f) {
        *p = goal;
        *v = 0.0f;
    }
}

void roll_read(Diary_Overlay* di, Menu_info* info) {
    f32* p = &info->position[1];
    f32* v = &info->speed[1];
    const f32 goal = 16.0f * static_cast<f32>(di->top_line);
    if (di->scroll_line != di->top_line + 2) {
        di->scroll_line = static_cast<u8>(di->top_line + 2);
        *v = 1.0f;
    }
    const f32 dist = std::fabs(goal - *p);
    if (dist > 0.1f) {
        // Ten-line jumps and fast repeats use a constant 16/3 units a frame, one line in three
        // frames; slow repeats take seven frames a line.
        if (di->command == mDI_CMD_TEN_UP || di->command == mDI_CMD_TEN_DOWN || di->roll_kind == 3) {
            *v = 16.0f / 3.0f;
        } else if (di->roll_kind == 2) {
            *v = 16.0f / 7.0f;
        } else if (di->command == mDI_CMD_UP || di->command == mDI_CMD_DOWN) {
            // A single step uses the same doubling and halving as roll_to.
            if (dist > 9.0f) {
                *v = *v * 2.0f > 8.0f ? 8.0f : *v * 2.0f;
            } else if (dist < 7.0f) {
                *v = *v * 0.5f < 1.0f ? 1.0f : *v * 0.5f;
            }
        }
        // With a speed of 0 the page would never reach its goal and the command would never clear.
        if (*v <= 0.0f) *v = 1.0f;
        chase(p, goal, *v);
    }
    if (std::fabs(goal - *p) < 0.01f) *p = goal;
    // Only arrival frees the next command. A command that could not move the page finds it already
    // at its goal and is cleared in the same frame.
    if (*p == goal) {
        di->command = mDI_CMD_NONE;
        di->roll_kind = 0;
    }
}

// While the editor runs the page follows its cursor line.
void roll_write(Diary_Overlay* di, Menu_info* info, const Edit_Overlay* ed) {
    f32* p = &info->position[1];
    f32* v = &info->speed[1];
    const f32 goal = 16.0f * static_cast<f32>(ed != nullptr ? ed->cursor_line : 0);
    const u8 stage = ed != nullptr ? ed->repeat_stage : 0;
    // The editor's key repeat stage chooses the roll speed. The counts 2 and 6 equal the waits
    // mED_check_move_cursol sets between repeats of the same stage.
    if (stage == 3) {
        di->roll_mode = 3;
        di->roll_timer = 2;
    } else if (stage == 2) {
        di->roll_mode = 2;
        di->roll_timer = 6;
    } else if (di->roll_timer > 0 && --di->roll_timer == 0) {
        di->roll_mode = 0;
    }
    const f32 dist = std::fabs(goal - *p);
    if (dist <= 0.1f) {
        *p = goal;
        // The speed is left as it was; the roll_to of the later scroll states is what brings it to
        // 0.
        return;
    }
    if (di->roll_mode == 3) {
        *v = 16.0f / 3.0f;
    } else if (di->roll_mode == 2) {
        *v = 16.0f / 7.0f;
    } else if (dist > 9.0f) {
        *v = *v * 2.0f > 2.0f ? 2.0f : (*v <= 0.0f ? 1.0f : *v * 2.0f);
    } else if (dist < 7.0f) {
        *v = *v * 0.5f < 1.0f ? 1.0f : *v * 0.5f;
    }
    if (*v <= 0.0f) *v = 1.0f;
    chase(p, goal, *v);
}

Edit_Overlay* editor_of(Submenu* submenu) { return submenu->overlay->editor_ovl; }

}  // namespace

// ---- entries ----
void mDi_clear_diary(Diary_info* diary) {
    std::memset(diary, 0, sizeof(*diary));
    // Blank text is spaces, while the bytes after the text stay 0.
    std::memset(diary->text, ' ', sizeof(diary->text));
}

void mDi_init_diary(void* diary) { mDi_clear_diary(static_cast<Diary_info*>(diary)); }

// The save starts with 2 bytes, then holds 12 entries of 1,118 bytes for each player. Player 1,
// month 2 lies at 2 + 13,416 + 2,236 = 15,654. Nothing is checked here, so both arguments must
// already be in range.
u32 mDI_entry_offset(s32 player, s32 month) {
    return 2u + static_cast<u32>(mDI_PLAYER_SIZE * player + mDI_ENTRY_SIZE * month);
}

s32 mDI_char_width(const u16* text, s32 at) {
    return g_pc_ko_mode ? static_cast<s32>(pc_ko_line_char_width(text + at, text)) : 12;
}

s32 mDI_get_col_line_width(const u16* text, s32 n, s16* last_chars) {
    s32 w = 0, j = 0, c = 0, before = 0;
    for (s32 i = 0; i < n; i++) {
        w += mDI_char_width(text, i);
        if (w > mDI_LINE_WIDTH || text[i] == CODE_BREAK) {
            j++;
            w = 0;
            before = c;
            c = 0;
        } else {
            c++;
        }
    }
    if (j >= mDI_LINE_MAX) {
        j = mDI_LINE_MAX - 1;
        c = before + 1;
    }
    if (last_chars != nullptr) *last_chars = static_cast<s16>(c);
    return j;
}

// ---- scrolling ----
void mDI_control_diary_read(Diary_Overlay* di, u16 command) {
    // A command given while the page still rolls is dropped, not queued.
    if (di->command != mDI_CMD_NONE) return;
    di->moved = 0;
    di->command = command;
    // The highest top line while reading: 14 for a line_count of 20. For a short page it is
    // negative, and neither down command can then move.
    const s32 bottom = di->line_count - 6;
    switch (command) {
        case mDI_CMD_UP:
            if (di->top_line > 0) {
                di->top_line--;
                di->moved = 1;
            }
            break;
        case mDI_CMD_DOWN:
            if (di->top_line < bottom) {
                di->top_line++;
                di->moved = 1;
            }
            break;
        case mDI_CMD_TEN_UP:
            if (di->top_line > 0) {
                di->top_line = di->top_line <= 10 ? 0 : di->top_line - 10;
                di->moved = 1;
            }
            break;
        case mDI_CMD_TEN_DOWN:
            if (di->top_line < bottom) {
                di->top_line = di->top_line + 10 > bottom ? bottom : di->top_line + 10;
                di->moved = 1;
            }
            break;
        default: break;
    }
    // At either end of the page a command is silent.
    if (di->moved) sAdo_SysTrgStart(SE_SCROLL);
}

// Turns a held stick into a first step, a pause of 30 frames and then repeats. A repeat starts
// only when the roll before it has ended, so the roll speed chosen through roll_kind also sets the
// repeat rate.
void mDI_Set_command_read(Diary_Overlay* di, u32 held, u32 trigger) {
    const u32 dir = held & STICK_UP ? STICK_UP : held & STICK_DOWN ? STICK_DOWN : 0;
    const u16 line_cmd = dir == STICK_UP ? mDI_CMD_UP : mDI_CMD_DOWN;
    if (dir != 0) {
        if (dir != di->last_buttons) {
            // A new direction counts only on its trigger frame and with no roll running. If the
            // press comes during a roll it is lost, since last_buttons is not set and holding on
            // gives no second trigger.
            if ((trigger & dir) && di->command == mDI_CMD_NONE) {
                di->last_buttons = dir;
                di->repeat_wait = 30;
                di->repeat_count = 26;
                di->repeat_on = 0;
                di->roll_kind = 1;
                mDI_control_diary_read(di, line_cmd);
            }
            return;
        }
        if (di->repeat_wait != 0) {
            di->repeat_wait--;
            return;
        }
        if (di->command != mDI_CMD_NONE) return;
        // 26 slow repeats, then fast ones.
        if (di->repeat_count != 0) {
            di->roll_kind = 2;
            di->repeat_on = 1;
            di->repeat_count--;
        } else {
            di->roll_kind = 3;
        }
        mDI_control_diary_read(di, line_cmd);
    } else if ((trigger & CSTICK_UP) && di->command == mDI_CMD_NONE) {
        mDI_control_diary_read(di, mDI_CMD_TEN_UP);
    } else if ((trigger & CSTICK_DOWN) && di->command == mDI_CMD_NONE) {
        mDI_control_diary_read(di, mDI_CMD_TEN_DOWN);
    } else {
        // Letting go keeps roll_kind until the running roll ends, so that it finishes at its own
        // speed. Clearing last_buttons makes the next press a new one.
        di->roll_kind = di->command != mDI_CMD_NONE ? di->roll_kind : 1;
        di->last_buttons = 0;
        di->repeat_wait = 0;
    }
}

static void mDI_make_trigger_data(Diary_Overlay* di) {
    // Only the low four bits of the pad are kept, which hold the two C-stick directions tested
    // above; the main stick's direction is added from its angle.
    di->held = static_cast<u32>(getButton() | getTrigger()) & 0xF;
    di->trigger = static_cast<u32>(getTrigger()) & 0xF;
    if (gamePT != nullptr && gamePT->mcon.magnitude > 0.5f) {
        static const u32 bits[4] = {STICK_RIGHT, STICK_UP, STICK_LEFT, STICK_DOWN};
        // Adding 8192, an eighth of a turn, centres each quarter on its direction, and the u16
        // cast wraps negative angles. Angle 10000 gives 18192 >> 14 = 1, up; -16384 gives 57344 >>
        // 14 = 3, down.
        const u32 bit = bits[(static_cast<u16>(gamePT->mcon.angle + 8192) >> 14) & 3];
        di->held |= bit;
        // Swinging straight from one direction to another is also a trigger. Back at the centre
        // stick_dir becomes 0, so the same direction can trigger again.
        if (bit != di->stick_dir) di->trigger |= bit;
        di->stick_dir = bit;
    } else {
        di->stick_dir = 0;
    }
}

// ---- play ----
void mDI_end_diary(Submenu* submenu, Menu_info* info) { submenu->overlay->chg_base_proc(info, 2); }

static void mDI_Play_read(Submenu* submenu, Menu_info* info, Diary_Overlay* di) {
    mDI_make_trigger_data(di);
    mDI_Set_command_read(di, di->held, di->trigger);
    roll_read(di, info);
    const s32 trigger = submenu->overlay->trigger;
    if (!(trigger & (mSM_TRIG_A | mSM_TRIG_B | mSM_TRIG_START))) return;
    // B closes the page and wins over A pressed in the same frame. On a page that cannot be
    // written, A and START close it as well.
    if ((trigger & mSM_TRIG_B) || !di->writable) {
        sAdo_SysTrgStart(di->writable ? static_cast<u16>(mSM_SE_REFUSE) : SE_PAGE);
        mDI_end_diary(submenu, info);
        return;
    }
    // The page rolls to its last line before the editor opens, beyond the limit that holds while
    // reading.
    di->top_line = di->line_count;
    di->play_state = mDI_STATE_TO_WRITE;
    di->button_y = 0.0f;
    di->button_frame = 0;
    sAdo_SysTrgStart(SE_PAGE);
}

static void open_editor(Submenu* submenu, Diary_Overlay* di) {
    // Reopened after "go on" too with the page's columns, so that the
    // editor measures the whole page again.
    mSM_open_submenu_new2(submenu, mSM_OVL_EDITOR, mED_KIND_DIARY, 16, text_buffer(), mDI_LINE_WIDTH);
    di->play_state = mDI_STATE_EDITOR_IN;
}

static void mDI_Play_read_to_write_scroll(Submenu* submenu, Menu_info* info, Diary_Overlay* di) {
    roll_to(&info->position[1], &info->speed[1], 16.0f * static_cast<f32>(di->top_line), 1.0f);
    if (di->button_y > -100.0f) {
        // The button falls faster each frame: -0.6 at frame 1, -86.4 at frame 12, and at frame 13
        // -101.4, which is cut to -100. The cut must be exact because the test below compares with
        // -100.
        di->button_y = -0.6f * static_cast<f32>(di->button_frame * di->button_frame);
        di->button_frame++;
        if (di->button_y < -100.0f) di->button_y = -100.0f;
    }
    // Both the roll and the button must have finished. After "go on" button_y is still -100, so
    // only the roll is waited for.
    if (info->speed[1] != 0.0f || di->button_y != -100.0f) return;
    if (!di->resume) {
        open_editor(submenu, di);
    } else if (submenu->overlay->menu_info[mSM_OVL_EDITENDCHK].proc_status != mSM_OVL_PROC_END) {
        open_editor(submenu, di);
    }
}

static void mDI_Play_editor_in(Submenu* submenu, Menu_info*, Diary_Overlay* di) {
    const Menu_info* ed = &submenu->overlay->menu_info[mSM_OVL_EDITOR];
    // The editor has arrived once it is the current menu and has reached the state it was moving
    // to.
    if (submenu->current_menu_kind == mSM_OVL_EDITOR && ed->proc_status == ed->next_proc_status) {
        di->play_state = mDI_STATE_WRITE;
    }
}

static void mDI_Play_write(Submenu* submenu, Menu_info* info, Diary_Overlay* di) {
    const Menu_info* ed_info = &submenu->overlay->menu_info[mSM_OVL_EDITOR];
    const Edit_Overlay* ed = editor_of(submenu);
    if (ed_info->next_proc_status != mSM_OVL_PROC_END) {
        roll_write(di, info, ed);
        return;
    }
    if (ed != nullptr) {
        // The cursor's place is kept here because mDI_move_Obey zeroes the editor's own fields;
        // saved_line is where the page returns to on "go on".
        di->saved_cursor = ed->cursor;
        di->saved_col = ed->cursor_col;
        di->saved_line = ed->cursor_line;
    }
    const s32 length = mMl_strlenW(text_buffer(), mDI_TEXT_LEN, ' ');
    const s32 lines = mDI_get_col_line_width(text_buffer(), length, nullptr);
    di->top_line = lines < di->line_count ? lines : di->line_count;
    di->play_state = mDI_STATE_TO_ENDCHK;
    di->endchk_ready = 0;
}

static void mDI_Play_write_to_endchk_scroll(Submenu* submenu, Menu_info* info, Diary_Overlay* di) {
    const s32 goal_line = di->top_line - 6 > 0 ? di->top_line - 6 : 0;
    roll_to(&info->position[1], &info->speed[1], 16.0f * static_cast<f32>(goal_line), 0.1f);
    if (submenu->overlay->menu_info[mSM_OVL_EDITOR].proc_status == mSM_OVL_PROC_END) di->endchk_ready = 1;
    // The check opens once the editor has handed control back: a request
    // made in the editor's last frame would be replaced by its return.
    if (di->endchk_ready && info->speed[1] == 0.0f && submenu->current_menu_kind == mSM_OVL_DIARY) {
        // From here mDI_move_Obey runs instead of the play states until the check has been
        // answered.
        info->proc_status = mSM_OVL_PROC_OBEY;
        mSM_open_submenu(submenu, mSM_OVL_EDITENDCHK, 0, 0);
    }
}

static void mDI_move_Play(Submenu* submenu, Menu_info* info) {
    Diary_Overlay* di = work_of(submenu);
    switch (di->play_state) {
        case mDI_STATE_READ: mDI_Play_read(submenu, info, di); break;
        case mDI_STATE_TO_WRITE: mDI_Play_read_to_write_scroll(submenu, info, di); break;
        case mDI_STATE_EDITOR_IN: mDI_Play_editor_in(submenu, info, di); break;
        case mDI_STATE_WRITE: mDI_Play_write(submenu, info, di); break;
        case mDI_STATE_TO_ENDCHK: mDI_Play_write_to_endchk_scroll(submenu, info, di); break;
        default: break;
    }
}

// True while a child window slides out. The check stores its answer before it enters this pair of
// states, so param2 can be read at once.
static bool leaving(const Menu_info* child) {
    return child->proc_status == mSM_OVL_PROC_MOVE && child->next_proc_status == mSM_OVL_PROC_END;
}

static void mDI_move_Obey(Submenu* submenu, Menu_info* info) {
    Diary_Overlay* di = work_of(submenu);
    const Menu_info* check = &submenu->overlay->menu_info[mSM_OVL_EDITENDCHK];
    if (!leaving(check)) return;
    if (check->param2 == 0) {
        // A negative result means the text could not be converted; the write to ARAM is then
        // skipped. Otherwise the whole save copy is written, not just this entry.
        s32 stored = mTxt_conv_9or8bit(text_buffer(), reinterpret_cast<u8*>(di->entry), mDI_TEXT_LEN, mDI_ENTRY_SIZE) >= 0;
        stored = stored && mCD_save_data_main_to_aram(di->save_data, mDI_SAVE_SIZE, ARAM_DIARY);
        if (!stored) pc_log("[PC] diary: the page could not be written back to the diary save\n");
        // The lock prompt opens whether or not the page was stored.
        mSM_open_submenu(submenu, mSM_OVL_CPWARNING, 0, 0);
        info->proc_status = mSM_OVL_PROC_WAIT;
    } else {
        di->resume = 1;
        di->top_line = di->saved_line;
        di->play_state = mDI_STATE_TO_WRITE;
        info->proc_status = mSM_OVL_PROC_PLAY;
    }
    // Done for both answers, if the editor's overlay still exists.
    if (Edit_Overlay* ed = editor_of(submenu)) {
        ed->cursor = 0;
        ed->cursor_col = 0;
        ed->cursor_line = 0;
    }
}

static void mDI_move_Wait(Submenu* submenu, Menu_info* info) {
    if (!leaving(&submenu->overlay->menu_info[mSM_OVL_CPWARNING])) return;
    // The record is read only for the log line.
    const Calendar_info* cal = mCD_calendar_record(-1);
    pc_log("[PC] diary: player %d month %d stored, locked %d\n", info->param2, static_cast<s32>(info->param3),
           cal != nullptr ? cal->diary_locked : 0);
    sAdo_SysTrgStart(SE_PAGE);
    mDI_end_diary(submenu, info);
}

void mDI_diary_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    // OBEY waits for the edit-end check and WAIT for the lock prompt; the page itself runs only in
    // PLAY.
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: submenu->overlay->move_Move_proc(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mDI_move_Play(submenu, info); break;
        case mSM_OVL_PROC_WAIT: mDI_move_Wait(submenu, info); break;
        case mSM_OVL_PROC_OBEY: mDI_move_Obey(submenu, info); break;
        case mSM_OVL_PROC_END: submenu->overlay->move_End_proc(submenu, info); break;
        default: break;
    }
}

// ---- program ----
void mDI_diary_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = info_of(submenu);
    Diary_Overlay* di = work_of(submenu);
    ovl->shared_flag = 0;
    info->move_flags = 3;
    ovl->chg_base_proc(info, 3);
    info->proc_status = mSM_OVL_PROC_MOVE;
    di->scroll_line = 2;
    const s32 player = info->param2, month = static_cast<s32>(info->param3);
    // The entry points into save_data, so it is valid only as long as that buffer. It must be set
    // before the read below, whose failure path clears it.
    di->entry = reinterpret_cast<Diary_info*>(di->save_data + mDI_entry_offset(player, month));
    if (!mCD_save_data_aram_to_main(di->save_data, mDI_SAVE_SIZE, ARAM_DIARY)) {
        pc_log("[PC] diary: the diary save could not be read; the page opens blank\n");
        mDi_clear_diary(di->entry);
    }
    // From here on the text lives in the shared buffer; the entry is not written again until the
    // player confirms the edit.
    mTxt_conv_16bit(di->entry->text, text_buffer(), mDI_TEXT_LEN);
    info->next_proc_status = mSM_OVL_PROC_PLAY;
    di->length = static_cast<s16>(mMl_strlenW(text_buffer(), mDI_TEXT_LEN, ' '));
    di->top_line = 0;
    di->line_count = static_cast<s16>(mDI_get_col_line_width(text_buffer(), di->length, &di->last_line_chars));
    di->play_state = mDI_STATE_READ;
    // Both are needed: opened with param1 0, and the page belongs to the current player.
    di->writable = info->param1 == 0 && player == common_data.player_no ? 1 : 0;
    sAdo_SysTrgStart(SE_PAGE);
}

void mDI_diary_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mDI_diary_ovl_move;
    submenu->overlay->draw_proc = mDI_diary_ovl_draw;
}

// The diary's own move and draw steps are not installed on this path, so they do not run without
// an overlay.
static void refuse(Submenu* submenu, const char* why) {
    pc_log("[PC] diary: %s\n", why);
    submenu->overlay->chg_base_proc(info_of(submenu), 2);
    mSM_placeholder_set_proc(submenu);
}

void mDI_diary_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    const Menu_info* info = info_of(submenu);
    const s32 player = info->param2;
    // The entry's offset in the save is computed from player and month without a check of its own,
    // so a bad value must stop here.
    if (player < 0 || player >= PLAYER_NUM || info->param3 > 11 || (info->param1 != 0 && info->param1 != 1)) {
        refuse(submenu, "no such diary page; not opened");
        return;
    }
    const Calendar_info* cal = mCD_calendar_record(player);
    // The lock applies only to other players. If there is no calendar record the diary opens.
    if (player != common_data.player_no && cal != nullptr && cal->diary_locked != 0) {
        refuse(submenu, "the owner locked this diary; not opened");
        return;
    }
    // A buffer left by an earlier opening is used again. Its pointer must be taken before the
    // memset below, which wipes the object that holds it.
    u8* save_data = ovl->diary_ovl != nullptr ? ovl->diary_ovl->save_data : nullptr;
    if (save_data == nullptr) {
        save_data = static_cast<u8*>(brevik_malloc_align(mDI_SAVE_SIZE, 32));
        if (save_data == nullptr) {
            ovl->diary_ovl = nullptr;
            refuse(submenu, "no room for the diary save; not opened");
            return;
        }
        std::memset(save_data, 0, mDI_SAVE_SIZE);
    }
    std::memset(&diary_ovl_data, 0, sizeof(diary_ovl_data));
    diary_ovl_data.save_data = save_data;
    ovl->diary_ovl = &diary_ovl_data;
    mDI_diary_ovl_init(submenu);
    mDI_diary_ovl_set_proc(submenu);
}

void mDI_diary_ovl_destruct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->diary_ovl != nullptr && ovl->diary_ovl->save_data != nullptr) brevik_free(ovl->diary_ovl->save_data);
    // diary_ovl_data is static and outlives the overlay, so the freed pointer must not stay in it.
    if (ovl->diary_ovl != nullptr) ovl->diary_ovl->save_data = nullptr;
    ovl->diary_ovl = nullptr;
}
