// The film window: the message box walks the message table, the choice box
// asks, and the card steps run the SD services to their answer, never
// sooner than the shortest card step.
#include "m_film_ovl.h"
#include "m_submenu_programs.h"
#include "submenu_neighbours.h"

#include "Kervane/kervwrap.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "m_submenu_draw.h"
#include "libvinery/dlemu/dlemu_texcache.h"
#include "message/m_font.h"
#include "message/m_msg.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "pc_port_services.h"
#include "save/m_card_sd.h"
#include "sound/s_audio.h"

#include <cstdint>
#include <cstring>

// Keeps the window's state in one static Film_Overlay, which construct clears and binds to the
// submenu and which the move and draw routines then work on. A stored picture is first read and
// converted in the wait state, while a fresh one goes straight to play. During play two small step
// machines run each frame, the choice box and then the message box, and they meet in sel_step and
// answer. Message numbers index a table whose entries say what follows, so the conversation's path
// lies mostly in data. Drawing changes none of this state; it paints from the scales, counts and
// steps that the move routine left.
Film_Overlay fl_ovl_data;

// Each row holds one line of at most 32 bytes. A row that starts with 0 counts as absent, and a
// completely filled row needs no ending 0, since own_length stops at the row size.
u8 fl_strb_text[mFL_MSG_NUM][mFL_MSG_LINES][mFL_LINE_LEN];
PC_DATA_OBJECT(fl_strb_text);
u8 fl_selb_text[mFL_SEL_KINDS][mFL_SEL_ANSWERS][mFL_ANSWER_LEN];
PC_DATA_OBJECT(fl_selb_text);

// These tables are what typing, layout and drawing read, never the raw text rows. They hold
// pointers and lengths only, so mFL_setup_texts must have run before a message is shown.
mFL_text fl_strb_lines[mFL_MSG_NUM][mFL_MSG_LINES];
mFL_text fl_selb_lines[mFL_SEL_KINDS][mFL_SEL_ANSWERS];

// The photo frame, the picture shown in it when there is no photo, the
// message box and the choice box, from the disc.
mSM_MODEL_OBJECT(fil_win_wakuT_model);
mSM_MODEL_OBJECT(fil_win_errT_model);
mSM_MODEL_OBJECT(fil_win_mesT_model);
mSM_MODEL_OBJECT(fil_win_selT_model);

// Action 0 enters step target without a button. Actions 1, 2 and 3 open choice kind target.
// Actions 4, 5 and 6 show message a when drive, format_flag or opened_mode1 is set, and message
// target otherwise. Action 7 closes and 8 shows target. For example, message 0 is (2, 1, 0, 1,
// -1): it opens choice kind 0, whose first answer shows message 1 and whose other answer closes
// the window; message 1 has action 0 and so starts the save.
#define M(lines, action, target, a, b) {lines, action, target, a, b}
// Line count, action, target, a, b (-1 closes).
const mFL_message fl_strb_str_data[mFL_MSG_NUM] = {
    M(2, 1, 0, 1, -1),  M(2, 0, mFL_STRB_SAVE, 0, 0), M(1, 7, 0, 0, 0),   M(4, 4, 32, 33, 0),
    M(4, 6, 30, 45, 0), M(7, 1, 1, 31, 6),            M(6, 0, mFL_STRB_FORMAT, 0, 0), M(1, 8, 31, 0, 0),
    M(2, 1, 0, 6, 31),  M(6, 8, 30, 0, 0),            M(2, 7, 0, 0, 0),   M(2, 7, 0, 0, 0),
    M(7, 8, 30, 0, 0),  M(7, 8, 30, 0, 0),            M(2, 8, 5, 0, 0),   M(2, 8, 5, 0, 0),
    M(2, 8, 9, 0, 0),   M(2, 8, 9, 0, 0),             M(1, 4, 19, 20, 0), M(2, 8, 34, 0, 0),
    M(2, 8, 34, 0, 0),  M(1, 8, 4, 0, 0),             M(1, 8, 4, 0, 0),   M(2, 6, 25, 45, 0),
    M(2, 6, 25, 45, 0), M(2, 8, 30, 0, 0),            M(2, 4, 13, 12, 0), M(2, 4, 13, 12, 0),
    M(2, 6, 31, 45, 0), M(2, 6, 31, 45, 0),           M(2, 5, 31, 8, 0),  M(2, 1, 0, 1, 10),
    M(2, 8, 30, 0, 0),  M(2, 8, 30, 0, 0),            M(2, 8, 30, 0, 0),  M(4, 4, 36, 37, 0),
    M(2, 8, 30, 0, 0),  M(2, 8, 30, 0, 0),            M(4, 6, 39, 47, 0), M(1, 2, 2, 0, 0),
    M(2, 8, 39, 0, 0),  M(1, 3, 3, 42, 0),            M(6, 0, mFL_STRB_ERASE, 0, 0), M(1, 7, 0, 0, 0),
    M(1, 8, 45, 0, 0),  M(2, 7, 0, 0, 0),             M(2, 8, 47, 0, 0),  M(1, 3, 3, 42, 0),
};
#undef M
// The count bounds the cursor and sets the box height, and count - 1 is the answer that B picks.
// It must not exceed mFL_SEL_ANSWERS, or the answer table and the three draw offsets would be read
// past their ends.
const u8 fl_selb_answers[mFL_SEL_KINDS] = {2, 2, 2, 3};

namespace {
enum {
    SE_TEXT_NEXT = 11,
    SE_CHOICE_OPEN = 12,
    SE_CHOICE_MOVE = 1,
    SE_BOX_OPEN = 0x8004,
    SE_CLOSE = 0x8005,
    SE_CARD_LOOP = 71,
    KEY_A = 0x8000,
    KEY_B = 0x4000,
    KEY_START = 0x1000,
    KEY_UP = mSM_TRIG_UP | 0x0800,
    KEY_DOWN = mSM_TRIG_DOWN | 0x0400,
    // The delay is lowered before it is tested, so the first character of a block appears on the
    // 23rd typing frame and later ones on every second frame.
    FIRST_CHAR_DELAY = 23,
    NEXT_CHAR_DELAY = 2,
    RESULT_WAIT = mSD_RESULT_WAIT,
};
// A converted picture may take at most one full capture (640 x 480 at two
// bytes a pixel) behind a 32-byte image header.
constexpr u32 kConvertedTexMax = 640u * 480u * 2u;
// 614400 bytes of texels and 32 of header make 614432. The converter gets this as its limit, and
// the result is checked against the same figure.
constexpr u32 kConvertedMax = kConvertedTexMax + 32u;

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_FILM]; }
Film_Overlay* work_of(Submenu* submenu) { return submenu->overlay->film_ovl; }
s32 trigger(Submenu* submenu) { return submenu->overlay->trigger; }
bool next_pressed(Submenu* submenu) { return (trigger(submenu) & (KEY_A | KEY_B | KEY_START)) != 0; }

s32 line_length(s32 msg, s32 line) { return static_cast<s32>(fl_strb_lines[msg][line].length); }
const u8* line_text(s32 msg, s32 line) { return fl_strb_lines[msg][line].text; }

// The present lines of a message, in order; how many.
s32 present_lines(s32 msg, s32 out[mFL_MSG_LINES]) {
    // The result holds table indices, so first_line and the shown counts refer to positions in
    // out, not to rows of the table. With rows 0 and 2 filled and row 1 empty, out becomes {0, 2}
    // and the count is 2.
    s32 n = 0;
    const s32 count = fl_strb_str_data[msg].lines;
    for (s32 i = 0; i < count && i < mFL_MSG_LINES; i++) {
        if (line_length(msg, i) > 0) out[n++] = i;
    }
    return n;
}

void mFL_strb_setupStep(Submenu* submenu, Film_Overlay* fl, s32 step);

// Starts the block of up to two lines at first_line. With five present lines, first_line 2 gives
// two lines and end 0, since 4 is below 5; first_line 4 gives one line and end 1. A message with
// no present line gets zero lines and end 1, so it completes on its first typing pass and its
// action still runs.
void set_block(Film_Overlay* fl) {
    s32 lines[mFL_MSG_LINES];
    const s32 n = present_lines(fl->msg, lines);
    const s32 left = n - fl->first_line;
    fl->lines = left >= 2 ? 2 : left > 0 ? left : 0;
    fl->shown[0] = fl->shown[1] = 0;
    fl->delay = FIRST_CHAR_DELAY;
    fl->done = 0;
    fl->end = fl->first_line + 2 >= n ? 1 : 0;
    fl->acted = 0;
}

// A number outside the table leaves msg at -1, which the read step and the text drawing both take
// as nothing to do. The step is not changed here; callers set it themselves.
void mFL_setup_strb_strings(Film_Overlay* fl, s32 msg) {
    if (msg < 0 || msg >= mFL_MSG_NUM) {
        fl->msg = -1;
        return;
    }
    fl->msg = msg;
    fl->first_line = 0;
    set_block(fl);
}

// Shows a message and reads it.
void show(Submenu* submenu, Film_Overlay* fl, s32 msg) {
    // A negative number is how the table ends a conversation: the -1 in message 0 closes the
    // window here, without the closing sound.
    if (msg < 0) {
        mFL_strb_setupStep(submenu, fl, mFL_STRB_CLOSE_SE_OFF);
        return;
    }
    mFL_setup_strb_strings(fl, msg);
    mFL_strb_setupStep(submenu, fl, mFL_STRB_READ);
}

// ---- the choice box ----
void mFL_selb_setupStep(Film_Overlay* fl, s32 step) {
    // Opening puts the cursor back on the first answer and works out the box size once; drawing
    // reuses that size for as long as the box is up. The size depends on sel_kind, so the kind has
    // to be stored before this call.
    fl->sel_step = step;
    if (step == mFL_SELB_OPEN) {
        fl->answer = 0;
        mFL_selb_size(fl->sel_kind, fl->sel_size);
        sAdo_SysTrgStart(SE_CHOICE_OPEN);
    }
}

void open_choice(Film_Overlay* fl, s32 kind) {
    fl->sel_kind = kind >= 0 && kind < mFL_SEL_KINDS ? kind : 0;
    mFL_selb_setupStep(fl, mFL_SELB_OPEN);
}

// In kinds 0, 2 and 3 the last answer plays SE_CLOSE, the same sound B makes. Kind 1 has it on the
// first answer instead.
u16 close_sound(s32 kind, s32 answer) {
    switch (kind) {
        case 0: return answer == 0 ? 2 : SE_CLOSE;
        case 1: return answer == 0 ? SE_CLOSE : 2;
        case 2: return answer == 0 ? 51 : SE_CLOSE;
        default: return answer == 0 ? 1077 : answer == 1 ? 51 : SE_CLOSE;
    }
}

void mFL_selb_proc(Submenu* submenu, Film_Overlay* fl) {
    switch (fl->sel_step) {
        case mFL_SELB_OPEN:
            // Eleven steps of 0.098 reach 1.078, which is cut to 1, so opening takes 11 frames.
            // Closing from 1 takes 11 as well. Input is read only in the select step between them.
            fl->sel_scale += 0.098f;
            if (fl->sel_scale >= 1.0f) {
                fl->sel_scale = 1.0f;
                fl->sel_step = mFL_SELB_SELECT;
            }
            break;
        case mFL_SELB_SELECT: {
            const s32 t = trigger(submenu);
            const s32 last = fl_selb_answers[fl->sel_kind] - 1;
            // A is tested first and wins when both buttons arrive together. B stands for the last
            // answer, except in kind 1, where it does nothing: message 5 opens that kind, and its
            // last answer leads to message 6, which starts the format.
            if (t & KEY_A) {
                sAdo_SysTrgStart(close_sound(fl->sel_kind, fl->answer));
                fl->sel_step = mFL_SELB_CLOSE;
            } else if ((t & KEY_B) && fl->sel_kind != 1) {
                fl->answer = last;
                sAdo_SysTrgStart(SE_CLOSE);
                fl->sel_step = mFL_SELB_CLOSE;
                // The message box must not take the same press.
                submenu->overlay->trigger &= ~KEY_B;
                fl->drop_b = 1;
            } else if (t & KEY_UP) {
                if (fl->answer > 0) {
                    fl->answer--;
                    sAdo_SysTrgStart(SE_CHOICE_MOVE);
                }
            } else if (t & KEY_DOWN) {
                if (fl->answer < last) {
                    fl->answer++;
                    sAdo_SysTrgStart(SE_CHOICE_MOVE);
                }
            }
            break;
        }
        case mFL_SELB_CLOSE:
            fl->sel_scale -= 0.098f;
            if (fl->sel_scale <= 0.0f) {
                fl->sel_scale = 0.0f;
                fl->sel_step = mFL_SELB_NONE;
            }
            break;
        default: break;
    }
}

// ---- typing ----
void mFL_strb_string_proc(Submenu* submenu, Film_Overlay* fl) {
    // Typing waits for the box to reach full size. Once done is set this returns at once, so a
    // later B press is left in the trigger and can move the message on.
    if (fl->scale < 1.0f || fl->msg < 0 || fl->done) return;
    s32 lines[mFL_MSG_LINES];
    present_lines(fl->msg, lines);
    if (trigger(submenu) & KEY_B) {
        // B fills both lines of the block in one go. Clearing B from the trigger afterwards keeps
        // the same press from also turning the block or running the action later in this frame.
        for (s32 i = 0; i < fl->lines; i++) fl->shown[i] = line_length(fl->msg, lines[fl->first_line + i]);
        submenu->overlay->trigger &= ~KEY_B;  // the completing press moves nothing on
    } else if (--fl->delay <= 0) {
        fl->delay = NEXT_CHAR_DELAY;
        for (s32 i = 0; i < fl->lines; i++) {
            const s32 line = lines[fl->first_line + i];
            if (fl->shown[i] >= line_length(fl->msg, line)) continue;
            const u8* c = line_text(fl->msg, line) + fl->shown[i];
            // -2 means that no voice has been looked up yet. It differs from the -1 handed to
            // pc_ko_voice, so a Korean character that comes back with -1 stays silent instead of
            // being looked up again by its first byte.
            s32 voice = -2;
            if (g_pc_ko_mode && fl->shown[i] + 1 < line_length(fl->msg, line) && pc_ko_is_pair(c)) {
                // A Korean character comes whole, with its own voice.
                voice = pc_ko_voice(c, -1);
                // shown counts bytes, so a two-byte character needs this extra step. Stopping
                // between the two bytes would hand the font half a character.
                fl->shown[i]++;
            }
            fl->shown[i]++;
            if (voice == -2) voice = mMsg_sound_voice_get(*c);
            if (voice >= 0) sAdo_VoiceSe(static_cast<u8>(voice), 0, 32);
            // One character is added per tick. The second line starts only when the first is full,
            // because full lines are skipped above.
            break;
        }
    }
    // Completion is tested on every pass, so done is set in the same frame as the last character.
    // Resetting blink makes the waiting mark fade in from its dark end.
    bool complete = true;
    for (s32 i = 0; i < fl->lines; i++) {
        if (fl->shown[i] < line_length(fl->msg, lines[fl->first_line + i])) complete = false;
    }
    if (complete) {
        fl->done = 1;
        fl->blink = 0.0f;
    }
}

// The action of the message whose last block is complete.
void run_action(Submenu* submenu, Film_Overlay* fl) {
    const mFL_message& m = fl_strb_str_data[fl->msg];
    // Action 0 comes before the button test because messages 1, 6 and 42 must start their card
    // work as soon as their text is complete.
    if (m.action == 0) {
        mFL_strb_setupStep(submenu, fl, m.target);
        return;
    }
    if (!next_pressed(submenu)) return;
    switch (m.action) {
        // The choice box has to be opened before the step changes. choice_wait takes sel_step
        // mFL_SELB_NONE as an answer already given, so a box left unopened would be answered with
        // an old value.
        case 1: open_choice(fl, m.target); mFL_strb_setupStep(submenu, fl, mFL_STRB_SELECT); break;
        case 2: open_choice(fl, m.target); mFL_strb_setupStep(submenu, fl, mFL_STRB_SELECT_PREVIEW); break;
        case 3: open_choice(fl, m.target); mFL_strb_setupStep(submenu, fl, mFL_STRB_SELECT_ERASE); break;
        case 4: sAdo_SysTrgStart(SE_TEXT_NEXT); show(submenu, fl, fl->drive != 0 ? m.a : m.target); break;
        case 5: sAdo_SysTrgStart(SE_TEXT_NEXT); show(submenu, fl, fl->format_flag ? m.a : m.target); break;
        case 6: sAdo_SysTrgStart(SE_TEXT_NEXT); show(submenu, fl, fl->opened_mode1 ? m.a : m.target); break;
        // No sound is played here, since entering mFL_STRB_CLOSE plays the closing one.
        case 7: mFL_strb_setupStep(submenu, fl, mFL_STRB_CLOSE); break;
        case 8: sAdo_SysTrgStart(SE_TEXT_NEXT); show(submenu, fl, m.target); break;
        default: break;
    }
}

void mFL_strb_str_line_end_wait(Submenu* submenu, Film_Overlay* fl) {
    if (fl->msg < 0) return;
    mFL_strb_string_proc(submenu, fl);
    if (!fl->done) return;
    if (!fl->end) {
        if (next_pressed(submenu)) {
            sAdo_SysTrgStart(SE_TEXT_NEXT);
            // first_line moves on by two present lines and set_block starts the typing afresh. The
            // button is looked at only after done is set, so a block cannot be skipped half typed
            // by A or START.
            fl->first_line += 2;
            set_block(fl);
        }
        return;
    }
    run_action(submenu, fl);
}

// ---- choice waits ----
void choice_wait(Submenu* submenu, Film_Overlay* fl) {
    // The answer is used only when the box has shrunk away completely; answer keeps its value
    // through the closing.
    if (fl->sel_step != mFL_SELB_NONE) return;
    const mFL_message& m = fl_strb_str_data[fl->msg];
    const s32 answer = fl->answer;
    switch (fl->step) {
        case mFL_STRB_SELECT: show(submenu, fl, answer == 0 ? m.a : m.b); break;
        case mFL_STRB_SELECT_PREVIEW:
            submenu->result_value = answer == 0 ? 1 : 0;
            mFL_strb_setupStep(submenu, fl, mFL_STRB_CLOSE_SE_OFF);
            break;
        case mFL_STRB_SELECT_ERASE:
            // The last answer gives 0 and the first two give 1. The first also goes on to message
            // 42, which starts the erase; if that succeeds, card_step raises the value to 2, and
            // if it fails the 1 stays.
            submenu->result_value = answer == 2 ? 0 : 1;
            if (answer == 0) show(submenu, fl, m.a);
            else mFL_strb_setupStep(submenu, fl, mFL_STRB_CLOSE_SE_OFF);
            break;
        default: break;
    }
}

// ---- card steps ----
void mFL_setup_card_proc_before(Film_Overlay* fl) {
    // service holds what the card call last answered and result what the window accepts. Both
    // start at the waiting value, so card_step begins by calling the service. The looping sound
    // started here runs until mFL_setup_card_proc_after stops it.
    fl->card_busy = 1;
    fl->result = RESULT_WAIT;
    fl->service = RESULT_WAIT;
    fl->wait = mFL_CARD_WAIT;
    sAdo_SysLevStart(SE_CARD_LOOP);
}

void mFL_setup_card_proc_after(Film_Overlay* fl) {
    fl->card_busy = 0;
    sAdo_SysLevStop(SE_CARD_LOOP);
}

void card_step(Submenu* submenu, Film_Overlay* fl) {
    if (fl->card_busy) {
        // The service is called once a frame until it gives a real answer and then not again, so
        // finished work is not started a second time while the minimum wait runs out.
        if (fl->service == RESULT_WAIT) {
            switch (fl->step) {
                case mFL_STRB_SAVE: fl->service = mCD_SaveTiff_sdcard_bg(); break;
                case mFL_STRB_ERASE: fl->service = mSD_tiff_picno_remove(info_of(submenu)->param2); break;
                case mFL_STRB_FORMAT:
                    // The format starts only once the shortest wait is over.
                    if (fl->wait <= 0) fl->service = mSD_sdcard_format();
                    break;
                default: break;
            }
        }
        if (fl->wait > 0) fl->wait--;
        // An early answer is held back in service. A save that answers on frame 10 is accepted on
        // frame 112, when wait has come down from 112 to 0. The format is first called on frame
        // 113, so its answer is accepted as soon as it arrives.
        if (fl->service != RESULT_WAIT && fl->wait <= 0) {
            fl->result = fl->service;
            mFL_setup_card_proc_after(fl);
            pc_log("[PC] film: card step %d answered %d\n", fl->step, fl->result);
        }
        return;
    }
    if (!next_pressed(submenu)) return;
    sAdo_SysTrgStart(SE_TEXT_NEXT);
    const s32 drive = mCsd_nowdrive_get();
    const s32 step = fl->step;
    const s32 result = fl->result;
    // The drive is kept for messages further on, where action 4 chooses between two texts by it.
    // format_flag does the same for action 5: message 30 leads to 31 after a save and to 8 after a
    // format.
    if (step == mFL_STRB_SAVE || step == mFL_STRB_FORMAT) fl->drive = drive;
    if (step == mFL_STRB_SAVE) {
        fl->format_flag = 0;
        if (result == 40) fl->drive = 1;
        if (result == 48) fl->drive = 0;
    } else if (step == mFL_STRB_FORMAT) {
        fl->format_flag = 1;
    } else if (step == mFL_STRB_ERASE && result == 0) {
        submenu->result_value = 2;
    }
    const s32 msg = mFL_card_result_msg(step, result, drive);
    pc_log("[PC] film: outcome message %d\n", msg);
    show(submenu, fl, msg);
}

void box_close(Submenu* submenu, Film_Overlay* fl) {
    // The box shrinks over about 18 frames. msg is cleared only at the end so that the text
    // shrinks with the box, and step mFL_STRB_NONE is what tells mFL_strb_proc that the window is
    // finished.
    fl->scale -= 1.0f / 18.0f;
    if (fl->scale > 0.0f) return;
    fl->scale = 0.0f;
    fl->step = mFL_STRB_NONE;
    pc_log("[PC] film: closed on message %d (result %d)\n", fl->msg, submenu->result_value);
    fl->msg = -1;
}

void mFL_strb_open(Submenu* submenu, Film_Overlay* fl) {
    fl->scale += 1.0f / 18.0f;
    if (fl->scale < 1.0f) return;
    fl->scale = 1.0f;
    const s32 next = fl->after_open;
    // The waiting message is set up only at full size, so no text shows while the box grows. Mode
    // 0 has none pending and goes on to the card check, which picks the first message itself.
    if (fl->pending >= 0) {
        mFL_setup_strb_strings(fl, fl->pending);
        fl->pending = -1;
    }
    mFL_strb_setupStep(submenu, fl, next);
}

void mFL_strb_chk_card_exist(Submenu* submenu, Film_Overlay* fl) {
    const s32 card = mCsd_exitence_chk();
    // -1 means the probe has not answered yet, so it is asked again next frame. An answer of 1
    // leads to message 0, which offers to save; any other leads to message 11, which closes.
    if (card == -1) return;
    show(submenu, fl, card == 1 ? 0 : 11);
}

// Entering a step through here also starts its sound or its card work. Writing fl->step directly
// skips both, so a card step set that way would run without its wait and result being reset.
void mFL_strb_setupStep(Submenu*, Film_Overlay* fl, s32 step) {
    fl->step = step;
    switch (step) {
        case mFL_STRB_OPEN: sAdo_SysTrgStart(SE_BOX_OPEN); break;
        case mFL_STRB_SAVE: case mFL_STRB_FORMAT: case mFL_STRB_ERASE: mFL_setup_card_proc_before(fl); break;
        case mFL_STRB_CLOSE: sAdo_SysTrgStart(SE_CLOSE); break;
        default: break;
    }
}

// Runs the message box; true once it has closed.
bool mFL_strb_proc(Submenu* submenu, Film_Overlay* fl) {
    switch (fl->step) {
        case mFL_STRB_OPEN: mFL_strb_open(submenu, fl); break;
        case mFL_STRB_CHK_CARD: mFL_strb_chk_card_exist(submenu, fl); break;
        case mFL_STRB_READ: mFL_strb_str_line_end_wait(submenu, fl); break;
        case mFL_STRB_SELECT: case mFL_STRB_SELECT_PREVIEW: case mFL_STRB_SELECT_ERASE: choice_wait(submenu, fl); break;
        case mFL_STRB_SAVE: case mFL_STRB_FORMAT: case mFL_STRB_ERASE: card_step(submenu, fl); break;
        case mFL_STRB_CLOSE: case mFL_STRB_CLOSE_SE_OFF:
            box_close(submenu, fl);
            return fl->step == mFL_STRB_NONE;
        default: break;
    }
    return false;
}

// ---- the window's steps ----
void mFL_move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }

// Reads the stored picture (modes 1 and 2) and chooses the first message.
void mFL_move_Wait(Submenu* submenu, Menu_info* info) {
    Film_Overlay* fl = work_of(submenu);
    const bool mode1 = fl->mode_kind == 1;
    // Starting from 43 sends a missing buffer down the same path as a read that answers 43, ending
    // in message 38.
    s32 r = 43;  // no buffer to read into: the read has failed
    if (fl->read_buf != nullptr) {
        r = mSD_sdcard_tiff_read(fl->read_buf, mFL_READ_MAX, info->param2);
        if (r == RESULT_WAIT) return;
    }
    pc_log("[PC] film: picture %d read: %d\n", info->param2, r);
    s32 msg;
    if (r == 0) {
        const uintptr_t end = reinterpret_cast<uintptr_t>(fl->read_buf) + mFL_READ_MAX;
        // The converted image goes behind the read area, rounded up to 32 bytes. 933120 is a
        // multiple of 32, so an aligned buffer leaves no gap, while one starting 4 bytes past a
        // boundary leaves 28. The buffer must therefore hold up to 933120 + 31 + 614432 bytes.
        u8* image = reinterpret_cast<u8*>((end + 31u) & ~static_cast<uintptr_t>(31u));
        void* tex = nullptr;
        if (mSD_TiffToRGB565(fl->read_buf, image, kConvertedMax)) {
            tex = mSD_Get_tex_p_inResTIMG(image);
            const u32 size = mSD_Get_tex_size_inResTIMG(image);
            const u8* t = static_cast<const u8*>(tex);
            // A picture that does not fit the space behind the read area
            // is no picture.
            if (t == nullptr || size == 0 || size > kConvertedTexMax || t < image ||
                t + size > image + kConvertedMax) {
                pc_log("[PC] film: picture %d does not fit its buffer\n", info->param2);
                tex = nullptr;
            }
        }
        if (tex != nullptr) {
            fl->picture = tex;
            texture_cache_data_and_bss_clear();
            // Message 41 leads to the three-answer choice that can erase. Message 39 leads to a
            // choice that only sets the result value.
            msg = mode1 ? 41 : 39;
        } else {
            msg = 38;
        }
    } else if (r == 43) {
        msg = 38;
    } else {
        msg = mode1 ? 46 : 40;
    }
    fl->pending = msg;
    mFL_strb_setupStep(submenu, fl, mFL_STRB_OPEN);
    submenu->overlay->chg_base_proc(info, 1);
}

void mFL_move_Play(Submenu* submenu, Menu_info* info) {
    Film_Overlay* fl = work_of(submenu);
    // The choice box runs first, so a choice that finishes closing is acted on by the message box
    // in the same frame, and a B press it has used is already gone from the trigger.
    mFL_selb_proc(submenu, fl);
    if (mFL_strb_proc(submenu, fl)) submenu->overlay->chg_base_proc(info, 0);
    fl->drop_b = 0;
}

void mFL_move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

typedef void (*mFL_STATE_PROC)(Submenu*, Menu_info*);
// Indexed by the window's proc_status. Slot 3 has no handler, so callers must test for null.
const mFL_STATE_PROC state_procs[5] = {mFL_move_Move, mFL_move_Play, mFL_move_Wait, nullptr, mFL_move_End};
}  // namespace

// Results 37 and 50 are handled alike for all steps; the rest depend on the step, and where texts
// come in pairs the second is for a nonzero drive. A save answering 36 on drive 1 gives message
// 17, which leads through 9 and 30 to 31, where the player may try again. Unlisted results fall to
// a default, so an answer always has a message.
s32 mFL_card_result_msg(s32 step, s32 result, s32 drive) {
    const bool b = drive != 0;
    if (result == 37) return b ? 22 : 21;
    if (result == 50) return b ? 24 : 23;
    if (step == mFL_STRB_SAVE) {
        switch (result) {
            case 0: return 2;
            case 33: return 10;
            case 34: return 3;
            case 35: return b ? 15 : 14;
            case 36: return b ? 17 : 16;
            case 40: case 48: return b ? 27 : 26;
            case 41: case 46: return b ? 29 : 28;
            case 51: return 35;
            default: return 10;
        }
    }
    if (step == mFL_STRB_FORMAT) {
        switch (result) {
            case 33: return 7;
            case 34: return 3;
            default: return 18;
        }
    }
    switch (result) {
        case 0: return 43;
        case 34: return 44;
        default: return b ? 29 : 28;
    }
}

// d measures width beyond two characters and e height beyond two answers. With a longest answer of
// 10 bytes and three answers, d is 1 and e is 0.5: the scales are about 1.0 and 0.843, the box
// moves by -35 and 10.03, and the text by -58 and -10.03. Two answers leave the vertical offsets
// at 0.
void mFL_selb_size(s32 kind, f32 out[6]) {
    if (kind < 0 || kind >= mFL_SEL_KINDS) kind = 0;
    const s32 n = fl_selb_answers[kind];
    s32 longest = 0;
    for (s32 i = 0; i < n; i++) {
        const s32 len = static_cast<s32>(fl_selb_lines[kind][i].length);
        if (len > longest) longest = len;
    }
    const f32 d = (12.0f * longest - 24.0f) / 96.0f;
    const f32 e = 16.0f * (n - 2) / 32.0f;
    out[0] = 0.41666f + 0.58333f * d;
    out[1] = 0.6857f + 0.3143f * e;
    out[2] = -35.0f * d;
    out[3] = 20.057f * e;
    out[4] = -48.0f * d - 10.0f;
    out[5] = -20.057f * e;
}

void mFL_film_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = info_of(submenu);
    Film_Overlay* fl = work_of(submenu);
    ovl->shared_flag = 0;
    fl->msg = -1;
    fl->pending = -1;
    fl->result = RESULT_WAIT;
    // A mode outside 0 to 2 is treated as mode 0.
    fl->mode_kind = static_cast<u8>(info->param1 >= 0 && info->param1 <= 2 ? info->param1 : 0);
    fl->opened_mode1 = fl->mode_kind == 1 ? 1 : 0;
    if (fl->mode_kind == 0) {
        ovl->chg_base_proc(info, 1);
        fl->picture = getP_prbuf();
        fl->after_open = mFL_STRB_CHK_CARD;
        mFL_strb_setupStep(submenu, fl, mFL_STRB_OPEN);
        // The shutter asks the card probe first; opened any other way the
        // film asks it itself (a probe already asked keeps its answer).
        mCsd_exitence_chk_start();
    } else {
        // Modes 1 and 2 stay in the wait state while mFL_move_Wait reads the picture. It leaves
        // the first message in pending, which is why the box can go straight to reading once open.
        info->proc_status = mSM_OVL_PROC_WAIT;
        fl->read_buf = static_cast<u8*>(ZW_Get_SDCardBuffer_p());
        fl->after_open = mFL_STRB_READ;
    }
    // The film talks in the villagers' voices as the save's option has them,
    // beeping unless they are set to their third mode.
    sAdo_SetVoiceMode(Save_Get(voice_option) == 2 ? 2 : 1);
}

void mFL_film_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5 && state_procs[state] != nullptr) state_procs[state](submenu, info);
    // Fetched again after the state handler, since the window may have been torn down in it:
    // destruct sets film_ovl to null.
    Film_Overlay* fl = submenu->overlay != nullptr ? work_of(submenu) : nullptr;
    if (fl == nullptr) return;
    // The waiting mark blinks over 60 frames: 0 at the ends, 255 at 30.
    fl->blink += 1.0f;
    if (fl->blink >= 60.0f) fl->blink = 0.0f;
    // At blink 15 and at 45 the ratio is 0.5, giving an alpha of 127.
    const f32 tri = fl->blink <= 30.0f ? fl->blink / 30.0f : (60.0f - fl->blink) / 30.0f;
    fl->blink_alpha = static_cast<u8>(255.0f * tri);
}

// ---- drawing ----
namespace {
void mFL_set_strb_strings(Game_play* play, Film_Overlay* fl, f32 x, f32 y) {
    if (fl->msg < 0 || fl->scale <= 0.0f) return;
    s32 lines[mFL_MSG_LINES];
    present_lines(fl->msg, lines);
    const f32 s = fl->scale;
    for (s32 i = 0; i < fl->lines; i++) {
        if (fl->shown[i] <= 0) continue;
        // Menu y grows upwards and screen y downwards, so y is subtracted. At full size with the
        // window at rest, the text starts at 64 and its lines lie at 177 and 193; at half size it
        // starts at 112, drawn in towards the box's middle.
        mFont_SetLineStrings(&play->game, line_text(fl->msg, lines[fl->first_line + i]), fl->shown[i], 255, 255,
                             255, x + 160.0f - 96.0f * s, 193.0f - y - 16.0f * s + 16.0f * s * i, s, s, 255, 0, 0, 0);
    }
    // The mark means that a button is awaited, so it is hidden while text is typing, the card is
    // working or a choice box is up.
    if (fl->done && !fl->card_busy && fl->sel_step == mFL_SELB_NONE) {
        mFont_SetMarkChar(&play->game, 3, 0, 0, 255, fl->blink_alpha, 256.0f, 209.0f, 1.0f, 1.0f, 0, 0);
    }
}

void mFL_set_selb_strings(Game_play* play, Film_Overlay* fl, f32 x, f32 y) {
    if (fl->sel_step == mFL_SELB_NONE) return;
    const f32 s = fl->sel_scale;
    const f32 tx = x + 160.0f + fl->sel_size[4] * s;
    const f32 ty = 120.0f - y + fl->sel_size[5] * s;
    static const f32 offsets[3] = {-16.0f, 0.0f, 16.0f};
    for (s32 i = 0; i < fl_selb_answers[fl->sel_kind]; i++) {
        const u8* t = fl_selb_lines[fl->sel_kind][i].text;
        const s32 len = static_cast<s32>(fl_selb_lines[fl->sel_kind][i].length);
        const bool on = i == fl->answer;
        const f32 ly = ty + offsets[i] * s;
        if (len > 0) {
            mFont_SetLineStrings(&play->game, t, len, on ? 120 : 180, on ? 50 : 150, on ? 50 : 110, tx, ly, s, s, 255,
                                 0, 0, 0);
        }
        if (on && fl->sel_step == mFL_SELB_SELECT) {
            mFont_SetMarkChar(&play->game, 4, 0, 195, 185, 255, tx - 16.0f * s, ly, s, s, 0, 0);
        }
    }
}
}  // namespace

namespace {
// The picture inside the photo frame: the 640 x 480 RGB565 texture at half
// size in the middle of the 320 x 240 screen, moved with the window.
void mFL_set_film_frame_dl(Graph* graph, const Film_Overlay* fl, f32 x, f32 y) {
    if (fl->picture == nullptr) return;
    const s32 left = 80 + static_cast<s32>(x), top = 60 - static_cast<s32>(y);
    // Beyond these limits no part of the picture is on the screen. Returning here also keeps the
    // clipped corners within 0 to 319 and 0 to 239, which the packed coordinates below rely on.
    if (left <= -160 || left >= 320 || top <= -120 || top >= 240) return;
    const u32 ulx = static_cast<u32>(left < 0 ? 0 : left), uly = static_cast<u32>(top < 0 ? 0 : top);
    const u32 lrx = static_cast<u32>(left + 159 > 319 ? 319 : left + 159);
    const u32 lry = static_cast<u32>(top + 119 > 239 ? 239 : top + 119);
    // Four texels a screen unit; a cut-off left or top edge moves the first
    // texel (10.5 fixed point).
    const u32 s = (ulx - static_cast<u32>(left)) * 4u << 5, t = (uly - static_cast<u32>(top)) * 4u << 5;
    const u64 commands[][2] = {
        {0xE7000000u, 0},
        {0xEF200000u, 0},
        {0xFD95DE7Fu, gfx_addr(fl->picture)},  // RGB565, 640 x 480
        {0xD2F00000u, 0},
        {0xE4000000u | (lrx * 4u) << 12 | lry * 4u, (ulx * 4u) << 12 | uly * 4u},
        {0xE1000000u, s << 16 | t},
        {0xF1000000u, 0x40001000u},  // copy mode steps four texels at a time
        {0xE7000000u, 0},
        {0xDF000000u, 0},
    };
    constexpr u32 n = sizeof commands / sizeof commands[0];
    // The commands are placed at the tail of the opaque buffer, and the overlay buffer receives
    // just one command pointing to them. If there is no room, the picture is left out for this
    // frame.
    Gfx* nested = gfx_buf_tail(gfx_buf_opaque(graph), n);
    if (nested == nullptr) return;
    for (u32 i = 0; i < n; i++) {
        nested[i].w0 = static_cast<u32>(commands[i][0]);
        nested[i].w1 = commands[i][1];
    }
    gfx_buf_append(gfx_buf_overlay(graph), 0xDE000000u, gfx_addr(nested));
}
}  // namespace

namespace {
// A model at (x, y) of the menus' units, 16 to the unit, scaled (sx, sy).
void draw_at(Graph* graph, const Gfx* model, f32 x, f32 y, f32 sx, f32 sy) {
    Matrix_push();
    // The position is multiplied by 16 but not by sx and sy, so a growing box swells around its
    // own origin instead of sliding across the screen.
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    Matrix_scale(sx, sy, 1.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    // The matrix is restored before the null test so that the push is undone on both paths.
    Matrix_pull();
    if (mtx == nullptr) return;
    gfx_buf_append(gfx_buf_overlay(graph), 0xDA380003u, gfx_addr(mtx));
    mSM_draw_model(graph, model);
}
}  // namespace

void mFL_film_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    Film_Overlay* fl = work_of(submenu);
    if (play == nullptr || fl == nullptr) return;
    Graph* graph = play->game.graph;
    const f32 x = info->position[0], y = info->position[1];
    // The frame with the photo inside, or the error picture without one.
    draw_at(graph, fil_win_wakuT_model, x, y, 1.0f, 1.0f);
    if (fl->picture != nullptr) {
        mFL_set_film_frame_dl(graph, fl, x, y);
    } else {
        draw_at(graph, fil_win_errT_model, x, y, 1.0f, 1.0f);
    }
    if (fl->scale > 0.0f) draw_at(graph, fil_win_mesT_model, x, y - 77.0f, fl->scale, fl->scale);
    // draw_at loads a matrix of its own, so the character matrix has to be set again before text
    // is drawn. The same is done after the choice box below.
    submenu->overlay->set_char_matrix_proc(graph);
    mFL_set_strb_strings(play, fl, x, y);
    if (fl->sel_step != mFL_SELB_NONE && fl->sel_scale > 0.0f) {
        const f32 s = fl->sel_scale;
        draw_at(graph, fil_win_selT_model, x + 80.0f + fl->sel_size[2] * s, y - 72.0f + fl->sel_size[3] * s,
                fl->sel_size[0] * s, fl->sel_size[1] * s);
        submenu->overlay->set_char_matrix_proc(graph);
    }
    mFL_set_selb_strings(play, fl, x, y);
}

void mFL_film_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mFL_film_ovl_move;
    submenu->overlay->draw_proc = mFL_film_ovl_draw;
}

namespace {
// The length of a game text of at most n bytes, ended by 0.
u32 own_length(const u8* t, s32 n) {
    u32 len = 0;
    while (static_cast<s32>(len) < n && t[len] != 0) len++;
    return len;
}

// Where the Korean patch's data section points at the film's tables: a
// pointer to the messages' lines (message by message, 7 lines each) and one
// to the answers (kind by kind, 3 each), every entry a text pointer and its
// length. The game's module keeps these elsewhere; the places are this
// program's own, so a patch without them leaves the film's texts its own.
constexpr u32 kKoMessageLines = 394476;
constexpr u32 kKoAnswers = 394480;
constexpr s32 kKoEntry = 8;

void redirect_texts(mFL_text* texts, s32 count, u32 table, const u8* own, s32 own_size) {
    // Outside Korean mode the tables keep the texts they were just given.
    if (!g_pc_ko_mode) return;
    pc_ko_redirect_strings(reinterpret_cast<const void**>(&texts[0].text), &texts[0].length, sizeof(mFL_text), count,
                           pc_ko_data_target(table), kKoEntry);
    for (s32 i = 0; i < count; i++) {
        const u8* mine = own + static_cast<size_t>(i) * own_size;
        texts[i].length = pc_ko_text_fit(texts[i].text, texts[i].length, mine, own_length(mine, own_size));
    }
}
}  // namespace

void mFL_setup_texts(void) {
    for (s32 m = 0; m < mFL_MSG_NUM; m++)
        for (s32 l = 0; l < mFL_MSG_LINES; l++)
            fl_strb_lines[m][l] = {fl_strb_text[m][l], own_length(fl_strb_text[m][l], mFL_LINE_LEN)};
    for (s32 k = 0; k < mFL_SEL_KINDS; k++)
        for (s32 a = 0; a < mFL_SEL_ANSWERS; a++)
            fl_selb_lines[k][a] = {fl_selb_text[k][a], own_length(fl_selb_text[k][a], mFL_ANSWER_LEN)};
    // In Korean mode the patch's texts replace them.
    redirect_texts(&fl_strb_lines[0][0], mFL_MSG_NUM * mFL_MSG_LINES, kKoMessageLines, &fl_strb_text[0][0][0],
                   mFL_LINE_LEN);
    redirect_texts(&fl_selb_lines[0][0], mFL_SEL_KINDS * mFL_SEL_ANSWERS, kKoAnswers, &fl_selb_text[0][0][0],
                   mFL_ANSWER_LEN);
}

// The state is cleared only when none is bound, and that must happen before init, which reaches
// the state through film_ovl and sets only the fields that do not start at zero.
void mFL_film_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    mFL_setup_texts();
    if (ovl->film_ovl == nullptr) {
        std::memset(&fl_ovl_data, 0, sizeof fl_ovl_data);
        ovl->film_ovl = &fl_ovl_data;
    }
    mFL_film_ovl_init(submenu);
    mFL_film_ovl_set_proc(submenu);
}

void mFL_film_ovl_destruct(Submenu* submenu) {
    // The storage is static, so nothing is freed. Dropping the pointer is what makes the next
    // construct clear the state.
    submenu->overlay->film_ovl = nullptr;
    Msg_window* w = mMsg_Get_base_window_p();
    if (w != nullptr) mMsg_sound_spec_change_voice(w);
}
