// The light list, its node pool and the per-draw light sets.
#include "m_lights.h"

#include "graph.h"
#include "m_gfx_buf.h"
#include "m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"

#include <cmath>
#include <cstring>

// Keeps the scene's lights in a linked list whose nodes come from a fixed pool, and turns that
// list into sets of at most seven light entries plus an ambient colour. A light is filled in first
// and linked with Global_light_list_new; Global_light_read then starts a set and
// LightsN_list_check fills it. LightsN_disp or LightsN_disp_BG writes commands that point at the
// finished set, so they come last. Light_list_point_draw walks the same list separately for the
// glow sprites. The pool is shared by all lists, and Global_light_ct empties it.
Light_list_buf light_list_buf;

// The glow's set-up and sprite, filled from the disc; each ends at once
// until it is.
alignas(16) Gfx point_light_init_model[LIGHT_GLOW_MODEL_GFX] = {{static_cast<u64>(0xDF) << 24, 0}};
PC_DATA_OBJECT(point_light_init_model);
alignas(16) Gfx point_light_model[LIGHT_GLOW_MODEL_GFX] = {{static_cast<u64>(0xDF) << 24, 0}};
PC_DATA_OBJECT(point_light_model);

void Light_point_color_set(Light_data* light, u8 r, u8 g, u8 b, s16 radius) {
    light->lights.point.color[0] = r;
    light->lights.point.color[1] = g;
    light->lights.point.color[2] = b;
    light->lights.point.radius = radius;
}

// Leaves the glow field as it was, so a light of type LIGHT_TYPE_POINT_GLOW shows a sprite only if
// glow is set separately.
void point_data_set(Light_data* light, s16 x, s16 y, s16 z, u8 r, u8 g, u8 b, s16 radius, u8 type) {
    light->type = type;
    light->lights.point.x = x;
    light->lights.point.y = y;
    light->lights.point.z = z;
    Light_point_color_set(light, r, g, b, radius);
}

void Light_point_ct(Light_data* light, s16 x, s16 y, s16 z, u8 r, u8 g, u8 b, s16 radius) {
    point_data_set(light, x, y, z, r, g, b, radius, LIGHT_TYPE_POINT);
}

void Light_diffuse_ct(Light_data* light, s8 x, s8 y, s8 z, u8 r, u8 g, u8 b) {
    light->type = LIGHT_TYPE_DIFFUSE;
    light->lights.diffuse.x = x;
    light->lights.diffuse.y = y;
    light->lights.diffuse.z = z;
    light->lights.diffuse.color[0] = r;
    light->lights.diffuse.color[1] = g;
    light->lights.diffuse.color[2] = b;
}

void Global_light_list_ct(Global_light* light) { light->list = nullptr; }

void Global_light_ambient_set(Global_light* light, u8 r, u8 g, u8 b) {
    light->ambient_color[0] = r;
    light->ambient_color[1] = g;
    light->ambient_color[2] = b;
}

void Global_light_fog_set(Global_light* light, u8 r, u8 g, u8 b, s16 near, s16 far) {
    light->fog_color[0] = r;
    light->fog_color[1] = g;
    light->fog_color[2] = b;
    light->fog_near = near;
    light->fog_far = far;
}

void Global_light_ct(Global_light* light) {
    Global_light_list_ct(light);
    Global_light_ambient_set(light, 80, 80, 80);
    Global_light_fog_set(light, 0, 0, 0, 996, 1600);
    // Zeroing marks every pool slot free, so nodes handed out earlier must no longer be used after
    // this.
    std::memset(&light_list_buf, 0, sizeof(light_list_buf));
}

// A slot counts as free while its info is null. The caller must therefore store a non-null info
// before the next call, or the same slot is handed out again.
Light_list* Light_list_buf_new(void) {
    Light_list_buf* buf = &light_list_buf;
    // This test also ends the search below: with fewer than 32 slots in use, a null info is
    // certain to turn up.
    if (buf->used >= LIGHT_LIST_BUF_NUM) return nullptr;
    s32 i = buf->search;
    if (i < 0 || i >= LIGHT_LIST_BUF_NUM) i = 0;
    while (buf->lights[i].info != nullptr) i = (i + 1) % LIGHT_LIST_BUF_NUM;
    buf->used++;
    buf->search = i;
    return &buf->lights[i];
}

// Expects a node of this pool that is still in use, since the count drops without a check. The
// freed slot becomes the start of the next search and is reused first.
void Light_list_buf_delete(Light_list* node) {
    if (node == nullptr) return;
    light_list_buf.used--;
    node->info = nullptr;
    light_list_buf.search = (s32)(node - light_list_buf.lights);
}

// Links the node at the head, so the newest light is read first and gets a place in a set before
// older ones. Only the pointer to data is kept; the light must outlive its node.
Light_list* Global_light_list_new(Game_play*, Global_light* light, Light_data* data) {
    Light_list* node = Light_list_buf_new();
    if (node == nullptr) return nullptr;
    node->info = data;
    node->prev = nullptr;
    node->next = light->list;
    if (light->list != nullptr) light->list->prev = node;
    light->list = node;
    return node;
}

// The node must belong to this light's list, because a node without a predecessor replaces the
// list head. It is unlinked before its slot goes back to the pool.
void Global_light_list_delete(Global_light* light, Light_list* node) {
    if (node == nullptr) return;
    if (node->prev != nullptr) {
        node->prev->next = node->next;
    } else {
        light->list = node->next;
    }
    if (node->next != nullptr) node->next->prev = node->prev;
    Light_list_buf_delete(node);
}

LightsN* new_LightsN(Graph* graph, u8 r, u8 g, u8 b) {
    LightsN* lights = static_cast<LightsN*>(static_cast<void*>(gfx_buf_tail(gfx_buf_opaque(graph), 8)));
    if (lights == nullptr) return nullptr;
    std::memset(lights, 0, sizeof(*lights));
    lights->ambient.col[0] = lights->ambient.colc[0] = r;
    lights->ambient.col[1] = lights->ambient.colc[1] = g;
    lights->ambient.col[2] = lights->ambient.colc[2] = b;
    lights->num = 0;
    return lights;
}

LightsN* Global_light_read(Global_light* light, Graph* graph) {
    return new_LightsN(graph, light->ambient_color[0], light->ambient_color[1], light->ambient_color[2]);
}

Light_entry* LightsN_new_diffuse(LightsN* lights) {
    // A full set turns further lights away; the callers then drop them silently.
    if (lights->num >= LIGHTS_N_MAX) return nullptr;
    return &lights->lights[lights->num++];
}

static void set_colour(Light_entry* e, u8 r, u8 g, u8 b) {
    e->col[0] = e->colc[0] = r;
    e->col[1] = e->colc[1] = g;
    e->col[2] = e->colc[2] = b;
}

static void LightsN__diffuse_proc(LightsN* lights, Light_data* data, const xyz_t*) {
    Light_entry* e = LightsN_new_diffuse(lights);
    if (e == nullptr) return;
    const Light_diffuse* d = &data->lights.diffuse;
    set_colour(e, d->color[0], d->color[1], d->color[2]);
    e->u.d.dir[0] = d->x;
    e->u.d.dir[1] = d->y;
    e->u.d.dir[2] = d->z;
}

static void LightsN__point_proc(LightsN* lights, Light_data* data, const xyz_t* pos) {
    const Light_point* p = &data->lights.point;
    if (p->radius <= 0) return;
    const f32 dx = (f32)p->x - pos->x, dy = (f32)p->y - pos->y, dz = (f32)p->z - pos->z;
    const f32 d2 = dx * dx + dy * dy + dz * dz;
    const f32 r = (f32)p->radius;
    // Lights out of reach are dropped before an entry is taken, so they don't use up one of the
    // seven places.
    if (d2 >= r * r) return;
    Light_entry* e = LightsN_new_diffuse(lights);
    if (e == nullptr) return;
    const f32 dist = std::sqrt(d2);
    const f32 ratio = dist / r;
    // The strength falls with the square of the distance: at radius 100 and distance 50 the factor
    // is 0.75, and a colour value of 200 becomes 150.
    const f32 f = 1.0f - ratio * ratio;
    set_colour(e, (u8)(s32)(p->color[0] * f), (u8)(s32)(p->color[1] * f), (u8)(s32)(p->color[2] * f));
    // Scales the direction to a length of about 120 so that each part fits in an s8. Below a
    // distance of 1 the fixed factor avoids dividing by zero, and the parts still stay under 120.
    const f32 s = dist < 1.0f ? 120.0f : 120.0f / dist;
    e->u.d.dir[0] = (s8)(s32)(dx * s);
    e->u.d.dir[1] = (s8)(s32)(dy * s);
    e->u.d.dir[2] = (s8)(s32)(dz * s);
}

static void LightsN__P_point_proc(LightsN* lights, Light_data* data, const xyz_t*) {
    const Light_point* p = &data->lights.point;
    if (p->radius <= 0) return;
    Light_entry* e = LightsN_new_diffuse(lights);
    if (e == nullptr) return;
    set_colour(e, p->color[0], p->color[1], p->color[2]);
    // Entries from the other two procs keep zero in these two bytes, from the clearing in
    // new_LightsN.
    e->pad0 = 8;
    e->pad1 = 255;
    e->u.p.pos[0] = p->x;
    e->u.p.pos[1] = p->y;
    e->u.p.pos[2] = p->z;
    // A larger radius gives a smaller falloff value: radius 200 gives 112. The limits hold it at
    // 255 up to radius 132 and at 20 from 475 on, which also keeps the cast to u8 in range.
    f32 k = 4500000.0f / ((f32)p->radius * (f32)p->radius);
    if (k > 255.0f) k = 255.0f;
    if (k < 20.0f) k = 20.0f;
    e->u.p.kq = (u8)(s32)k;
}

typedef void (*Light_proc)(LightsN*, Light_data*, const xyz_t*);
// Both tables are indexed by the light's type, so their order must follow the LIGHT_TYPE values; a
// glowing point light shines like a plain one.
static const Light_proc light_type_proc[3] = {LightsN__point_proc, LightsN__diffuse_proc, LightsN__point_proc};
static const Light_proc poslight_type_proc[3] = {LightsN__P_point_proc, LightsN__diffuse_proc, LightsN__P_point_proc};

void LightsN_list_check(LightsN* lights, Light_list* list, const xyz_t* position) {
    if (lights == nullptr) return;
    for (Light_list* node = list; node != nullptr; node = node->next) {
        Light_data* data = node->info;
        // Types above 2 have no entry in the tables and must be skipped here.
        if (data == nullptr || data->type > 2) continue;
        if (position != nullptr) {
            light_type_proc[data->type](lights, data, position);
        } else {
            poslight_type_proc[data->type](lights, data, position);
        }
    }
}

// Each light's command moves on by 0x300, and the ambient colour takes the place right after the
// last light. With two lights the count word is 48 and the ambient command is 0xDC080C0A.
static void write_set(LightsN* lights, THA_GA* count_list, THA_GA* list) {
    if (count_list != nullptr) gfx_buf_append(count_list, 0xDB020000u, (u64)lights->num * 24);
    for (s32 i = 0; i < lights->num; i++) {
        gfx_buf_append(list, 0xDC08060Au + 0x300u * (u32)i, gfx_addr(&lights->lights[i]));
    }
    gfx_buf_append(list, 0xDC08060Au + 0x300u * lights->num, gfx_addr(&lights->ambient));
}

void LightsN_disp(LightsN* lights, Graph* graph) {
    if (lights == nullptr) return;
    write_set(lights, gfx_buf_opaque(graph), gfx_buf_opaque(graph));
    write_set(lights, gfx_buf_translucent(graph), gfx_buf_translucent(graph));
}

void LightsN_disp_BG(LightsN* lights, Graph* graph) {
    if (lights == nullptr) return;
    write_set(lights, gfx_buf_bg(graph), gfx_buf_bg(graph));
    // The second list gets the entries without the light count.
    write_set(lights, nullptr, gfx_buf_bg_light_fog(graph));
}

void Light_list_point_draw(Game_play* play) {
    Graph* graph = play->game.graph;
    THA_GA* xlu = gfx_buf_translucent(graph);
    if (xlu->tha.start == nullptr || THA_GA_getFreeBytes(xlu) < (s32)(8 * sizeof(Gfx))) return;
    THA_GA_setHeadPtr(xlu, gfx_softsprite_prim_xlu(THA_GA_getHeadPtr(xlu)));
    gfx_buf_append(xlu, 0xE3001A01u, 32);
    gfx_buf_append(xlu, 0xE3001801u, 0);
    gfx_buf_append(xlu, 0xDE000000u, gfx_addr(point_light_init_model));
    for (Light_list* node = play->global_light.list; node != nullptr; node = node->next) {
        const Light_data* data = node->info;
        if (data == nullptr || data->type != LIGHT_TYPE_POINT_GLOW || data->lights.point.glow == 0) continue;
        const Light_point* p = &data->lights.point;
        // The low byte is a fixed alpha of 50: colour 255, 200, 100 packs to 0xFFC86432.
        const u32 colour = ((u32)p->color[0] << 24) | ((u32)p->color[1] << 16) | ((u32)p->color[2] << 8) | 50;
        Matrix_translate(p->x, p->y, p->z, 0);
        // The sprite grows with the square of the radius: 100 gives a scale of 0.026, 200 gives
        // 0.104.
        const f32 s = (f32)p->radius * (f32)p->radius * 0.0000026f;
        Matrix_scale(s, s, s, 1);
        TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
        // Without a matrix only this sprite is left out; nothing has been appended for it yet.
        if (mtx == nullptr) continue;
        gfx_buf_append(xlu, 0xFA000000u, colour);
        gfx_buf_append(xlu, 0xDA380003u, gfx_addr(mtx));
        gfx_buf_append(xlu, 0xDE000000u, gfx_addr(point_light_model));
    }
}
