// Material animation. The data comes from the disc: a record whose tables
// do not hold what its counts ask (m_disc_store.h's disc_evw_fits), key
// counts and periods of 0, keys that do not rise, equal Lagrange abscissae
// or more than 50 keys bind a list that only ends instead of dividing by
// zero or reading past the tables.
#include "evw_anime.h"

#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "m_disc_store.h"
#include "m_rcp.h"
#include "pc_data_objects.h"

#include <cmath>
#include <cstdint>

// Turns each entry of a material list into a display list and binds it to a segment for the
// current frame. Evw_Anime_Set walks the list, checks each record and calls the handler for its
// type. The handlers hold no state: the play's frame counter alone decides the scroll offset,
// colour or texture. Whatever cannot be used gets the empty list, so an entry's segment is still
// bound. Binding goes to the background, opaque and translucent buffers alike, because a model's
// lists may be drawn from any of them.
static void bind(Game_play* play, int segment, const Gfx* list) {
    Graph* graph = play->game.graph;
    // Segment slots are 4 bytes apart, so segment 8 gives 0xDB060020.
    u32 w0 = 0xDB060000u | (u32)(segment * 4);
    gfx_buf_append(gfx_buf_bg(graph), w0, gfx_addr(list));
    gfx_buf_append(gfx_buf_opaque(graph), w0, gfx_addr(list));
    gfx_buf_append(gfx_buf_translucent(graph), w0, gfx_addr(list));
}

static void bind_empty(Game_play* play, int segment) { bind(play, segment, gfx_empty_list); }

static void color_set(Game_play* play, int segment, const u8 prim[5], const u8 env[4]) {
    // The three commands live in the frame's opaque buffer, but their address is bound in all
    // three buffers. When there is no room the segment gets the empty list.
    Gfx* list = gfx_buf_tail(gfx_buf_opaque(play->game.graph), 3);
    if (list == nullptr) {
        bind_empty(play, segment);
        return;
    }
    // The fifth primitive byte goes into the low byte of the command word; the other four pack
    // from the top, so 255, 128, 0, 255 becomes 0xFF8000FF.
    list[0] = {0xFA000000u | prim[4], ((u32)prim[0] << 24) | ((u32)prim[1] << 16) | ((u32)prim[2] << 8) | prim[3]};
    list[1] = {0xFB000000u, ((u32)env[0] << 24) | ((u32)env[1] << 16) | ((u32)env[2] << 8) | env[3]};
    list[2] = {0xDF000000u, 0};
    bind(play, segment, list);
}

static void prim_bytes(const EVW_ANIME_COL_PRIM& p, u8 out[5]) {
    out[0] = p.r;
    out[1] = p.g;
    out[2] = p.b;
    out[3] = p.a;
    out[4] = p.l;
}

static void env_bytes(const EVW_ANIME_COL_ENV& e, u8 out[4]) {
    out[0] = e.r;
    out[1] = e.g;
    out[2] = e.b;
    out[3] = e.a;
}

void evw_anime_scroll1(Game_play* play, int segment, void* data) {
    const EVW_ANIME_SCROLL* s = (const EVW_ANIME_SCROLL*)data;
    s32 c = (s32)play->frame_counter;
    // The offset comes from the frame counter, not from a stored position. With x = 2 and y = 1,
    // frame 10 gives 20 and -10.
    bind(play, segment, tex_scroll2_selkor(play->game.graph, s->x * c, -(s->y * c), s->width, s->height));
}

void evw_anime_scroll2(Game_play* play, int segment, void* data) {
    // data must point at two consecutive records, one for each texture layer.
    const EVW_ANIME_SCROLL* s = (const EVW_ANIME_SCROLL*)data;
    s32 c = (s32)play->frame_counter;
    bind(play, segment,
         two_tex_scroll_selkor(play->game.graph, 0, s[0].x * c, -(s[0].y * c), s[0].width, s[0].height, 1,
                               s[1].x * c, -(s[1].y * c), s[1].width, s[1].height));
}

void evw_anime_colreg_manual(Game_play* play, int segment, void* data) {
    const EVW_ANIME_COLREG_MANUAL_DATA* d = (const EVW_ANIME_COLREG_MANUAL_DATA*)data;
    if (d->key_count == 0 || d->prim == nullptr || d->env == nullptr) {
        bind_empty(play, segment);
        return;
    }
    // Each key lasts one frame: with 4 keys, frame 10 uses key 2. The test above keeps the divisor
    // from being 0.
    u32 k = play->frame_counter % d->key_count;
    u8 prim[5], env[4];
    prim_bytes(d->prim[k], prim);
    env_bytes(d->env[k], env);
    color_set(play, segment, prim, env);
}

static bool colreg_valid(const EVW_ANIME_COLREG* d) {
    return d->frame_count != 0 && d->key_count != 0 && d->prim != nullptr && d->env != nullptr &&
           d->keyframes != nullptr;
}

// The difference is signed, so falling values work too: 200 towards 100 at t = 0.25 gives 175. The
// fraction is cut off towards zero.
static u8 morf_calc(u8 a, u8 b, f32 t) { return (u8)(a + (s32)((f32)(b - a) * t)); }

void evw_anime_colreg_linear(Game_play* play, int segment, void* data) {
    const EVW_ANIME_COLREG* d = (const EVW_ANIME_COLREG*)data;
    if (!colreg_valid(d)) {
        bind_empty(play, segment);
        return;
    }
    u32 f = play->frame_counter % d->frame_count;
    // Finds the first key after f, starting at 1 so that key i - 1 exists. With keys 0, 10, 30 and
    // f = 15, i becomes 2 and t is (15 - 10) / 20 = 0.25.
    u32 i = 1;
    while (i < d->key_count && f >= d->keyframes[i]) i++;
    u8 prim[5], env[4];
    if (i >= d->key_count) {
        // Past the last key (or one key only): hold the last colour.
        prim_bytes(d->prim[d->key_count - 1], prim);
        env_bytes(d->env[d->key_count - 1], env);
    } else {
        s32 span = (s32)d->keyframes[i] - (s32)d->keyframes[i - 1];
        // Beyond the first pair the search has already shown that key i - 1 <= f < key i, so span
        // is positive. Key 0 is never compared, so the first two keys could be equal; t = 0 then
        // takes the earlier colour.
        f32 t = span != 0 ? (f32)((s32)f - (s32)d->keyframes[i - 1]) / (f32)span : 0.0f;
        u8 a[5], b[5], ea[4], eb[4];
        prim_bytes(d->prim[i - 1], a);
        prim_bytes(d->prim[i], b);
        env_bytes(d->env[i - 1], ea);
        env_bytes(d->env[i], eb);
        for (int k = 0; k < 5; k++) prim[k] = morf_calc(a[k], b[k], t);
        for (int k = 0; k < 4; k++) env[k] = morf_calc(ea[k], eb[k], t);
    }
    color_set(play, segment, prim, env);
}

// The Lagrange polynomial through the n points at x; false when two
// abscissae are equal.
static bool RagrangeInt(u32 n, const f32* xs, const f32* ys, f32 x, f32* out) {
    // Sums one weighted term for each point. For (0, 10) and (10, 20) at x = 5 the terms are 10 /
    // -10 * -5 = 5 and 20 / 10 * 5 = 10, giving 15.
    f32 sum = 0.0f;
    for (u32 i = 0; i < n; i++) {
        f32 denominator = 1.0f;
        for (u32 j = 0; j < n; j++) {
            if (j != i) denominator *= xs[i] - xs[j];
        }
        // An exact comparison is enough for the caller's whole frame numbers: unequal ones differ
        // by at least 1, so the product is 0 only when two are equal.
        if (denominator == 0.0f) return false;
        f32 w = ys[i] / denominator;
        for (u32 j = 0; j < n; j++) {
            if (j != i) w *= x - xs[j];
        }
        sum += w;
    }
    *out = sum;
    return true;
}

void evw_anime_colreg_nonlinear(Game_play* play, int segment, void* data) {
    const EVW_ANIME_COLREG* d = (const EVW_ANIME_COLREG*)data;
    // The key limit is also the size of the two stack arrays below.
    if (!colreg_valid(d) || d->key_count > EVW_ANIME_LAGRANGE_KEY_MAX) {
        bind_empty(play, segment);
        return;
    }
    u32 n = d->key_count;
    f32 f = (f32)(play->frame_counter % d->frame_count);
    f32 xs[EVW_ANIME_LAGRANGE_KEY_MAX], ys[EVW_ANIME_LAGRANGE_KEY_MAX];
    for (u32 i = 0; i < n; i++) xs[i] = (f32)d->keyframes[i];
    u8 bytes[9];
    // Each of the nine colour bytes gets its own polynomial over the same key frames: 0 to 4 are
    // primitive, 5 to 8 environment.
    for (int k = 0; k < 9; k++) {
        for (u32 i = 0; i < n; i++) {
            u8 p[5], e[4];
            prim_bytes(d->prim[i], p);
            env_bytes(d->env[i], e);
            ys[i] = (f32)(k < 5 ? p[k] : e[k - 5]);
        }
        f32 value;
        // Products of many large frame differences can overflow f32, and converting an infinity or
        // NaN to an integer is undefined. One failing byte drops the whole colour.
        if (!RagrangeInt(n, xs, ys, f, &value) || !std::isfinite(value)) {
            bind_empty(play, segment);
            return;
        }
        bytes[k] = (u8)(s32)value;
    }
    color_set(play, segment, bytes, bytes + 5);
}

void evw_anime_texanime(Game_play* play, int segment, void* data) {
    const EVW_ANIME_TEXANIME* d = (const EVW_ANIME_TEXANIME*)data;
    if (d->frame_count == 0 || d->texture_table == nullptr || d->pattern == nullptr) {
        bind_empty(play, segment);
        return;
    }
    // Each pattern entry is shown for two frames. With frame_count 3, counter 9 gives 9 % 6 = 3,
    // then 3 / 2 = entry 1.
    u32 index = d->pattern[(play->frame_counter % (2u * d->frame_count)) / 2];
    const Gfx* list = d->texture_table[index];
    bind(play, segment, list != nullptr ? list : gfx_empty_list);
}

// Indexed directly by an entry's type, so the order must match the EVW_ANIME_TYPE values and the
// size must match the range test in Evw_Anime_Set.
const evw_anime_proc_t evw_anime_proc[6] = {evw_anime_scroll1,       evw_anime_scroll2,
                                            evw_anime_colreg_manual, evw_anime_colreg_linear,
                                            evw_anime_colreg_nonlinear, evw_anime_texanime};

void Evw_Anime_Set(Game_play* play, const Evw_Anime* list) {
    // A segment of 0 in the first entry means an empty list; later entries are not tested for it.
    if (list == nullptr || list[0].segment == 0) return;
    // A list the disc fills ends at its object's end even when the disc
    // marks no last entry.
    PCDataObject room;
    const Evw_Anime* end = nullptr;
    if (pc_data_object_find(list, sizeof(Evw_Anime), &room)) {
        // The division drops a partial entry at the end: 40 bytes left hold 2 entries of 16. A
        // list outside every data object keeps end null and stops only at its negative segment.
        end = list + (room.addr + room.size - reinterpret_cast<const u8*>(list)) / sizeof(Evw_Anime);
    }
    for (const Evw_Anime* e = list; end == nullptr || e < end; e++) {
        // Segment 1 binds 8, and -2 binds 9 and is the last.
        int segment = (e->segment < 0 ? -e->segment : e->segment) + 7;
        if (e->type >= 0 && e->type < 6 && e->data != nullptr) {
            // The record and its inner tables are read only when they hold
            // what the record's counts ask of them.
            if (disc_evw_fits(e)) {
                evw_anime_proc[e->type](play, segment, e->data);
            } else {
                disc_refuse(e, sizeof *e, "material animation for segment %d at 0x%08X", segment,
                            static_cast<u32>(reinterpret_cast<uintptr_t>(e)));
                bind_empty(play, segment);
            }
        } else {
            bind_empty(play, segment);
        }
        // Tested after the work, because the marked entry is itself a real one that must be bound.
        if (e->segment < 0) break;
    }
}
