// The upright layout of full-touch play (a window taller than wide): a closer,
// steeper camera; a longer outdoor view with wider culling and the extra town
// acres to draw; the message choices as big touch buttons at the bottom,
// their texts in UTF-8 for the menu font; and the centres of the message and
// choice windows. Every hook re-evaluates the upright state when called.
#include "pc_touch_full.h"

#include "pc_gx_screen.h"
#include "pc_ko_charset.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "sdk/vi.h"

#include <cstring>

namespace {

// The three 256-entry pages of the Japanese font, a row of 64 entries a line;
// "·" marks an index without a character. The smiling face and the cross
// mark are written as escapes: the menu fonts have no glyph for them, so
// they show as the font's fallback mark.
const char* const kPages[3][4] = {
    {"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ !\"むめ%&'()~♥,-.♪0123456789:·<+>?",
     "@ABCDEFGHIJKLMNOPQRSTUVWXYZも·やゆ_よabcdefghijklmnopqrstuvwxyzらりるれ·",
     "·。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワンヴ\u263A",
     "ろわをんぁぃぅぇぉゃゅょっ·ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ"},
    {"········★·····×÷·········♣·○\u2715□△=予岸向定写···········貝耳川虫入王学·········",
     "帰魚教兄細姉走太体池弟当歩妹南頭育寒急橋決者勝送想島悲負勉放重他愛改完芸成選置働別望満冷辺熱必要久術増貸断築預接解準備保設···",
     "危困砂姿捨操届収泉呼除存····釣捕怒舟浜誰恋払贈頼渡桟埋押込抜通同止語答活首遠········飲消落助暗化遊漢祭級去次流発旅深",
     "続治量不照···········································越···············"},
    // The evening kanji 夕 sits between 青 and 石, as in the first-grade list.
    {"右雨音下火花一気休金空月見口左山子字天車手出女小上森人水正生青夕石赤声先早草足村大男中館町土日年白文木本名目立力引何夏家歌画回会",
     "海絵外楽間岩顔汽記仕根強由近具計元言原戸午後広交光考行高黄合黒今作算代思紙自時弱秋週春書少場色食心新親図数星晴切雪前多台地起知昼",
     "長朝直道店雷冬読売買番分聞方毎財明夜野友用曜来話安源意員運駅屋荷階感期世曲局使始事持実受終集住所商植真全相待題短談着注丁度室動配",
     "初美秒品部服福物返味面問有葉縁礼開以貨願季好最昨残笑信節達貯伝念建変便末無良確券雑性界暴穴病社座誕段値取認宝忘郵欲冗録博仲利似応"},
};

u32 s_pages[3][256];
bool s_pages_ready = false;

// One UTF-8 character; returns its length (1 for a stray byte).
s32 utf8_get(const char* s, u32* cp) {
    const u8 c = static_cast<u8>(s[0]);
    if (c < 0x80) {
        *cp = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0) {
        *cp = (c & 0x1Fu) << 6 | (static_cast<u8>(s[1]) & 0x3Fu);
        return 2;
    }
    if ((c & 0xF0) == 0xE0) {
        *cp = (c & 0x0Fu) << 12 | (static_cast<u8>(s[1]) & 0x3Fu) << 6 | (static_cast<u8>(s[2]) & 0x3Fu);
        return 3;
    }
    *cp = 0;
    return 1;
}

void build_pages() {
    for (s32 p = 0; p < 3; p++) {
        s32 i = 0;
        for (s32 row = 0; row < 4; row++) {
            const char* s = kPages[p][row];
            while (*s && i < 256) {
                u32 cp;
                s += utf8_get(s, &cp);
                s_pages[p][i++] = cp == 0x00B7 ? 0 : cp;
            }
        }
    }
    s_pages_ready = true;
}

// The upright far view's block cache: once per frame however many drawers ask.
constexpr s32 kBlockCache = 48;
u32 s_blocks_frame = 0;
bool s_blocks_valid = false;
s32 s_block_count = 0;
s32 s_block_x[kBlockCache], s_block_z[kBlockCache];

bool block_in_view(Game_play* play, s32 bx, s32 bz) {
    f32 x0, z0, h;
    if (!pc_touch_world()->block_base(bx, bz, &x0, &z0, &h)) return false;
    bool any = false;
    f32 minx = 0, maxx = 0, miny = 0, maxy = 0;
    for (s32 c = 0; c < 8; c++) {
        const f32 x = x0 + ((c & 1) ? 640.0f : 0.0f), y = h + ((c & 2) ? 160.0f : 0.0f),
                  z = z0 + ((c & 4) ? 640.0f : 0.0f);
        f32 wx, wy;
        if (!pc_touch_world_to_window_f(play, x, y, z, &wx, &wy)) continue;
        if (!any) {
            minx = maxx = wx;
            miny = maxy = wy;
            any = true;
        } else {
            minx = wx < minx ? wx : minx;
            maxx = wx > maxx ? wx : maxx;
            miny = wy < miny ? wy : miny;
            maxy = wy > maxy ? wy : maxy;
        }
    }
    return any && maxx > -0.02f && minx < 1.02f && maxy > -0.02f && miny < 1.02f;
}

void trim_trailing_spaces(char* out, s32* len) {
    while (*len > 0 && out[*len - 1] == ' ') out[--*len] = 0;
}

}  // namespace

u32 pc_jp_charset(s32 page, s32 index) {
    if (!s_pages_ready) build_pages();
    if (page < 0 || page > 2 || index < 0 || index > 255) return 0;
    return s_pages[page][index];
}

s32 pc_utf8_put(char* out, s32 at, s32 n, u32 cp) {
    char b[3];
    s32 len;
    if (cp < 0x80) {
        b[0] = static_cast<char>(cp);
        len = 1;
    } else if (cp < 0x800) {
        b[0] = static_cast<char>(0xC0 | cp >> 6);
        b[1] = static_cast<char>(0x80 | (cp & 0x3F));
        len = 2;
    } else {
        b[0] = static_cast<char>(0xE0 | (cp >> 12 & 0x0F));
        b[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        b[2] = static_cast<char>(0x80 | (cp & 0x3F));
        len = 3;
    }
    if (at + len + 1 > n) return at;  // does not fit with the closing zero: dropped whole
    std::memcpy(out + at, b, len);
    out[at + len] = 0;
    return at + len;
}

s32 pc_portrait_game_text(const u8* bytes, s32 length, char* out, s32 n) {
    if (n <= 0) return 0;
    out[0] = 0;
    if (bytes == nullptr || length <= 0) return 0;
    s32 at = 0;
    if (g_pc_ko_mode) {
        const u8* text = bytes;
        const s32 len = pc_ko_expand(bytes, length, 5, &text);
        for (s32 i = 0; i < len;) {
            if (i + 1 < len && ko_charset_decode(text + i) >= 0) {
                at = pc_utf8_put(out, at, n, ko_charset_unicode(ko_charset_decode(text + i)));
                i += 2;
                continue;
            }
            const u8 c = text[i++];
            u32 cp = 0;
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                std::strchr(" !?,.-:%&'()\"", c) != nullptr)
                cp = c;
            else if (c == '*') cp = 0x007E;
            else if (c == '+') cp = 0x2665;
            else if (c == '/') cp = 0x266A;
            if (cp != 0) at = pc_utf8_put(out, at, n, cp);
        }
    } else {
        at = pc_touch_world()->jp_text(bytes, length, out, n);
    }
    trim_trailing_spaces(out, &at);
    return at;
}

void pc_portrait_camera(f32* distance, s16* angles, s32 indoors) {
    if (distance) *distance *= indoors ? 0.92f : 0.86f;
    if (angles) angles[0] = static_cast<s16>(static_cast<u16>(angles[0]) - (indoors ? 0x400 : 0x800));
}

s32 pc_portrait_far_view(void) {
    return pc_portrait_layout() && (pc_touch_world()->field_id() >> 12 & 0xF) == 0 ? 1 : 0;
}

f32 pc_portrait_cull_scale(void) { return pc_portrait_far_view() ? 2.25f : 1.0f; }

s32 pc_portrait_view_blocks(Game_play* play, s32* x, s32* z, s32 capacity) {
    if (play == nullptr || !pc_portrait_far_view()) return 0;
    if (!s_blocks_valid || s_blocks_frame != pc_frame_counter) {
        s_blocks_valid = true;
        s_blocks_frame = pc_frame_counter;
        s_block_count = 0;
        const PCTouchWorld* w = pc_touch_world();
        PCTouchPlayerState p;
        s32 bx, bz;
        if (pc_touch_player(play, &p) && w->block_of(p.x, p.z, &bx, &bz)) {
            for (s32 j = bz - 5; j <= bz + 1; j++)
                for (s32 i = bx - 2; i <= bx + 2 && s_block_count < kBlockCache; i++)
                    if (w->block_exists(i, j) && block_in_view(play, i, j)) {
                        s_block_x[s_block_count] = i;
                        s_block_z[s_block_count] = j;
                        s_block_count++;
                    }
        }
    }
    const s32 n = capacity < s_block_count ? (capacity > 0 ? capacity : 0) : s_block_count;
    for (s32 i = 0; i < n; i++) {
        x[i] = s_block_x[i];
        z[i] = s_block_z[i];
    }
    return n;
}

s32 pc_portrait_choice_buttons(void) { return pc_portrait_layout() ? 1 : 0; }

void pc_portrait_button_rect(s32 index, s32 count, f32* left, f32* top, f32* right, f32* bottom) {
    const f32 a = g_pc_window_h < 1 ? 0.5f : static_cast<f32>(g_pc_window_w) / static_cast<f32>(g_pc_window_h);
    const f32 b = 0.93f - static_cast<f32>(count - index - 1) * (0.115f * a + 0.035f * a);
    *left = 0.08f;
    *right = 0.92f;
    *bottom = b;
    *top = b - 0.115f * a;
}

s32 pc_portrait_button_at(s32 count, f32 x, f32 y) {
    for (s32 i = 0; i < count; i++) {
        f32 l, t, r, b;
        pc_portrait_button_rect(i, count, &l, &t, &r, &b);
        if (l <= x && x < r && t - 0.004f <= y && y < b + 0.004f) return i;
    }
    return -1;
}

s32 pc_portrait_choices(char (*texts)[96], s32 capacity, s32* cursor) {
    if (!pc_portrait_layout()) return 0;
    const PCTouchWorld* w = pc_touch_world();
    PCTouchChoiceWin c;
    if (!w->choice(&c) || c.state == 0 || c.state == 3 || c.count < 1) return 0;
    const s32 n = c.count < capacity ? c.count : capacity;
    for (s32 i = 0; i < n; i++) {
        const u8* bytes = nullptr;
        const s32 len = w->choice_text(i, &bytes);
        pc_portrait_game_text(bytes, len, texts[i], 96);
    }
    if (cursor) *cursor = c.selected;
    return n;
}

f32 pc_gx_ui_place_center(s32 place, f32* cx, f32* cy, f32* half_height) {
    const PCTouchWorld* w = pc_touch_world();
    f32 x, y, h;
    if (place == PC_UI_PLACE_MESSAGE) {
        if (!w->msg_window_pos(&x, &y)) {
            x = 160.0f;
            y = 190.0f;
        }
        h = 92.0f;
    } else {
        PCTouchChoiceWin c;
        const bool have = w->choice(&c) && c.state != 0;
        const s32 count = have && c.count > 0 ? c.count : 2;
        // The centre of the window as drawn: its left and first row's top
        // are position + offset - (160, 120), 120 wide, rows 16 apart.
        x = have ? c.x + c.offset_x - 160.0f + 60.0f : 230.0f;
        y = have ? c.y + c.offset_y - 120.0f + 8.0f * static_cast<f32>(count) : 150.0f;
        h = 16.0f + 16.0f * static_cast<f32>(count);
    }
    if (cx) *cx = x;
    if (cy) *cy = y;
    if (half_height) *half_height = h;
    return h;
}

void pc_portrait_apply(void) {}
