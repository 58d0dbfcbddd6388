// The text editor's frame: the on-screen keyboard read from the pad into one
// command a frame, the typed units of the port's typing layer, the sounds,
// the drawing, and the program's construct, destruct and move steps.
#include "m_editor_ovl.h"
#include "m_address_ovl.h"
#include "m_board_ovl.h"
#include "m_submenu_programs.h"

#include "frame/game.h"
#include "frame/m_play.h"
#include "message/m_font.h"
#include "message/m_msg.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "services/m_controller.h"
#include "sound/s_audio.h"
#include "frame/data_objects.h"
#include "frame/m_gfx_buf.h"
#include "m_menu_pen.h"
#include "pc_data_objects.h"

#include <cstring>

// ---- keyboard pages ----
static const u16 mED_hiragana_table[50] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,
    17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  35,  36,
    91,  93,  94,  96,  144, 42,  123, 124, 125, 126, 192, 193, 194, 195, 132, 129,
};
static const u16 mED_katakana_table[50] = {
    145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161,
    162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178,
    179, 180, 181, 182, 144, 42,  183, 184, 185, 186, 187, 188, 134, 189, 132, 129,
};
static const u16 mED_kigou_table[30] = {132, 129, 133, 32, 205, 144, 42, 63,  33,  38,  130, 131, 40, 41, 37,
                                        44,  46,  39,  34, 58,  43,  47, 59,  92,  191, 60,  62,  95, 64, 45};
static const u16 mED_alphabet_table[30] = {65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76,  77, 78, 79,
                                           80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 44,  46, 205, 32};
// The alphabet page used when alpha_only is set; it differs from the other one in its last four
// entries.
static const u16 mED_alphabet_table2[30] = {65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76,  77,  78,  79,
                                            80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 95, 128, 128, 128};
static const u16 mED_number_table[10] = {49, 50, 51, 52, 53, 54, 55, 56, 57, 48};
static const u16 mED_emoji_table[35] = {260, 262, 261, 263, 264, 191, 256, 257, 258, 259, 265, 266,
                                        267, 268, 269, 272, 273, 274, 275, 276, 277, 278, 279, 280,
                                        281, 282, 283, 284, 285, 286, 61,  45,  270, 271, 287};
// Indexed by char_set, so the order must match the enum below, as must the two limit tables and
// set_labels.
static const u16* const page_data_table[6] = {mED_hiragana_table, mED_kigou_table,  mED_katakana_table,
                                              mED_alphabet_table, mED_number_table, mED_emoji_table};
static const u16* const page_data_table2[6] = {mED_hiragana_table,  mED_kigou_table,  mED_katakana_table,
                                               mED_alphabet_table2, mED_number_table, mED_emoji_table};
// The number of entries in each page, by which mED_get_code wraps its index.
static const s32 offset_max[6] = {50, 30, 50, 30, 10, 35};
// The limit of page_offset. On the kana pages the offset counts rows of five, so 50 entries give
// 10; on the others it counts entries.
static const s32 page_num_max[6] = {10, 30, 10, 30, 10, 35};

enum { mED_SET_HIRAGANA, mED_SET_SYMBOL, mED_SET_KATAKANA, mED_SET_ALPHABET, mED_SET_NUMBER, mED_SET_EMOJI };

// On these two pages a character takes two presses, one for its row and one for the character; on
// the others one press is enough.
static bool kana_set(const Edit_Overlay* ed) {
    return ed->char_set == mED_SET_HIRAGANA || ed->char_set == mED_SET_KATAKANA;
}

// Finds the code at a stick position. On a kana page with row 2 and pos 3, ring 0 gives index 13,
// a character within the row, while ring 1 gives 25, the first character of row 5. On other pages
// the position is just added to the offset.
s32 mED_get_code(const Edit_Overlay* ed, s32 row, s32 pos, s32 ring) {
    const s32 set = ed->char_set < 6 ? ed->char_set : 0;
    s32 index;
    if (kana_set(ed)) {
        index = row * 5 + (ring ? pos * 5 : pos);
    } else {
        index = row + pos;
    }
    // The ring shows ten places, so near the end of a page it runs on from the start: symbols at
    // offset 25, place 7, give 32, which becomes 2. The second step is needed because % keeps a
    // negative sign.
    index %= offset_max[set];
    if (index < 0) index += offset_max[set];
    const u16* const* tables = ed->alpha_only ? page_data_table2 : page_data_table;
    return tables[set][index];
}

// The code that A would enter, or -1 when the stick is on none of the five character sectors or a
// kana row has still to be chosen. Drawing uses it too, for the preview.
s32 mED_get_now_code(const Edit_Overlay* ed) {
    if (ed->stick_area > 4) return -1;
    if (kana_set(ed) && ed->consonant < 0) return -1;
    const s32 row = ed->consonant >= 0 ? ed->consonant : ed->page_offset;
    return mED_get_code(ed, row, ed->stick_area, 0);
}

// Divides the turn into eight sectors of 8192, each centred on its direction, with 8 for a stick
// near its centre. Sectors 0 to 4 run from left over the top to right and choose characters; 6 is
// straight down. An angle of 16384, straight up, gives 2.
u8 mED_stick_sector(s16 angle, f32 magnitude) {
    if (magnitude < 0.2f) return 8;
    const s32 a = angle;
    // Left lies across the point where the angle changes sign, so it must be tested first;
    // otherwise -30000 would come out as sector 7.
    if (a < -28672 || a > 28671) return 0;
    if (a < -20480) return 7;
    if (a < -12288) return 6;
    if (a < -4096) return 5;
    if (a < 4096) return 4;
    if (a < 12288) return 3;
    if (a < 20480) return 2;
    return 1;
}

static void mED_set_stick_area(Edit_Overlay* ed) {
    ed->prev_stick_area = ed->stick_area;
    const mCon* con = gamePT != nullptr ? &gamePT->mcon : nullptr;
    ed->stick_area = con != nullptr ? mED_stick_sector(con->angle, con->magnitude) : 8;
    ed->stick_moved = ed->stick_area != ed->prev_stick_area;
    // Only a change onto a character sector sounds. The sound differs while a kana row is being
    // chosen.
    if (ed->stick_moved && ed->stick_area <= 4) {
        sAdo_SysTrgStart(kana_set(ed) && ed->consonant < 0 ? 1041 : 1039);
    }
}

static const u16 move_mask = BUTTON_B | BUTTON_DLEFT | BUTTON_DRIGHT | BUTTON_DUP | BUTTON_DDOWN;

// One command a frame: with several buttons held the order of these tests decides, with B first.
static u8 mask_command(u32 mask) {
    if (mask & BUTTON_B) return mED_CMD_BACKSPACE;
    if (mask & BUTTON_DLEFT) return mED_CMD_LEFT;
    if (mask & BUTTON_DDOWN) return mED_CMD_DOWN;
    if (mask & BUTTON_DUP) return mED_CMD_UP;
    if (mask & BUTTON_DRIGHT) return mED_CMD_RIGHT;
    return mED_CMD_NONE;
}

// Starts the repeat over for the given buttons: 30 frames before the first repeat, then a slow
// phase of 26 frames.
static void forget_repeat(Edit_Overlay* ed, u32 mask) {
    ed->held_buttons = mask;
    ed->repeat_wait = 30;
    ed->repeat_count = 26;
    ed->repeat_fast = 0;
}

// A held button acts on the press, 31 frames later, then every 7 frames and
// every 3 once the slow phase has run out.
static u8 mED_check_move_cursol(Edit_Overlay* ed) {
    // The trigger is included so that a press counts even if the button does not read as held.
    const u32 mask = (getButton() | getTrigger()) & move_mask;
    if (mask == 0) {
        forget_repeat(ed, 0);
        return mED_CMD_NONE;
    }
    // Any change of the held set is a new press, including a second button added to the first.
    if (mask != ed->held_buttons) {
        forget_repeat(ed, mask);
        return mask_command(mask);
    }
    // The slow phase is counted in frames, not repeats, and starts with the first repeat. With the
    // press at frame 0, repeats come at frames 31, 38, 45 and 52; by frame 59 the count is 0 and
    // they come every 3 frames.
    if (ed->repeat_fast == 1 && ed->repeat_count > 0) ed->repeat_count--;
    if (ed->repeat_wait > 0) {
        ed->repeat_wait--;
        // WAIT and not NONE, so that a held button keeps the ring's buttons from being read.
        // mED_move_Play still lets typed units through on WAIT.
        return mED_CMD_WAIT;
    }
    if (ed->repeat_count > 0) {
        ed->repeat_wait = 6;
        ed->repeat_fast = 1;
        // The diary page reads this stage to roll at the pace of the repeats.
        ed->repeat_stage = 2;
    } else {
        ed->repeat_wait = 2;
        ed->repeat_stage = 3;
    }
    return mask_command(mask);
}

static bool mED_check_shift_mode(Edit_Overlay* ed) {
    if (!chkTrigger(BUTTON_Y)) return false;
    if (ed->alpha_only) {
        // With alpha_only the button only switches between letters and numbers.
        ed->char_set = ed->char_set == mED_SET_ALPHABET ? mED_SET_NUMBER : mED_SET_ALPHABET;
    } else {
        // The last page is reached only when ed->wide is set; otherwise the round goes back to the
        // first page after the numbers.
        const s32 last = ed->wide ? mED_SET_EMOJI : mED_SET_NUMBER;
        ed->char_set = ed->char_set >= last ? 0 : static_cast<u8>(ed->char_set + 1);
    }
    // The old offset and row have no meaning on the new page, and the offset could lie beyond its
    // limit.
    ed->page_offset = 0;
    ed->consonant = -1;
    sAdo_SysTrgStart(55);
    return true;
}

static bool mED_check_page_mode(Edit_Overlay* ed) {
    // Moving the stick down acts once; with the stick held there each press of A acts again.
    if (ed->stick_area != 6 || !(chkTrigger(BUTTON_A) || ed->stick_moved)) return false;
    if (ed->consonant >= 0) {
        // With a row chosen, down goes back to the choice of row instead of turning the page.
        ed->consonant = -1;
    } else {
        // A page turn is 5 in two parts: 3 here and 2 when the timer reaches its middle in
        // mED_move_Play.
        ed->page_offset = static_cast<u8>(ed->page_offset + 3);
        ed->page_turn_timer = 6;
    }
    sAdo_SysTrgStart(56);
    return true;
}

static bool mED_input_consonant_num(Edit_Overlay* ed) {
    if (!kana_set(ed) || ed->consonant >= 0 || ed->stick_area > 4 || !chkTrigger(BUTTON_A)) return false;
    // The row is the page's offset plus the sector: offset 5 with sector 2 chooses row 7, entries
    // 35 to 39.
    ed->consonant = static_cast<s16>(ed->page_offset + ed->stick_area);
    sAdo_SysTrgStart(50);
    return true;
}

static u8 mED_check_now_code(Edit_Overlay* ed) {
    if (chkTrigger(BUTTON_A)) {
        const s32 code = mED_get_now_code(ed);
        if (code >= 0) {
            ed->code = static_cast<u16>(code);
            // After a character the kana pages go back to the choice of row.
            ed->consonant = -1;
            return mED_CMD_INPUT;
        }
    }
    if (chkTrigger(BUTTON_R)) {
        ed->code = mED_CODE_SPACE;
        return mED_CMD_INPUT;
    }
    return mED_CMD_NONE;
}

static u8 mED_check_output_code(Edit_Overlay* ed) {
    // The first of these that acts uses up the frame. The row choice must end the chain: it sets
    // consonant on an A press, and mED_check_now_code would take the same press as a character.
    if (mED_check_shift_mode(ed) || mED_check_page_mode(ed) || mED_input_consonant_num(ed)) return mED_CMD_NONE;
    return mED_check_now_code(ed);
}

// START comes before X, then the repeating buttons, then the ring, so that a frame gives one
// command.
static u8 mED_set_command(Edit_Overlay* ed) {
    if (chkTrigger(BUTTON_START)) return mED_CMD_END;
    if (chkTrigger(BUTTON_X)) return mED_CMD_EXCHANGE;
    const u8 move = mED_check_move_cursol(ed);
    if (move != mED_CMD_NONE) return move;
    // In Korean mode the ring is not read; the pad still enters a space with R.
    if (g_pc_ko_mode) {
        if (chkTrigger(BUTTON_R)) {
            ed->code = mED_CODE_SPACE;
            return mED_CMD_INPUT;
        }
        return mED_CMD_NONE;
    }
    return mED_check_output_code(ed);
}

// ---- sounds ----
static bool exchange_voiced(u16 code) {
    if (code <= 31 || code == 35 || code == 36 || code == 91 || code == 93 || code == 94 || code == 96) return true;
    if ((code >= 123 && code <= 126) || (code >= 134 && code <= 143) || (code >= 145 && code <= 190)) return true;
    return (code >= 192 && code <= 204) || (code >= 206 && code <= 255);
}

static void play_voice(u16 code) {
    s32 voice = mMsg_sound_voice_get(code);
    // A code with no voice, or with one of the voices listed here, is played with voice 78.
    if (voice < 0 || (voice >= 79 && voice <= 82) || voice == 84 || voice == 85) voice = 78;
    sAdo_VoiceSe(static_cast<u8>(voice), 0, 32);
}

static void mED_set_se(Edit_Overlay* ed) {
    switch (ed->command) {
        case mED_CMD_INPUT: play_voice(ed->code); break;
        case mED_CMD_EXCHANGE: {
            // mED_move_Play calls this after the edit function, so the character read is the one
            // now standing before the cursor.
            const u16 now = ed->cursor > 0 ? mED_get_str_data(ed, ed->cursor - 1) : 0;
            if (now < 256 && exchange_voiced(now)) {
                play_voice(now);
            } else {
                sAdo_SysTrgStart(54);
            }
            break;
        }
        case mED_CMD_RIGHT:
        case mED_CMD_LEFT:
        case mED_CMD_UP:
        case mED_CMD_DOWN: sAdo_SysTrgStart(53); break;
        case mED_CMD_END: sAdo_SysTrgStart(95); break;
        case mED_CMD_BACKSPACE: sAdo_SysTrgStart(4148); break;
        default: break;
    }
}

// ---- typing ----
s32 mED_pc_run(Submenu* submenu, Menu_info* info, mED_EDIT_FUNC func, s32 command, u16 code, s32 trail) {
    // Runs the edit function for one typed unit as if the pad had given the command, and returns
    // by how much the text grew, negative when it shrank.
    Edit_Overlay* ed = submenu->overlay->editor_ovl;
    const s32 before = ed->length;
    ed->command = static_cast<u8>(command);
    ed->code = code;
    // Cleared for each run, so that the caller can tell whether this one had an effect.
    ed->changed = 0;
    // The second byte of a pair reaches the edit function through this global. It is set back to
    // -1 right after the call so that no later input takes it for its own.
    mED_pc_pair_trail = trail;
    func(submenu, info);
    mED_pc_pair_trail = -1;
    if (ed->changed) {
        // Layout and exchange follow each run, so that the next unit of the
        // same frame sees the cursor where this one left it.
        mED_get_col_line_width(ed, &ed->cursor_col, &ed->cursor_line, &ed->cursor_x, ed->cursor);
        mED_recompute_exchange(submenu, ed, info->param1);
    }
    return ed->length - before;
}

// Empties the typing queue within one frame, unlike the pad's one command a frame. It returns
// whether any unit was taken; in that case mED_move_Play does not run the edit function again.
s32 mED_pc_typing(Submenu* submenu, Menu_info* info, mED_EDIT_FUNC func) {
    Edit_Overlay* ed = submenu->overlay->editor_ovl;
    const s32 kind = info->param1;
    const bool password = kind == mED_KIND_PW_MAKE || kind == mED_KIND_PW_CHK;
    bool taken = false;
    s32 last = mED_CMD_NONE;
    s32 unit;
    while (pc_typing_pop(&unit)) {
        taken = true;
        // The password kinds take units off the queue and drop them, so nothing piles up.
        if (password) continue;
        if (unit == 263) {
            // Unit 263 withdraws the text being composed, one backspace at a time. The result is
            // added to the count because a run may remove more than one unit, and a run that
            // removes nothing ends the loop, which could otherwise go on for ever.
            while (mED_pc_preedit_len > 0) {
                const s32 d = mED_pc_run(submenu, info, func, mED_CMD_BACKSPACE, 0, -1);
                if (d >= 0) break;
                mED_pc_preedit_len += d;
                if (ed->changed) last = mED_CMD_BACKSPACE;
            }
            mED_pc_preedit_len = 0;
            continue;
        }
        // The flag 0x20000 marks a unit that belongs to a composition. It is taken off before the
        // unit's value is read.
        const bool composing = (unit & 0x20000) != 0;
        const s32 u = unit & ~0x20000;
        s32 command = mED_CMD_NONE;
        u16 code = 0;
        s32 trail = -1;
        bool enter = false;
        // A glyph that takes two bytes: 0x1AC00 stands for 0xAC00. The first byte travels as the
        // code and the second as the trail.
        if (u >= 0x10000 && u < 0x20000) {
            u8 bytes[2];
            pc_ko_encode_glyph(static_cast<u16>(u - 0x10000), bytes);
            command = mED_CMD_INPUT;
            code = bytes[0];
            trail = bytes[1];
        } else if (u >= 0 && u < 256) {
            command = mED_CMD_INPUT;
            code = static_cast<u16>(u);
        } else if (u == 256) {
            command = mED_CMD_BACKSPACE;
        } else if (u == 257) {
            command = mED_CMD_LEFT;
        } else if (u == 258) {
            command = mED_CMD_RIGHT;
        } else if (u == 259) {
            command = mED_CMD_UP;
        } else if (u == 260) {
            command = mED_CMD_DOWN;
        } else if (u == 262) {
            command = mED_CMD_END;
        } else if (u == 261) {
            // Enter depends on the place. In a letter it breaks the line in the body, moves down
            // from the part before it and ends the edit in the footer. Elsewhere it breaks the
            // line if there is more than one line and otherwise ends the edit.
            const Board_Overlay* bd = submenu->overlay->board_ovl;
            if (kind == mED_KIND_LETTER && bd != nullptr && bd->table != mBD_TABLE_FOOTER) {
                if (bd->table == mBD_TABLE_BODY) {
                    command = mED_CMD_INPUT;
                    code = mED_CODE_BREAK;
                    enter = true;
                } else {
                    command = mED_CMD_DOWN;
                }
            } else if (ed->lines > 1 && kind != mED_KIND_LETTER) {
                command = mED_CMD_INPUT;
                code = mED_CODE_BREAK;
                enter = true;
            } else {
                command = mED_CMD_END;
            }
        } else {
            // Units outside the known values are skipped and change nothing.
            continue;
        }
        const s32 added = mED_pc_run(submenu, info, func, command, code, trail);
        s32 ran = ed->command;
        // A line break that was not accepted becomes a step down. If that does nothing either, the
        // edit ends, except in a letter.
        if (enter && !ed->changed) {
            mED_pc_run(submenu, info, func, mED_CMD_DOWN, 0, -1);
            ran = ed->command;
            if (!ed->changed && kind != mED_KIND_LETTER) {
                mED_pc_run(submenu, info, func, mED_CMD_END, 0, -1);
                ran = ed->command;
            }
        }
        if (composing) {
            // Counts what the composition has put into the text, so that unit 263 can take exactly
            // that out again. If nothing was added, the typing layer is told.
            if (added > 0) {
                mED_pc_preedit_len += added;
            } else {
                pc_typing_preedit_rejected();
            }
        }
        if (ed->changed) {
            last = ran;
        } else if (command == mED_CMD_INPUT) {
            sAdo_SysTrgStart(mSM_SE_REFUSE);
        }
        // Units that follow an accepted END stay in the queue.
        if (ran == mED_CMD_END && ed->changed) break;
    }
    if (taken) {
        // The frame reports the last command that had an effect, so mED_move_Play plays one sound
        // and restarts the blink once, however many units were typed.
        ed->command = static_cast<u8>(last);
        ed->changed = last != mED_CMD_NONE ? 1 : 0;
    }
    return taken;
}

// ---- move steps ----
static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_EDITOR]; }

static void mED_move_Play(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    Edit_Overlay* ed = ovl->editor_ovl;
    const s32 kind = info->param1;
    const mED_EDIT_FUNC func = mED_edit_func_of(kind);
    ed->changed = 0;
    const Menu_info* address = &ovl->menu_info[mSM_OVL_ADDRESS];
    bool typed = false;
    if (ovl->address_ovl != nullptr && address->next_proc_status == mSM_OVL_PROC_WAIT) {
        // The address book has the input: buttons held across the hand-over
        // do not fire here.
        ed->stick_area = 8;
        ed->stick_moved = 0;
        ed->command = mED_CMD_NONE;
        // Stores the held buttons as already seen. When control returns, a button still down
        // counts as held and waits for the repeat instead of acting as a new press.
        forget_repeat(ed, (getButton() | getTrigger()) & move_mask);
        // The address book may ask for the cursor to move on to the letter's body; this is carried
        // out as a down command.
        if (mAD_take_to_body_request(submenu) && ovl->board_ovl != nullptr) {
            ed->command = mED_CMD_DOWN;
            func(submenu, info);
            mED_recompute_exchange(submenu, ed, kind);
        }
    } else {
        ed->blink_timer = static_cast<s16>(ed->blink_timer >= 39 ? 0 : ed->blink_timer + 1);
        mED_set_stick_area(ed);
        // A page turn lasts six frames, during which input is not read. It goes on while the stick
        // rests or returns to its centre.
        if (ed->page_turn_timer > 0) {
            if (!ed->stick_moved || ed->stick_area == 8) {
                const u8 before = ed->page_turn_timer--;
                if (before == 3) {
                    // The second part of the turn: an offset of 0 went to 3 at the press and goes
                    // to 5 here. At the page's limit it starts again from 0.
                    ed->page_offset = static_cast<u8>(ed->page_offset + 2);
                    if (ed->page_offset >= page_num_max[ed->char_set]) ed->page_offset = 0;
                }
                return;
            }
            ed->page_turn_timer = 0;
            // Moving the stick onto a sector cuts the turn short. The offset is rounded up to the
            // next multiple of 5, so 3 becomes 5 and 5 stays, whichever part of the turn was
            // reached.
            ed->page_offset = static_cast<u8>((ed->page_offset + 4) / 5 * 5);
            if (ed->page_offset >= page_num_max[ed->char_set]) ed->page_offset = 0;
        }
        ed->command = mED_set_command(ed);
        const bool pad = ed->command != mED_CMD_NONE && ed->command != mED_CMD_WAIT;
        if (pad) {
            // A pad command ends a composition first. What has been composed stays as ordinary
            // text, and the count must be 0 so that later units do not remove it.
            if (mED_pc_preedit_len > 0) pc_typing_commit_composition();
            mED_pc_preedit_len = 0;
        } else {
            typed = mED_pc_typing(submenu, info, func) != 0;
        }
        // Called on frames with no command too; it is left out only when typed units have already
        // been run.
        if (!typed) func(submenu, info);
        // Climbs to 5 while a row is chosen and falls back to 0 afterwards. Drawing halves it,
        // which gives three steps of colours and pictures.
        if (ed->consonant < 0) {
            if (ed->consonant_anim > 0) ed->consonant_anim--;
        } else if (ed->consonant_anim < 5) {
            ed->consonant_anim++;
        }
        if (ed->changed) {
            mED_set_se(ed);
            mED_recompute_exchange(submenu, ed, kind);
            switch (ed->command) {
                case mED_CMD_RIGHT:
                case mED_CMD_LEFT:
                case mED_CMD_UP:
                case mED_CMD_DOWN:
                case mED_CMD_BACKSPACE:
                // A blink timer of 0 draws the cursor at full strength, so it stays visible while
                // the text or its place changes.
                case mED_CMD_INPUT: ed->blink_timer = 0; break;
                default: break;
            }
        }
    }
    // Measured again on each frame that gets this far, since both the pad and the typed units may
    // have moved the cursor.
    mED_get_col_line_width(ed, &ed->cursor_col, &ed->cursor_line, &ed->cursor_x, ed->cursor);
    mED_check_line_over(ed);
}

static void mED_move_Wait(Submenu* submenu, Menu_info* info) {
    if (submenu->menu_kind != info->next_kind) info->proc_status = mSM_OVL_PROC_PLAY;
}

void mED_editor_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: submenu->overlay->move_Move_proc(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mED_move_Play(submenu, info); break;
        case mSM_OVL_PROC_WAIT: mED_move_Wait(submenu, info); break;
        case mSM_OVL_PROC_END:
            submenu->overlay->editor_ovl->cursor_col = 0;
            submenu->overlay->move_End_proc(submenu, info);
            break;
        default: break;
    }
}

// ---- drawing ----
// The keyboard's models, pictures and draw modes, from the disc. The
// pictures are 16 x 16 of 4-bit texels: the A and B buttons' through their
// own palettes (released, pressed), the others intensities times the
// colour set before them.
mSM_MODEL_OBJECT(lat_sousa_base1T_model);
mSM_MODEL_OBJECT(lat_sousa_base2T_model);
mSM_MODEL_OBJECT(lat_sousa_aT_model);
mSM_MODEL_OBJECT(lat_sousa_bT_model);
mSM_MODEL_OBJECT(lat_sousa_startT_model);
mSM_MODEL_OBJECT(lat_sousa_waku1T_model);
mSM_MODEL_OBJECT(lat_sousa_waku2T_model);
mSM_MODEL_OBJECT(lat_sousa_waku3T_model);
mSM_MODEL_OBJECT(lat_sousa_waku4T_model);
mSM_MODEL_OBJECT(lat_sousa_jujiT_model);
mSM_MODEL_OBJECT(lat_sousa_xT_model);
mSM_MODEL_OBJECT(lat_sousa_yT_model);
mSM_MODEL_OBJECT(lat_sousa_shiftT_model);
mSM_MODEL_OBJECT(lat_sousa_shift2T_model);
mSM_MODEL_OBJECT(lat_sousa_kuuhakuT_model);
mSM_MODEL_OBJECT(lat_sousa_koukanT_model);
mSM_MODEL_OBJECT(lat_sousa_koukan_yajiT_model);
mSM_MODEL_OBJECT(lat_sousa_moji1T_model);
mSM_MODEL_OBJECT(lat_sousa_moji2T_model);
mSM_MODEL_OBJECT(lat_sousa_moji3T_model);
mSM_MODEL_OBJECT(lat_sousa_moji4T_model);
mSM_MODEL_OBJECT(lat_sousa_moji5T_model);
mSM_MODEL_OBJECT(lat_sousa_moji6T_model);
mSM_MODEL_OBJECT(lat_sousa_stickT_model);
mSM_MODEL_OBJECT(lat_sousa_stick_yajiT_model);
// The space on the ring (and under the naming windows' spaces) and the end
// mark after a text.
mSM_MODEL_OBJECT(lat_sousa_spT_model);
mSM_MODEL_OBJECT(lat_sousa_endT_model);
alignas(32) u8 lat_sousa_a_tex[2][mED_KEY_TEX];
PC_DATA_OBJECT(lat_sousa_a_tex);
alignas(32) u16 lat_sousa_a_pal[2][16];
PC_DATA_OBJECT(lat_sousa_a_pal);
alignas(32) u8 lat_sousa_b_tex[2][mED_KEY_TEX];
PC_DATA_OBJECT(lat_sousa_b_tex);
alignas(32) u16 lat_sousa_b_pal[2][16];
PC_DATA_OBJECT(lat_sousa_b_pal);
alignas(32) u8 lat_sousa_waku3_tex[3][mED_KEY_TEX];
PC_DATA_OBJECT(lat_sousa_waku3_tex);
// In the order of mED_pad_picture's results, with the released pad last.
alignas(32) u8 lat_sousa_juji_tex[5][mED_KEY_TEX];
PC_DATA_OBJECT(lat_sousa_juji_tex);
alignas(32) u8 lat_sousa_x_tex[2][mED_KEY_TEX];
PC_DATA_OBJECT(lat_sousa_x_tex);
alignas(32) u8 lat_sousa_y_tex[2][mED_KEY_TEX];
PC_DATA_OBJECT(lat_sousa_y_tex);
// One picture for each result of mED_stick_sector, with the centred stick at 8.
alignas(32) u8 lat_sousa_stick_tex[9][mED_KEY_TEX];
PC_DATA_OBJECT(lat_sousa_stick_tex);

// The frames' colours by the row choice's step (consonant_anim / 2): the
// outer frame's primitive and environment, the second frame's, the inner
// frame's, and the stick arrow's.
static const u8 model_color[3][7][3] = {
    {{130, 60, 50}, {40, 70, 40}, {85, 100, 255}, {0, 10, 75}, {100, 90, 175}, {50, 50, 75}, {255, 255, 30}},
    {{140, 50, 40}, {95, 55, 30}, {55, 90, 225}, {0, 10, 65}, {155, 50, 155}, {20, 40, 20}, {195, 125, 255}},
    {{160, 40, 30}, {130, 40, 20}, {40, 80, 185}, {0, 10, 55}, {180, 50, 70}, {40, 50, 20}, {170, 255, 170}},
};
static const Gfx* const set_labels[6] = {lat_sousa_moji1T_model, lat_sousa_moji2T_model, lat_sousa_moji3T_model,
                                         lat_sousa_moji4T_model, lat_sousa_moji5T_model, lat_sousa_moji6T_model};

// The direction pad's picture: left, down, right, up, none.
s32 mED_pad_picture(u16 held) {
    // One direction is shown even if more are held, in this order of preference.
    if (held & BUTTON_DLEFT) return 0;
    if (held & BUTTON_DDOWN) return 1;
    if (held & BUTTON_DRIGHT) return 2;
    if (held & BUTTON_DUP) return 3;
    return 4;
}

void mED_KeyDraw(Graph* graph, const Edit_Overlay* ed, u16 held, f32 x, f32 y) {
    mSM_Pen p(graph);
    // Steps 0 and 1 use the first row, 2 and 3 the second, 4 and 5 the third.
    const u8(*colours)[3] = model_color[(ed->consonant_anim / 2) % 3];
    const bool chosen = ed->consonant >= 0;
    p.at(x, y);
    p.raw(lat_sousa_other_combine, sizeof lat_sousa_other_combine);
    p.model(lat_sousa_base1T_model);
    p.model(lat_sousa_base2T_model);
    const s32 a = (held & BUTTON_A) ? 1 : 0, b = (held & BUTTON_B) ? 1 : 0;
    // The picture and palette must be set before the model that uses them is drawn, as with the
    // other buttons below.
    p.seg(mSM_PICTURE_SEGMENT, lat_sousa_a_tex[a]);
    p.seg(mSM_PALETTE_SEGMENT, lat_sousa_a_pal[a]);
    p.model(lat_sousa_aT_model);
    p.seg(mSM_PICTURE_SEGMENT, lat_sousa_b_tex[b]);
    p.seg(mSM_PALETTE_SEGMENT, lat_sousa_b_pal[b]);
    p.model(lat_sousa_bT_model);
    p.model(lat_sousa_startT_model);
    // The frames round the ring.
    p.raw(lat_sousa_2cycle_combine, sizeof lat_sousa_2cycle_combine);
    p.prim(colours[4]);
    p.env(colours[5]);
    p.model(lat_sousa_waku1T_model);
    // The second frame appears only once a row is chosen, and waku4 below only while a kana row is
    // still to be chosen.
    if (chosen) {
        p.prim(colours[2]);
        p.env(colours[3]);
        p.model(lat_sousa_waku2T_model);
    }
    if (kana_set(ed)) {
        p.prim(colours[0]);
        p.env(colours[1]);
        p.seg(mSM_PICTURE_SEGMENT, lat_sousa_waku3_tex[(ed->consonant_anim / 2) % 3]);
        p.model(lat_sousa_waku3T_model);
        if (!chosen) p.model(lat_sousa_waku4T_model);
    }
    // The pad and the X and Y buttons.
    p.raw(lat_sousa_other_combine, sizeof lat_sousa_other_combine);
    p.seg(mSM_PICTURE_SEGMENT, lat_sousa_juji_tex[mED_pad_picture(held)]);
    p.model(lat_sousa_jujiT_model);
    p.seg(mSM_PICTURE_SEGMENT, lat_sousa_x_tex[(held & BUTTON_X) ? 1 : 0]);
    p.model(lat_sousa_xT_model);
    p.seg(mSM_PICTURE_SEGMENT, lat_sousa_y_tex[(held & BUTTON_Y) ? 1 : 0]);
    p.model(lat_sousa_yT_model);
    p.model(ed->wide ? lat_sousa_shift2T_model : lat_sousa_shiftT_model);
    // The labels: the blank entry, the exchange, the sets.
    p.raw(lat_sousa_word_combine, sizeof lat_sousa_word_combine);
    p.seg(mSM_PALETTE_SEGMENT, lat_letter30_tex);
    const s32 now = mED_get_now_code(ed);
    // The blank entry's label is shown when A would enter nothing or the blank code.
    if (now < 0 || now == mED_CODE_BLANK) p.model(lat_sousa_kuuhakuT_model);
    if (!ed->alpha_only) {
        // The exchange label changes colour and gets its arrow when the character before the
        // cursor can be exchanged.
        const bool exchange = ed->exchange_code >= 0;
        if (exchange) {
            p.prim(120, 20, 20);
        } else {
            p.prim(20, 20, 175);
        }
        p.model(lat_sousa_koukanT_model);
        if (exchange) p.model(lat_sousa_koukan_yajiT_model);
    }
    // The sixth label belongs to the page that is reached only with ed->wide.
    const s32 labels = ed->wide ? 6 : 5;
    for (s32 i = 0; i < labels; i++) {
        if (i == ed->char_set) {
            p.prim(225, 45, 0);
        } else {
            p.prim(205, 135, 80);
        }
        p.model(set_labels[i]);
    }
    // The stick, turned half round while it points down the right.
    const u8 sector = ed->stick_area <= 8 ? ed->stick_area : 8;
    const bool turned = sector >= 3 && sector <= 5;
    p.at(x - 74.0f, y + 23.2f, turned ? -1.0f : 1.0f, turned ? -1.0f : 1.0f);
    p.raw(lat_sousa_other_combine, sizeof lat_sousa_other_combine);
    p.seg(mSM_PICTURE_SEGMENT, lat_sousa_stick_tex[sector]);
    p.model(lat_sousa_stickT_model);
    p.prim(colours[6]);
    p.model(lat_sousa_stick_yajiT_model);
}

// The ring's characters, the character A would enter and the exchange
// preview, and the space model where the ring shows a space.
static const f32 ring_a[10][2] = {{131.2f, 181}, {139.4f, 162},   {160.2f, 154.2f}, {180.7f, 161.6f}, {188.2f, 181},
                                  {183.5f, 199}, {174, 207},      {162, 212},       {150.5f, 207},    {140.5f, 199}};
static const f32 ring_b[10][2] = {{134.5f, 171}, {148.5f, 157},   {171, 157},       {185.5f, 171},    {188.5f, 193},
                                  {179.5f, 203.3f}, {168.6f, 209.5f}, {155.9f, 209.5f}, {145, 203.3f}, {135.5f, 193}};
static const u8 rstr_color[6][3] = {{255, 255, 255}, {110, 155, 255}, {105, 205, 225},
                                    {215, 120, 215}, {235, 135, 235}, {255, 150, 255}};

// A character at a text place (x right, y down from the screen's top left).
static void draw_code(Game* game, u16 code, const u8* color, f32 x, f32 y, f32 scale) {
    if (code == mED_CODE_BLANK || code == mED_CODE_SPACE) return;
    mFont_SetLineStringsW(game, &code, 1, color[0], color[1], color[2], x, y, scale, scale, 255, 0, 0, 0);
}

// The space model in the cell of a character drawn at a text place.
static void draw_space(mSM_Pen& p, const u8* color, f32 x, f32 y, f32 scale, f32 squeeze) {
    // Turns the top left of a text cell into the centre of a model measured from the screen's
    // centre. The 6 and 8 are half a cell of 12 x 16, so the text place (160, 120) at scale 1
    // gives (6, -8).
    p.at(x - 160.0f + 6.0f * scale, 120.0f - y - 8.0f * scale, squeeze * scale, scale);
    p.prim(color);
    p.model(lat_sousa_spT_model);
}

static void mED_StringsDraw(Submenu* submenu, Game_play* play, const Edit_Overlay* ed, f32 x, f32 y) {
    Game* game = &play->game;
    mSM_Pen p(game->graph);
    // The spaces first: their models take the plane's matrices, the text
    // the character matrix.
    struct Entry {
        u16 code;
        const u8* color;
        f32 x, y, scale;
        bool ring;
    };
    // At most 13 are used: ten on the ring, one for the current character and two for the
    // exchange.
    Entry entries[16];
    s32 count = 0;
    if (ed->consonant < 0) {
        // A page turn swaps the two sets of places to make the ring appear to move: set b for
        // timer values 6 and 5, set a for 4 and 3, set b for 2 and 1, and set a again at rest.
        const bool set_a = ed->page_turn_timer == 0 || ed->page_turn_timer == 3 || ed->page_turn_timer == 4;
        for (s32 i = 0; i < 10; i++) {
            const f32* r = set_a ? ring_a[i] : ring_b[i];
            // The lower places show what comes next, smaller and in their own colour. At rest
            // those are places 5 to 9, while 0 to 4 match the stick's sectors.
            const bool preview = r[1] > 181.0f;
            const u8* color = preview ? rstr_color[1] : (i == ed->stick_area ? rstr_color[0] : rstr_color[2]);
            entries[count++] = {static_cast<u16>(mED_get_code(ed, ed->page_offset, i, 1)), color, r[0] + x - 80.0f,
                                r[1] - y - 22.0f, preview ? 0.75f : 1.125f, true};
        }
    } else {
        static const u16 back[3] = {91, 245, 125};
        static const f32 back_pos[3][2] = {{147.5f, 208}, {161, 213}, {175.5f, 208}};
        static const u8 back_color[3] = {225, 135, 225};
        for (s32 i = 0; i < 3; i++) entries[count++] = {back[i], back_color, back_pos[i][0], back_pos[i][1], 0.875f, true};
    }
    const s32 now = mED_get_now_code(ed);
    if (now >= 0) entries[count++] = {static_cast<u16>(now), rstr_color[0], x + 239.0f, 168.0f - y, 1.0f, false};
    // The exchange shows the character before the cursor next to its replacement, so there must be
    // one before the cursor.
    if (ed->exchange_code >= 0 && ed->cursor > 0) {
        static const u8 pink[3] = {255, 175, 255};
        entries[count++] = {mED_get_str_data(ed, ed->cursor - 1), pink, x + 237.0f, 128.0f - y, 1.0f, false};
        entries[count++] = {static_cast<u16>(ed->exchange_code), rstr_color[0], x + 263.0f, 128.0f - y, 1.0f, false};
    }
    for (s32 i = 0; i < count; i++) {
        if (entries[i].code == mED_CODE_SPACE) {
            draw_space(p, entries[i].color, entries[i].x, entries[i].y, entries[i].scale, entries[i].ring ? 0.75f : 1.0f);
        }
    }
    submenu->overlay->set_char_matrix_proc(game->graph);
    // draw_code skips spaces and blanks, so a space drawn as a model above is not drawn twice.
    for (s32 i = 0; i < count; i++) draw_code(game, entries[i].code, entries[i].color, entries[i].x, entries[i].y,
                                              entries[i].scale);
}

void mED_editor_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    const Edit_Overlay* ed = submenu->overlay->editor_ovl;
    if (ed == nullptr || play == nullptr) return;
    const f32 x = info->position[0], y = info->position[1];
    // In Korean mode another drawing takes the place of the keyboard and ring, at the same
    // position.
    if (g_pc_ko_mode) {
        submenu->overlay->set_char_matrix_proc(play->game.graph);
        pc_ko_editor_draw(&play->game, x, y);
    } else {
        mED_KeyDraw(play->game.graph, ed, play->game.pads[0].now.button, x, y);
        mED_StringsDraw(submenu, play, ed, x, y);
    }
    // The address book's name tags above the keyboard, when it set them
    // aside for this.
    const Address_Overlay* ad = submenu->overlay->address_ovl;
    if (info->return_kind == mSM_OVL_ADDRESS && ad != nullptr && ad->tag_list != nullptr) {
        gfx_buf_append(gfx_buf_overlay(play->game.graph), 0xDE000000u, gfx_addr(ad->tag_list));
    }
}

void mED_cursol_draw(Submenu* submenu, Game_play* play, f32 x, f32 y) {
    const Edit_Overlay* ed = submenu->overlay->editor_ovl;
    if (ed == nullptr || play == nullptr) return;
    // The cursor fades out and back in over 40 frames: timer 0 gives alpha 255, 10 gives 127, 20
    // gives 0 and 30 gives 127 again.
    const s32 f = ed->blink_timer <= 20 ? ed->blink_timer : 40 - ed->blink_timer;
    const s32 alpha = (5100 - 255 * f) / 20;
    mFont_SetMarkChar(&play->game, 2, 195, 80, 80, static_cast<u8>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha), x, y,
                      1.0f, 1.0f, 0, 0);
}

// The end mark in the cell after the text, at a text place.
void mED_endCode_draw(Submenu* submenu, Game_play* play, f32 x, f32 y) {
    if (play == nullptr || submenu->overlay->editor_ovl == nullptr) return;
    mSM_Pen p(play->game.graph);
    p.at(x - 160.0f + 6.0f, 120.0f - y - 8.0f);
    p.model(lat_sousa_endT_model);
}

// ---- the program ----
void mED_editor_ovl_init(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    Edit_Overlay* ed = submenu->overlay->editor_ovl;
    submenu->overlay->chg_base_proc(info, 7);
    const s32 kind = info->param1;
    // The overlay may be kept from an earlier opening, so the flag is cleared before the one kind
    // that needs it sets it.
    ed->alpha_only = 0;
    if (kind == mED_KIND_HBOARD || kind == mED_KIND_LEDIT || kind == mED_KIND_TITLE) {
        sAdo_SysTrgStart(89);
    } else if (kind == mED_KIND_LEDIT_ALPHA) {
        // The kind limited to letters must start on a page that Y can reach with alpha_only.
        ed->char_set = mED_SET_ALPHABET;
        ed->alpha_only = 1;
        sAdo_SysTrgStart(89);
    }
}

void mED_editor_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mED_editor_ovl_move;
    submenu->overlay->draw_proc = mED_editor_ovl_draw;
}

void mED_editor_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // The state is zeroed only when no overlay exists. If the editor is opened again without a
    // destruct, its state carries over into mED_init.
    if (ovl->editor_ovl == nullptr) {
        std::memset(&edit_ovl_data, 0, sizeof(edit_ovl_data));
        ovl->editor_ovl = &edit_ovl_data;
    }
    Menu_info* info = info_of(submenu);
    // Must come before mED_editor_ovl_init, so that the alphabet page chosen there stands.
    mED_init(submenu, info);
    mED_editor_ovl_init(submenu);
    mED_editor_ovl_set_proc(submenu);
    ovl->editor_ovl->end_code_draw = mED_endCode_draw;
    ovl->editor_ovl->cursor_draw = mED_cursol_draw;
    // A count left from an earlier opening would let unit 263 delete text that was not being
    // composed.
    mED_pc_preedit_len = 0;
    const s32 kind = info->param1;
    // Tells the typing layer what kind of text is edited: 2 for a password, 1 for letters only and
    // 0 for the rest.
    pc_typing_editor_open(kind == mED_KIND_PW_MAKE || kind == mED_KIND_PW_CHK ? 2
                          : kind == mED_KIND_LEDIT_ALPHA                    ? 1
                                                                            : 0);
}

void mED_editor_ovl_destruct(Submenu* submenu) {
    // The cursor, end mark and editor drawing test this pointer and draw nothing once it is null.
    submenu->overlay->editor_ovl = nullptr;
    pc_typing_editor_close();
}

// The keyboard's display lists and its letter texture's palette, from the disc.
alignas(16) u8 lat_letter30_tex[32];
PC_DATA_OBJECT(lat_letter30_tex);
// mED_KeyDraw passes this list and the two below with their sizeof, so the array sizes decide how
// much is handed on.
alignas(16) u8 lat_sousa_2cycle_combine[40];
PC_DATA_OBJECT(lat_sousa_2cycle_combine);
alignas(16) u8 lat_sousa_other_combine[24];
PC_DATA_OBJECT(lat_sousa_other_combine);
alignas(16) u8 lat_sousa_word_combine[24];
PC_DATA_OBJECT(lat_sousa_word_combine);
