// The game data the structures and the field's fixed objects draw: every
// model, skeleton, animation, texture, palette, material animation and
// shadow is a data object of its own that the relocation map fills; what
// they point at (joint tables, vertices, key tables, material-animation
// records) goes to the shared stores (graphics/m_disc_store.h). Where the
// game data says nothing of an object's size, the rooms below hold it; a
// longer list calls the rest of itself from the store of lists.
#pragma once
#include "pc_data_objects.h"
#include "ac_structure.h"
#include "graphics/evw_anime.h"

enum {
    aSTR_MODEL_ROOM = 128,      // commands of a named display list (2 KiB)
    aSTR_SHADOW_ROOM = 32,      // vertices of a shadow whose count the data gives
    aSTR_TEXTURE_ROOM = 2048,   // bytes of a named texture: 32 x 32 texels of 16 bits
    aSTR_PALETTE_ROOM = 16,     // colours of a named palette
    aSTR_EVW_ROOM = 8,          // entries of a named material animation
};

// Registers one of the objects below by its name (several may stand on one
// line of a macro).
#define aSTR_REGISTER(name) \
    static const PCDataObjectRegistration aSTR_registration_##name(&(name), static_cast<u32>(sizeof(name)), 0u, #name)

// A named display list: an end until the data fills it.
#define aSTR_DISC_MODEL(name)                                          \
    alignas(16) Gfx name[aSTR_MODEL_ROOM] = {{(u64)0xDF000000, 0}};    \
    aSTR_REGISTER(name)
// A named skeleton and animation: the record; the joint table and the key
// tables lie in the stores.
#define aSTR_DISC_SKELETON(name) \
    cKF_Skeleton_R name = {};    \
    aSTR_REGISTER(name)
#define aSTR_DISC_ANIME(name) \
    cKF_Animation_R name = {}; \
    aSTR_REGISTER(name)
#define aSTR_DISC_TEXTURE(name)                 \
    alignas(32) u8 name[aSTR_TEXTURE_ROOM] = {}; \
    aSTR_REGISTER(name)
#define aSTR_DISC_PALETTE(name)                  \
    alignas(32) u16 name[aSTR_PALETTE_ROOM] = {}; \
    aSTR_REGISTER(name)
// A named material animation: its entry array, ended at once until the
// data fills it; the entries' records lie in the store.
#define aSTR_DISC_EVW(name)                                         \
    Evw_Anime name[aSTR_EVW_ROOM] = {{-1, 0, 0, {}, nullptr}};      \
    aSTR_REGISTER(name)
// A shadow the data gives whole: the record (vertex count, length and the
// pointers) and beside it its vertices, their moved flags and its list.
#define aSTR_DISC_SHADOW(name, length)                                          \
    alignas(16) Vtx name##_v[aSTR_SHADOW_ROOM] = {};                            \
    aSTR_REGISTER(name##_v);                                                   \
    u8 name##_fix[aSTR_SHADOW_ROOM] = {};                                       \
    aSTR_REGISTER(name##_fix);                                                 \
    aSTR_DISC_MODEL(name##_model);                                              \
    Structure_shadow_data name = {0, name##_fix, length, name##_v, name##_model}; \
    aSTR_REGISTER(name)

// Appends a call of a list to a buffer when the list ends inside its own
// object (graphics/m_disc_store.h's disc_list_fits); a list that does not
// is not walked, and is named once.
void aSTR_call_model(struct THA_GA* buf, const Gfx* list);

// Sets a material animation's segments (Evw_Anime_Set) when its entry
// array ends, by a negative segment, inside its own object; else nothing.
void aSTR_evw_set(struct Game_play* play, const Evw_Anime* list);

// The skeleton when it can be played and drawn on work tables of
// `max_joints` joints and the root, and as many matrices
// (graphics/m_disc_store.h's disc_skeleton_fits: no more drawn joints than
// joints, a joint table holding them, every list ending in its object);
// else null, and a skeleton that is there but does not fit is named once.
cKF_Skeleton_R* aSTR_disc_skeleton(cKF_Skeleton_R* skeleton, s32 max_joints);

// Whether a shadow can be drawn: its vertices and their flags lie inside
// registered objects and its list ends inside its own. The record may come
// from the disc, so nothing of it is trusted.
bool aSTR_shadow_fits(const Structure_shadow_data& shadow);
