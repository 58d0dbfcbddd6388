// The calendar's pictures: a month page (background and title of its
// month, the frame with the weekday headings, the year's digits, a box and a
// mark in every cell, a number in every day's, the raised selected cell with
// the cursor, the event plate and its arrow), the month view's panel with its
// turning arrows and stick hint, the day view's panel and the event's name.
// The models, textures and palettes are the disc's; the program places and
// colours them.
#include "m_calendar_ovl.h"
#include "m_submenu_draw.h"

#include "frame/data_objects.h"
#include "frame/game.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "pc_data_objects.h"

// The draw mode of the year's digits, in the disc's earlier command form.
alignas(16) u8 cal_win_nen_before[40];
PC_DATA_OBJECT(cal_win_nen_before);

mSM_MODEL_OBJECT(cal_win_base_model);
mSM_MODEL_OBJECT(cal_win_title_model);
mSM_MODEL_OBJECT(cal_win_waku_model);
mSM_MODEL_OBJECT(cal_win_nen_model);
mSM_MODEL_OBJECT(cal_win_box_model);
mSM_MODEL_OBJECT(cal_win_box2_model);
mSM_MODEL_OBJECT(cal_win_day_model);
mSM_MODEL_OBJECT(cal_win_mark_model);
mSM_MODEL_OBJECT(cal_win_cursor_model);
mSM_MODEL_OBJECT(cal_win_plate_model);
mSM_MODEL_OBJECT(cal_win_stamp_model);
mSM_MODEL_OBJECT(cal_win_arrow_model);
mSM_MODEL_OBJECT(cal_win_arrow2_model);
mSM_MODEL_OBJECT(cal_win_hyoji_model);
mSM_MODEL_OBJECT(cal_win_yajirushi1_model);
mSM_MODEL_OBJECT(cal_win_yajirushi2_model);
mSM_MODEL_OBJECT(cal_win_stick_model);
mSM_MODEL_OBJECT(cal_win_hyoji2_model);
// Each month's background (32 x 32 colour indexes in the console's tiles
// and its 16-colour palette) and title (32 x 16 of 4-bit intensity); the
// year's digits 0-9 and the day numbers 1-31 (16 x 16 of 4-bit intensity);
// the two stick hints (16 x 16 of 8-bit intensity and alpha).
alignas(32) u8 cal_win_base_tex[12][512];
PC_DATA_OBJECT(cal_win_base_tex);
alignas(32) u16 cal_win_base_pal[12][16];
PC_DATA_OBJECT(cal_win_base_pal);
alignas(32) u8 cal_win_title_tex[12][256];
PC_DATA_OBJECT(cal_win_title_tex);
alignas(32) u8 cal_win_nen_tex[10][128];
PC_DATA_OBJECT(cal_win_nen_tex);
alignas(32) u8 cal_win_day_tex[31][128];
PC_DATA_OBJECT(cal_win_day_tex);
alignas(32) u8 cal_win_stick1_tex[256];
PC_DATA_OBJECT(cal_win_stick1_tex);
alignas(32) u8 cal_win_stick2_tex[256];
PC_DATA_OBJECT(cal_win_stick2_tex);

namespace {

constexpr u32 G_PRIMCOLOR = 0xFA000000u;
constexpr u32 G_ENVCOLOR = 0xFB000000u;
constexpr u32 G_CALL = 0xDE000000u;
constexpr u32 G_SEGMENT = 0xDB060000u;
// The segments the page's models take their textures and palette from.
constexpr u32 TEX_SEGMENT = 8, PAL_SEGMENT = 9;

// Window units of the page, y up, from its origin.
constexpr f32 YEAR_X = -96.0f, YEAR_Y = 92.0f, YEAR_STEP = 8.0f;
constexpr f32 TITLE_GAP = 13.0f;
constexpr f32 CELL_X = -96.0f, CELL_Y = 70.0f, CELL_DX = 32.0f, CELL_DY = 20.0f;
constexpr f32 RAISE = 4.0f;
constexpr f32 PLATE_X = 0.0f, PLATE_Y = -48.0f;
constexpr f32 ARROW_Y = -1.5f;
// The month view's turning arrows and stick hint, from its panel's origin.
constexpr f32 BACK_ARROW_X = -112.0f, ON_ARROW_X = 112.0f, PANEL_ARROW_Y = -84.0f;
constexpr f32 STICK_X = 0.0f, STICK_Y = -84.0f;

const u8 box_prim[5][3] = {{120, 120, 95}, {225, 195, 100}, {245, 205, 165}, {255, 245, 185}, {185, 215, 185}};
const u8 box_env[5][3] = {{70, 70, 40}, {105, 60, 50}, {105, 65, 65}, {125, 85, 85}, {75, 50, 60}};
const u8 number_colour[5][3] = {{130, 100, 60}, {130, 100, 60}, {125, 95, 85}, {130, 100, 60}, {110, 110, 125}};
const u8 name_colour[5][3] = {{130, 100, 60}, {75, 50, 50}, {85, 40, 40}, {75, 50, 50}, {60, 60, 75}};
const u8 mark_colour[3][3] = {{95, 60, 60}, {95, 60, 60}, {185, 50, 50}};

s32 cell_day(u8 cell) { return cell & 0x1F; }
s32 cell_class(u8 cell) {
    const s32 cls = cell >> 5;
    return cls > 4 ? 0 : cls;
}

u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }

struct Pen {
    Graph* graph;
    THA_GA* list;

    void at(f32 x, f32 y, f32 sx = 1.0f) { mSM_load_plane_matrix(graph, list, x, y, sx, 1.0f); }
    void model(const Gfx* m) { mSM_draw_model_list(list, m); }
    void prim(const u8 c[3], u32 a = 255) { gfx_buf_append(list, G_PRIMCOLOR, rgba(c[0], c[1], c[2], a)); }
    void env(const u8 c[3]) { gfx_buf_append(list, G_ENVCOLOR, rgba(c[0], c[1], c[2], 255)); }
    void segment(u32 seg, const void* p) { gfx_buf_append(list, G_SEGMENT | (seg * 4), gfx_addr(p)); }
};

void cell_picture(Pen& p, const Calendar_month* page, s32 cell, f32 x, f32 y, bool raised) {
    const s32 day = cell_day(page->cells[cell]);
    const s32 cls = cell_class(page->cells[cell]);
    p.at(x, y);
    p.prim(box_prim[cls]);
    p.env(box_env[cls]);
    p.model(raised ? cal_win_box2_model : cal_win_box_model);
    // An empty cell has no number picture: day 0 has none on the disc.
    if (day != 0) {
        p.prim(raised ? name_colour[cls] : number_colour[cls]);
        p.segment(TEX_SEGMENT, cal_win_day_tex[day - 1]);
        p.model(cal_win_day_model);
    }
    // Every mark has its colour, "none" too; a mark past the table (never
    // made) draws nothing rather than reading beyond it.
    const u8 mark = page->marks[cell];
    if (mark < 3) {
        p.prim(mark_colour[mark]);
        p.model(cal_win_mark_model);
    }
}

}  // namespace

void mCD_set_base_dl(Graph* graph, const Calendar_Overlay* cd, s32 index, f32 x, f32 y) {
    if (index < 0 || index >= mCD_PAGE_NUM) return;
    Pen p{graph, gfx_buf_overlay(graph)};
    const Calendar_month* page = &cd->pages[index];
    const s32 month = index % 12;
    p.at(x, y);
    p.segment(PAL_SEGMENT, cal_win_base_pal[month]);
    p.segment(TEX_SEGMENT, cal_win_base_tex[month]);
    p.model(cal_win_base_model);
    p.model(cal_win_waku_model);
    // The year, four digits, then the month's title beside it.
    gfx_buf_append(p.list, G_CALL, gfx_addr(cal_win_nen_before));
    const u32 year = static_cast<u32>(cd->base_year + index / 12);
    const u32 digits[4] = {year / 1000 % 10, year / 100 % 10, year / 10 % 10, year % 10};
    for (s32 i = 0; i < 4; i++) {
        p.at(x + YEAR_X + YEAR_STEP * static_cast<f32>(i), y + YEAR_Y);
        p.segment(TEX_SEGMENT, cal_win_nen_tex[digits[i]]);
        p.model(cal_win_nen_model);
    }
    p.at(x + YEAR_X + 4.0f * YEAR_STEP + TITLE_GAP, y + YEAR_Y);
    p.segment(TEX_SEGMENT, cal_win_title_tex[month]);
    p.model(cal_win_title_model);
    const bool day_view = cd->state > mCD_STATE_TO_MONTH && index == cd->page_shown;
    for (s32 cell = 0; cell < mCD_CELL_NUM; cell++) {
        if (day_view && cell == cd->cell_selected) continue;
        cell_picture(p, page, cell, x + CELL_X + CELL_DX * static_cast<f32>(cell % 7),
                     y + CELL_Y - CELL_DY * static_cast<f32>(cell / 7), false);
    }
    if (day_view && cd->cell_selected < mCD_CELL_NUM && cell_day(page->cells[cd->cell_selected]) != 0) {
        const s32 cell = cd->cell_selected;
        const f32 cx = x + CELL_X + CELL_DX * static_cast<f32>(cell % 7);
        const f32 cy = y + CELL_Y - CELL_DY * static_cast<f32>(cell / 7) + RAISE;
        cell_picture(p, page, cell, cx, cy, true);
        p.model(cal_win_cursor_model);
    }
    // The event plate.
    p.at(x + PLATE_X, y + PLATE_Y);
    const bool events = cd->state == mCD_STATE_DAY && index == cd->page_shown && cd->day_event_count != 0;
    if (events) {
        const s32 cls = cd->class_selected < 5 ? cd->class_selected : 0;
        p.prim(box_prim[cls]);
        p.env(box_env[cls]);
    } else {
        p.prim(box_prim[0]);
        p.env(box_env[0]);
    }
    p.model(cal_win_plate_model);
    if (!events) return;
    const u32 shown = cd->event_shown < mCD_DAY_EVENT_MAX ? cd->event_shown : 0;
    if (cd->day_events[shown] & 0x80) p.model(cal_win_stamp_model);
    if (cd->day_event_count > 1) {
        static const u8 blue[3] = {0, 0, 255};
        p.at(x + PLATE_X + cd->arrow_x, y + PLATE_Y + ARROW_Y);
        p.prim(blue, cd->arrow_alpha);
        p.model(shown + 1 >= cd->day_event_count ? cal_win_arrow2_model : cal_win_arrow_model);
    }
}

void mCD_set_hyoji_dl(Graph* graph, const Calendar_Overlay* cd, f32 y) {
    Pen p{graph, gfx_buf_overlay(graph)};
    p.at(0.0f, y);
    p.model(cal_win_hyoji_model);
    if (cd->state == mCD_STATE_SELECT) {
        if (cd->page_shown > cd->current_page - 11) {
            p.at(BACK_ARROW_X, y + PANEL_ARROW_Y);
            p.model(cal_win_yajirushi1_model);
        }
        if (cd->page_shown < cd->current_page + 11) {
            p.at(ON_ARROW_X, y + PANEL_ARROW_Y);
            p.model(cal_win_yajirushi2_model);
        }
    }
    const bool pushed = cd->stick_side == 0 || cd->stick_side == 4;
    p.at(STICK_X, y + STICK_Y, cd->stick_side == 4 ? -1.0f : 1.0f);
    p.segment(TEX_SEGMENT, pushed ? cal_win_stick2_tex : cal_win_stick1_tex);
    p.model(cal_win_stick_model);
}

void mCD_set_hyoji2_dl(Graph* graph, f32 y) {
    Pen p{graph, gfx_buf_overlay(graph)};
    p.at(0.0f, y);
    p.model(cal_win_hyoji2_model);
}

void mCD_calendar_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = &submenu->overlay->menu_info[mSM_OVL_CALENDAR];
    info->return_draw_proc(submenu, play);
    const Calendar_Overlay* cd = submenu->overlay->calendar_ovl;
    if (cd == nullptr || play == nullptr || info->proc_status == mSM_OVL_PROC_OBEY) return;
    Graph* graph = play->game.graph;
    const f32 x = info->position[0], y = info->position[1];
    if (cd->state == mCD_STATE_TURN_ON) mCD_set_base_dl(graph, cd, cd->page_shown - 1, x - 320.0f, y);
    if (cd->state == mCD_STATE_TURN_BACK) mCD_set_base_dl(graph, cd, cd->page_shown + 1, x + 320.0f, y);
    mCD_set_base_dl(graph, cd, cd->page_shown, x, y);
    if (cd->state <= mCD_STATE_TO_MONTH) mCD_set_hyoji_dl(graph, cd, cd->month_panel - y);
    if (cd->state > mCD_STATE_TURN_BACK) mCD_set_hyoji2_dl(graph, cd->day_panel - y);
    if (cd->state == mCD_STATE_DAY && cd->day_event_count != 0) {
        submenu->overlay->set_char_matrix_proc(graph);
        const s32 cls = cd->class_selected < 5 ? cd->class_selected : 0;
        const u8* c = name_colour[cls];
        mFont_SetLineStrings(&play->game, cd->event_name, mCD_NAME_LEN, c[0], c[1], c[2], 138.0f, 161.0f, 0.875f,
                             0.875f, 255, 0, 0, 0);
    }
}
