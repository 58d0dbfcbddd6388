// The town tune's score: note editing with the pad, hearing the tune, the
// clear question and the edit-end check's answer; its window, hints,
// position bar, notes and letters drawn from the disc's models and pictures.
#include "m_mscore_ovl.h"
#include "m_submenu_draw.h"
#include "m_submenu_programs.h"

#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "villagers/m_town_tune.h"

#include <cmath>
#include <cstring>

// The overlay's mscore_ovl points here from construct to destruct; construct clears it when that
// pointer is null.
Mscore_Overlay mscore_ovl_data;

// Game texts of the clear question, read from the disc.
static u8 mMS_str_title[5];
PC_DATA_OBJECT(mMS_str_title);
static u8 mMS_str_ok[2];
PC_DATA_OBJECT(mMS_str_ok);
static u8 mMS_str_cancel[6];
PC_DATA_OBJECT(mMS_str_cancel);

// The score's models: the window, the X, Y, R and START hints (each taking
// its picture from segment 8), the end button and the position bar (in the
// primitive colour), a note and a letter (their picture on segment 8, their
// colours the primitive and environment ones), the clear question's window
// and its cursor.
mSM_MODEL_OBJECT(onp_win_model);
mSM_MODEL_OBJECT(onp_win_x_model);
mSM_MODEL_OBJECT(onp_win_y_model);
mSM_MODEL_OBJECT(onp_win_r_model);
mSM_MODEL_OBJECT(onp_win_start_model);
mSM_MODEL_OBJECT(onp_win_end_model);
mSM_MODEL_OBJECT(onp_win_bar_model);
mSM_MODEL_OBJECT(onp_win_onpu_model);
mSM_MODEL_OBJECT(onp_win_moji_model);
mSM_MODEL_OBJECT(onp_win_q_model);
mSM_MODEL_OBJECT(onp_win_q_cursor_model);
// The pictures, 16 x 16 of 4-bit intensity: each hint up and pressed (X,
// Y, R, START), the sounding values' notes and their lit forms, the two
// silent values' own, and the letters.
alignas(32) u8 onp_win_button_tex[8][128];
PC_DATA_OBJECT(onp_win_button_tex);
alignas(32) u8 onp_win_onpu_tex_rgb_i4[mMS_HIGHEST + 1][128];
PC_DATA_OBJECT(onp_win_onpu_tex_rgb_i4);
alignas(32) u8 onp_win_onpu_lit_tex_rgb_i4[mMS_HIGHEST + 1][128];
PC_DATA_OBJECT(onp_win_onpu_lit_tex_rgb_i4);
alignas(32) u8 onp_win_z_tex_rgb_i4[128];
PC_DATA_OBJECT(onp_win_z_tex_rgb_i4);
alignas(32) u8 onp_win_onpu8_tex_rgb_i4[128];
PC_DATA_OBJECT(onp_win_onpu8_tex_rgb_i4);
alignas(32) u8 onp_win_moji_tex[mMS_NOTES][128];
PC_DATA_OBJECT(onp_win_moji_tex);
// Each note value's letter picture, height above its row and colours.
mMS_note_moji note_moji[mMS_NOTES];
PC_DATA_OBJECT(note_moji);

namespace {
enum {
    SE_CURSOR = 1,
    SE_DECIDE = 2,
    SE_ASK = 51,
    SE_CLEARED = 276,
    SE_CANCEL = 4099,
    SE_REST = 0x0010,
    SE_FIRST_NOTE = 0x1042,
};
// The play step starts the tune when the count reaches 1, so it begins on that step's ninth frame;
// the tenth runs the count out, and buttons count from the eleventh.
constexpr s32 kStartCountdown = 10;
// This bit of the value from sAdo_InstCountGet means that no tune is sounding; without it the
// value is the index of the note being played.
constexpr u8 kNoTunePlaying = 0x80;

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_MSCORE]; }
Mscore_Overlay* work_of(Submenu* submenu) { return submenu->overlay->mscore_ovl; }

bool tune_playing() { return (sAdo_InstCountGet() & kNoTunePlaying) == 0; }

void play_note(s32 value) {
    // Both silent values are left out here, although mMS_note_se has a code for them, so moving
    // the cursor onto a rest or a hold makes no sound.
    if (value != mMS_REST && value != mMS_HOLD) sAdo_SysTrgStart(mMS_note_se(value));
}

// One note changed by down (-1) or up (+1).
void change_note(u8* note, s32 dir) {
    // From bottom to top the values run rest (14), hold (15), then 0 to 13. Both ends stop:
    // stepping down from 14 or up from 13 changes nothing and is silent.
    if (dir < 0) {
        if (*note == mMS_REST) return;
        // Hold is 15 and so passes this test as well: one step down makes it 14, the rest. From 0
        // the step down goes to hold instead, without a sound.
        if (*note > 0) {
            (*note)--;
            // Called directly and not through play_note, so that arriving at the rest sounds
            // SE_REST.
            sAdo_SysTrgStart(mMS_note_se(*note));
        } else {
            *note = mMS_HOLD;
        }
    } else {
        if (*note == mMS_HIGHEST) return;
        *note = *note == mMS_HOLD ? 0 : static_cast<u8>(*note + 1);
        // Going up from rest lands on hold, which play_note keeps silent; going up from hold lands
        // on 0 and sounds it.
        play_note(*note);
    }
}
}  // namespace

u16 mMS_note_se(s32 value) {
    // Value 13 gives 0x104F. Whatever lies outside 0 to 13, hold included, falls through to
    // SE_REST.
    if (value >= 0 && value <= mMS_HIGHEST) return static_cast<u16>(SE_FIRST_NOTE + value);
    return SE_REST;
}

// ---- state procs ----
namespace {
void mMS_move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }

// The editing step. It does nothing while another menu kind is current, then lets the start
// countdown and a sounding tune finish before it takes buttons. One branch is taken per frame, so
// the order of the tests decides which button wins when several are pressed together.
void mMS_move_Play(Submenu* submenu, Menu_info* info) {
    if (submenu->current_menu_kind != mSM_OVL_MSCORE) return;
    Mscore_Overlay* ms = work_of(submenu);
    if (ms->countdown > 0) {
        ms->countdown--;
        if (ms->countdown == 1) sAdo_Inst(0, ms->notes);
        return;
    }
    // Leaves before the pulse is advanced too, so the pulse stands still and notes cannot change
    // while the tune is heard.
    if (tune_playing()) return;
    const s32 trig = submenu->overlay->trigger;
    const s32 before = ms->cursor;
    // The first press, whatever the button, is used up by placing the cursor on note 0. The cursor
    // has then moved from -1, so the end of this function sounds that note.
    if (ms->cursor == -1) {
        if (trig != 0) ms->cursor = 0;
    } else if (trig & BUTTON_X) {
        sAdo_Inst(0, ms->notes);
    } else if (trig & BUTTON_Y) {
        // Hands over to mMS_move_Obey; answer, phase and zoom must be set afresh here because the
        // question's last run leaves its own values in them.
        info->proc_status = mSM_OVL_PROC_OBEY;
        ms->answer = 0;
        ms->phase = mMS_ASK_OPENING;
        ms->zoom = 0.0f;
        sAdo_SysTrgStart(SE_ASK);
    } else if (trig & BUTTON_R) {
        // This way out does not go through the edit-end check, and this step does not write the
        // notes to the save.
        submenu->overlay->chg_base_proc(info, 4);
        submenu->hand_over_kind = 15;
        // Must come before the plain A test below: A on the end button asks whether to finish,
        // while A on a note moves the cursor right.
        sAdo_SysTrgStart(SE_DECIDE);
    } else if ((trig & BUTTON_START) || ((trig & BUTTON_A) && ms->cursor == mMS_END_BUTTON)) {
        mSM_open_submenu(submenu, mSM_OVL_EDITENDCHK, 2, 0);
        info->proc_status = mSM_OVL_PROC_WAIT;
        // The pulse is reset by hand because the return skips the common pulse code below.
        ms->pulse = 0;
        sAdo_SysTrgStart(SE_DECIDE);
        return;
    } else if (trig & (BUTTON_A | BUTTON_CRIGHT)) {
        // The cursor stops at 16, the end button, and on the way back at 0; it does not wrap.
        if (ms->cursor < mMS_END_BUTTON) ms->cursor++;
    } else if (trig & (BUTTON_B | BUTTON_CLEFT)) {
        if (ms->cursor > 0) ms->cursor--;
    } else if (ms->cursor < mMS_END_BUTTON && (trig & BUTTON_CDOWN)) {
        // The cursor test keeps the end button's 16 from indexing past the 16 notes; -1 was dealt
        // with by the first branch.
        change_note(&ms->notes[ms->cursor], -1);
    } else if (ms->cursor < mMS_END_BUTTON && (trig & BUTTON_CUP)) {
        change_note(&ms->notes[ms->cursor], 1);
    }
    // An unmoved cursor, also after a note change, just advances the pulse, since change_note has
    // made its own sound. A moved cursor restarts the pulse at normal size and sounds what it
    // landed on.
    if (ms->cursor == before) {
        ms->pulse = (ms->pulse + 1) % mMS_PULSE_FRAMES;
        return;
    }
    ms->pulse = 0;
    if (ms->cursor == mMS_END_BUTTON) {
        sAdo_SysTrgStart(SE_CURSOR);
    } else {
        play_note(ms->notes[ms->cursor]);
    }
}

// Runs the clear question: the zoom grows, the answer is taken, the zoom shrinks, and the state
// returns to Play. Buttons count only in the asking phase.
void mMS_move_Obey(Submenu* submenu, Menu_info* info) {
    Mscore_Overlay* ms = work_of(submenu);
    const s32 trig = submenu->overlay->trigger;
    if (ms->phase == mMS_ASK_OPENING) {
        // Steps of a quarter are exact in floating point, so the question is fully open after four
        // frames.
        ms->zoom += 0.25f;
        if (ms->zoom >= 1.0f) {
            ms->zoom = 1.0f;
            ms->phase = mMS_ASK_ASKING;
        }
    } else if (ms->phase == mMS_ASK_ASKING) {
        // A on answer 0 is tested first, so the A in the next branch can only mean answer 1; B
        // keeps the notes whichever answer is chosen.
        if ((trig & BUTTON_A) && ms->answer == 0) {
            // Clears the working notes alone; the saved tune changes only through the Wait step.
            std::memset(ms->notes, mMS_REST, sizeof ms->notes);
            sAdo_SysTrgStart(SE_CLEARED);
            ms->phase = mMS_ASK_CLOSING;
        } else if (trig & (BUTTON_A | BUTTON_B)) {
            sAdo_SysTrgStart(SE_CANCEL);
            ms->phase = mMS_ASK_CLOSING;
        } else if ((trig & BUTTON_CDOWN) && ms->answer == 0) {
            ms->answer = 1;
            sAdo_SysTrgStart(SE_CURSOR);
        } else if ((trig & BUTTON_CUP) && ms->answer == 1) {
            ms->answer = 0;
            sAdo_SysTrgStart(SE_CURSOR);
        }
    } else {
        ms->zoom -= 0.25f;
        // The fourth closing frame reaches exactly 0, which does not pass; the fifth goes below,
        // is put back to 0 and returns to editing.
        if (ms->zoom < 0.0f) {
            ms->zoom = 0.0f;
            info->proc_status = mSM_OVL_PROC_PLAY;
        }
    }
    ms->pulse = (ms->pulse + 1) % mMS_PULSE_FRAMES;
}

// Waits for the edit-end check to leave, then acts on its param2: 0 saves the notes, 1 goes back
// to editing, and another value puts back the tune as it was.
void mMS_move_Wait(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    const Menu_info* check = &ovl->menu_info[mSM_OVL_EDITENDCHK];
    // The answer is read only once the check is moving towards its end; before that the player may
    // still be choosing.
    if (ovl->editEndChk_ovl == nullptr || check->proc_status != mSM_OVL_PROC_MOVE ||
        check->next_proc_status != mSM_OVL_PROC_END) {
        return;
    }
    Mscore_Overlay* ms = work_of(submenu);
    if (check->param2 == 0) {
        mMld_SetSaveMelody(ms->notes);
        pc_log("[PC] submenu: town tune saved %016llX\n", static_cast<unsigned long long>(Save_Get(town_tune)));
        ovl->chg_base_proc(info, 4);
    } else if (check->param2 == 1) {
        // Editing resumes on the first note. The countdown ran out before the check could be
        // opened, so the tune is not played again by itself.
        ms->cursor = 0;
        ms->pulse = 0;
        info->proc_status = mSM_OVL_PROC_PLAY;
    } else {
        // The tune as the board had it goes back; opened without the board's
        // copy, the saved tune is simply left as it is.
        if (info->param_data != nullptr) {
            // The packed tune in param3 is spread to one byte per note first, the form in which
            // mMld_SetSaveMelody also gets the edited notes.
            u8 notes[mMS_NOTES];
            mMld_TransformMelodyData_u64_2_u8(notes, info->param3);
            mMld_SetSaveMelody(notes);
        }
        ovl->chg_base_proc(info, 4);
    }
}

void mMS_move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

typedef void (*mMS_STATE_PROC)(Submenu*, Menu_info*);
// Indexed by proc_status, so the order of the entries must follow the state values.
const mMS_STATE_PROC state_procs[5] = {mMS_move_Move, mMS_move_Play, mMS_move_Wait, mMS_move_Obey, mMS_move_End};
}  // namespace

void mMS_mscore_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    // Read after return_move_proc, so a state change made in that call takes effect in the same
    // frame.
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5) state_procs[state](submenu, info);
}

void mMS_MScore_draw_init(void) {}

namespace {
constexpr u32 G_PRIMCOLOR = 0xFA000000u;
constexpr u32 G_ENVCOLOR = 0xFB000000u;
constexpr u32 G_SEGMENT = 0xDB060000u;
constexpr u32 TEX_SEGMENT = 8;

// Window units, y up, from the score's position.
constexpr f32 NOTE_X = -91.0f, NOTE_X2 = -71.0f, NOTE_DX = 21.0f, ROW2_DY = -50.0f;
// The bar has its own spacing, 21.2 against the notes' 21, and BAR_X2 is added to BAR_X for the
// second row, whereas NOTE_X2 replaces NOTE_X.
constexpr f32 BAR_X = -91.0f, BAR_X2 = 19.0f, BAR_DX = 21.2f, BAR_Y = 20.0f;
constexpr f32 LETTER_DY = -14.0f;
constexpr f32 ASK_X = -17.0f, ASK_Y = -65.0f, ASK_LINE = 16.0f;
constexpr f32 PULSE_GROWTH = 0.075f;

u32 rgba(u32 r, u32 g, u32 b, u32 a = 255) { return (r << 24) | (g << 16) | (b << 8) | a; }

// Appends commands in call order. A colour, picture or matrix stays in force for the models after
// it until it is replaced, so it has to be set before the model that needs it.
struct Pen {
    Graph* graph;
    THA_GA* list;

    void at(f32 x, f32 y, f32 scale = 1.0f) { mSM_load_plane_matrix(graph, list, x, y, scale, scale); }
    void model(const Gfx* m) { mSM_draw_model_list(list, m); }
    void prim(u32 c) { gfx_buf_append(list, G_PRIMCOLOR, c); }
    void env(u32 c) { gfx_buf_append(list, G_ENVCOLOR, c); }
    // The command takes the segment as a byte offset into a table of 4-byte entries, hence 8 * 4.
    void picture(const void* p) { gfx_buf_append(list, G_SEGMENT | (TEX_SEGMENT * 4), gfx_addr(p)); }
};

const u8* note_picture(s32 value, bool lit) {
    // Both silent values must return before the tables are indexed, as those end at mMS_HIGHEST;
    // they look the same lit or not.
    if (value == mMS_REST) return onp_win_z_tex_rgb_i4;
    if (value == mMS_HOLD) return onp_win_onpu8_tex_rgb_i4;
    return lit ? onp_win_onpu_lit_tex_rgb_i4[value] : onp_win_onpu_tex_rgb_i4[value];
}

// The hints show pressed while their button is held, in the steps that take
// buttons: playing, asking, and waiting while the edit-end check slides.
bool hints_live(const Submenu_Overlay* ovl, s32 state) {
    if (state == mSM_OVL_PROC_PLAY || state == mSM_OVL_PROC_OBEY) return true;
    return state == mSM_OVL_PROC_WAIT && ovl->editEndChk_ovl != nullptr &&
           ovl->menu_info[mSM_OVL_EDITENDCHK].proc_status == mSM_OVL_PROC_MOVE;
}
}  // namespace

s32 mMS_played_note(void) {
    const u8 count = sAdo_InstCountGet();
    if (count & kNoTunePlaying) return -1;
    // A count past the last note also gives -1, so callers may use a result of 0 or more as a note
    // index.
    return count < mMS_NOTES ? count : -1;
}

f32 mMS_pulse_scale(s32 pulse) {
    // One full cosine turn over 18 frames: frame 3 is 60 degrees and gives 1.0375, frame 9 is half
    // way and gives 1.15, and frame 17 leads back smoothly to frame 0.
    const f32 turn = static_cast<f32>(pulse) * 2.0f * 3.14159265f / static_cast<f32>(mMS_PULSE_FRAMES);
    return 1.0f + (1.0f - std::cos(turn)) * PULSE_GROWTH;
}

// Draws from back to front: window and hints, end button, position bar, notes with their letters,
// then the clear question. It reads the state that the move step left and changes none of it.
void mMS_set_dl(Submenu* submenu, Game_play* play) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = info_of(submenu);
    Mscore_Overlay* ms = work_of(submenu);
    if (play == nullptr || ms == nullptr) return;
    Graph* graph = play->game.graph;
    Pen p{graph, gfx_buf_overlay(graph)};
    const f32 x = info->position[0], y = info->position[1];
    const s32 state = info->proc_status;
    // The window and its hints.
    p.at(x, y);
    p.model(onp_win_model);
    // Uses the buttons held, not the newly pressed ones, so a hint stays down as long as its
    // button does.
    const u16 held = play->game.pads[0].now.button;
    const bool live = hints_live(ovl, state);
    static const u16 hint_buttons[4] = {BUTTON_X, BUTTON_Y, BUTTON_R, BUTTON_START};
    static const Gfx* const hint_models[4] = {onp_win_x_model, onp_win_y_model, onp_win_r_model,
                                              onp_win_start_model};
    for (s32 h = 0; h < 4; h++) {
        const bool pressed = live && (held & hint_buttons[h]) != 0;
        // The pictures lie in pairs, up then pressed: R is hint 2 and takes 4 or 5.
        p.picture(onp_win_button_tex[2 * h + (pressed ? 1 : 0)]);
        p.model(hint_models[h]);
    }
    // The end button still uses the window's matrix, since the hints did not set one.
    p.prim(ms->cursor == mMS_END_BUTTON ? rgba(255, 0, 0) : rgba(0, 0, 255));
    p.model(onp_win_end_model);
    // The position bar: at the note being played, else at the cursor's.
    const s32 played = mMS_played_note();
    // The playing tune has priority over the cursor; with the cursor at -1 or on the end button
    // and no tune there is no bar.
    const s32 bar = played >= 0 ? played : (ms->cursor >= 0 && ms->cursor < mMS_NOTES ? ms->cursor : -1);
    if (bar >= 0) {
        const bool second = bar >= 8;
        // Bar 10 is the third place of the second row: x - 91 + 42.4 + 19 = x - 29.6, and y + 20 -
        // 50 = y - 30.
        p.at(x + BAR_X + static_cast<f32>(bar % 8) * BAR_DX + (second ? BAR_X2 : 0.0f),
             y + BAR_Y + (second ? ROW2_DY : 0.0f));
        p.model(onp_win_bar_model);
    }
    // The notes, then their letters.
    for (s32 n = 0; n < mMS_NOTES; n++) {
        // The mask keeps the index inside the 16 entries of note_moji.
        const s32 value = ms->notes[n] & 15;
        const mMS_note_moji& row = note_moji[value];
        const bool second = n >= 8;
        const f32 nx = x + (second ? NOTE_X2 : NOTE_X) + static_cast<f32>(n % 8) * NOTE_DX;
        const f32 ny = y + (second ? ROW2_DY : 0.0f);
        // No note pulses while a tune plays; the lit picture marks the sounding note instead.
        const bool pulsing = played < 0 && n == ms->cursor;
        p.at(nx, ny + static_cast<f32>(row.height), pulsing ? mMS_pulse_scale(ms->pulse) : 1.0f);
        p.prim(rgba(row.prim[0], row.prim[1], row.prim[2]));
        p.env(rgba(row.env[0], row.env[1], row.env[2]));
        p.picture(note_picture(value, n == played));
        p.model(onp_win_onpu_model);
        // The sounding note is shown without its letter.
        if (n == played) continue;
        // The letters sit at one height below the row, without the note's own height or the pulse.
        p.at(nx, ny + LETTER_DY);
        p.prim(n == ms->cursor ? rgba(255, 0, 0) : rgba(0, 0, 255));
        p.picture(onp_win_moji_tex[row.letter % mMS_NOTES]);
        p.model(onp_win_moji_model);
    }
    // On the frame the question is asked, and on the last of its closing, the zoom is 0 and
    // nothing of it is drawn.
    if (state != mSM_OVL_PROC_OBEY || ms->zoom < 0.008f) return;
    // The clear question: its window and cursor grow with the zoom, then
    // its texts.
    p.at(x + ASK_X, y + ASK_Y, ms->zoom);
    p.model(onp_win_q_model);
    // The step to the second answer is scaled by the zoom as well, so the cursor keeps its place
    // in the growing window.
    p.at(x + ASK_X, y + ASK_Y - ASK_LINE * ms->zoom * static_cast<f32>(ms->answer), ms->zoom);
    p.model(onp_win_q_cursor_model);
    Game* game = &play->game;
    // Text is placed from the top left with y down, the models from the centre with y up. With the
    // score at (0, 0) the text origin is (143, 185).
    const f32 tx = 160.0f + x + ASK_X, ty = 120.0f - y - ASK_Y;
    ovl->set_char_matrix_proc(graph);
    mFont_SetLineStrings(game, mMS_str_title, 5, 255, 60, 60, tx - 30.0f, ty - 20.0f, ms->zoom, ms->zoom, 255, 0, 0,
                         0);
    // The chosen answer gets the stronger blue, the other the paler one.
    const bool ok = ms->answer == 0;
    mFont_SetLineStrings(game, mMS_str_ok, 2, ok ? 70 : 140, ok ? 70 : 160, ok ? 225 : 205, tx, ty, ms->zoom,
                         ms->zoom, 255, 0, 0, 0);
    mFont_SetLineStrings(game, mMS_str_cancel, 6, ok ? 140 : 70, ok ? 160 : 70, ok ? 205 : 225, tx, ty + ASK_LINE,
                         ms->zoom, ms->zoom, 255, 0, 0, 0);
}

void mMS_mscore_ovl_draw(Submenu* submenu, Game_play* play) {
    // Runs first so that what it draws lies under the score.
    info_of(submenu)->return_draw_proc(submenu, play);
    mMS_set_dl(submenu, play);
}

// Resets what each opening needs. The answer, phase and zoom are not touched here, because asking
// the clear question sets them.
void mMS_mscore_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Mscore_Overlay* ms = work_of(submenu);
    ovl->chg_base_proc(info_of(submenu), 5);
    ovl->shared_flag = 0;
    ms->pulse = 0;
    ms->countdown = kStartCountdown;
    ms->cursor = -1;
    // Fills the working copy from the town's tune; the edits stay in this copy until the Wait step
    // stores them.
    mMld_GetMelody(ms->notes);
}

void mMS_mscore_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mMS_mscore_ovl_move;
    submenu->overlay->draw_proc = mMS_mscore_ovl_draw;
}

void mMS_mscore_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // An overlay that is already in place is not cleared; mMS_mscore_ovl_init still resets its
    // notes, cursor, pulse and countdown.
    if (ovl->mscore_ovl == nullptr) {
        std::memset(&mscore_ovl_data, 0, sizeof mscore_ovl_data);
        ovl->mscore_ovl = &mscore_ovl_data;
    }
    mMS_mscore_ovl_init(submenu);
    mMS_mscore_ovl_set_proc(submenu);
    mBGMPsComp_pause(2);
}

void mMS_mscore_ovl_destruct(Submenu* submenu) {
    // Dropping the pointer makes the next construct clear the work again, and makes mMS_set_dl
    // return early.
    submenu->overlay->mscore_ovl = nullptr;
    mBGMPsComp_pause(5);
}
