// The three wipe kinds: fade, kelvash and wipe 1.
#include "m_fbdemo.h"

#include "frame/m_common_data.h"
#include "m_lib.h"
#include "graphics/m_rcp.h"
#include "pc_data_objects.h"

#include <cstring>

// Three screen transitions run over a caller's record, each filling the same slots of a Wipe_ops
// table. fbdemo_wipe_proc picks the table, and fbdemo_wipe_settype_arg packs the pattern bits that
// the kelvash settype reads back. A record is cleared by init, then given its type, then started,
// because startup chooses the starting values from the type. After that move advances it, draw
// appends commands to the list, and is_finish reports the flag that move sets at the end of the
// run. Draw stores addresses of matrices inside the record, so the record must outlive the list.
#define G_PIPESYNC 0xE7000000u
#define G_CALL 0xDE000000u
#define G_PROJ_LOAD 0xDA380007u
#define G_PROJ_MUL 0xDA380005u
#define G_MODEL_LOAD 0xDA380003u
#define G_MODEL_MUL 0xDA380001u
#define G_PERSPNORM 0xDB0E0000u
#define G_SEGMENT(n) (0xDB060000u | ((n) * 4u))

// Writes one command and returns the next slot, so calls chain through g. The second word is 64
// bits wide to hold a host pointer.
static Gfx* put(Gfx* g, u64 w0, u64 w1) {
    g->w0 = w0;
    g->w1 = w1;
    return g + 1;
}

// Shared by kelvash and wipe 1. The eye stands at z = 400 and looks at the origin with +y up. norm
// belongs to this projection, so the draw functions send both together.
static void wipe_projection(TarnMtx* projection, u16* norm, TarnMtx* lookat) {
    guPerspective(projection, norm, 60.0f, 4.0f / 3.0f, 10.0f, 12800.0f, 1.0f);
    guLookAt(lookat, 0.0f, 0.0f, 400.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
}

// ---------------------------------------------------------------- fade

const u8 fbdemo_fade_start_color[16] = {0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Indexed by type, like the colour table above. A negative start holds the first alpha until the
// counter has climbed past 0: type 1 waits 6 units of step and type 6 waits 85.
const s16 fbdemo_fade_start_frame[16] = {0, -6, 0, 0, 0, 0, -85, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Ends with its own 0xDF command, so the G_CALL in fbdemo_fade_draw returns to the calling list.
Gfx fbdemo_fade_gfx_init[] = {
    {0xE7000000u, 0}, {0xD9C0F9FAu, 0}, {0xEF802C30u, 0x00504340u}, {0xFCFFFFFFu, 0xFFFDF6FBu}, {0xDF000000u, 0},
};

void* fbdemo_fade_init(void* record) {
    std::memset(record, 0, sizeof(fbdemo_fade));
    return record;
}

void fbdemo_fade_settype(void* record, s32 type) { static_cast<fbdemo_fade*>(record)->type = static_cast<u8>(type); }

// The lowest byte is dropped, because alpha belongs to startup and move.
void fbdemo_fade_setcolor_rgba8888(void* record, u32 color) {
    fbdemo_fade* f = static_cast<fbdemo_fade*>(record);
    f->red = static_cast<u8>(color >> 24);
    f->green = static_cast<u8>(color >> 16);
    f->blue = static_cast<u8>(color >> 8);
}

void fbdemo_fade_startup(void* record) {
    fbdemo_fade* f = static_cast<fbdemo_fade*>(record);
    // The mask keeps the index inside the 16-entry tables for any type byte.
    f->alpha = fbdemo_fade_start_color[f->type & 15];
    f->counter = fbdemo_fade_start_frame[f->type & 15];
    f->finished = 0;
    // Only type 1 sets a delay; for other types the field keeps what it had, which is 0 after
    // init.
    if (f->type == 1) f->delay = 10;
}

void fbdemo_fade_move(void* record, s32 step) {
    fbdemo_fade* f = static_cast<fbdemo_fade*>(record);
    // The delay counts calls, not step. With a step of 2, a type 1 fade spends 10 calls here and
    // then 3 more bringing the counter from -6 to 0.
    if (f->delay > 0) {
        f->delay--;
        return;
    }
    // Type 7 never advances, so its alpha stays at the table's 0 and finished stays 0.
    if (f->type == 7) return;
    const s32 length = common_data.fade_rate;
    f->counter = static_cast<s16>(f->counter + step);
    // A fade of no length is over at once (and divides nothing).
    if (f->counter >= length) {
        f->counter = static_cast<s16>(length);
        f->finished = 1;
    }
    // With a fade_rate of 30 and a counter of 15, level is 255 * 15 / 30 = 127. Type 1 runs the
    // other way and gets an alpha of 128.
    const s32 counter = f->counter > 0 ? f->counter : 0;
    const s32 level = length > 0 ? 255 * counter / length : 255;
    f->alpha = static_cast<u8>(f->type == 1 ? 255 - level : level);
}

void fbdemo_fade_draw(void* record, Gfx** list) {
    const fbdemo_fade* f = static_cast<const fbdemo_fade*>(record);
    // Fully transparent: the list is left as it was.
    if (f->alpha == 0) return;
    Gfx* g = *list;
    g = put(g, G_CALL, reinterpret_cast<uintptr_t>(fbdemo_fade_gfx_init));
    g = put(g, 0xFA000000u, (static_cast<u32>(f->red) << 24) | (static_cast<u32>(f->green) << 16) |
                                (static_cast<u32>(f->blue) << 8) | f->alpha);
    // The rectangle spans 0,0 to 640,480, its lower right corner in this word and its upper left
    // in the next.
    g = put(g, 0xF6000000u | (640u << 14) | (480u << 2), 0);
    g = put(g, G_PIPESYNC, 0);
    *list = g;
}

u8 fbdemo_fade_is_finish(void* record) { return static_cast<fbdemo_fade*>(record)->finished; }

// ---------------------------------------------------------------- kelvash

// The models carry their own colour; the disc fills them (m_fbdemo.h), and
// each ends at once until it does.
alignas(16) Gfx ef_wipe1_modelT[FBDEMO_WIPE_MODEL_GFX] = {{0xDF000000u, 0}};
PC_DATA_OBJECT(ef_wipe1_modelT);
alignas(16) Gfx ef_wipe2_modelT[FBDEMO_WIPE_MODEL_GFX] = {{0xDF000000u, 0}};
PC_DATA_OBJECT(ef_wipe2_modelT);
alignas(16) Gfx ef_wipe3_modelT[FBDEMO_WIPE_MODEL_GFX] = {{0xDF000000u, 0}};
PC_DATA_OBJECT(ef_wipe3_modelT);
alignas(16) Gfx wipe1_modelT[FBDEMO_WIPE_MODEL_GFX] = {{0xDF000000u, 0}};
PC_DATA_OBJECT(wipe1_modelT);

void* fbdemo_kelvash_init(void* record) {
    std::memset(record, 0, sizeof(fbdemo_kelvash));
    return record;
}

// Bit 0x80 wins over 0x40, and the low four bits choose the direction. Wipe type 4 with request 1
// arrives as 0x81, giving pattern 1 and closing 0.
void fbdemo_kelvash_settype(void* record, s32 type) {
    fbdemo_kelvash* k = static_cast<fbdemo_kelvash*>(record);
    if (type & 0x80) {
        k->pattern = 1;
    } else if (type & 0x40) {
        k->pattern = 2;
    } else {
        k->pattern = 0;
    }
    k->closing = (type & 0xF) == 1 ? 0 : 1;
}

void fbdemo_kelvash_setcolor_rgba8888(void*, u32) {}

// Needs settype first, since closing decides which end progress starts from.
void fbdemo_kelvash_startup(void* record) {
    fbdemo_kelvash* k = static_cast<fbdemo_kelvash*>(record);
    k->finished = 0;
    k->progress = k->closing ? 0 : KELVASH_FULL;
    wipe_projection(&k->projection, &k->persp_norm, &k->lookat);
}

// The frame step is ignored, so speed depends on the number of calls. The stride shrinks as
// progress grows: pattern 0 moves 14 at progress 0 and 8 near KELVASH_FULL, the other patterns 13
// and 7. A closing run therefore slows down and the reverse run speeds up.
void fbdemo_kelvash_move(void* record, s32) {
    fbdemo_kelvash* k = static_cast<fbdemo_kelvash*>(record);
    const f32 t = 1.0f - static_cast<f32>(k->progress) / static_cast<f32>(KELVASH_FULL);
    const f32 base = k->pattern == 0 ? 16.0f : 14.0f;
    const s32 step = static_cast<s32>(0.5f * (12.0f * t + base));
    if (k->closing) {
        k->progress += step;
        // Clamping to the exact end keeps the last drawn scroll independent of the stride.
        if (k->progress > KELVASH_FULL - 1) {
            k->progress = KELVASH_FULL;
            k->finished = 1;
        }
    } else {
        k->progress -= step;
        if (k->progress <= 0) {
            k->progress = 0;
            k->finished = 1;
        }
    }
}

// Built on the first draw and shared by all kelvash records. It is static because the list keeps
// only its address.
static TarnMtx kelvash_scale;
static bool kelvash_scale_made = false;

void fbdemo_kelvash_draw(void* record, Gfx** list) {
    fbdemo_kelvash* k = static_cast<fbdemo_kelvash*>(record);
    if (!kelvash_scale_made) {
        guScale(&kelvash_scale, 0.019f, 0.019f, 1.0f);
        kelvash_scale_made = true;
    }
    static Gfx* const models[3] = {ef_wipe1_modelT, ef_wipe2_modelT, ef_wipe3_modelT};
    Gfx* g = *list;
    g = put(g, G_PIPESYNC, 0);
    // The call receives &g and may move it, so the commands after it must continue from the
    // updated g.
    Gfx* scroll = gfx_tex_scroll2(&g, static_cast<s32>(k->progress), 0, 16, 4);
    g = put(g, G_SEGMENT(9), reinterpret_cast<uintptr_t>(scroll));
    // The load replaces the projection matrix and the later multiply adds the view to it. In the
    // opposite order the load would discard the view.
    g = put(g, G_PROJ_LOAD, reinterpret_cast<uintptr_t>(&k->projection));
    g = put(g, G_PERSPNORM, k->persp_norm);
    g = put(g, G_PROJ_MUL, reinterpret_cast<uintptr_t>(&k->lookat));
    g = put(g, G_MODEL_LOAD, reinterpret_cast<uintptr_t>(&kelvash_scale));
    // A pattern outside the table falls back to the first model.
    g = put(g, G_CALL, reinterpret_cast<uintptr_t>(models[k->pattern < 3 ? k->pattern : 0]));
    g = put(g, G_PIPESYNC, 0);
    *list = g;
}

u8 fbdemo_kelvash_is_finish(void* record) { return static_cast<fbdemo_kelvash*>(record)->finished; }

// ---------------------------------------------------------------- wipe 1

void* fbdemo_wipe1_init(void* record) {
    std::memset(record, 0, sizeof(fbdemo_wipe1));
    return record;
}

// Type 1 is the opening run; every other value selects the reverse. Startup sets the same position
// again, so a record can be restarted without another settype.
void fbdemo_wipe1_settype(void* record, s32 type) {
    fbdemo_wipe1* w = static_cast<fbdemo_wipe1*>(record);
    w->opening = type == 1 ? 1 : 0;
    w->position = w->opening ? WIPE1_OPEN_POSITION : WIPE1_CLOSED_POSITION;
}

void fbdemo_wipe1_setcolor_rgba8888(void* record, u32 color) {
    fbdemo_wipe1* w = static_cast<fbdemo_wipe1*>(record);
    w->red = static_cast<u8>(color >> 24);
    w->green = static_cast<u8>(color >> 16);
    w->blue = static_cast<u8>(color >> 8);
}

void fbdemo_wipe1_startup(void* record) {
    fbdemo_wipe1* w = static_cast<fbdemo_wipe1*>(record);
    w->finished = 0;
    w->position = w->opening ? WIPE1_OPEN_POSITION : WIPE1_CLOSED_POSITION;
    wipe_projection(&w->projection, &w->persp_norm, &w->lookat);
}

// The distance per call is divided by the frame step: a wipe_rate of 10 gives 30 at step 1 and 15
// at step 2, with fractions dropped. An opening run counts up to WIPE1_CLOSED_POSITION, the other
// counts down to WIPE1_OPEN_POSITION.
void fbdemo_wipe1_move(void* record, s32 step) {
    fbdemo_wipe1* w = static_cast<fbdemo_wipe1*>(record);
    // A frame step of 0 (or less) counts as one frame: nothing is divided by it.
    const s32 frames = step > 0 ? step : 1;
    const s32 d = (common_data.wipe_rate * 3) / frames;
    // Worked in s32 so that a descent past 0 reaches the clamp as a negative number instead of
    // wrapping in the u16 field.
    s32 position = w->position;
    if (w->opening) {
        position += d;
        if (position > WIPE1_CLOSED_POSITION - 1) {
            position = WIPE1_CLOSED_POSITION;
            w->finished = 1;
        }
    } else {
        position -= d;
        if (position <= WIPE1_OPEN_POSITION) {
            position = WIPE1_OPEN_POSITION;
            w->finished = 1;
        }
    }
    w->position = static_cast<u16>(position);
}

void fbdemo_wipe1_draw(void* record, Gfx** list) {
    fbdemo_wipe1* w = static_cast<fbdemo_wipe1*>(record);
    // Two matrix sets take turns, so building this list does not overwrite the matrices the
    // previous list points to. Init clears frame, and the toggle keeps it at 0 or 1.
    TarnMtx* set = w->model[w->frame];
    w->frame ^= 1;
    guScale(&set[0], 0.56f, 0.56f, 1.0f);
    // A rotation by 0 and a translation by 0 leave the scale unchanged, but both are still
    // multiplied in below.
    guRotate(&set[1], 0.0f, 0.0f, 0.0f, 1.0f);
    guTranslate(&set[2], 0.0f, 0.0f, 0.0f);
    Gfx* g = *list;
    g = put(g, G_PIPESYNC, 0);
    Gfx* scroll = gfx_tex_scroll2(&g, static_cast<u16>(w->scroll_x), w->position, 64, 64);
    g = put(g, G_SEGMENT(8), reinterpret_cast<uintptr_t>(scroll));
    g = put(g, 0xFA000080u, (static_cast<u32>(w->red) << 24) | (static_cast<u32>(w->green) << 16) |
                                (static_cast<u32>(w->blue) << 8) | 0xFFu);
    g = put(g, G_PROJ_LOAD, reinterpret_cast<uintptr_t>(&w->projection));
    g = put(g, G_PERSPNORM, w->persp_norm);
    g = put(g, G_PROJ_MUL, reinterpret_cast<uintptr_t>(&w->lookat));
    // The scale must come first, because it is a load and would erase matrices multiplied in
    // before it.
    g = put(g, G_MODEL_LOAD, reinterpret_cast<uintptr_t>(&set[0]));
    g = put(g, G_MODEL_MUL, reinterpret_cast<uintptr_t>(&set[1]));
    g = put(g, G_MODEL_MUL, reinterpret_cast<uintptr_t>(&set[2]));
    g = put(g, G_CALL, reinterpret_cast<uintptr_t>(wipe1_modelT));
    g = put(g, G_PIPESYNC, 0);
    *list = g;
}

u8 fbdemo_wipe1_is_finish(void* record) { return static_cast<fbdemo_wipe1*>(record)->finished; }

// ---------------------------------------------------------------- tables

const Wipe_ops wipe_normal_proc = {fbdemo_wipe1_init,    none_proc1,
                                   fbdemo_wipe1_move,    fbdemo_wipe1_draw,
                                   fbdemo_wipe1_startup, fbdemo_wipe1_settype,
                                   fbdemo_wipe1_setcolor_rgba8888, nullptr,
                                   fbdemo_wipe1_is_finish};
// The entries are matched by position, so their order must follow Wipe_ops. The slot before
// is_finish is null in all three tables.
const Wipe_ops wipe_kelvash_proc = {fbdemo_kelvash_init,    none_proc1,
                                    fbdemo_kelvash_move,    fbdemo_kelvash_draw,
                                    fbdemo_kelvash_startup, fbdemo_kelvash_settype,
                                    fbdemo_kelvash_setcolor_rgba8888, nullptr,
                                    fbdemo_kelvash_is_finish};
const Wipe_ops wipe_fade_proc = {fbdemo_fade_init,    none_proc1,
                                 fbdemo_fade_move,    fbdemo_fade_draw,
                                 fbdemo_fade_startup, fbdemo_fade_settype,
                                 fbdemo_fade_setcolor_rgba8888, nullptr,
                                 fbdemo_fade_is_finish};

// Negative types also land on the kelvash table.
const Wipe_ops* fbdemo_wipe_proc(s32 wipe_type) {
    switch (wipe_type) {
    case 0: return &wipe_normal_proc;
    case 2:
    case 3:
    case 6: return &wipe_fade_proc;
    default: return &wipe_kelvash_proc;  // 1, 4, 5, and any type above 6
    }
}

// Marks types 4 and 5, which both use the kelvash table, so that its settype can tell them apart.
// Other types pass the request through unchanged.
s32 fbdemo_wipe_settype_arg(s32 wipe_type, s32 change_request) {
    if (wipe_type == 4) return change_request | 0x80;
    if (wipe_type == 5) return change_request | 0x40;
    return change_request;
}
