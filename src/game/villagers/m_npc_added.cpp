// Added villagers: their compressed blocks, decoding, registration and move-in,
// and the players' password lists.
#include "m_npc_added.h"
#include "m_npc_house.h"
#include "m_npc_default.h"
#include "m_npc_friendship.h"
#include "m_npc_name.h"
#include "m_npc_remove.h"
#include "m_npc.h"

#include "frame/m_common_data.h"
#include "frame/game_alloc.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "field/m_field_info.h"
#include "player_records/m_private.h"
#include "message/m_txt.h"
#include "services/m_asr.h"
#include "graphics/m_disc_store.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Keeps villagers that arrive as compressed blocks: it stores each block in a save slot, decodes
// it into a run-time record for the slot, and moves a waiting villager in on another day. A slot
// has two separate bits, one in the save table for "block stored" and one in
// common_data.add_animal_decoded for "record readable", and lookups by id or number go by the
// second. The stored blocks have to be decoded by mAN_regist_add_npc_info before
// mAN_regist_add_npc runs, since its check for a duplicate compares decoded records. The password
// lists at the end hold villager numbers per player, packed from the front with the oldest first.
alignas(16) u8 npc_race_data_tbl[mNpc_RACE_NUM * 32];
PC_DATA_OBJECT(npc_race_data_tbl);
alignas(16) cKF_Skeleton_R* npc_race_skeleton_tbl[mNpc_RACE_NUM];
PC_DATA_OBJECT(npc_race_skeleton_tbl);

s32 mHS_get_arrange_idx(s32 player);
s32 mNpc_CheckIslandAnimalTableNo(u16 id);
s32 mNpc_EraseIslandAnimal(s32 house);

namespace {

// Work buffers of the decoder come from a block list of their own, freed
// right after use.
GameAlloc l_an_alloc;
// The block list is set up on the first request, so nothing has to start it beforehand.
bool l_an_alloc_ready = false;

// A size of zero or less gives null, the same answer as a failed request. Callers that must tell
// the two apart have to check the size first, as mAN_regist_add_npc does.
u8* an_alloc(s32 size) {
    if (!l_an_alloc_ready) {
        gamealloc_init(&l_an_alloc);
        l_an_alloc_ready = true;
    }
    return size > 0 ? static_cast<u8*>(gamealloc_malloc(&l_an_alloc, static_cast<u64>(size))) : nullptr;
}

void an_free(u8* p) {
    if (p != nullptr) gamealloc_free(&l_an_alloc, p);
}

u16 be16(const u8* p) { return static_cast<u16>(p[0] << 8 | p[1]); }
// Each byte is widened to u32 before its shift; a plain int shifted by 24 would overflow for a
// first byte of 0x80 or more. Reading byte by byte also works at odd offsets and on a host of
// either byte order.
u32 be32(const u8* p) { return static_cast<u32>(p[0]) << 24 | static_cast<u32>(p[1]) << 16 | static_cast<u32>(p[2]) << 8 | p[3]; }

bool name_bytes_ok(const u8* name) {
    // A control byte would make the message system read the bytes after it
    // as a command.
    for (s32 i = 0; i < ANIMAL_NAME_LEN; i++) {
        if (name[i] == mFont_CONTROL) return false;
    }
    return true;
}

bool layout_ok(u16 layout) {
    // The upper end is exclusive: 416 + 536 = 952, so layouts 416 to 951 pass.
    return layout >= mNpc_ROOM_LAYOUT_FIRST && layout < mNpc_ROOM_LAYOUT_FIRST + mNpc_ROOM_LAYOUT_NUM;
}

// The decoded bytes of a block are within the ranges the game can show.
bool open_in_range(const u8* open) {
    // The offsets are those mAN_decode_data_to_info reads: 11 race, 13 looks, 14 shirt, 19 and 21
    // the two room layouts, 1 the start of the name. The race indexes tables of 32 rows, and the
    // shirt limit 0xFE keeps 0x2400 + shirt within 0x2400 to 0x24FE, the range
    // mNpc_AnimalInfoInRange accepts. If an offset moves there, it has to move here too.
    return open[11] < mNpc_RACE_NUM && open[13] <= 5 && open[14] <= 0xFE && layout_ok(be16(open + 19)) &&
           layout_ok(be16(open + 21)) && name_bytes_ok(open + 1);
}

Add_animal_info* records() { return common_data.add_animal_info; }

}  // namespace

// Judges a resident's record rather than a decoded block. A default id needs a number below
// mNpc_DEFAULT_NUM, while an added id needs only a valid slot; whether that slot is decoded is not
// asked. Besides the shirt range, the two single ids 0xFE23 and 0xFE24 also count as clothing.
bool mNpc_AnimalInfoInRange(const Animal_info* a) {
    if (a == nullptr) return false;
    const u16 id = a->id.npc_id;
    if (!mNpc_IsVillagerId(id)) return false;
    if (!mNpc_IsAddedId(id) && (id & 0xFFF) >= mNpc_DEFAULT_NUM) return false;
    if (mNpc_IsAddedId(id) && mNpc_AddedSlot(id) < 0) return false;
    if (a->race >= mNpc_RACE_NUM || a->id.looks > 5) return false;
    const bool shirt = (a->cloth >= 0x2400 && a->cloth <= 0x24FE) || a->cloth == 0xFE23 || a->cloth == 0xFE24;
    if (!shirt) return false;
    return name_bytes_ok(a->id.name);
}

// ---- slots and decoding ----

Add_animal_info* mAN_getP_animalInfo(u16 npc_id) {
    const s32 slot = mNpc_AddedSlot(npc_id);
    if (slot < 0 || !((common_data.add_animal_decoded >> slot) & 1)) return nullptr;
    return &records()[slot];
}

// The two pointers choose which bit is dropped: table the stored bit, recs the decoded bit. The
// block and the record keep their bytes; without their bits they count as free and are overwritten
// by the next villager given that slot.
void mAN_clear_compress_info_table(u16 npc_id, mAN_added_animals* table, Add_animal_info* recs) {
    const s32 slot = mNpc_AddedSlot(npc_id);
    if (slot < 0) return;
    if (table != nullptr) table->used &= ~(1u << slot);
    if (recs != nullptr) common_data.add_animal_decoded &= ~(1u << slot);
}

s32 mAN_get_free_compress_data_idx(const mAN_added_animals* table) {
    for (s32 k = 0; k < mNpc_ADDED_SLOTS; k++) {
        if (!((table->used >> k) & 1)) return k;
    }
    return -1;
}

void mAN_set_cd(mAN_added_animals* table, const u8* data, s32 slot) {
    if (slot < 0 || slot >= mNpc_ADDED_SLOTS) return;
    std::memcpy(table->data[slot], data, mAN_DATA_SIZE);
    table->used |= 1u << slot;
}

// Searches by the villager's own number, the first byte of its decoded block, which has nothing to
// do with the slot index. Slots without the decoded bit are passed over, because their records may
// hold leftovers of an earlier villager.
s32 mAN_get_info_table_idx(u8 number, const Add_animal_info* recs) {
    for (s32 k = 0; k < mNpc_ADDED_SLOTS; k++) {
        if (((common_data.add_animal_decoded >> k) & 1) && recs[k].number == number) return k;
    }
    return -1;
}

// Bytes 4 to 7 of a Yaz0 block hold the decoded size, big-endian. Masking the top bit keeps the
// result from going negative, so later comparisons with signed limits hold even for a damaged
// header.
s32 mAN_get_open_size(const u8* data) { return static_cast<s32>(be32(data + 4) & 0x7FFFFFFF); }

s32 mAN_get_max_open_size(const mAN_added_animals* table) {
    s32 max = 0;
    for (s32 k = 0; k < mNpc_ADDED_SLOTS; k++) {
        if (!((table->used >> k) & 1)) continue;
        const s32 n = mAN_get_open_size(table->data[k]);
        if (n > max) max = n;
    }
    // Sizes outside the window are refused when decoded; the buffer need
    // never be larger than the largest record.
    return max > mAN_OPEN_MAX ? mAN_OPEN_MAX : max;
}

// Copies the fixed fields out of an already checked block. The 16-bit fields start at odd offsets
// such as 19 and 21, so the block cannot be laid over a struct and is read by offset.
void mAN_decode_data_to_info(Add_animal_info* rec, const u8* open) {
    rec->number = open[0];
    std::memcpy(rec->name, open + 1, ANIMAL_NAME_LEN);
    std::memcpy(rec->word_ending, open + 7, ANIMAL_WORD_ENDING_LEN);
    rec->race = open[11];
    rec->island = open[12];
    rec->looks = open[13];
    rec->cloth_no = open[14];
    rec->house_type = open[15];
    rec->house_color = open[16];
    rec->wall = open[17];
    rec->floor = open[18];
    rec->room_layout = be16(open + 19);
    rec->room_layout2 = be16(open + 21);
    rec->umbrella = open[23];
    rec->kept = open[24];
    rec->draw_param = be16(open + 25);
    rec->cloth_taste_l = open[27];
    rec->cloth_taste_h = open[28];
    std::memcpy(rec->param, open + 29, 8);
}

// The copy starts at palette and runs on through textures, extra_textures and after_textures: 32 +
// 2048 + 1536 + 3168 = 6784 bytes, which is mAN_TEX_SIZE. Those four fields must therefore stay
// next to each other and in this order. A shorter block leaves the end of the area as it was.
void mAN_set_tex(Add_animal_info* rec, const u8* open, s32 len) {
    if (len <= 0) return;
    if (len > mAN_TEX_SIZE) len = mAN_TEX_SIZE;
    std::memcpy(rec->palette, open + mAN_HEAD_SIZE, static_cast<size_t>(len));
}

// The cheap header tests come first, so a block with a wrong magic or size never reaches the
// decoder. On success the buffer holds the decoded bytes, and both callers go on to read them from
// there without decoding again.
s32 mAN_check_compress_data(const u8* data, u8* buffer, s32 capacity) {
    if (data == nullptr || buffer == nullptr) return 0;
    if (std::memcmp(data, "Yaz0", 4) != 0) return 0;
    const s32 size = mAN_get_open_size(data);
    // The size must exceed 2117, so at least one texture byte follows the header, and may reach
    // 2117 + 6784 = 8901. The capacity test matters when the buffer was sized for smaller blocks.
    if (size <= mAN_HEAD_SIZE || size > mAN_OPEN_MAX || size > capacity) return 0;
    // Both lengths bound the decoder: the block's own and the buffer's.
    if (decode_szs(data, mAN_DATA_SIZE, buffer, static_cast<u32>(capacity)) != size) return 0;
    return open_in_range(buffer) ? 1 : 0;
}

s32 mAN_decode_compress_data(Add_animal_info* rec, const u8* data, u8* buffer, s32 capacity) {
    if (!mAN_check_compress_data(data, buffer, capacity)) return 0;
    mAN_decode_data_to_info(rec, buffer);
    mAN_set_tex(rec, buffer, mAN_get_open_size(data) - mAN_HEAD_SIZE);
    return 1;
}

// Brings the decoded records in line with the save's stored blocks, and returns at once when the
// two sets of bits already agree. A block that is refused keeps its stored bit without gaining a
// decoded one, so the sets still differ and the next call tries it again.
void mAN_regist_add_npc_info(void) {
    mAN_added_animals* table = &Save_Get(added_animals);
    const u32 used = table->used & ((1u << mNpc_ADDED_SLOTS) - 1);
    if (used == common_data.add_animal_decoded) return;
    // One buffer serves all slots in turn, sized for the largest block. With sizes of 3000 and
    // 5000 it gets 5000 bytes.
    const s32 size = mAN_get_max_open_size(table);
    u8* buffer = an_alloc(size);
    if (buffer == nullptr) return;
    // Slots already decoded keep their records and are skipped below; a decoded bit whose block is
    // no longer stored falls away here.
    u32 decoded = common_data.add_animal_decoded & used;
    for (s32 k = 0; k < mNpc_ADDED_SLOTS; k++) {
        if (!((used >> k) & 1) || ((decoded >> k) & 1)) continue;
        if (mAN_decode_compress_data(&records()[k], table->data[k], buffer, size)) {
            decoded |= 1u << k;
        } else {
            pc_log("[PC] added villager data in slot %d is damaged or out of range; not decoded\n", k);
        }
    }
    common_data.add_animal_decoded = decoded;
    an_free(buffer);
}

// ---- reading ----

void mAN_set_def_animalInfo(Animal_info* a, u16 npc_id) {
    const Add_animal_info* rec = mAN_getP_animalInfo(npc_id);
    if (rec == nullptr) return;
    a->id.npc_id = npc_id;
    a->id.looks = rec->looks;
    a->cloth = static_cast<u16>(0x2400 + rec->cloth_no);
    a->umbrella = rec->umbrella;
    a->race = rec->race;
    std::memcpy(a->word_ending, rec->word_ending, ANIMAL_WORD_ENDING_LEN);
}

// Numbers from 236 up stand for the added slots in order, so 238 reads slot 2. For a lower number
// or an undecoded slot dst is left untouched, so the caller has to fill it beforehand if it needs
// a fallback.
void mAN_load_add_npc_name_string(u8* dst, s32 number) {
    const Add_animal_info* rec = mAN_getP_animalInfo(static_cast<u16>(mNpc_ADDED_FIRST + number - 236));
    if (number >= 236 && rec != nullptr) std::memcpy(dst, rec->name, ANIMAL_NAME_LEN);
}

// Never returns null: an id without a slot gets the bytes of slot 0, and the decoded bit is not
// looked at.
const u8* mAN_getP_AnmHbyParam(u16 npc_id) {
    const s32 slot = mNpc_AddedSlot(npc_id);
    return records()[slot >= 0 ? slot : 0].param;
}

// Turns a villager's number into the id of the slot it occupies now. The id depends on the slot,
// so the same villager can get another id after leaving and returning. 0 means no decoded villager
// has that number.
u16 mAN_npc_num_2_npc_name(u8 number) {
    const s32 k = mAN_get_info_table_idx(number, records());
    return k < 0 ? 0 : static_cast<u16>(mNpc_ADDED_FIRST + k);
}

// Joins the 32-byte row of the villager's race with its own textures. The texture and palette
// pointers lead into the decoded record itself, so they show another villager's data once the slot
// is decoded anew.
void mAN_set_draw_data(Npc_draw_data* draw, u16 npc_id) {
    Add_animal_info* rec = mAN_getP_animalInfo(npc_id);
    if (draw == nullptr || rec == nullptr || rec->race >= mNpc_RACE_NUM) return;
    const u8* row = npc_race_data_tbl + rec->race * 32;
    // The race's skeleton, when the disc gives one that fits its rooms.
    cKF_Skeleton_R* skeleton = npc_race_skeleton_tbl[rec->race];
    draw->skeleton = disc_skeleton_fits(skeleton, aNPC_JOINT_MAX + 1, aNPC_JOINT_MAX) ? skeleton : nullptr;
    for (s32 i = 0; i < 3; i++) draw->values[i] = static_cast<s32>(be32(row + 4 + 4 * i));
    const u32 scale_bits = be32(row + 16);
    // The row holds the scale as the bits of a float; copying them keeps the value, where a cast
    // would convert the integer.
    std::memcpy(&draw->scale, &scale_bits, 4);
    draw->race_bytes[0] = row[20];
    draw->race_bytes[1] = row[21];
    draw->race_words[0] = be16(row + 28);
    draw->race_words[1] = be16(row + 30);
    draw->palette = reinterpret_cast<const u16*>(rec->palette);
    for (s32 i = 0; i < 8; i++) draw->textures[i] = rec->textures[i];
    // A negative second value in the race row means the race has no extra textures. The data after
    // them then follows the eight main textures directly, at decoded offset 2117 + 32 + 2048 =
    // 4197, which is where extra_textures[0] lies, instead of 1536 bytes later.
    const bool extra = draw->values[1] >= 0;
    for (s32 i = 0; i < 6; i++) draw->extra_textures[i] = extra ? rec->extra_textures[i] : nullptr;
    draw->after_textures = extra ? rec->after_textures : rec->extra_textures[0];
    draw->umbrella = rec->umbrella;
    draw->draw_extra = static_cast<s16>(rec->draw_param);
    draw->look_variant = 0xFF;
    draw->accessory_kind = 0xFFFF;
    draw->accessory_value = 0xFFFF;
}

// ---- registration and moving in ----

void mAN_set_new_comer_compress_data(const u8* data, const Personal_id* player, u16 npc_id) {
    New_comer* n = &Save_Get(new_comer);
    n->flag = 1;
    n->npc_id = npc_id;
    if (player != nullptr) n->player = *player;
    n->year = common_data.time.now_time.year;
    n->month = common_data.time.now_time.month;
    n->day = common_data.time.now_time.day;
    if (data != nullptr) std::memcpy(n->data, data, mAN_DATA_SIZE);
}

void mAN_clear_new_comer_compress_data(New_comer* n) { n->flag = 0; }

// True also when there is no decoded block to judge, which stops the move. This test has to come
// before mAN_check_island_npc, which reads the block without a null check.
static s32 mAN_regist_add_npc_same(u16 npc_id, const u8* open) {
    if (npc_id != 0) {
        return mNpc_SearchAnimalinfo(Save_Get(animals), npc_id, ANIMAL_NUM_MAX) >= 0 ||
               mNpc_SearchIslandAnimalinfo(npc_id, 255) >= 0;
    }
    return open == nullptr || mAN_get_info_table_idx(open[0], records()) >= 0;
}

static s32 mAN_check_island_npc(u16 npc_id, const u8* open) {
    if (npc_id != 0) return mNpc_CheckIslandAnimalTableNo(npc_id) == 1;
    return open[12] == 1;
}

// Readies the island record of the house belonging to the player who brought the villager, and
// removes an islander already living there. Each house has its own island, so a player who is not
// one of the four residents gets null and the villager has no place.
static Animal_info* mAN_regist_add_npc_get_idx_island(const Personal_id* player) {
    const s32 resident = mPr_GetPrivateIdx(player);
    if (resident < 0 || resident > 3) return nullptr;
    const s32 house = mHS_get_arrange_idx(resident);
    if (house < 0 || house > 3) return nullptr;
    // The resident's index is not the house's index; mHS_get_arrange_idx translates between them.
    mISL_island* island = &Save_Get(homes)[house].island;
    if (!mNpc_CheckFreeAnimalPersonalID(&island->animal.id)) mNpc_EraseIslandAnimal(house);
    // The cottage is built where the island's template marks it.
    const u16* grid = &island->fg[0][0];
    for (s32 u = 0; u < 512; u++) {
        if (grid[u] != 0x5871) continue;
        s32 bx = 0;
        mFI_GetIslandBlockNumX(&bx);
        island->animal.home_block_x = static_cast<u8>(bx);
        island->animal.home_block_z = 8;
        // The grid is 16 units wide. A mark at unit 37 gives x = 37 % 16 = 5 and z = 37 / 16 + 1 =
        // 3, the row below the mark.
        island->animal.home_ut_x = static_cast<u8>(u % 16);
        island->animal.home_ut_z = static_cast<u8>(u / 16 + 1);
        break;
    }
    std::memset(&island->npc_day, 0, sizeof island->npc_day);
    common_data.island_npc_start_pos = 255;
    common_data.island_npc_start_pos_z = 255;
    return &island->animal;
}

// A free record is taken as it is. With none left, one villager is sent away and its record is
// reused; null means nobody could be chosen.
static Animal_info* mAN_regist_add_npc_get_idx(void) {
    Animal_info* animals = Save_Get(animals);
    s32 slot = mNpc_GetFreeAnimalInfo(animals, ANIMAL_NUM_MAX);
    if (slot >= 0) return &animals[slot];
    const s32 exclude = Save_Get(scene_no) == 27 ? common_data.title_npc_pick : -1;
    slot = mNpc_GetGoodbyAnimalIdx(exclude);
    if (slot < 0) return nullptr;
    Animal_info* leaver = &animals[slot];
    // The house, the farewell letter and the compressed slot are all found through the leaver's
    // record, so they are dealt with before mNpc_ClearAnimalInfo empties it. Clearing first would
    // leave the house standing and the slot in use.
    mNpc_DestroyHouse(mNpc_HomeOf(leaver));
    mNpc_SetGoodbyAnimalMail(leaver);
    mNpc_SendRegisteredGoodbyMail();
    if (mNpc_IsAddedId(leaver->id.npc_id))
        mAN_clear_compress_info_table(leaver->id.npc_id, &Save_Get(added_animals), records());
    mNpc_ClearAnimalInfo(leaver);
    // Balances the count that mAN_regist_add_npc adds for the newcomer, so a replacement leaves
    // the total unchanged.
    mNpc_SubNowNpcMax(&Save_Get(now_npc_max));
    return leaver;
}

static void mAN_set_parent(Animal_info* a, const Personal_id* player) {
    if (mPr_NullCheckPersonalID(&a->parent)) a->parent = *player;
}

// The slot's decoded bit must already be set: mAN_set_def_animalInfo looks the record up through
// it and would otherwise leave the id, looks and shirt unwritten.
static void mAN_set_add_npc(Animal_info* a, s32 slot, const Personal_id* player) {
    const Add_animal_info* rec = &records()[slot];
    mAN_set_def_animalInfo(a, static_cast<u16>(mNpc_ADDED_FIRST + slot));
    a->arrival = 2;
    a->id.land_id = Save_Get(land_id);
    std::memcpy(a->id.land_name, Save_Get(land_name), LAND_NAME_LEN);
    std::memcpy(a->id.name, rec->name, ANIMAL_NAME_LEN);
    a->id.name_id = rec->number;
    mAN_set_parent(a, player);
}

// Moves the waiting villager in once the date differs from the day of registration; an earlier
// date counts as well. Apart from a lack of memory, each outcome past the date test ends the wait,
// even when the villager was refused or found no place.
void mAN_regist_add_npc(void) {
    New_comer* n = &Save_Get(new_comer);
    if (n->flag != 1) return;
    const lbRTC_time& now = common_data.time.now_time;
    if (now.year == n->year && now.month == n->month && now.day == n->day) return;

    const u16 npc_id = n->npc_id;
    u8* buffer = nullptr;
    bool refused = false;
    if (npc_id == 0) {
        const s32 size = mAN_get_open_size(n->data);
        // Tested before the allocation because an_alloc also answers null for a size of 0. A
        // damaged size would then pass for a lack of memory and be tried at each start, instead of
        // being dropped.
        if (size <= mAN_HEAD_SIZE || size > mAN_OPEN_MAX) {
            refused = true;
        } else {
            buffer = an_alloc(size);
            if (buffer == nullptr) {
                // Memory may be free on a later start: the registration waits.
                pc_log("[PC] no memory to open the villager waiting to move in; tried again at the next start\n");
                return;
            }
            refused = !mAN_check_compress_data(n->data, buffer, size);
        }
        if (refused) pc_log("[PC] the villager waiting to move in has damaged or out-of-range data; dropped\n");
    }

    if (!refused && (npc_id == 0 || mNpc_IsVillagerId(npc_id)) && !mAN_regist_add_npc_same(npc_id, buffer)) {
        const bool island = mAN_check_island_npc(npc_id, buffer);
        // The data slot is found before anyone is sent away for it.
        const s32 data_slot = npc_id == 0 ? mAN_get_free_compress_data_idx(&Save_Get(added_animals)) : -1;
        Animal_info* a = nullptr;
        if (npc_id == 0 && data_slot < 0) {
            pc_log("[PC] no free slot for the added villager's data; it does not move in\n");
        } else {
            a = island ? mAN_regist_add_npc_get_idx_island(&n->player) : mAN_regist_add_npc_get_idx();
            if (a == nullptr) pc_log("[PC] no place for the villager waiting to move in; it does not move in\n");
        }
        if (a != nullptr) {
            if (npc_id != 0) {
                mNpc_SetDefAnimal_name(a, npc_id);
                mNpc_SetNpcNameID(a, 1);
                // Marks the default villager as used, so mNpc_GetLooks2NotHaveAppearedNum no
                // longer counts it among those still to come.
                mNpc_SetHaveAppeared(npc_id);
                a->arrival = 2;
                mAN_set_parent(a, &n->player);
            } else {
                mAN_set_cd(&Save_Get(added_animals), n->data, data_slot);
                Add_animal_info* rec = &records()[data_slot];
                mAN_decode_data_to_info(rec, buffer);
                mAN_set_tex(rec, buffer, mAN_get_open_size(n->data) - mAN_HEAD_SIZE);
                // Set once the record is filled and before mAN_set_add_npc, which needs it to find
                // the record.
                common_data.add_animal_decoded |= 1u << data_slot;
                mAN_set_add_npc(a, data_slot, &n->player);
            }
            // The islander is not part of the town's count; the island path subtracts nothing for
            // one it replaces either.
            if (!island) mNpc_AddNowNpcMax(&Save_Get(now_npc_max));
        }
    }

    // The buffer is still null for a default villager, which an_free accepts.
    an_free(buffer);
    mNpc_RenewRemoveHistory();
    Save_Get(grow_time) = now;
    n->flag = 0;
}

// ---- password lists ----

namespace {
// The list belongs to the current player: entries of four bytes, the first 1 when in use and the
// second the villager's number. Null when no player is active, which each caller tests.
u8 (*pwd_list())[4] {
    Private_info* p = common_data.now_private;
    return p == nullptr ? nullptr : p->pwd_info;
}
}  // namespace

s32 mAN_get_same_pwdInfoIdx(u8 number) {
    u8(*list)[4] = pwd_list();
    if (list == nullptr) return -1;
    for (s32 i = 0; i < mAN_PWD_NUM; i++) {
        if (list[i][0] == 1 && list[i][1] == number) return i;
    }
    return -1;
}

s32 mAN_get_free_pwdInfoIdx(void) {
    u8(*list)[4] = pwd_list();
    if (list == nullptr) return -1;
    for (s32 i = 0; i < mAN_PWD_NUM; i++) {
        if (list[i][0] == 0) return i;
    }
    return -1;
}

// Closes the gap at i by moving later entries down one. The last entry then appears twice until
// the caller overwrites it, as mAN_regist_pwdInfoTable does.
void mAN_adjust_pwdInfoTable(s32 i) {
    u8(*list)[4] = pwd_list();
    if (list == nullptr || i < 0 || i >= mAN_PWD_NUM) return;
    for (s32 k = i; k < mAN_PWD_NUM - 1; k++) std::memcpy(list[k], list[k + 1], 4);
}

// 1 when the numbered villager lives in town and already has a memory of the current player. An
// islander is not found, since only the town's list is searched.
s32 mAN_check_npc_regist_pwdInfoTable(u8 number) {
    const u16 id = mAN_npc_num_2_npc_name(number);
    Private_info* p = common_data.now_private;
    if (id == 0 || p == nullptr) return 0;
    const s32 slot = mNpc_SearchAnimalinfo(Save_Get(animals), id, ANIMAL_NUM_MAX);
    if (slot < 0) return 0;
    return mNpc_GetAnimalMemoryIdx(&p->personal_id, Save_Get(animals)[slot].memory, ANIMAL_MEMORY_NUM) >= 0;
}

// Adds a number unless the player has already met that villager or the number is listed. With all
// 15 entries in use, the oldest at index 0 drops out and the new one takes index 14.
void mAN_regist_pwdInfoTable(u8 number) {
    u8(*list)[4] = pwd_list();
    if (list == nullptr || mAN_check_npc_regist_pwdInfoTable(number) == 1 || mAN_get_same_pwdInfoIdx(number) >= 0)
        return;
    s32 i = mAN_get_free_pwdInfoIdx();
    if (i < 0) {
        mAN_adjust_pwdInfoTable(0);
        i = mAN_PWD_NUM - 1;
    }
    list[i][0] = 1;
    list[i][1] = number;
    list[i][2] = list[i][3] = 0;
}

s32 mAN_check_pwdInfoTable(const Private_info* player, const Animal_personal_id* villager) {
    if (player == nullptr || villager == nullptr) return -1;
    const Add_animal_info* rec = mAN_getP_animalInfo(villager->npc_id);
    if (rec == nullptr) return -1;
    for (s32 i = 0; i < mAN_PWD_NUM; i++) {
        if (player->pwd_info[i][0] == 1 && player->pwd_info[i][1] == rec->number) return i;
    }
    return -1;
}

// Works on the given player instead of the current one. Clearing the last entry after the shift
// removes the copy left there and gives the list a free place again.
void mAN_unregist_pwdInfoTable(Private_info* player, s32 index) {
    if (player == nullptr || index < 0 || index >= mAN_PWD_NUM) return;
    for (s32 k = index; k < mAN_PWD_NUM - 1; k++) std::memcpy(player->pwd_info[k], player->pwd_info[k + 1], 4);
    std::memset(player->pwd_info[mAN_PWD_NUM - 1], 0, 4);
}
