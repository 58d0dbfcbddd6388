// Names of villagers (from the game resource) and special NPCs (from the
// string archive), with a one-entry cache; looks, sex, voices, favourite
// songs and the parameter records the compatibility reads.
#include "m_npc_name.h"
#include "frame/m_common_data.h"
#include "m_npc_added.h"
#include "m_npc_default.h"
#include "message/m_string.h"
#include "m_npc.h"
#include "field/m_field_info.h"
#include "message/m_txt.h"
#include "collision/collision_neighbours.h"
#include "frame/data_objects.h"
#include "Kervane/kervwrap.h"
#include "libcq/qrand.h"

#include <cstring>
#include "player_records/m_home_info_types.h"

// Turns villager and actor ids into six-byte names, and into sex, voice and song values. Ordinary
// villagers' names come from a game resource, added villagers' from their own data, and special
// characters' from a table that points into the string archive. mNpc_GetNpcWorldName starts from
// an actor and works down from its villager record, through the event and mask lists, to an id
// lookup. Some lookups return pointers to static buffers that later calls overwrite, so copy a
// name that must last. Where no name is found, most copying functions fall back to a shared
// placeholder.
enum { mNpc_RES_NAMES = 9, mNpc_RES_PARAMS = 67 };

const u8 l_no_name_npc_name[6] = {0xD4, 0x8E, 0xA6, 0x90, 0x85, 0x42};

struct mNpc_sp_actor_c {
    // Signed, as are the ids looked up, so the table's values above 0x7FFF are cast to match on
    // comparison.
    s16 npc_id;
    // Uses the same values as mNpc_GetLooks2Sex, since mNpc_GetNpcSex returns either one.
    u16 sex;
    // Number of the name in the string archive; several ids may share one, as 517 does.
    s32 str;
    s32 voice;
};
static const mNpc_sp_actor_c l_sp_actor_name[93] = {
    {static_cast<s16>(0xD008), 0, 517, 2},
    {static_cast<s16>(0xD01E), 0, 517, 2},
    {static_cast<s16>(0xD03A), 0, 517, 2},
    {static_cast<s16>(0xD03B), 0, 517, 2},
    {static_cast<s16>(0xD03C), 0, 517, 2},
    {static_cast<s16>(0xD092), 0, 517, 2},
    {static_cast<s16>(0xD093), 0, 517, 2},
    {static_cast<s16>(0xD094), 0, 517, 2},
    {static_cast<s16>(0xD095), 0, 517, 2},
    {static_cast<s16>(0xD009), 0, 517, 2},
    {static_cast<s16>(0xD00A), 0, 517, 2},
    {static_cast<s16>(0xD00B), 0, 517, 2},
    {static_cast<s16>(0xD014), 0, 517, 2},
    {static_cast<s16>(0xD019), 0, 517, 2},
    {static_cast<s16>(0xD015), 0, 517, 2},
    {static_cast<s16>(0xD01A), 0, 517, 2},
    {static_cast<s16>(0xD016), 0, 517, 2},
    {static_cast<s16>(0xD01B), 0, 517, 2},
    {static_cast<s16>(0xD017), 0, 517, 2},
    {static_cast<s16>(0xD01C), 0, 517, 2},
    {static_cast<s16>(0xD001), 0, 518, 2},
    {static_cast<s16>(0xD013), 0, 518, 2},
    {static_cast<s16>(0xD02C), 0, 518, 2},
    {static_cast<s16>(0xD039), 0, 518, 2},
    {static_cast<s16>(0xD00C), 1, 519, 2},
    {static_cast<s16>(0xD03D), 1, 519, 2},
    {static_cast<s16>(0xD006), 0, 520, 2},
    {static_cast<s16>(0xD000), 0, 521, 3},
    {static_cast<s16>(0xD00F), 0, 522, 2},
    {static_cast<s16>(0xD002), 0, 523, 2},
    {static_cast<s16>(0xD007), 1, 524, 8},
    {static_cast<s16>(0xD003), 1, 525, 4},
    {static_cast<s16>(0xD012), 1, 526, 4},
    {static_cast<s16>(0xD011), 0, 527, 3},
    {static_cast<s16>(0xD00D), 0, 528, 2},
    {static_cast<s16>(0xD04E), 0, 528, 2},
    {static_cast<s16>(0xD010), 0, 1753, 3},
    {static_cast<s16>(0xD00E), 0, 529, 2},
    {static_cast<s16>(0xD025), 0, 530, 3},
    {static_cast<s16>(0xA004), 2, 531, 2},
    {static_cast<s16>(0xA005), 2, 531, 2},
    {static_cast<s16>(0xA006), 2, 531, 2},
    {static_cast<s16>(0xA007), 2, 531, 2},
    {static_cast<s16>(0xD018), 2, 532, 2},
    {static_cast<s16>(0xD05D), 2, 532, 2},
    {static_cast<s16>(0xD098), 2, 532, 2},
    {static_cast<s16>(0xD066), 2, 532, 2},
    {static_cast<s16>(0xD004), 0, 533, 2},
    {static_cast<s16>(0xD005), 0, 533, 2},
    {static_cast<s16>(0xD01D), 0, 534, 2},
    {static_cast<s16>(0xD026), 0, 535, 2},
    {static_cast<s16>(0xD096), 0, 535, 2},
    {static_cast<s16>(0xD037), 0, 536, 2},
    {static_cast<s16>(0xD097), 0, 536, 2},
    {static_cast<s16>(0xD03E), 0, 1248, 2},
    {static_cast<s16>(0xD065), 0, 1248, 2},
    {static_cast<s16>(0xD068), 0, 1248, 2},
    {static_cast<s16>(0xD069), 0, 1248, 2},
    {static_cast<s16>(0xD06B), 0, 1248, 2},
    {static_cast<s16>(0xD07C), 0, 1248, 2},
    {static_cast<s16>(0xD07D), 0, 1248, 2},
    {static_cast<s16>(0xD080), 0, 1248, 2},
    {static_cast<s16>(0xD081), 0, 1248, 2},
    {static_cast<s16>(0xD090), 0, 1248, 2},
    {static_cast<s16>(0xD07E), 0, 1752, 2},
    {static_cast<s16>(0xD091), 0, 1752, 2},
    {static_cast<s16>(0xD064), 0, 1249, 2},
    {static_cast<s16>(0x800D), 0, 1250, 2},
    {static_cast<s16>(0x800E), 0, 1250, 2},
    {static_cast<s16>(0xA008), 0, 1250, 2},
    {static_cast<s16>(0xA009), 0, 1250, 2},
    {static_cast<s16>(0xA00A), 0, 1250, 2},
    {static_cast<s16>(0xA00B), 0, 1250, 2},
    {static_cast<s16>(0xA00C), 0, 1250, 2},
    {static_cast<s16>(0xA00D), 0, 1250, 2},
    {static_cast<s16>(0xA00E), 0, 1250, 2},
    {static_cast<s16>(0xA00F), 0, 1250, 2},
    {static_cast<s16>(0xA010), 0, 1250, 2},
    {static_cast<s16>(0xD06E), 0, 1251, 2},
    {static_cast<s16>(0xD074), 0, 1251, 2},
    {static_cast<s16>(0xD078), 0, 1251, 2},
    {static_cast<s16>(0xD079), 0, 1251, 2},
    {static_cast<s16>(0xD07F), 0, 1251, 2},
    {static_cast<s16>(0xD087), 0, 1251, 2},
    {static_cast<s16>(0xD06D), 0, 1252, 2},
    {static_cast<s16>(0xD070), 1, 1253, 4},
    {static_cast<s16>(0xD071), 1, 1254, 4},
    {static_cast<s16>(0xD072), 0, 1255, 2},
    {static_cast<s16>(0xD06F), 0, 1256, 2},
    {static_cast<s16>(0xD075), 0, 1257, 4},
    {static_cast<s16>(0xD076), 0, 1257, 4},
    {static_cast<s16>(0xD08D), 0, 1754, 2},
    {static_cast<s16>(0xD08E), 0, 1755, 9},
};

// id and kind together form the key. The kind keeps apart names that one id can have under
// different parameters.
struct mNpc_cache_c {
    s16 id;
    u8 name[6];
    u8 kind;
};
// An id of -1 marks the entry as empty.
static mNpc_cache_c l_npc_name_cache = {-1, {' ', ' ', ' ', ' ', ' ', ' '}, 0};
// Handed out by mNpc_GetNpcWorldNamePTableNo, whose next lookup of an ordinary villager overwrites
// it.
static u8 npc_name[6];
static u8 load_name[6];
// Voice by looks value, read through mNpc_GetLooksSoundSpec, which keeps the index in range.
static const u8 spec_table[6] = {4, 4, 2, 2, 3, 4};

// Leaves dst untouched when the number is out of range or the resource is absent or too short, so
// callers wanting a fallback must fill dst first. The limit of 4094 also shuts out 0xFFF, the
// largest value the low 12 bits of an id can give.
void mNpc_LoadNpcNameString(void* dst, s32 number) {
    if (dst == nullptr || number > 4094 || number < 0) return;
    if (number >= mNpc_DEFAULT_NUM) {
        // An added villager's name comes with its own data.
        mAN_load_add_npc_name_string(static_cast<u8*>(dst), number);
        return;
    }
    const u32 addr = ZW_GetAramAddress(mNpc_RES_NAMES);
    const u32 size = ZW_GetResSizeFileNo(mNpc_RES_NAMES);
    // The whole entry must fit: name 10 starts at byte 60 and needs a resource of at least 66
    // bytes.
    if (addr == 0 || size < static_cast<u32>(number + 1) * 6) return;
    _ZW_GetResourceAram(addr + static_cast<u32>(number) * 6, static_cast<u8*>(dst), 6);
}

// Rewrites the names in the records from their ids. Entries whose id is not a villager's keep the
// name they had.
void mNpc_SetNpcNameID(Animal_info* records, s32 count) {
    for (s32 i = 0; i < count; i++) {
        if (mNpc_IsVillagerId(records[i].id.npc_id)) mNpc_LoadNpcNameString(records[i].id.name, records[i].id.npc_id & 0xFFF);
    }
}

// For an added villager the pointer leads into its live record, so writing through it would rename
// the villager. For others it is the shared buffer. Null means the id is no villager's, ends in
// 0xFF, or is an added one with no record present.
u8* mNpc_GetNpcWorldNamePTableNo(u16 id) {
    if (!mNpc_IsVillagerId(id)) return nullptr;
    if (mNpc_IsAddedId(id)) {
        Animal_info* a = mNpc_GetAnimalInfoP(id);
        return a != nullptr ? a->id.name : nullptr;
    }
    if ((id & 0xFF) == 0xFF) return nullptr;
    // The placeholder goes in first because the loader may return without writing.
    std::memcpy(npc_name, l_no_name_npc_name, 6);
    mNpc_LoadNpcNameString(npc_name, id & 0xFF);
    return npc_name;
}

void mNpc_GetNpcWorldNameTableNo(void* dst, u16 id) {
    const u8* name = mNpc_GetNpcWorldNamePTableNo(id);
    std::memcpy(dst, name != nullptr ? name : l_no_name_npc_name, 6);
}

static const mNpc_sp_actor_c* mNpc_sp_actor(s16 id) {
    for (const mNpc_sp_actor_c& e : l_sp_actor_name) {
        if (e.npc_id == id) return &e;
    }
    return nullptr;
}

// The result stays in load_name until a later lookup replaces it. An id that is neither a named
// villager's nor in the table gives null and leaves the cache entry alone.
u8* mNpc_GetActorWorldNameP(s16 id) {
    if (id != -1 && l_npc_name_cache.id == id && l_npc_name_cache.kind == 1) return load_name;
    const u16 uid = static_cast<u16>(id);
    if (mNpc_IsVillagerId(uid)) {
        const u8* name = mNpc_GetNpcWorldNamePTableNo(uid);
        if (name == nullptr) return nullptr;
        // Copied out because the source may be the shared npc_name buffer or a villager's own
        // record.
        std::memcpy(load_name, name, 6);
    } else {
        const mNpc_sp_actor_c* e = mNpc_sp_actor(id);
        if (e == nullptr) return nullptr;
        mString_Load_StringFromRom(load_name, 6, e->str);
    }
    mNpc_SetCacheName(load_name, id, 1);
    return load_name;
}

// Treats a free id like a null one and writes the placeholder, whereas mNpc_GetAnimal2Name copies
// whatever name a non-null id holds.
void mNpc_GetNpcWorldNameAnm(void* dst, const Animal_personal_id* id) {
    if (id == nullptr || mNpc_CheckFreeAnimalPersonalID(id)) {
        std::memcpy(dst, l_no_name_npc_name, 6);
        return;
    }
    std::memcpy(dst, id->name, 6);
}

s32 mNpc_GetAnimal2Name(void* dst, const Animal_personal_id* id) {
    if (id == nullptr) {
        std::memcpy(dst, l_no_name_npc_name, 6);
        return 0;
    }
    std::memcpy(dst, id->name, 6);
    return 1;
}

void mNpc_ClearCacheName(void) {
    l_npc_name_cache.id = -1;
    std::memset(l_npc_name_cache.name, ' ', 6);
    l_npc_name_cache.kind = 0;
}

// A miss returns 0 without touching dst, so the caller can load the name into it next.
s32 mNpc_GetCacheName(void* dst, s16 id, u8 kind) {
    if (dst == nullptr || l_npc_name_cache.id != id || l_npc_name_cache.kind != kind) return 0;
    std::memcpy(dst, l_npc_name_cache.name, 6);
    return 1;
}

void mNpc_SetCacheName(const void* name, s16 id, u8 kind) {
    if (name == nullptr) return;
    std::memcpy(l_npc_name_cache.name, name, 6);
    l_npc_name_cache.id = id;
    l_npc_name_cache.kind = kind;
}

// Draws a rank among the occupied slots and walks to it: with three villagers and rank 2, the
// third occupied slot is taken wherever it lies. With no villagers dst is not written.
void mNpc_GetRandomAnimalName(void* dst) {
    const s32 n = mNpc_GetAnimalNum();
    if (dst == nullptr || n == 0) return;
    s32 rank = static_cast<s32>(fqrand() * static_cast<f32>(n));
    for (const Animal_info& a : Save_Get(animals)) {
        if (mNpc_CheckFreeAnimalPersonalID(&a.id)) continue;
        if (rank-- == 0) {
            std::memcpy(dst, a.id.name, 6);
            return;
        }
    }
}

// A uniform pick among the living villagers whose looks (or race) is v.
static s32 mNpc_pick_by(void* dst, s32 v, bool race) {
    s32 count = 0;
    const Animal_info* animals = Save_Get(animals);
    // One test serves both passes, so the count and the rank refer to the same set of villagers.
    const auto matches = [&](const Animal_info& a) {
        return !mNpc_CheckFreeAnimalPersonalID(&a.id) && (race ? a.race == v : a.id.looks == v);
    };
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) count += matches(animals[i]);
    // Without a match the placeholder is written and -1 returned, so dst holds a name either way.
    if (count == 0) {
        std::memcpy(dst, l_no_name_npc_name, 6);
        return -1;
    }
    s32 rank = static_cast<s32>(fqrand() * static_cast<f32>(count));
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        // The rank goes down on matching entries alone, because the test before && stops the rest.
        if (matches(animals[i]) && rank-- == 0) {
            std::memcpy(dst, animals[i].id.name, 6);
            return i;
        }
    }
    return -1;
}

s32 mNpc_GetLooks2Name_idx(void* dst, s32 looks) { return mNpc_pick_by(dst, looks, false); }

s32 mNpc_GetRace2Name_idx(void* dst, s32 race) { return mNpc_pick_by(dst, race, true); }

// n counts from 0 in slot order, so n = 1 is the second match. Null is returned when there are not
// that many.
static Animal_info* mNpc_nth_by(s32 v, s32 n, bool race) {
    for (Animal_info& a : Save_Get(animals)) {
        if (mNpc_CheckFreeAnimalPersonalID(&a.id)) continue;
        if ((race ? a.race : a.id.looks) == v && n-- == 0) return &a;
    }
    return nullptr;
}

Animal_info* mNpc_GetLooks2AnimalP(s32 looks, s32 n) { return mNpc_nth_by(looks, n, false); }

Animal_info* mNpc_GetRace2AnimalP(s32 race, s32 n) { return mNpc_nth_by(race, n, true); }

// Looks outside 0 to 5 give 2, the same value callers get when there is no villager record.
s32 mNpc_GetLooks2Sex(s32 looks) {
    switch (looks) {
    case 0: case 1: case 5: return 1;
    case 2: case 3: case 4: return 0;
    default: return 2;
    }
}

s32 mNpc_GetAnimalSex(const Animal_info* record) { return record == nullptr ? 2 : mNpc_GetLooks2Sex(record->id.looks); }

// An id missing from the table gives 0 here, not the 2 used for a missing villager record.
s32 mNpc_GetActorSex(s16 id) {
    const mNpc_sp_actor_c* e = mNpc_sp_actor(id);
    return e != nullptr ? e->sex : 0;
}

s32 mNpc_GetNpcSoundSpecNotAnimal(s16 id) {
    const mNpc_sp_actor_c* e = mNpc_sp_actor(id);
    return e != nullptr ? e->voice : 2;
}

// Looks out of range borrow entry 2, which gives voice 2.
s32 mNpc_GetLooksSoundSpec(s32 looks) { return spec_table[looks >= 0 && looks <= 5 ? looks : 2]; }

// Returns the song as an item number, with 0 for none: song 5 of an added villager becomes 0x2A05.
u16 mNpc_GetMD(u16 id) {
    if (!mNpc_IsVillagerId(id)) return 0;
    // An added villager's song comes with its decoded data; none without it.
    if (mNpc_IsAddedId(id)) {
        const Add_animal_info* rec = mAN_getP_animalInfo(id);
        return rec != nullptr ? static_cast<u16>(0x2A00 + rec->song) : 0;
    }
    const s32 n = id & 0xFFF;
    // Two bytes for each villager, so the number is checked against the default count before it
    // becomes an offset.
    return n < mNpc_DEFAULT_NUM ? pc_host16(npc_md_list + n * 2) : 0;
}

// The first song, 0x2A00, has index 0, so the absence of a song needs -1.
s32 mNpc_GetMDIdx(u16 id) {
    const u16 song = mNpc_GetMD(id);
    return song == 0 ? -1 : song - 0x2A00;
}

u16 mNpc_GetNowMD(void) { return common_data.room_npc_song; }

// out must hold 12 bytes. An added villager fills all of them, while a record from the resource is
// 8 bytes long and leaves the last four at zero. A return of 0 means out is all zero.
s32 mNpc_get_npc_param(u8* out, u16 id) {
    std::memset(out, 0, 12);
    if (!mNpc_IsVillagerId(id)) return 0;
    if (mNpc_IsAddedId(id)) {
        std::memcpy(out, mAN_getP_AnmHbyParam(id), 12);
        return 1;
    }
    const u32 number = id & 0xFFF;
    const u32 addr = ZW_GetAramAddress(mNpc_RES_PARAMS);
    const u32 size = ZW_GetResSizeFileNo(mNpc_RES_PARAMS);
    if (addr == 0 || number >= size / 8) return 0;
    // Read in the 32-byte groups of four records that audio memory moves.
    u8 group[32] = {};
    // Rounds down to the group's first record: number 6 starts at record 4, read from byte 32, and
    // its data then lies 16 bytes into the group.
    const u32 first = number & ~3u;
    // The last group may be cut short. In a resource of 40 bytes, record 4 starts a group with 8
    // bytes left, and 8 are read.
    const u32 len = (first + 4) * 8 <= size ? 32 : (size - first * 8);
    _ZW_GetResourceAram(addr + first * 8, group, len);
    std::memcpy(out, group + (number - first) * 8, 8);
    return 1;
}

void mNpc_GetActorWorldName(void* dst, s16 id) {
    const u8* name = mNpc_GetActorWorldNameP(id);
    std::memcpy(dst, name != nullptr ? name : l_no_name_npc_name, 6);
}

// The special NPC whose name its parameter byte chooses.
enum { mNpc_SWITCH_NAME_ID = 0xD06F, mNpc_SWITCH_NAME_TABLE_STR = 1256, mNpc_SWITCH_NAME_OTHER_STR = 1751 };

// The sources are tried in order of closeness to the actor: its own villager record first, then
// the id it stands in for, then its plain id. Actors that are not villager actors skip straight to
// the lookup by fg_name.
void mNpc_GetNpcWorldName(void* dst, Actor* npc) {
    if (dst == nullptr) return;
    if (npc == nullptr) {
        std::memcpy(dst, l_no_name_npc_name, 6);
        return;
    }
    const Npc_actor* n = mNpc_NpcActor(npc);
    if (n == nullptr) {
        mNpc_GetActorWorldName(dst, static_cast<s16>(npc->fg_name));
        return;
    }
    if (n->animal_info != nullptr) {
        std::memcpy(dst, n->animal_info->id.name, 6);
        return;
    }
    u16 id = npc->fg_name;
    if (const Event_npc* e = mNpc_GetSameEventNpc(id)) {
        id = e->animal_id;
    } else if (const Mask_npc* m = mNpc_GetSameMaskNpc(id)) {
        id = m->animal_id;
    }
    if (id != mNpc_SWITCH_NAME_ID) {
        mNpc_GetActorWorldName(dst, static_cast<s16>(id));
        return;
    }
    // The low byte of the parameter selects the name: 1 takes string 1256, any other value 1751.
    const u8 k = static_cast<u8>(npc->arg & 0xFF);
    if (mNpc_GetCacheName(dst, static_cast<s16>(id), k)) return;
    if (k == 1) {
        mString_Load_StringFromRom(static_cast<u8*>(dst), 6, mNpc_SWITCH_NAME_TABLE_STR);
    } else {
        mString_Load_StringFromRom(static_cast<u8*>(dst), 6, mNpc_SWITCH_NAME_OTHER_STR);
    }
    mNpc_SetCacheName(dst, static_cast<s16>(id), k);
}

// The name is six bytes with no terminator added here, so the length comes back as the return
// value. A null argument gives 0 and leaves dst alone.
s32 mNpc_GetActorWorldName(u8* dst, Actor* actor) {
    if (dst == nullptr || actor == nullptr) return 0;
    mNpc_GetNpcWorldName(dst, actor);
    return mMsg_Get_Length_String(dst, 6);
}

// Without a villager record the looks default to 2.
s32 mNpc_GetNpcLooks(const Actor* npc) {
    const Animal_info* a = mNpc_NpcAnimalInfo(npc);
    return a != nullptr ? a->id.looks : 2;
}

s32 mNpc_GetNpcSex(const Actor* npc) {
    if (npc == nullptr) return 2;
    // A villager actor is judged by its record even when it has none, which gives 2; the special
    // table serves the other actors.
    if (mNpc_NpcActor(npc) != nullptr) return mNpc_GetAnimalSex(mNpc_NpcAnimalInfo(npc));
    return mNpc_GetActorSex(static_cast<s16>(npc->fg_name));
}

s32 mNpc_GetNpcSoundSpec(const Actor* npc) {
    if (npc == nullptr) return 2;
    const Animal_info* a = mNpc_NpcAnimalInfo(npc);
    if (a != nullptr) return mNpc_GetLooksSoundSpec(a->id.looks);
    // Unlike the sex lookup, a villager actor without a record also ends up in the table by its
    // id, with voice 2 if it is not listed.
    return mNpc_GetNpcSoundSpecNotAnimal(static_cast<s16>(npc->fg_name));
}

// The block kind of the island's blocks.
enum { mNpc_BLOCK_KIND_ISLAND = 0x100000 };

void mNpc_GetAnimalPlateName(void* dst, f32 x, f32 z) {
    if (dst == nullptr) return;
    s32 bx, bz, ux, uz;
    xyz_t pos = {x, 0.0f, z};
    // A position outside the field leaves dst as it was, so the caller should have set it
    // beforehand.
    if (!mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, pos)) return;
    if (mFI_CheckBlockKind_OR(bx, bz, mNpc_BLOCK_KIND_ISLAND)) {
        // The island has one villager, so being in its block is enough and no unit is compared.
        // The search below is skipped even when there is no island data.
        if (common_data.island_home != nullptr) std::memcpy(dst, common_data.island_home->island.animal.id.name, 6);
        return;
    }
    // The plate stands one unit to the -x side of the villager's home unit.
    for (const Animal_info& a : Save_Get(animals)) {
        if (mNpc_CheckFreeAnimalPersonalID(&a.id)) continue;
        // A plate at unit x 7 belongs to the house whose home unit x is 8, in the same block and
        // at the same z. Without a match dst is not written.
        if (a.home_block_x == bx && a.home_block_z == bz && a.home_ut_x == ux + 1 && a.home_ut_z == uz) {
            std::memcpy(dst, a.id.name, 6);
            return;
        }
    }
}

// The entry of the villager whose house the player is in; null elsewhere.
static const Npc_list* mNpc_visited_house_entry(void) {
    // The top four bits of the field id tell the kind of field; kinds other than 4 are refused
    // before room_owner is read.
    if (((mFI_GetFieldId() >> 12) & 0xF) != 4) return nullptr;
    const s16 id = static_cast<s16>(common_data.room_owner);
    if (id == 0 || id == -1) return nullptr;
    const s32 idx = mNpc_SearchAnimalinfo(Save_Get(animals), static_cast<u16>(id), ANIMAL_NUM_MAX);
    // The placement list runs parallel to the saved villagers, so a villager's slot serves as the
    // index in both; reordering one without the other would show the wrong house.
    if (idx >= 0) return &common_data.npc_list[idx];
    const Home_info* island = common_data.island_home;
    // An owner not found among the saved villagers is taken to be the island's, provided the
    // island data holds a villager.
    if (island != nullptr && mNpc_IsVillagerId(island->island.animal.id.npc_id)) return &common_data.island_npc_list;
    return nullptr;
}

// The stored number is an unsigned byte, so -1 cannot be mistaken for a real floor.
s32 mNpc_GetNpcFloorNo(void) {
    const Npc_list* e = mNpc_visited_house_entry();
    return e != nullptr ? e->floor : -1;
}

s32 mNpc_GetNpcWallNo(void) {
    const Npc_list* e = mNpc_visited_house_entry();
    return e != nullptr ? e->wall : -1;
}
