// Object collision: the shapes actors register each frame (joint spheres,
// upright cylinders, triangle sets), the per-actor collision status with its
// push vector, and the pass that tests registered pairs and pushes the
// owners apart.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "graphics/sys_math3d.h"

// Lays out the records through which actors take part in object collision, and the calls that
// fill, register and test them. Each of the three shapes starts with a ClObj, so one list of ClObj
// pointers can hold them all, with the shape byte to tell them apart. Users keep constant data
// records for the set calls to turn into live shapes, and a CollisionCheck gathers pointers to
// those shapes. The outcome reaches an actor as the push vector of its CollisionCheck_Status,
// which movement code adds to the position.
struct Actor;
struct Game_play;

enum {
    ClObj_TYPE_JNTSPH = 0,
    ClObj_TYPE_PIPE = 1,
    ClObj_TYPE_TRIS = 2,
    ClObj_TYPE_NONE = 3,
};

// oc_flags
#define ClObj_OC_ON 0x01
#define ClObj_OC_HIT 0x02
#define ClObj_OC_NO_PUSH 0x04
// Bits 3 to 5, the same places as ClObj_OWN_KINDS, so the two masks line up without a shift. Move
// one and the other has to follow.
#define ClObj_OC_COLLIDE_KINDS 0x38
#define ClObj_OC_PUSH_PARTNER_ONLY 0x40
// own_flags
#define ClObj_OWN_TOUCHED 0x01
#define ClObj_OWN_TRIS_ACTIVE 0x02
#define ClObj_OWN_TRIS_HIT 0x04
#define ClObj_OWN_MARK_TOUCH 0x08
#define ClObj_OWN_KINDS 0x38
// element flags
#define ClObjElem_ON 0x01
#define ClObjElem_HIT 0x02

typedef struct ClObj {
    Actor* actor;      // owner, may be null
    Actor* hit_actor;  // owner of the last shape hit
    u8 oc_flags;
    u8 own_flags;
    u8 shape;
} ClObj;

typedef struct ClObjElem {
    u8 flags;
} ClObjElem;

typedef struct ClObjPipeAttr {
    s16 radius;
    s16 height;
    s16 y_offset;
    s_xyz center;
} ClObjPipeAttr;

typedef struct ClObjPipe {
    // Has to stay the first member, so that a ClObj pointer from the list can be turned back into
    // a pointer to the whole shape.
    ClObj base;
    ClObjElem element;
    ClObjPipeAttr attribute;
} ClObjPipe;

// One joint sphere, 28 bytes; the fields around the sphere belong to the
// shape's users.
typedef struct ClObjJntSphElem {
    ClObjElem element;
    // Brings center to offset 12: 1 byte of flags plus these 11. With 6 bytes of center, 2 of
    // radius and 8 of user1 the total is 28.
    u8 user0[11];
    s_xyz center;
    s16 radius;
    u8 user1[8];
} ClObjJntSphElem;
static_assert(sizeof(ClObjJntSphElem) == 28, "joint-sphere elements are 28 bytes apart");

typedef struct ClObjJntSph {
    ClObj base;
    s32 count;
    ClObjJntSphElem* elements;
} ClObjJntSph;

typedef struct ClObjTrisElemAttr {
    xyz_t vtx[3];
    xyz_t normal;
    f32 dist;
    xyz_t hit_pos;  // where the last triangle-pass hit met this triangle
} ClObjTrisElemAttr;

typedef struct ClObjTrisElem {
    ClObjElem element;
    // Puts the floats on a 4-byte boundary. Vertices take 36 bytes, the normal 12, dist 4 and
    // hit_pos 12, so 4 + 64 = 68.
    u8 pad[3];
    ClObjTrisElemAttr attribute;
} ClObjTrisElem;
static_assert(sizeof(ClObjTrisElem) == 68, "triangle elements are 68 bytes apart");

typedef struct ClObjTris {
    ClObj base;
    s32 count;
    ClObjTrisElem* elements;
} ClObjTris;

// Initialisation data of the users.
typedef struct ClObjData {
    u8 oc_flags;
    u8 own_flags;
    u8 shape;
} ClObjData;

typedef struct ClObjPipeData {
    ClObjData base;
    u8 element_flags;
    ClObjPipeAttr attribute;
} ClObjPipeData;
static_assert(sizeof(ClObjPipeData) == 16, "pipe data records are 16 bytes");

typedef struct ClObjTrisElemData {
    u8 flags;
    u8 pad[3];
    // Data triangles carry corners but no normal or dist, so those fields of the live triangle
    // have to be worked out from the corners.
    xyz_t vtx[3];
} ClObjTrisElemData;

typedef struct ClObjTrisData {
    ClObjData base;
    u8 pad;
    s32 count;
    const ClObjTrisElemData* elements;
} ClObjTrisData;

typedef struct StatusData {
    u8 kind;
    u8 pad;
    s16 radius;
    s16 height;
    s16 y_offset;
    // The fields add up to 9 bytes; the alignment of the s16 members rounds the record up to 10.
    u8 weight;
} StatusData;
static_assert(sizeof(StatusData) == 10, "status data records are 10 bytes");

#define MASSTYPE_IMMOVABLE 255
#define MASSTYPE_HEAVY 254

typedef struct CollisionCheck_Status {
    xyz_t push;  // push-back vector of this frame
    // The order differs from StatusData, where kind leads and weight ends the record, so a plain
    // memory copy between the two would mix up the fields.
    s16 radius;
    s16 height;
    s16 y_offset;
    u8 weight;
    u8 kind;
    u8 frame_bytes[4];  // cleared every frame
} CollisionCheck_Status;

#define COLLISION_CHECK_OC_MAX 50
#define COLLISION_CHECK_OCC_MAX 10
#define COLLISION_CHECK_FROZEN 0x0001

typedef struct CollisionCheck {
    u16 flags;
    s32 count;
    // Holds pointers, not copies: a registered shape has to stay alive and in place while the list
    // still names it. Valid indexes run from 0 to 49.
    ClObj* oc_list[COLLISION_CHECK_OC_MAX];
} CollisionCheck;

void ClObj_ct(Game_play* play, ClObj* obj);
void ClObj_dt(Game_play* play, ClObj* obj);
void ClObj_set4(Game_play* play, ClObj* obj, Actor* actor, const ClObjData* data);
void ClObjElem_ct(ClObjElem* elem);
void ClObjElem_set(ClObjElem* elem, u8 flags);
void ClObjPipeAttr_ct(Game_play* play, ClObjPipeAttr* attr);
void ClObjPipeAttr_dt(Game_play* play, ClObjPipeAttr* attr);
void ClObjPipeAttr_set(Game_play* play, ClObjPipeAttr* attr, const ClObjPipeAttr* data);
void ClObjPipe_ct(Game_play* play, ClObjPipe* pipe);
void ClObjPipe_dt(Game_play* play, ClObjPipe* pipe);
void ClObjPipe_set5(Game_play* play, ClObjPipe* pipe, Actor* actor, const ClObjPipeData* data);
void ClObjTrisElemAttr_ct(Game_play* play, ClObjTrisElemAttr* attr);
void ClObjTrisElemAttr_dt(Game_play* play, ClObjTrisElemAttr* attr);
void ClObjTrisElemAttr_set(Game_play* play, ClObjTrisElemAttr* attr, const xyz_t* vtx);
void ClObjTrisElem_ct(Game_play* play, ClObjTrisElem* elem);
void ClObjTrisElem_dt(Game_play* play, ClObjTrisElem* elem);
void ClObjTrisElem_set(Game_play* play, ClObjTrisElem* elem, const ClObjTrisElemData* data);
void ClObjTris_ct(Game_play* play, ClObjTris* tris);
void ClObjTris_dt_nzf(Game_play* play, ClObjTris* tris);
// The caller supplies the triangle storage, since ClObjTris itself has just a count and a pointer.
void ClObjTris_set5_nzm(Game_play* play, ClObjTris* tris, Actor* actor, const ClObjTrisData* data,
                        ClObjTrisElem* elements);

void CollisionCheck_Status_ct(CollisionCheck_Status* status);
void CollisionCheck_Status_set3(CollisionCheck_Status* status, const StatusData* data);
void CollisionCheck_Status_Clear(CollisionCheck_Status* status);
void CollisionCheck_Uty_ActorWorldPosSetPipeC(Actor* actor, ClObjPipe* pipe);

void CollisionCheck_ct(Game_play* play, CollisionCheck* check);
void CollisionCheck_dt(Game_play* play, CollisionCheck* check);
void CollisionCheck_clear(Game_play* play, CollisionCheck* check);
// Registration index, or -1 when refused.
s32 CollisionCheck_setOC(Game_play* play, CollisionCheck* check, ClObj* obj);
s32 CollisionCheck_setOCC(Game_play* play, CollisionCheck* check, ClObj* obj);
// The pair pass, then the triangle pass.
void CollisionCheck_OC(Game_play* play, CollisionCheck* check);
void CollisionCheck_workTrisElemCenter(const ClObjTrisElem* elem, xyz_t* out);
