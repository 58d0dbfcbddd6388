// The warning window (menu kind 16): a small notice over another menu that
// grows, waits for A, B or START and shrinks; kind 0 is a yes / no question
// whose answer it leaves in its Menu_info's param2.
#include "m_warning_ovl.h"
#include "m_submenu_draw.h"
#include "m_submenu_programs.h"
#include "frame/m_gfx_buf.h"

#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "sound/s_audio.h"

#include <cmath>
#include <cstring>

// Runs the notice window as a small state machine kept in its Menu_info. Construction claims the
// one static record, lets it start growing and installs the move and draw procs. While moving,
// scale_rate runs to one of its limits and the status then passes to next_proc_status: play after
// growing, end after shrinking. Play reads the trigger, settles the answer and starts the
// shrinking. Panel, cursor and text are all drawn from the same scale_rate, so they grow together,
// and param1 picks the layout from wr_win_data.
Warning_Overlay wr_ovl_data;

// The window panel and the answer cursor, from the disc image.
alignas(16) Gfx att_win_model[mSM_MODEL_GFX] = {{static_cast<u64>(0xDF000000u), 0}};
PC_DATA_OBJECT(att_win_model);
alignas(16) Gfx att_win_cursor_model[mSM_MODEL_GFX] = {{static_cast<u64>(0xDF000000u), 0}};
PC_DATA_OBJECT(att_win_cursor_model);

namespace {
constexpr u32 kMtxModelLoad = 0xDA380003u;
constexpr u32 kBlendColour = 0xF9000000u;
// The cursor's place over the yes and no options.
const f32 kOptionX[2] = {63.0f, 150.0f};
}  // namespace

// Indexed by scale_dir: 0 shrinks and 1 grows, a fifth of the full size each frame.
static const f32 add[2] = {-0.2f, 0.2f};

// ---- the warning kinds' lines ----
// The game's own lines are fixed texts in its font code: each text is a data
// object of its own that the disc fills (mWR_TEXT_LEN bytes, room for the
// longest line the window holds; spaces and zeros after a text are not
// drawn), and so is each kind's line table, which the program sets to the
// kind's layout and texts before the disc gives its own.

#define WR_TEXT(name) \
    u8 name[mWR_TEXT_LEN]; \
    PC_DATA_OBJECT(name)
WR_TEXT(wr_mailbox_mes0);
WR_TEXT(wr_mailbox_mes1);
WR_TEXT(wr_yes_mes);
WR_TEXT(wr_no_mes);
WR_TEXT(wr_pre_leave_mes0);
WR_TEXT(wr_pre_leave_mes1);
WR_TEXT(wr_money_mes0);
WR_TEXT(wr_money_mes1);
WR_TEXT(wr_pr_food_mes0);
WR_TEXT(wr_present_mes);
WR_TEXT(wr_pr_quest_mes0);
WR_TEXT(wr_put_max_furniture_mes0);
WR_TEXT(wr_put_max_furniture_mes1);
WR_TEXT(wr_put_furniture_mes0);
WR_TEXT(wr_put_furniture_mes1);
WR_TEXT(wr_put_item_mes0);
WR_TEXT(wr_put_item_mes1);
WR_TEXT(wr_put_plant_mes0);
WR_TEXT(wr_put_plant_mes1);
WR_TEXT(wr_hukubukuro_open_mes0);
WR_TEXT(wr_hukubukuro_open_mes1);
WR_TEXT(wr_present_mail_mes0);
WR_TEXT(wr_present_mail_mes1);
WR_TEXT(wr_write_mes0);
WR_TEXT(wr_write_mes1);
WR_TEXT(wr_music_mes0);
WR_TEXT(wr_music_mes1);
WR_TEXT(wr_music2_mes0);
WR_TEXT(wr_music2_mes1);
WR_TEXT(wr_original_mes0);
WR_TEXT(wr_original_mes1);
WR_TEXT(wr_original_mes2);
WR_TEXT(wr_put_sign_mes1);
WR_TEXT(wr_put_sign_other_mes0);
WR_TEXT(wr_put_sign_island_mes0);
WR_TEXT(wr_pr_card_mes0);
WR_TEXT(wr_lock_diary_mes0);
WR_TEXT(wr_lock_diary_mes1);
WR_TEXT(wr_put_ruvex_mes0);
WR_TEXT(wr_put_ruvex_mes1);
WR_TEXT(wr_pr_fork_mes0);
#undef WR_TEXT

// Gives the whole room of the text as its length; disc_line_length later cuts it down to what is
// to be drawn.
#define WR_LINE(x, y, text) {x, y, text, mWR_TEXT_LEN}
// The tables are not const because the disc's data is written over them.
#define WR_LINES(name, ...) \
    mWR_line_data name[] = {__VA_ARGS__}; \
    PC_DATA_OBJECT(name)
WR_LINES(wr_mailbox_line, WR_LINE(44, 27, wr_mailbox_mes0), WR_LINE(29, 7, wr_mailbox_mes1),
         WR_LINE(63, 7, wr_yes_mes), WR_LINE(150, -16, wr_no_mes));
WR_LINES(wr_pre_leave_line, WR_LINE(36, 32, wr_pre_leave_mes0), WR_LINE(30, 8, wr_pre_leave_mes1));
WR_LINES(wr_money_line, WR_LINE(32, 30, wr_money_mes0), WR_LINE(36, 8, wr_money_mes1));
WR_LINES(wr_pr_food_line, WR_LINE(48, 27, wr_pr_food_mes0), WR_LINE(33, 8, wr_present_mes));
WR_LINES(wr_pr_quest_line, WR_LINE(49, 26, wr_pr_quest_mes0), WR_LINE(34, 8, wr_present_mes));
WR_LINES(wr_put_max_furniture_line, WR_LINE(37, 27, wr_put_max_furniture_mes0),
         WR_LINE(37, 8, wr_put_max_furniture_mes1));
WR_LINES(wr_put_furniture_line, WR_LINE(36, 30, wr_put_furniture_mes0), WR_LINE(36, 8, wr_put_furniture_mes1));
WR_LINES(wr_put_item_line, WR_LINE(35, 25, wr_put_item_mes0), WR_LINE(35, 8, wr_put_item_mes1));
WR_LINES(wr_put_plant_line, WR_LINE(44, 25, wr_put_plant_mes0), WR_LINE(44, 8, wr_put_plant_mes1));
WR_LINES(wr_hukubukuro_open_line, WR_LINE(27, 32, wr_hukubukuro_open_mes0),
         WR_LINE(27, 8, wr_hukubukuro_open_mes1));
WR_LINES(wr_present_mail_line, WR_LINE(36, 29, wr_present_mail_mes0), WR_LINE(28, 8, wr_present_mail_mes1));
WR_LINES(wr_write_line, WR_LINE(38, 30, wr_write_mes0), WR_LINE(38, 8, wr_write_mes1));
WR_LINES(wr_music_line, WR_LINE(28, 30, wr_music_mes0), WR_LINE(51, 8, wr_music_mes1));
WR_LINES(wr_music2_line, WR_LINE(39, 30, wr_music2_mes0), WR_LINE(45, 8, wr_music2_mes1));
WR_LINES(wr_original_line, WR_LINE(43, 36, wr_original_mes0), WR_LINE(73, 8, wr_original_mes1),
         WR_LINE(33, 8, wr_original_mes2));
// Shares its first line's text with wr_put_plant_line, so a change to that text shows in both
// kinds.
WR_LINES(wr_put_sign_line, WR_LINE(44, 25, wr_put_plant_mes0), WR_LINE(44, 8, wr_put_sign_mes1));
WR_LINES(wr_put_sign_other_line, WR_LINE(44, 25, wr_put_sign_other_mes0), WR_LINE(44, 8, wr_put_sign_mes1));
WR_LINES(wr_put_sign_island_line, WR_LINE(43, 42, wr_put_sign_island_mes0));
WR_LINES(wr_pr_card_line, WR_LINE(48, 27, wr_pr_card_mes0), WR_LINE(32, 8, wr_present_mes));
WR_LINES(wr_lock_diary_line, WR_LINE(48, 27, wr_lock_diary_mes0), WR_LINE(36, 8, wr_lock_diary_mes1));
WR_LINES(wr_put_ruvex_line, WR_LINE(32, 34, wr_put_ruvex_mes0), WR_LINE(40, 8, wr_put_ruvex_mes1));
WR_LINES(wr_pr_fork_line, WR_LINE(49, 26, wr_pr_fork_mes0), WR_LINE(34, 8, wr_present_mes));
#undef WR_LINES
#undef WR_LINE

// The two notices in plain English are this program's own.
static const u8 wr_word_over_mes0[] = "You don't have room";
static const u8 wr_word_over_mes1[] = "to write any more.";
static const u8 wr_pw_chk_mes0[] = "You entered letters";
static const u8 wr_pw_chk_mes1[] = "that have nothing to do";
static const u8 wr_pw_chk_mes2[] = "with secret codes!";
// The minus 1 leaves out the terminating zero that the string literal adds.
#define WR_ENGLISH(x, y, text) {x, y, text, sizeof(text) - 1}
static const mWR_line_data wr_word_over_line[] = {WR_ENGLISH(54, 40, wr_word_over_mes0),
                                                  WR_ENGLISH(63, 24, wr_word_over_mes1)};
static const mWR_line_data wr_pw_chk_line[] = {WR_ENGLISH(59, 40, wr_pw_chk_mes0), WR_ENGLISH(45, 24, wr_pw_chk_mes1),
                                               WR_ENGLISH(63, 24, wr_pw_chk_mes2)};
#undef WR_ENGLISH

// The kinds: each one's line table, its line count and the window's scale.
struct mWR_win_data {
    // Points at the table itself, so what the disc writes there is seen without setting this up
    // again.
    const mWR_line_data* lines;
    u8 count;
    // True makes mWR_get_line check the line's place and measure its text against the data object;
    // the program's own lines are used as they stand.
    bool from_disc;
    // Width and height factors of the panel. They also move the text's starting corner, but they
    // do not change the size of the letters.
    f32 scale[2];
};
// The count comes from sizeof, so the argument has to be the array itself and not a pointer to it.
#define WR_KIND(lines, sx, sy) {lines, sizeof(lines) / sizeof(lines[0]), true, {sx, sy}}
// The position in this table is the kind that param1 carries, so entries may not be reordered, and
// a new one needs mWR_KIND_NUM raised as well.
static const mWR_win_data wr_win_data[mWR_KIND_NUM] = {
    WR_KIND(wr_mailbox_line, 1.0f, 1.0f),
    WR_KIND(wr_pre_leave_line, 0.87f, 0.87f),
    WR_KIND(wr_money_line, 0.85f, 0.84f),
    WR_KIND(wr_pr_food_line, 0.80f, 0.78f),
    WR_KIND(wr_pr_quest_line, 0.79f, 0.76f),
    WR_KIND(wr_put_max_furniture_line, 0.80f, 0.78f),
    WR_KIND(wr_put_furniture_line, 0.85f, 0.84f),
    WR_KIND(wr_put_item_line, 0.77f, 0.75f),
    WR_KIND(wr_put_plant_line, 0.77f, 0.75f),
    WR_KIND(wr_hukubukuro_open_line, 0.87f, 0.90f),
    WR_KIND(wr_present_mail_line, 0.82f, 0.82f),
    WR_KIND(wr_write_line, 0.85f, 0.84f),
    WR_KIND(wr_music_line, 0.85f, 0.84f),
    WR_KIND(wr_music2_line, 0.85f, 0.84f),
    WR_KIND(wr_original_line, 0.96f, 1.15f),
    WR_KIND(wr_put_sign_line, 0.77f, 0.75f),
    WR_KIND(wr_put_sign_other_line, 0.77f, 0.75f),
    WR_KIND(wr_put_sign_island_line, 1.0f, 0.85f),
    WR_KIND(wr_pr_card_line, 0.80f, 0.78f),
    WR_KIND(wr_lock_diary_line, 0.80f, 0.78f),
    WR_KIND(wr_put_ruvex_line, 0.90f, 0.90f),
    {wr_word_over_line, 2, false, {1.0f, 1.0f}},
    {wr_pw_chk_line, 3, false, {1.0f, 1.2f}},
    WR_KIND(wr_pr_fork_line, 0.80f, 0.78f),
};
#undef WR_KIND

// A line the disc gave stands only within the screen, and its text is drawn
// only as far as it stays inside the data object it lies in.
static bool disc_line_placed(const mWR_line_data& line) {
    // Written as "within" tests so that a NaN from the data fails them too.
    return std::fabs(line.x) <= 320.0f && std::fabs(line.y) <= 240.0f;
}

// Returns the number of bytes to draw, and 0 for a text that is null or lies in no known data
// object.
static s32 disc_line_length(const mWR_line_data& line) {
    PCDataObject obj;
    if (line.text == nullptr || !pc_data_object_find(line.text, 0, &obj)) return 0;
    // The text may start inside its object, so the room runs from there to the object's end: a
    // text 4 bytes into a 32 byte object has 28 bytes, and a stated length of 32 is cut to 28.
    const u64 room = static_cast<u64>(obj.addr + obj.size - line.text);
    // Compared while still unsigned, so a huge length is cut down before the cast to s32 could
    // turn it negative.
    s32 size = static_cast<s32>(line.length < room ? line.length : room);
    while (size > 0 && (line.text[size - 1] == ' ' || line.text[size - 1] == 0)) size--;
    return size;
}

// Works out one line for drawing. A bad kind or line number gives the zeroed record, whose null
// text tells the caller to draw nothing.
mWR_line mWR_get_line(s32 kind, s32 line) {
    mWR_line out{};
    if (kind < 0 || kind >= mWR_KIND_NUM || line < 0 || line >= wr_win_data[kind].count) return out;
    const mWR_win_data& win = wr_win_data[kind];
    const mWR_line_data& data = win.lines[line];
    // A misplaced line comes back as all zeros; mWR_set_strings then skips its text but still
    // moves down one line height.
    if (win.from_disc && !disc_line_placed(data)) return out;
    out.x = data.x;
    out.y = data.y;
    // The program's own texts are not registered as data objects, so their length is taken from
    // the table and not measured.
    out.length = win.from_disc ? disc_line_length(data) : static_cast<s32>(data.length);
    // The text stays null when nothing is left after trimming, as for a line of blanks.
    if (out.length > 0) out.text = data.text;
    return out;
}

// An unknown kind has 0 lines, so the drawing loop does not run for it.
s32 mWR_line_count(s32 kind) { return kind >= 0 && kind < mWR_KIND_NUM ? wr_win_data[kind].count : 0; }

void mWR_get_scale(s32 kind, f32* sx, f32* sy) {
    // An unknown kind borrows the scale of kind 1, which keeps the index inside the table.
    const s32 k = kind >= 0 && kind < mWR_KIND_NUM ? kind : 1;
    *sx = wr_win_data[k].scale[0];
    *sy = wr_win_data[k].scale[1];
}

static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_WARNING]; }

// Sets all the state of one showing, so a record left over from an earlier one needs no clearing
// here.
void mWR_warning_ovl_init(Submenu* submenu) {
    Warning_Overlay* wr = submenu->overlay->warning_ovl;
    Menu_info* info = info_of(submenu);
    // The answer starts at no, so A or START without moving the cursor does not confirm the
    // question.
    wr->answer = 1;
    wr->scale_rate = 0.0f;
    wr->scale_dir = 1;
    // Buttons are read in the play state alone, so presses while the window grows have no effect.
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->next_proc_status = mSM_OVL_PROC_PLAY;
}

static void mWR_move_Move(Submenu* submenu, Menu_info* info) {
    Warning_Overlay* wr = submenu->overlay->warning_ovl;
    // Growing gives 0.2, 0.4, 0.6, 0.8 and 1.0, so the window is full on the fifth frame. As the
    // step comes before the tests, the starting value of 0 does not count as "fully shrunk".
    wr->scale_rate += add[wr->scale_dir];
    // Steps of 0.2f need not add up to exactly 1, so a small margin decides and the rate is then
    // set to the exact limit. The same holds at 0.
    if (wr->scale_rate >= 1.0f - 0.0001f) {
        wr->scale_rate = 1.0f;
        info->proc_status = info->next_proc_status;
    } else if (wr->scale_rate <= 0.0001f) {
        wr->scale_rate = 0.0f;
        info->proc_status = info->next_proc_status;
    }
}

// Handles the full-size window: closing comes first, and the cursor moves only if no closing
// button was pressed in the same frame.
static void mWR_move_Play(Submenu* submenu, Menu_info* info) {
    Warning_Overlay* wr = submenu->overlay->warning_ovl;
    const s32 trigger = submenu->overlay->trigger;
    if (trigger & (mSM_TRIG_A | mSM_TRIG_B | mSM_TRIG_START)) {
        info->proc_status = mSM_OVL_PROC_MOVE;
        // The shrinking reuses the move state; with this as the next status it leads to the end
        // state instead of back to play.
        info->next_proc_status = mSM_OVL_PROC_END;
        wr->scale_dir = 0;
        // B means no wherever the cursor stands, and it wins when A is pressed in the same frame.
        if (trigger & mSM_TRIG_B) {
            // The stored answer also drives the drawing, so the cursor jumps to no while the
            // window shrinks.
            wr->answer = 1;
        } else if (wr->answer == 0) {
            sAdo_SysTrgStart(mSM_SE_YES);
        }
        // Written at the press, before the shrinking starts. For kinds other than 0 param2 is left
        // untouched.
        if (info->param1 == 0) info->param2 = wr->answer;
        return;
    }
    // A plain notice has no options, so left and right do nothing and make no sound.
    if (info->param1 != 0) return;
    // The cursor clicks at every push, also against the end of the row.
    if (trigger & mSM_TRIG_LEFT) {
        if (wr->answer == 1) wr->answer = 0;
        sAdo_SysTrgStart(mSM_SE_CURSOR);
    } else if (trigger & mSM_TRIG_RIGHT) {
        if (wr->answer == 0) wr->answer = 1;
        sAdo_SysTrgStart(mSM_SE_CURSOR);
    }
}

void mWR_warning_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    // Called without a null test, so it must be set before the first move. It runs before the
    // status is read, so a status it changes takes effect in the same frame.
    info->return_move_proc(submenu);
    // One state runs per frame; a status set inside a handler is acted on in the next frame.
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: mWR_move_Move(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mWR_move_Play(submenu, info); break;
        case mSM_OVL_PROC_END: submenu->overlay->move_End_proc(submenu, info); break;
        default: break;
    }
}

// Draws the panel and, for the question, the cursor, each under a matrix of its own.
static void mWR_set_frame_dl(Submenu*, Graph* graph, const Menu_info* info, const Warning_Overlay* wr) {
    f32 sx, sy;
    mWR_get_scale(info->param1, &sx, &sy);
    // The models need a base scale of 16; the rate shrinks that towards 0 while the window opens
    // or closes.
    const f32 s = 16.0f * wr->scale_rate;
    const f32 x = info->position[0], y = info->position[1];
    THA_GA* list = gfx_buf_overlay(graph);
    Matrix_push();
    Matrix_scale(sx * s, sy * s, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    // Without its own matrix the panel would be drawn under whichever one was loaded before, so
    // drawing stops here. The pull above has already balanced the push.
    if (mtx == nullptr) return;
    gfx_buf_append(list, kMtxModelLoad, gfx_addr(mtx));
    // The panel is drawn with 40 in the lowest byte; the value 8 set after it holds for the cursor
    // and for what is drawn later.
    gfx_buf_append(list, kBlendColour, 0xFFFFFF00u | 40);
    mSM_draw_model(graph, att_win_model);
    gfx_buf_append(list, kBlendColour, 0xFFFFFF00u | 8);
    if (info->param1 != 0) return;
    // Reduces the answer to 0 or 1, so it is a valid index into kOptionX.
    const s32 answer = wr->answer == 0 ? 0 : 1;
    Matrix_push();
    // The kind's own scale is left out here; kind 0, the one with a cursor, has 1.0 for both
    // factors anyway.
    Matrix_scale(s, s, 1.0f, 0);
    // The offset from the window's middle is -125 + 63 = -62 for yes and -125 + 150 = 25 for no.
    Matrix_translate(x - 125.0f + kOptionX[answer], y - 21.0f, -32.0f, 1);
    TarnMtx* cursor = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (cursor == nullptr) return;
    gfx_buf_append(list, kMtxModelLoad, gfx_addr(cursor));
    mSM_draw_model(graph, att_win_cursor_model);
}

// Places the text in screen coordinates, apart from the model matrices, so it has to follow the
// same position and rate as the panel by its own sums.
static void mWR_set_strings(Submenu* submenu, Game_play* play, const Menu_info* info, const Warning_Overlay* wr) {
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    const s32 kind = info->param1;
    f32 sx, sy;
    mWR_get_scale(kind, &sx, &sy);
    const f32 rate = wr->scale_rate;
    // The window counts as 240 by 120 around the middle of a 320 by 240 screen. For kind 1 (0.87)
    // at position 0 and full size, left is 160 - 104.4 = 55.6 and top is 120 - 52.2 = 67.8, so the
    // first line stands at (91.6, 99.8).
    const f32 left = 160.0f + info->position[0] - 120.0f * sx * rate;
    // The position's y grows upwards, hence the minus sign.
    f32 top = 120.0f - info->position[1] - 60.0f * sy * rate;
    for (s32 i = 0; i < mWR_line_count(kind); i++) {
        const mWR_line line = mWR_get_line(kind, i);
        const f32 line_top = top + line.y * rate;
        u8 r = 255, g = 255, b = 0;
        if (kind == 0 && i >= 2) {
            if (i == wr->answer + 2) {
                g = 175;
                b = 175;
            } else {
                b = 255;
            }
        }
        if (line.text != nullptr && line.length > 0) {
            mFont_SetLineStrings(&play->game, line.text, line.length, r, g, b, left + line.x * rate, line_top, rate,
                                 rate, 255, 0, 0, 0);
        }
        // Moves on from this line's top even when nothing was drawn, so an empty line keeps its
        // place and the lines below do not slip up.
        top = line_top + 16.0f * rate;
    }
}

void mWR_warning_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    // Runs before the window's own drawing and before the null tests below, so it is called even
    // when the record is gone.
    info->return_draw_proc(submenu, play);
    const Warning_Overlay* wr = submenu->overlay->warning_ovl;
    if (wr == nullptr || play == nullptr) return;
    // The panel goes first and the text after it.
    mWR_set_frame_dl(submenu, play->game.graph, info, wr);
    mWR_set_strings(submenu, play, info, wr);
}

void mWR_warning_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mWR_warning_ovl_move;
    submenu->overlay->draw_proc = mWR_warning_ovl_draw;
}

// Prepares the window for one showing. The order matters: the record must be in place before init
// writes to it.
void mWR_warning_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // A record still attached is kept; init then resets its three fields, so both paths start the
    // same.
    if (ovl->warning_ovl == nullptr) {
        std::memset(&wr_ovl_data, 0, sizeof(wr_ovl_data));
        ovl->warning_ovl = &wr_ovl_data;
    }
    mWR_warning_ovl_init(submenu);
    mWR_warning_ovl_set_proc(submenu);
}

// The record is static, so it is let go and not freed. The next construct sees the null pointer
// and clears the record again.
void mWR_warning_ovl_destruct(Submenu* submenu) { submenu->overlay->warning_ovl = nullptr; }
