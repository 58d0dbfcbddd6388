// Object collision: shape construction, registration, the pair pass that
// pushes owners apart by their weights and the triangle pass that finds
// where a triangle set meets the registered shapes.
#include "m_collision_obj.h"

#include "actors/m_actor.h"
#include "frame/m_play.h"

#include <cmath>
#include <cstring>

// The triangle pass's list, one for the whole program.
static s32 occ_count;
// Only pointers are stored, so a listed shape has to stay alive until the list is cleared. Since
// the list is not held per checker, clearing one checker that is not frozen empties it for all of
// them.
static ClObj* occ_list[COLLISION_CHECK_OCC_MAX];

// ---------------------------------------------------------------- shapes

void ClObj_ct(Game_play*, ClObj* obj) {
    obj->actor = nullptr;
    obj->hit_actor = nullptr;
    obj->oc_flags = 0;
    obj->own_flags = 0;
    obj->shape = ClObj_TYPE_NONE;
}

void ClObj_dt(Game_play*, ClObj*) {}

// Replaces both flag words whole, so any hit bits from earlier passes give way to what the data
// holds. hit_actor is left as it was, which is why ClObj_ct has to run first on fresh memory.
void ClObj_set4(Game_play*, ClObj* obj, Actor* actor, const ClObjData* data) {
    obj->actor = actor;
    obj->oc_flags = data->oc_flags;
    obj->own_flags = data->own_flags;
    obj->shape = data->shape;
}

void ClObjElem_ct(ClObjElem* elem) { elem->flags = 0; }
void ClObjElem_set(ClObjElem* elem, u8 flags) { elem->flags = flags; }

void ClObjPipeAttr_ct(Game_play*, ClObjPipeAttr* attr) { std::memset(attr, 0, sizeof(*attr)); }
void ClObjPipeAttr_dt(Game_play*, ClObjPipeAttr*) {}
void ClObjPipeAttr_set(Game_play*, ClObjPipeAttr* attr, const ClObjPipeAttr* data) { *attr = *data; }

void ClObjPipe_ct(Game_play* play, ClObjPipe* pipe) {
    ClObj_ct(play, &pipe->base);
    ClObjElem_ct(&pipe->element);
    ClObjPipeAttr_ct(play, &pipe->attribute);
}

void ClObjPipe_dt(Game_play* play, ClObjPipe* pipe) {
    ClObj_dt(play, &pipe->base);
    ClObjPipeAttr_dt(play, &pipe->attribute);
}

void ClObjPipe_set5(Game_play* play, ClObjPipe* pipe, Actor* actor, const ClObjPipeData* data) {
    ClObj_set4(play, &pipe->base, actor, &data->base);
    ClObjElem_set(&pipe->element, data->element_flags);
    ClObjPipeAttr_set(play, &pipe->attribute, &data->attribute);
}

void ClObjTrisElemAttr_ct(Game_play*, ClObjTrisElemAttr* attr) { std::memset(attr, 0, sizeof(*attr)); }
void ClObjTrisElemAttr_dt(Game_play*, ClObjTrisElemAttr*) {}

// The plane is worked out once here and elem_triangle later hands on the stored result. Code that
// changes the corners must go through this function again, or the normal and distance will belong
// to the old triangle.
void ClObjTrisElemAttr_set(Game_play*, ClObjTrisElemAttr* attr, const xyz_t* vtx) {
    for (int i = 0; i < 3; i++) attr->vtx[i] = vtx[i];
    Math3DPlane(&vtx[0], &vtx[1], &vtx[2], &attr->normal.x, &attr->normal.y, &attr->normal.z, &attr->dist);
}

void ClObjTrisElem_ct(Game_play* play, ClObjTrisElem* elem) {
    ClObjElem_ct(&elem->element);
    ClObjTrisElemAttr_ct(play, &elem->attribute);
}

void ClObjTrisElem_dt(Game_play* play, ClObjTrisElem* elem) { ClObjTrisElemAttr_dt(play, &elem->attribute); }

void ClObjTrisElem_set(Game_play* play, ClObjTrisElem* elem, const ClObjTrisElemData* data) {
    ClObjElem_set(&elem->element, data->flags);
    ClObjTrisElemAttr_set(play, &elem->attribute, data->vtx);
}

void ClObjTris_ct(Game_play* play, ClObjTris* tris) {
    ClObj_ct(play, &tris->base);
    tris->count = 0;
    tris->elements = nullptr;
}

// The element array is let go but not freed, because it came from the caller of ClObjTris_set5_nzm
// and still belongs to that caller. The loop has to run before count drops to zero.
void ClObjTris_dt_nzf(Game_play* play, ClObjTris* tris) {
    for (s32 i = 0; i < tris->count; i++) ClObjTrisElem_dt(play, &tris->elements[i]);
    tris->count = 0;
    tris->elements = nullptr;
}

// The caller supplies the element array, which needs room for at least data->count entries and
// must outlive its use by tris.
void ClObjTris_set5_nzm(Game_play* play, ClObjTris* tris, Actor* actor, const ClObjTrisData* data,
                        ClObjTrisElem* elements) {
    ClObj_set4(play, &tris->base, actor, &data->base);
    tris->count = data->count;
    tris->elements = elements;
    for (s32 i = 0; i < tris->count; i++) {
        // Construction zeroes the whole attribute first, so fields that the set call does not
        // fill, such as hit_pos, start from zero and not from whatever the caller's memory held.
        ClObjTrisElem_ct(play, &elements[i]);
        ClObjTrisElem_set(play, &elements[i], &data->elements[i]);
    }
}

// ---------------------------------------------------------------- status

static const CollisionCheck_Status status_default = {{0.0f, 0.0f, 0.0f}, 10, 10, 0, 50, 8, {0, 0, 0, 0}};

void CollisionCheck_Status_ct(CollisionCheck_Status* status) { *status = status_default; }

// Copies the tuning values only. A push already gathered in the status stays, so this can be
// called without losing it.
void CollisionCheck_Status_set3(CollisionCheck_Status* status, const StatusData* data) {
    status->kind = data->kind;
    status->radius = data->radius;
    status->height = data->height;
    status->y_offset = data->y_offset;
    status->weight = data->weight;
}

// Pushes are added up over all contacts, so they must be reset here between rounds or the old push
// would be applied again. Size, weight and kind survive.
void CollisionCheck_Status_Clear(CollisionCheck_Status* status) {
    status->push = {0.0f, 0.0f, 0.0f};
    std::memset(status->frame_bytes, 0, sizeof(status->frame_bytes));
}

// Pipe centres are whole numbers, and the cast drops the fraction toward zero: 12.9 becomes 12 and
// -12.9 becomes -12. Each coordinate has to fit in an s16. The pipe does not follow its actor by
// itself, so call this after the actor moves and before the collision pass.
void CollisionCheck_Uty_ActorWorldPosSetPipeC(Actor* actor, ClObjPipe* pipe) {
    pipe->attribute.center.x = (s16)actor->world.position.x;
    pipe->attribute.center.y = (s16)actor->world.position.y;
    pipe->attribute.center.z = (s16)actor->world.position.z;
}

// ---------------------------------------------------------------- clear tables

static void ClObjJntSph_OCClear(ClObj* obj) {
    ClObjJntSph* jntsph = (ClObjJntSph*)obj;
    obj->oc_flags &= ~ClObj_OC_HIT;
    obj->hit_actor = nullptr;
    // The touched bit is set by the partner's flags in mark_hit, so it has to be dropped along
    // with the hit itself.
    obj->own_flags &= ~ClObj_OWN_TOUCHED;
    for (s32 i = 0; i < jntsph->count; i++) jntsph->elements[i].element.flags &= ~ClObjElem_HIT;
}

static void ClObjPipe_OCClear(ClObj* obj) {
    obj->oc_flags &= ~ClObj_OC_HIT;
    obj->hit_actor = nullptr;
    obj->own_flags &= ~ClObj_OWN_TOUCHED;
    ((ClObjPipe*)obj)->element.flags &= ~ClObjElem_HIT;
}

static void ClObjTris_OCClear(ClObj* obj) {
    ClObjTris* tris = (ClObjTris*)obj;
    obj->oc_flags &= ~ClObj_OC_HIT;
    obj->hit_actor = nullptr;
    obj->own_flags &= ~ClObj_OWN_TOUCHED;
    for (s32 i = 0; i < tris->count; i++) tris->elements[i].element.flags &= ~ClObjElem_HIT;
}

// Resets only what the triangle pass writes and leaves the pair pass's bits alone. A zeroed
// hit_pos is also a possible real position, so readers should test ClObj_OWN_TRIS_HIT before using
// it.
static void ClObjTris_OCCClear(ClObj* obj) {
    ClObjTris* tris = (ClObjTris*)obj;
    obj->hit_actor = nullptr;
    obj->own_flags &= ~ClObj_OWN_TRIS_HIT;
    for (s32 i = 0; i < tris->count; i++) tris->elements[i].attribute.hit_pos = {0.0f, 0.0f, 0.0f};
}

typedef void (*ClObjClearFunc)(ClObj* obj);
// Both tables are indexed by shape: joint spheres 0, pipe 1, triangles 2. The pair tables further
// down use the same order, so a new shape means extending all of them together with the "shape <
// 3" tests.
static const ClObjClearFunc OCClearFunctionTable[3] = {ClObjJntSph_OCClear, ClObjPipe_OCClear, ClObjTris_OCClear};
static const ClObjClearFunc OCCClearFunctionTable[3] = {nullptr, nullptr, ClObjTris_OCCClear};

// ---------------------------------------------------------------- checker

void CollisionCheck_ct(Game_play* play, CollisionCheck* check) {
    // Must come before the clear, which returns early if the frozen bit happens to be set in
    // uninitialised memory.
    check->flags = 0;
    CollisionCheck_clear(play, check);
}

void CollisionCheck_dt(Game_play*, CollisionCheck*) {}

void CollisionCheck_clear(Game_play*, CollisionCheck* check) {
    // While frozen, both lists keep their contents, so later passes go on working with the same
    // shapes.
    if (check->flags & COLLISION_CHECK_FROZEN) return;
    check->count = 0;
    for (ClObj*& p : check->oc_list) p = nullptr;
    occ_count = 0;
    for (ClObj*& p : occ_list) p = nullptr;
}

// An actor whose move pointer is null counts as gone. A shape without an actor is not treated as
// deleted and can still be registered.
static bool owner_deleted(const ClObj* obj) { return obj->actor != nullptr && obj->actor->move == nullptr; }

// Returns the slot in the list, or -1 if the shape was not added. Shapes are not checked for
// duplicates, so registering one twice uses two slots.
s32 CollisionCheck_setOC(Game_play* play, CollisionCheck* check, ClObj* obj) {
    // Tested before the clear so that hit results from the last pass stay readable during a pause.
    if (_Game_play_isPause(play)) return -1;
    // Old results are wiped before the remaining refusals. A shape turned away because the list is
    // full therefore reports no hit instead of a stale one.
    if (obj->shape < 3) OCClearFunctionTable[obj->shape](obj);
    if (owner_deleted(obj)) return -1;
    if (check->count >= COLLISION_CHECK_OC_MAX) return -1;
    if (check->flags & COLLISION_CHECK_FROZEN) return -1;
    s32 index = check->count;
    check->oc_list[index] = obj;
    check->count++;
    return index;
}

s32 CollisionCheck_setOCC(Game_play* play, CollisionCheck* check, ClObj* obj) {
    if (_Game_play_isPause(play)) return -1;
    // This test also keeps the call below off the null entries of the clear table.
    if (obj->shape != ClObj_TYPE_TRIS) return -1;
    OCCClearFunctionTable[obj->shape](obj);
    if (owner_deleted(obj)) return -1;
    if (occ_count >= COLLISION_CHECK_OCC_MAX) return -1;
    if (check->flags & COLLISION_CHECK_FROZEN) return -1;
    s32 index = occ_count;
    occ_list[index] = obj;
    occ_count++;
    return index;
}

// Averages the three corners: x values of 0, 3 and 6 give about 3.
void CollisionCheck_workTrisElemCenter(const ClObjTrisElem* elem, xyz_t* out) {
    const xyz_t* v = elem->attribute.vtx;
    out->x = (v[0].x + v[1].x + v[2].x) * 0.33333334f;
    out->y = (v[0].y + v[1].y + v[2].y) * 0.33333334f;
    out->z = (v[0].z + v[1].z + v[2].z) * 0.33333334f;
}

// ---------------------------------------------------------------- hits and pushes

enum { MASS_IMMOVABLE, MASS_HEAVY, MASS_WEIGHT };

// Two weight values are markers, not amounts, and must be sorted out before weights are compared
// as a ratio. All other values count as plain weights.
static int mass_class(u8 weight) {
    if (weight == MASSTYPE_IMMOVABLE) return MASS_IMMOVABLE;
    if (weight == MASSTYPE_HEAVY) return MASS_HEAVY;
    return MASS_WEIGHT;
}

// Records the hit on one side only, so it is called once for each partner. With several contacts
// in a pass, hit_actor ends up naming the last one, while the flag bits accumulate.
static void mark_hit(ClObj* self, ClObjElem* elem, const ClObj* other) {
    self->hit_actor = other->actor;
    self->oc_flags |= ClObj_OC_HIT;
    elem->flags |= ClObjElem_HIT;
    if (other->own_flags & ClObj_OWN_MARK_TOUCH) self->own_flags |= ClObj_OWN_TOUCHED;
}

static void CollisionCheck_setOC_HitInfo(ClObj* a, ClObjElem* ea, const xyz_t* ca, ClObj* b, ClObjElem* eb,
                                         const xyz_t* cb, f32 overlap) {
    // Marking comes before every early return below, so shapes that have no actor or refuse to be
    // pushed still report the contact.
    mark_hit(a, ea, b);
    mark_hit(b, eb, a);
    Actor* actor_a = a->actor;
    Actor* actor_b = b->actor;
    if (actor_a == nullptr || actor_b == nullptr) return;
    if ((a->oc_flags & ClObj_OC_NO_PUSH) || (b->oc_flags & ClObj_OC_NO_PUSH)) return;

    int class_a = mass_class(actor_a->col_status.weight);
    int class_b = mass_class(actor_b->col_status.weight);
    f32 wa = (f32)actor_a->col_status.weight;
    f32 wb = (f32)actor_b->col_status.weight;
    f32 sum = wa + wb;
    // Two zero weights would give 0/0 below. Treating them as 1 and 1 splits the push evenly.
    if (std::fabs(sum) < MATH3D_EPSILON) {
        wa = wb = 1.0f;
        sum = 2.0f;
    }
    f32 ka, kb;
    if (class_a == MASS_IMMOVABLE) {
        // Neither side can give way, so the contact is recorded but nothing moves.
        if (class_b == MASS_IMMOVABLE) return;
        ka = 0.0f;
        kb = 1.0f;
    } else if (class_a == MASS_HEAVY) {
        if (class_b == MASS_IMMOVABLE) {
            ka = 1.0f;
            kb = 0.0f;
        } else if (class_b == MASS_HEAVY) {
            ka = kb = 0.5f;
        } else {
            ka = 0.0f;
            kb = 1.0f;
        }
    } else if (class_b == MASS_WEIGHT) {
        // Each side's share is the other's weight over the sum, so the lighter one moves further.
        // Weights of 30 and 90 give ka = 90/120 = 0.75 and kb = 0.25.
        ka = wb / sum;
        kb = wa / sum;
    } else {
        ka = 1.0f;
        kb = 0.0f;
    }
    // Overrides the split chosen from the weights: the flagged side stays put and its partner
    // takes the full push and loses its speed. If both carry the flag, a is tested first and wins.
    if (a->oc_flags & ClObj_OC_PUSH_PARTNER_ONLY) {
        ka = 0.0f;
        kb = 1.0f;
        actor_b->speed = 0.0f;
    } else if (b->oc_flags & ClObj_OC_PUSH_PARTNER_ONLY) {
        ka = 1.0f;
        kb = 0.0f;
        actor_a->speed = 0.0f;
    }

    // Pushing is horizontal only; the height difference plays no part in direction or distance.
    f32 dx = cb->x - ca->x;
    f32 dz = cb->z - ca->z;
    f32 dist = std::sqrt(dx * dx + dz * dz);
    if (dist >= MATH3D_EPSILON) {
        // Dividing by dist turns (dx, dz) into a direction scaled to the overlap. With dx = 3, dz
        // = 4 and overlap = 10, dist is 5 and k is 2; a share of 0.75 moves a by (-4.5, -6) and
        // the remaining 0.25 moves b by (1.5, 2), which together make 10.
        f32 k = overlap / dist;
        actor_a->col_status.push.x += -k * dx * ka;
        actor_a->col_status.push.z += -k * dz * ka;
        actor_b->col_status.push.x += k * dx * kb;
        actor_b->col_status.push.z += k * dz * kb;
    } else if (overlap != 0.0f) {
        // The centres coincide in the horizontal plane, so there is no direction to follow. The
        // pair is parted along x instead, a toward minus and b toward plus.
        actor_a->col_status.push.x += -overlap * ka;
        actor_b->col_status.push.x += overlap * kb;
    } else {
        // With no overlap to scale by either, a total of one unit is shared out so the two still
        // separate.
        actor_a->col_status.push.x -= ka;
        actor_b->col_status.push.x += kb;
    }
}

static xyz_t s_xyz_to_xyz(const s_xyz& s) { return {(f32)s.x, (f32)s.y, (f32)s.z}; }

static Math3D_sphere elem_sphere(const ClObjJntSphElem& e) { return {e.center.x, e.center.y, e.center.z, e.radius}; }

static Math3D_pipe pipe_shape(const ClObjPipe* p) {
    const ClObjPipeAttr& a = p->attribute;
    return {a.radius, a.height, a.y_offset, a.center.x, a.center.y, a.center.z};
}

static void CollisionCheck_OC_JntSph_Vs_JntSph(Game_play*, CollisionCheck*, ClObj* a, ClObj* b) {
    ClObjJntSph* sa = (ClObjJntSph*)a;
    ClObjJntSph* sb = (ClObjJntSph*)b;
    if (sa->count <= 0 || sa->elements == nullptr || sb->count <= 0 || sb->elements == nullptr) return;
    // Every overlapping pair of spheres adds its own push, so two actors touching at several
    // spheres are pushed by the sum.
    for (s32 i = 0; i < sa->count; i++) {
        ClObjJntSphElem& ea = sa->elements[i];
        if (!(ea.element.flags & ClObjElem_ON)) continue;
        for (s32 j = 0; j < sb->count; j++) {
            ClObjJntSphElem& eb = sb->elements[j];
            if (!(eb.element.flags & ClObjElem_ON)) continue;
            Math3D_sphere s1 = elem_sphere(ea), s2 = elem_sphere(eb);
            f32 overlap;
            if (Math3D_sphereCrossSphere_cl(&s1, &s2, &overlap)) {
                xyz_t ca = s_xyz_to_xyz(ea.center), cb = s_xyz_to_xyz(eb.center);
                CollisionCheck_setOC_HitInfo(a, &ea.element, &ca, b, &eb.element, &cb, overlap);
            }
        }
    }
}

// Serves both argument orders. sphere_first keeps a and b as they stood in the list, which matters
// because CollisionCheck_setOC_HitInfo favours a when both have ClObj_OC_PUSH_PARTNER_ONLY and
// picks the x direction by position.
static void jntsph_vs_pipe(ClObj* sph_obj, ClObj* pipe_obj, bool sphere_first) {
    ClObjJntSph* sph = (ClObjJntSph*)sph_obj;
    ClObjPipe* pipe = (ClObjPipe*)pipe_obj;
    if (sph->count <= 0 || sph->elements == nullptr) return;
    if (!(sph_obj->oc_flags & ClObj_OC_ON) || !(pipe_obj->oc_flags & ClObj_OC_ON)) return;
    if (!(pipe->element.flags & ClObjElem_ON)) return;
    Math3D_pipe p = pipe_shape(pipe);
    xyz_t cp = s_xyz_to_xyz(pipe->attribute.center);
    for (s32 i = 0; i < sph->count; i++) {
        ClObjJntSphElem& e = sph->elements[i];
        if (!(e.element.flags & ClObjElem_ON)) continue;
        Math3D_sphere s = elem_sphere(e);
        f32 overlap;
        if (!Math3D_sphereVsPipe_cl(&s, &p, &overlap)) continue;
        xyz_t cs = s_xyz_to_xyz(e.center);
        if (sphere_first) {
            CollisionCheck_setOC_HitInfo(sph_obj, &e.element, &cs, pipe_obj, &pipe->element, &cp, overlap);
        } else {
            CollisionCheck_setOC_HitInfo(pipe_obj, &pipe->element, &cp, sph_obj, &e.element, &cs, overlap);
        }
    }
}

static void CollisionCheck_OC_JntSph_Vs_Pipe(Game_play*, CollisionCheck*, ClObj* a, ClObj* b) {
    jntsph_vs_pipe(a, b, true);
}

static void CollisionCheck_OC_Pipe_Vs_JntSph(Game_play*, CollisionCheck*, ClObj* a, ClObj* b) {
    jntsph_vs_pipe(b, a, false);
}

static void CollisionCheck_OC_Pipe_Vs_Pipe(Game_play*, CollisionCheck*, ClObj* a, ClObj* b) {
    ClObjPipe* pa = (ClObjPipe*)a;
    ClObjPipe* pb = (ClObjPipe*)b;
    if (!(a->oc_flags & ClObj_OC_ON) || !(b->oc_flags & ClObj_OC_ON)) return;
    if (!(pa->element.flags & ClObjElem_ON) || !(pb->element.flags & ClObjElem_ON)) return;
    Math3D_pipe p1 = pipe_shape(pa), p2 = pipe_shape(pb);
    f32 overlap;
    if (Math3D_pipeVsPipe_cl(&p1, &p2, &overlap)) {
        xyz_t ca = s_xyz_to_xyz(pa->attribute.center), cb = s_xyz_to_xyz(pb->attribute.center);
        CollisionCheck_setOC_HitInfo(a, &pa->element, &ca, b, &pb->element, &cb, overlap);
    }
}

typedef void (*OCPairFunc)(Game_play*, CollisionCheck*, ClObj*, ClObj*);
// Rows are the shape of a, columns the shape of b. Triangle sets have no pair function, so one
// placed in the OC list neither pushes nor is pushed.
static const OCPairFunc oc_pair_table[3][3] = {
    {CollisionCheck_OC_JntSph_Vs_JntSph, CollisionCheck_OC_JntSph_Vs_Pipe, nullptr},
    {CollisionCheck_OC_Pipe_Vs_JntSph, CollisionCheck_OC_Pipe_Vs_Pipe, nullptr},
    {nullptr, nullptr, nullptr},
};

// Only the triangle side is written. The sphere or pipe it met learns nothing of the contact.
static void CollisionCheck_setOCC_HitInfo(ClObj* tris_obj, ClObjTrisElem* elem, ClObj* other, const xyz_t* contact) {
    tris_obj->hit_actor = other->actor;
    tris_obj->own_flags |= ClObj_OWN_TRIS_HIT;
    elem->attribute.hit_pos = *contact;
}

static Math3D_triangle elem_triangle(const ClObjTrisElem& e) {
    const ClObjTrisElemAttr& a = e.attribute;
    return {a.vtx[0], a.vtx[1], a.vtx[2], a.normal.x, a.normal.y, a.normal.z, a.dist};
}

static void CollisionCheck_OCC_Tris_Vs_JntSph(Game_play*, CollisionCheck*, ClObj* t, ClObj* s) {
    ClObjTris* tris = (ClObjTris*)t;
    ClObjJntSph* sph = (ClObjJntSph*)s;
    if (tris->count <= 0 || tris->elements == nullptr || sph->count <= 0 || sph->elements == nullptr) return;
    for (s32 i = 0; i < sph->count; i++) {
        ClObjJntSphElem& e = sph->elements[i];
        if (!(e.element.flags & ClObjElem_ON)) continue;
        Math3D_sphere sphere = elem_sphere(e);
        // All spheres are tried against all triangles, so several triangles can get a hit_pos. One
        // met by more than one sphere keeps the last contact.
        for (s32 j = 0; j < tris->count; j++) {
            Math3D_triangle tri = elem_triangle(tris->elements[j]);
            xyz_t contact;
            if (Math3D_sphereCrossTriangle3_cp(&sphere, &tri, &contact)) {
                CollisionCheck_setOCC_HitInfo(t, &tris->elements[j], s, &contact);
            }
        }
    }
}

static void CollisionCheck_OCC_Tris_Vs_Pipe(Game_play*, CollisionCheck*, ClObj* t, ClObj* s) {
    ClObjTris* tris = (ClObjTris*)t;
    ClObjPipe* pipe = (ClObjPipe*)s;
    // A pipe without a positive radius and height has no volume to meet and is skipped.
    if (pipe->attribute.radius <= 0 || pipe->attribute.height <= 0) return;
    if (!(pipe->element.flags & ClObjElem_ON)) return;
    if (tris->count <= 0 || tris->elements == nullptr) return;
    Math3D_pipe p = pipe_shape(pipe);
    for (s32 j = 0; j < tris->count; j++) {
        Math3D_triangle tri = elem_triangle(tris->elements[j]);
        xyz_t contact;
        if (Math3D_pipeCrossTriangle_cp(&p, &tri, &contact)) {
            CollisionCheck_setOCC_HitInfo(t, &tris->elements[j], s, &contact);
            // Stops at the first triangle met, so one pipe marks at most one element, and the
            // order of the elements decides which.
            return;
        }
    }
}

static const OCPairFunc occ_pair_table[3] = {CollisionCheck_OCC_Tris_Vs_JntSph, CollisionCheck_OCC_Tris_Vs_Pipe,
                                             nullptr};

static void CollisionCheck_OCC(Game_play* play, CollisionCheck* check) {
    if (occ_count == 0) return;
    for (s32 i = 0; i < occ_count; i++) {
        ClObj* t = occ_list[i];
        if (t == nullptr || !(t->own_flags & ClObj_OWN_TRIS_ACTIVE)) continue;
        // The triangle list is tested against the shapes registered through CollisionCheck_setOC.
        // ClObj_OC_ON is not consulted here, so a shape switched off for pushing can still be met;
        // its element flags decide.
        for (s32 j = 0; j < check->count; j++) {
            ClObj* s = check->oc_list[j];
            // Equal actors are skipped so that an owner does not hit itself. Two shapes that both
            // lack an actor compare equal too and are passed over.
            if (s == nullptr || s->actor == t->actor) continue;
            if (s->shape < 3 && occ_pair_table[s->shape] != nullptr) occ_pair_table[s->shape](play, check, t, s);
        }
    }
}

// Works on whatever was registered since the last clear. Positions are not changed here: pushes
// are gathered in each actor's col_status, so all pairs are tested against the same placement
// whatever their order.
void CollisionCheck_OC(Game_play* play, CollisionCheck* check) {
    for (s32 i = 0; i < check->count; i++) {
        ClObj* a = check->oc_list[i];
        if (a == nullptr || !(a->oc_flags & ClObj_OC_ON)) continue;
        // Starting after i visits each pair once, so a push is not doubled. Three shapes give
        // (0,1), (0,2) and (1,2).
        for (s32 j = i + 1; j < check->count; j++) {
            ClObj* b = check->oc_list[j];
            if (b == nullptr || !(b->oc_flags & ClObj_OC_ON)) continue;
            // Consent has to be mutual: each side's collide mask must share a bit with the other's
            // kinds. If a accepts b but b does not accept a, neither is marked or pushed. The
            // masks are compared without shifting, so both flag words must keep the kinds at the
            // same bit positions.
            if (!((a->oc_flags & ClObj_OC_COLLIDE_KINDS) & (b->own_flags & ClObj_OWN_KINDS))) continue;
            if (!((b->oc_flags & ClObj_OC_COLLIDE_KINDS) & (a->own_flags & ClObj_OWN_KINDS))) continue;
            if (a->actor == b->actor) continue;
            if (a->shape < 3 && b->shape < 3 && oc_pair_table[a->shape][b->shape] != nullptr) {
                oc_pair_table[a->shape][b->shape](play, check, a, b);
            }
        }
    }
    CollisionCheck_OCC(play, check);
}
