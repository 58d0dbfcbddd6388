// The item-password naming window: both names start blank whatever the
// clerk's buffer held and go back as 6 + 6 characters when the editor closes.
#include "m_passwordMake_ovl.h"
#include "m_submenu_programs.h"

#include "frame/m_play.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "pc_port_services.h"

#include <cstring>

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
const mPM_STATE_PROC state_procs[5] = {mPM_move_Move, nullptr, nullptr, mPM_move_Obey, mPM_move_End};
}  // namespace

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
    if (state >= 0 && state < 5 && state_procs[state] != nullptr) state_procs[state](submenu, info);
}

namespace {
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
        const bool on = f == edited;
        const s32 n = pm->length[f] > mPM_NAME_LEN ? mPM_NAME_LEN : pm->length[f];
        mFont_SetLineStrings(game, pm->text[f], n, on ? 20 : 120, on ? 0 : 100, on ? 0 : 80, x + name_x[f],
                             name_y[f] - y, 1.0f, 1.0f, 255, 0, 0, 0);
    }
    const Edit_Overlay* ed = submenu->overlay->editor_ovl;
    if (ed == nullptr || ed->cursor_draw == nullptr) return;
    ed->cursor_draw(submenu, play, x + name_x[edited] + ed->cursor_x - 7.0f, name_y[edited] - y);
}
}  // namespace

void mPM_passwordMake_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    const PasswordMake_Overlay* pm = submenu->overlay->passwordMake_ovl;
    if (play == nullptr || pm == nullptr) return;
    mPM_set_character(submenu, play, pm, info->position[0], info->position[1]);
}

void mPM_passwordMake_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mPM_passwordMake_ovl_move;
    submenu->overlay->draw_proc = mPM_passwordMake_ovl_draw;
}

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

void mPM_passwordMake_ovl_destruct(Submenu* submenu) { submenu->overlay->passwordMake_ovl = nullptr; }
