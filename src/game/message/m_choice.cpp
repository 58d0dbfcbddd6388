// The choice window inside the message window.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame/game.h"
#include "m_msg.h"
#include "m_msg_data.h"
#include "m_txt.h"

namespace {
// The window grows from mChoice_CLOSED_SCALE to full size in four equal steps, one for each call
// of mChoice_frame, and shrinks again by the same step.
constexpr s32 kOpenFrames = 4;
constexpr f32 kScaleStep = (1.0f - mChoice_CLOSED_SCALE) / kOpenFrames;

// Both B settings last for one question: mChoice_frame clears them once an answer or a B close has
// been taken.
void close_flags(mChoice* cw) {
    cw->no_b = 0;
    cw->no_b_close = 0;
}
}  // namespace

mChoice* mChoice_Get_base_window_p(void) { return &mMsg_Get_base_window_p()->choice; }

s32 mChoice_Get_ChoseNum(mChoice* cw) { return cw != nullptr ? cw->chose_num : -1; }

void mChoice_Clear_ChoseNum(mChoice* cw) {
    if (cw != nullptr) cw->chose_num = -1;
}

void mChoice_Set_choice_data(mChoice* cw, const u8* t1, s32 l1, const u8* t2, s32 l2, const u8* t3, s32 l3,
                             const u8* t4, s32 l4, const u8* t5, s32 l5, const u8* t6, s32 l6) {
    if (cw == nullptr) return;
    const u8* texts[6] = {t1, t2, t3, t4, t5, t6};
    const s32 lens[6] = {l1, l2, l3, l4, l5, l6};
    cw->count = 0;
    cw->from_text = 0;
    std::memset(cw->text, mFont_SPACE, sizeof(cw->text));
    std::memset(cw->len, 0, sizeof(cw->len));
    // The first null or empty text ends the list, so the rows have no gaps: with texts 1, 2 and 4
    // given, count is 2 and the fourth is dropped.
    for (s32 i = 0; i < 6; i++) {
        if (texts[i] == nullptr || lens[i] <= 0) break;
        const s32 n = lens[i] > mMsg_STR_LEN ? mMsg_STR_LEN : lens[i];
        std::memcpy(cw->text[i], texts[i], static_cast<size_t>(n));
        cw->len[i] = n;
        cw->count++;
    }
}

// The buffer must have room for mMsg_STR_LEN bytes. It is blanked first, so a failed read leaves a
// blank answer.
void mChoice_Load_ChoseStringFromRom(mChoice*, u8* buffer, s32 n, Actor* actor) {
    if (buffer == nullptr) return;
    std::memset(buffer, mFont_SPACE, mMsg_STR_LEN);
    u8 text[mMsg_TEXT_MAX];
    const s32 got = mMsg_data_read(mMsg_RES_SELECT, n, text, sizeof(text));
    if (got < 0) return;
    mMsg_Expand ctx = {nullptr, nullptr, nullptr, actor, -1};
    mMsg_expand(text, got, buffer, mMsg_STR_LEN, &ctx);
}

void mChoice_no_b_set(mChoice* cw) {
    if (cw != nullptr) cw->no_b = 1;
}
void mChoice_no_b_close_set(mChoice* cw) {
    if (cw != nullptr) cw->no_b_close = 1;
}
s32 mChoice_check_main_index(mChoice* cw) { return cw != nullptr ? cw->state : 0; }
s32 mChoice_check_main_normal(mChoice* cw) { return cw != nullptr && cw->state == 2; }

void mChoice_place(mChoice* cw, f32 msg_top) {
    if (cw == nullptr) return;
    constexpr f32 kOpenWidth = 120.0f, kRow = 16.0f, kMargin = 4.0f;
    // An empty list is placed as if it had one row.
    const s32 rows = cw->count > 0 ? cw->count : 1;
    const f32 rows_h = kRow * static_cast<f32>(rows);
    f32 left = cw->centre_x - kOpenWidth / 2.0f;
    f32 top = cw->centre_y - rows_h / 2.0f;
    // The question stays readable: the answers do not cover its window, as
    // far as the top band of the screen (the bell counter's and the hints'
    // place) leaves room; five or six answers then reach over its top edge.
    constexpr f32 kTopBand = 72.0f;
    // Six rows are 96 high. With msg_top at 150 they would have to start at 50, but the band holds
    // them at 76, so they end at 172, over the message window.
    if (top + rows_h + kMargin > msg_top) top = std::max(msg_top - rows_h - kMargin, kTopBand + kMargin);
    left = std::clamp(left, 0.0f, 320.0f - kOpenWidth);
    top = std::clamp(top, kMargin, 240.0f - kMargin - rows_h);
    // The offsets are stored so that centre + offset - 160 (120 for y) gives back left and top,
    // the sum that drawing and mChoice_touch_row both use.
    cw->offset_x = left + 160.0f - cw->centre_x;
    cw->offset_y = top + 120.0f - cw->centre_y;
}

s32 mChoice_touch_row(const mChoice* cw, f32 x, f32 y) {
    const f32 left = cw->centre_x + cw->offset_x - 160.0f;
    const f32 top = cw->centre_y + cw->offset_y - 120.0f;
    // The share of the opening done, 0 to 1; the touch width follows the drawn frame from 24 to
    // 120 pixels.
    const f32 f = (cw->scale - mChoice_CLOSED_SCALE) / 0.5833334f;
    const f32 width = 24.0f + 96.0f * f;
    if (x < left || x >= left + width) return -1;
    // Rows start 2 pixels above their text. Rounding down matters above the window: 10 pixels over
    // top gives -0.5, which becomes row -1, where a plain cast would give row 0.
    const s32 row = static_cast<s32>(std::floor((y - top + 2.0f) / 16.0f));
    return row >= 0 && row < cw->count ? row : -1;
}

// Returns 1 only in the frame that ends the choosing; the window then still takes its closing
// steps. With *close set, chose_num keeps its earlier value.
s32 mChoice_frame(mChoice* cw, u16 trigger, s32* close) {
    if (close != nullptr) *close = 0;
    switch (cw->state) {
    case 1:  // opening
        cw->shown = 1;
        cw->scale += kScaleStep;
        // The small tolerance absorbs rounding in the summed steps, so the last step is not missed
        // by a hair.
        if (cw->scale >= 1.0f - 1e-4f) {
            cw->scale = 1.0f;
            cw->state = 2;
        }
        return 0;
    case 2: {  // choosing
        // Without answers the window closes with no result; this also keeps the remainders below
        // from dividing by zero.
        if (cw->count <= 0) {
            cw->state = 3;
            return 0;
        }
        // Adding count - 1 steps back without going negative: from row 0 of 3 it gives row 2.
        if (trigger & BUTTON_DUP) cw->selected = (cw->selected + cw->count - 1) % cw->count;
        if (trigger & BUTTON_DDOWN) cw->selected = (cw->selected + 1) % cw->count;
        if (cw->selected < 0 || cw->selected >= cw->count) cw->selected = 0;
        if (trigger & BUTTON_A) {
            cw->chose_num = cw->selected;
        } else if (trigger & BUTTON_B) {
            // no_b_close wins over no_b. With neither set, B picks the last answer.
            if (cw->no_b_close) {
                if (close != nullptr) *close = 1;
            } else if (cw->no_b) {
                return 0;
            } else {
                cw->chose_num = cw->count - 1;
            }
        } else {
            return 0;
        }
        cw->state = 3;
        close_flags(cw);
        return 1;
    }
    case 3:  // closing
        cw->scale -= kScaleStep;
        if (cw->scale <= mChoice_CLOSED_SCALE + 1e-4f) {
            cw->scale = mChoice_CLOSED_SCALE;
            cw->state = 0;
            cw->shown = 0;
        }
        return 0;
    default: return 0;
    }
}
