// The item-password naming window: both names start blank whatever the
// clerk's buffer held and go back as 6 + 6 characters when the editor closes.
#include "m_passwordMake_ovl.h"
#include "m_submenu_programs.h"

#include "frame/m_play.h"
#include "m_menu_pen.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "pc_port_services.h"

#include <cstring>

// Lets the text editor fill two name fields and shows which of them is being edited. Construction
// blanks this static record, opens the editor on its text and installs the move and draw
// procedures. The record's table field tells the drawing code which name is active, and its length
// fields limit how much of each name is shown. When the editor is ending, the window starts its
// own close and copies both names, as one block, to the buffer behind param_data.
PasswordMake_Overlay pm_ovl_data;
u8 mPM_title_str[10];
PC_DATA_OBJECT(mPM_title_str);
u8 mPM_countory_title_str[2];
PC_DATA_OBJECT(mPM_countory_title_str);
u8 mPM_person_title_str[3];
PC_DATA_OBJECT(mPM_person_title_str);

namespace {
// The Korean labels are four bytes each.
enum { KO_TOWN_LABEL_ID = 49510, KO_PERSON_LABEL_ID = 49511 };

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_PASSWORDMAKE]; }

void mPM_move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }

// Waits on the editor's next status rather than its current one, so the window starts closing as
// soon as the editor is set to end. The copy takes the full 12 bytes whatever the lengths are, so
// a short name arrives with its trailing spaces. Without a buffer the window still closes.
void mPM_move_Obey(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->menu_info[mSM_OVL_EDITOR].next_proc_status != mSM_OVL_PROC_END) return;
    ovl->chg_base_proc(info, 4);
    const PasswordMake_Overlay* pm = ovl->passwordMake_ovl;
    u8* clerk = static_cast<u8*>(info->param_data);
    if (clerk != nullptr && pm != nullptr) std::memcpy(clerk, pm->text, sizeof pm->text);
}

void mPM_move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

typedef void (*mPM_STATE_PROC)(Submenu*, Menu_info*);
// The position in the table is the proc_status value: 0, 3 and 4 have handlers, and the null
// entries at 1 and 2 are skipped by the caller.
const mPM_STATE_PROC state_procs[5] = {mPM_move_Move, nullptr, nullptr, mPM_move_Obey, mPM_move_End};
}  // namespace

// The record must be attached first, since its text is passed to the editor. The next status is
// written after chg_base_proc so that the waiting state is the one that stands.
void mPM_passwordMake_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = info_of(submenu);
    ovl->shared_flag = 0;
    ovl->chg_base_proc(info, 5);
    info->next_proc_status = mSM_OVL_PROC_OBEY;
    mSM_open_submenu_new2(submenu, mSM_OVL_EDITOR, mED_KIND_PW_MAKE, 0, ovl->passwordMake_ovl->text[0], 80);
}

void mPM_passwordMake_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    const s32 state = info->proc_status;
    // The range test guards the table index and the null test covers the statuses without a
    // handler, so an unexpected status leaves the window idle for that pass.
    if (state >= 0 && state < 5 && state_procs[state] != nullptr) state_procs[state](submenu, info);
}

// The window over its drifting background (draw mode, palette, tile), the
// two fields' frames and the start mark, from the disc.
mSM_MODEL_OBJECT(pwm_win_mode);
mSM_MODEL_OBJECT(pwm_win_model);
mSM_MODEL_OBJECT(pwm_win_waku1T_model);
mSM_MODEL_OBJECT(pwm_win_waku2T_model);
mSM_MODEL_OBJECT(pwm_win_startT_model);
alignas(32) u16 pwm_win_pal[16];
PC_DATA_OBJECT(pwm_win_pal);
alignas(32) u8 pwm_win_tex[512];
PC_DATA_OBJECT(pwm_win_tex);
extern Gfx lat_sousa_spT_model[];

namespace {
// In both colour tables row 0 is for the field being edited and row 1 for the other one.
const u8 waku_color[2][3] = {{150, 50, 30}, {255, 255, 255}};
const u8 mPM_moji_color[2][3] = {{20, 0, 0}, {120, 100, 80}};

bool all_spaces(const u8* text, s32 n) {
    for (s32 i = 0; i < n; i++) {
        if (text[i] != ' ') return false;
    }
    return true;
}

void mPM_set_frame_dl(Submenu* submenu, Game_play* play, const PasswordMake_Overlay* pm, f32 x, f32 y) {
    Graph* graph = play->game.graph;
    mSM_Pen p(graph);
    p.at(x, y);
    mSM_draw_drifting_window(graph, submenu->overlay->bg_scroll, disc_list_fits(pwm_win_mode) ? pwm_win_mode : nullptr,
                             pwm_win_pal, pwm_win_tex, disc_list_fits(pwm_win_model) ? pwm_win_model : nullptr);
    // Folds any nonzero table value to 1, so the result can index the two-element arrays here and
    // in the functions below.
    const s32 edited = pm->table != 0 ? 1 : 0;
    p.prim(waku_color[edited == 0 ? 0 : 1]);
    p.model(pwm_win_waku1T_model);
    p.prim(waku_color[edited == 1 ? 0 : 1]);
    p.model(pwm_win_waku2T_model);
    // The start mark appears only while the first name is being edited and holds at least one
    // character that is not a space. All six places are tested, not just those within the length.
    if (edited == 0 && !all_spaces(pm->text[0], mPM_NAME_LEN)) {
        p.at(x - 3.0f, y);
        p.model(pwm_win_startT_model);
    }
}

// Space marks under the spaces within each name's length, in its field's
// colour.
void mPM_set_space(Game_play* play, const PasswordMake_Overlay* pm, f32 x, f32 y) {
    mSM_Pen p(play->game.graph);
    const s32 edited = pm->table != 0 ? 1 : 0;
    static const f32 from[2][2] = {{-52.0f, 43.0f}, {-21.0f, 15.0f}};
    for (s32 f = 0; f < 2; f++) {
        const s32 n = pm->length[f] > mPM_NAME_LEN ? mPM_NAME_LEN : pm->length[f];
        bool coloured = false;
        for (s32 i = 0; i < n; i++) {
            if (pm->text[f][i] != ' ') continue;
            // The colour is set once, at a field's first space, and holds for its later marks; a
            // field without spaces sets none.
            if (!coloured) {
                p.prim(mPM_moji_color[f == edited ? 0 : 1]);
                coloured = true;
            }
            // The characters before the space are measured rather than counted, so the mark falls
            // under the right place whatever their widths: for a space at i = 2 the widths of
            // characters 0 and 1 are added.
            const f32 before = static_cast<f32>(mFont_GetStringWidth(pm->text[f], i, 1));
            p.at(x + from[f][0] + before, y + from[f][1], 0.625f, 1.0f);
            p.model(lat_sousa_spT_model);
        }
    }
}

// Leaves the caller's length alone outside Korean mode, so the caller must preset it to the size
// of its own text. The strings are drawn by length, which is why the two are chosen together.
const u8* label(s32 ko_id, const u8* text, s32* length) {
    if (!g_pc_ko_mode) return text;
    *length = 4;
    return reinterpret_cast<const u8*>(pc_ko_patched_str(ko_id, reinterpret_cast<const char*>(text)));
}

void mPM_set_character(Submenu* submenu, Game_play* play, const PasswordMake_Overlay* pm, f32 x, f32 y) {
    Game* game = &play->game;
    submenu->overlay->set_char_matrix_proc(game->graph);
    mFont_SetLineStrings(game, mPM_title_str, 10, 255, 255, 255, x + 122.0f, 32.0f - y, 1.0f, 1.0f, 255, 0, 0, 0);
    s32 town_len = 2, person_len = 3;
    const u8* town = label(KO_TOWN_LABEL_ID, mPM_countory_title_str, &town_len);
    const u8* person = label(KO_PERSON_LABEL_ID, mPM_person_title_str, &person_len);
    mFont_SetLineStrings(game, town, town_len, 120, 100, 80, x + 179.0f, 70.0f - y, 0.875f, 0.875f, 255, 0, 0, 0);
    mFont_SetLineStrings(game, person, person_len, 120, 100, 80, x + 97.0f, 98.0f - y, 0.875f, 0.875f, 255, 0, 0, 0);
    const s32 edited = pm->table != 0 ? 1 : 0;
    static const f32 name_x[2] = {102.0f, 133.0f};
    static const f32 name_y[2] = {68.0f, 96.0f};
    for (s32 f = 0; f < 2; f++) {
        const u8* c = mPM_moji_color[f == edited ? 0 : 1];
        // A length above 6 is cut to the size of the field, so drawing the first name cannot run
        // on into the second.
        const s32 n = pm->length[f] > mPM_NAME_LEN ? mPM_NAME_LEN : pm->length[f];
        mFont_SetLineStrings(game, pm->text[f], n, c[0], c[1], c[2], x + name_x[f], name_y[f] - y, 1.0f, 1.0f, 255, 0,
                             0, 0);
    }
    const Edit_Overlay* ed = submenu->overlay->editor_ovl;
    if (ed == nullptr || ed->cursor_draw == nullptr) return;
    // The editor supplies the cursor's x within the name here, so no text is measured; the cursor
    // goes 7 units left of that point on the edited field's line.
    ed->cursor_draw(submenu, play, x + name_x[edited] + ed->cursor_x - 7.0f, name_y[edited] - y);
}
}  // namespace

void mPM_set_dl(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    const PasswordMake_Overlay* pm = submenu->overlay->passwordMake_ovl;
    if (play == nullptr || pm == nullptr) return;
    // Frames go first, then the space marks, then the texts and cursor, so that later parts are
    // drawn over earlier ones.
    const f32 x = info->position[0], y = info->position[1];
    mPM_set_frame_dl(submenu, play, pm, x, y);
    mPM_set_space(play, pm, x, y);
    mPM_set_character(submenu, play, pm, x, y);
}

void mPM_passwordMake_ovl_draw(Submenu* submenu, Game_play* play) {
    info_of(submenu)->return_draw_proc(submenu, play);
    mPM_set_dl(submenu, play);
}

void mPM_passwordMake_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mPM_passwordMake_ovl_move;
    submenu->overlay->draw_proc = mPM_passwordMake_ovl_draw;
}

// Zeroing gives both names length 0 and makes the first field the edited one; the text is then set
// to spaces because zero bytes would not count as blank in the space tests. A record that is
// already attached is left as it is.
void mPM_passwordMake_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->passwordMake_ovl == nullptr) {
        std::memset(&pm_ovl_data, 0, sizeof pm_ovl_data);
        std::memset(pm_ovl_data.text, ' ', sizeof pm_ovl_data.text);
        ovl->passwordMake_ovl = &pm_ovl_data;
    }
    mPM_passwordMake_ovl_init(submenu);
    mPM_passwordMake_ovl_set_proc(submenu);
}

// Only detaches the static record. Drawing checks for the null pointer, and the next construct
// starts again with blank names.
void mPM_passwordMake_ovl_destruct(Submenu* submenu) { submenu->overlay->passwordMake_ovl = nullptr; }
