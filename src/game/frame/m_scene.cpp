// Scene data: reading a scene's command list, the object banks of the
// exchange area, the scene's doors and the scene-change requests.
#include "m_scene.h"

#include "Kervane/kervwrap.h"
#include "game.h"
#include "libcq/qrand.h"
#include "actors/m_clip.h"
#include "m_common_data.h"
#include "m_play.h"
#include "scenes/m_reload_data.h"
#include "villagers/m_npc.h"
#include "actors/actor_neighbours.h"
#include "game_neighbours.h"
#include "pc_main.h"
#include "play_neighbours.h"
#include "player_records/m_shop.h"

#include <cstring>
#include "camera_events/m_event_records_types.h"

// Turns a scene's command list into the play record's actors, doors, banks and field settings, and
// manages the one memory area the object banks share. Scene_ct sends each command through
// scene_procs once mSc_data_bank_ct has made the exchange. Banks are appended at next_free;
// mSc_decide_exchange_bank and mSc_regist_initial_exchange_bank then mark where reloading and
// moving may begin, and mSc_dmacopy_all_exchange_bank works from those marks. The scene-change
// functions leave a request or a next game state behind and pass the arrival point through
// common_data to the next scene's player command.
static u8* round_up(u8* p, uintptr_t alignment) {
    return reinterpret_cast<u8*>(((uintptr_t)p + alignment - 1) & ~(alignment - 1));
}

// ---- object banks -------------------------------------------------------------------

void mSc_data_bank_ct(Game_play* play, Object_Exchange* exchange) {
    std::memset(exchange, 0, sizeof(*exchange));
    // Zero is a real bank index, so -1 stands for a start that is not yet decided; the reload pass
    // returns at once while exchange_start is negative.
    exchange->exchange_start = -1;
    exchange->keep_start = -1;
    u8* area = static_cast<u8*>(THA_allocAlign(&play->game.tha, OBJECT_EXCHANGE_AREA_SIZE, -32));
    // If the allocation fails, every pointer stays null. The functions that add banks test
    // next_free for that and refuse.
    u8* end = area != nullptr ? area + OBJECT_EXCHANGE_AREA_SIZE : nullptr;
    exchange->next_free = area;
    exchange->half_start[0] = exchange->half_start[1] = area;
    exchange->end = end;
    exchange->half_end[0] = exchange->half_end[1] = end;
}

void mSc_decide_exchange_bank(Object_Exchange* exchange) {
    // Banks below this index are never visited by the reload pass, so the call must come after the
    // scene's fixed banks have been added.
    exchange->exchange_start = exchange->num;
    exchange->exchange_start_addr = exchange->next_free;
}

void mSc_regist_initial_exchange_bank(Game_play* play) {
    Object_Exchange* exchange = &play->object_exchange;
    exchange->current_half = 0;
    // From this index on, banks may be moved on each reload; those between exchange_start and
    // keep_start are reloaded where they are.
    exchange->keep_start = exchange->num;
    if (exchange->next_free == nullptr) return;
    if (common_data.field_type == 0) {
        const uintptr_t rest = (uintptr_t)(exchange->end - exchange->next_free);
        // Splits what is left into two halves at a 32-byte boundary. With 1000 bytes left from an
        // aligned start, the middle at 500 rounds up to 512, giving halves of 512 and 488 bytes.
        u8* split = round_up(exchange->next_free + rest / 2, 32);
        if (split > exchange->end) split = exchange->end;
        exchange->half_start[0] = exchange->next_free;
        exchange->half_end[0] = split;
        exchange->half_start[1] = split;
        exchange->half_end[1] = exchange->end;
        // Half 0 is the current one, so the area now ends at the split and new banks cannot run
        // into half 1.
        exchange->end = split;
    } else {
        // For other field types both halves are the same range, so changing halves just starts
        // again at its beginning.
        exchange->half_start[0] = exchange->half_start[1] = exchange->next_free;
        exchange->half_end[0] = exchange->half_end[1] = exchange->end;
    }
}

// Reserves space without loading anything. It returns the address just past the new bank, not the
// bank's own, which is in its ram field; null means it was refused.
void* mSc_secure_exchange_keep_bank(Object_Exchange* exchange, s16 id, u64 size) {
    if (exchange->num >= OBJECT_EXCHANGE_BANK_NUM || exchange->next_free == nullptr) return nullptr;
    // Tested before the pointer sum, so a huge size cannot wrap the address round and pass the
    // next test.
    if (size > OBJECT_EXCHANGE_AREA_SIZE) return nullptr;
    u8* new_end = round_up(exchange->next_free + size, 32);
    // A bank that would end exactly at the area's end is refused here as well.
    if (new_end >= exchange->end) return nullptr;
    Object_Bank* bank = &exchange->banks[exchange->num];
    bank->id = id;
    bank->ram = bank->load = exchange->next_free;
    bank->aram_addr = 0;
    bank->size = size;
    bank->use_count = 0;
    // State 3 makes mSc_dmacopy_all_exchange_bank pass over the bank, so its contents are neither
    // reloaded nor freed there.
    bank->state = 3;
    exchange->next_free = new_end;
    exchange->num++;
    return new_end;
}

// Finds the first slot holding the id with either sign, as a negative id marks a bank still
// waiting for its load. Id 0 matches the first free slot; -1 means no slot matched.
s32 mSc_bank_regist_check(Object_Bank* banks, s16 id) {
    for (s32 i = 0; i < OBJECT_EXCHANGE_BANK_NUM; i++) {
        // Widened to s32 before the sign change, so -32768 gives 32768 without overflow.
        s32 bank_id = banks[i].id < 0 ? -(s32)banks[i].id : banks[i].id;
        if (bank_id == id) return i;
    }
    return -1;
}

// Marks a bank as loaded: the id turns positive again and ram, which kept its old value until now,
// takes the new load address.
void mSc_set_bank_status_after(Object_Bank* bank) {
    if (bank->id < 0) bank->id = (s16)-bank->id;
    bank->ram = bank->load;
    bank->state = 0;
}

void mSc_clear_bank_status(Object_Bank* bank) {
    bank->id = 0;
    bank->size = 0;
    bank->load = nullptr;
    bank->ram = nullptr;
}

static void copy_bank(Object_Bank* bank) {
    // A bank with no address or no size is skipped. The flush after the copy writes the data out
    // of the CPU cache, so hardware reading memory directly sees it.
    if (bank->load != nullptr && bank->size != 0) {
        _ZW_GetResourceAram(bank->aram_addr, static_cast<u8*>(bank->load), (u32)bank->size);
        DCFlushRange(bank->load, (u32)bank->size);
    }
}

void mSc_background_dmacopy_controller(Object_Bank* bank) {
    // State 1 asks for a copy and waits while the bank is busy; the copy is then made and the
    // state set to 0 in the same call. State 2 polls the queue without blocking and finishes the
    // bank once a message arrives.
    if (bank->state == 1) {
        if (bank->busy) return;
        osCreateMesgQueue(&bank->queue, &bank->queue_msg, 1);
        copy_bank(bank);
        bank->state = 0;
    } else if (bank->state == 2) {
        OSMessage msg;
        if (osRecvMesg(&bank->queue, &msg, OS_MESSAGE_NOBLOCK) == 0) mSc_set_bank_status_after(bank);
    }
}

void mSc_dmacopy_data_bank(Object_Exchange*) {}

// Appends a bank at next_free. The area's end and the table's last slot are
// checked: a bank that does not fit is refused and reported.
static s32 keep_new_bank(Object_Exchange* exchange, s16 id, u32 aram_addr, u64 size, uintptr_t alignment,
                         const char* who) {
    if (exchange->next_free == nullptr) return 0;
    // num can equal the table size after mSc_secure_exchange_keep_bank has filled the last slot,
    // so the index is held to the last valid one.
    s32 index = exchange->num;
    if (index > OBJECT_EXCHANGE_BANK_NUM - 1) index = OBJECT_EXCHANGE_BANK_NUM - 1;
    // The size is compared first to keep the pointer sum from wrapping. A bank that ends exactly
    // at the area's end is accepted.
    if (size > OBJECT_EXCHANGE_AREA_SIZE || exchange->next_free + size > exchange->end) {
        pc_log("[PC] %s: bank %d of %llu bytes does not fit\n", who, id, (unsigned long long)size);
        return 0;
    }
    Object_Bank* bank = &exchange->banks[index];
    bank->id = id;
    bank->ram = bank->load = exchange->next_free;
    bank->aram_addr = aram_addr;
    bank->size = size;
    // In the last slot neither num nor next_free moves on, so a further bank takes over that same
    // slot and memory.
    if (exchange->num <= OBJECT_EXCHANGE_BANK_NUM - 2) {
        exchange->next_free = round_up(exchange->next_free + size, alignment);
        // Rounding up can step past the end even though the bank itself fitted, and next_free must
        // not go beyond it.
        if (exchange->next_free > exchange->end) exchange->next_free = exchange->end;
        exchange->num++;
    }
    return 1;
}

s32 mPlib_Object_Exchange_keep_new(Object_Exchange* exchange, s16 id, u32 aram_addr, u64 size) {
    return keep_new_bank(exchange, id, aram_addr, size, 32, "mPlib_Object_Exchange_keep_new");
}

s32 mScn_KeepMyRoomBankNew(Object_Exchange* exchange, s16 id, u64 size) {
    // These banks have no source address, hence the 0, and are packed to 16 bytes instead of 32.
    return keep_new_bank(exchange, id, 0, size, 16, "mScn_KeepMyRoomBankNew");
}

void mScn_ObtainCarpetBank(Game_play* play) {
    Object_Exchange* exchange = &play->object_exchange;
    // Two banks are made for each id, and mSc_bank_regist_check finds the first of each pair. All
    // four sizes are multiples of 16, so from an aligned start they take 2 x 8224 + 2 x 4128 =
    // 24704 bytes with no gaps.
    mScn_KeepMyRoomBankNew(exchange, 18, 8224);
    mScn_KeepMyRoomBankNew(exchange, 18, 8224);
    mScn_KeepMyRoomBankNew(exchange, 19, 4128);
    mScn_KeepMyRoomBankNew(exchange, 19, 4128);
}

void mScn_ObtainMyRoomBank(Game_play* play) { mScn_ObtainCarpetBank(play); }

void Object_Exchange_keep_new_Player(Game_play* play) {
    // Called from the player command, before mSc_decide_exchange_bank has run, so banks appended
    // by these calls end up below exchange_start and outside the reload pass.
    mPlib_Object_Exchange_keep_new_PlayerMdl(play);
    mPlib_Object_Exchange_keep_new_PlayerTex(play, 0, 0);
    mPlib_Object_Exchange_keep_new_PlayerPallet(play, 0, 0);
    mPlib_Object_Exchange_keep_new_PlayerTex(play, 1, 2);
    mPlib_Object_Exchange_keep_new_PlayerPallet(play, 1, 2);
    mPlib_Object_Exchange_keep_new_PlayerFaceTex(play);
    mPlib_Object_Exchange_keep_new_PlayerFacePallet(play, 1, 0);
    mPlib_Object_Exchange_keep_new_PlayerFacePallet(play, 2, 1);
}

// Places a reloaded bank in the current half, switching halves when it does
// not fit; a bank larger than a whole half is refused (left unloaded).
static bool place_reload_bank(Object_Exchange* exchange, Object_Bank* bank) {
    // A size of 100 bytes from an aligned start moves next_free on by 128.
    u8* new_end = round_up(exchange->next_free + bank->size, 32);
    if (new_end >= exchange->end) {
        // Turns to the other half and starts at its beginning, so the space of banks placed there
        // earlier is used again. If the bank is still too large, the switch stays in effect for
        // the banks after it.
        exchange->current_half = (exchange->current_half + 1) % 2;
        exchange->next_free = exchange->half_start[exchange->current_half];
        exchange->end = exchange->half_end[exchange->current_half];
        new_end = round_up(exchange->next_free + bank->size, 32);
        if (new_end > exchange->end) {
            pc_log("[PC] object bank %d of %llu bytes does not fit into a half\n", bank->id,
                   (unsigned long long)bank->size);
            return false;
        }
    }
    bank->load = exchange->next_free;
    bank->half = (u8)exchange->current_half;
    exchange->next_free = new_end;
    return true;
}

static void refetch(s32 slot, s32 entry) {
    void** table = static_cast<void**>(common_data.clip.slots[slot]);
    if (table == nullptr) return;
    // A negative entry means the slot itself is a function; otherwise the slot is a table and the
    // entry its index. Empty slots and empty entries are skipped.
    if (entry < 0) {
        reinterpret_cast<void (*)(void)>(common_data.clip.slots[slot])();
    } else if (table[entry] != nullptr) {
        reinterpret_cast<void (*)(void)>(table[entry])();
    }
}

// Reloads the banks still wanted and frees the others. A bank is wanted if its id is negative,
// which means a load is pending, or if its use count is not zero.
void mSc_dmacopy_all_exchange_bank(Object_Exchange* exchange) {
    if (exchange->exchange_start < 0 || exchange->half_start[0] == nullptr) return;
    // Placement starts afresh at the beginning of the current half, so reloaded banks are packed
    // without the gaps left by freed ones.
    exchange->next_free = exchange->half_start[exchange->current_half];
    exchange->end = exchange->half_end[exchange->current_half];
    for (s32 i = exchange->exchange_start; i < OBJECT_EXCHANGE_BANK_NUM; i++) {
        Object_Bank* bank = &exchange->banks[i];
        if (bank->id == 0 || bank->state == 3) continue;
        if (bank->id < 0 || bank->use_count != 0) {
            bool placed = true;
            // Banks below keep_start keep their address. One that cannot be placed is skipped
            // before the copy, so its id and ram stay as they were.
            if (i >= exchange->keep_start) placed = place_reload_bank(exchange, bank);
            if (!placed) continue;
            copy_bank(bank);
            mSc_set_bank_status_after(bank);
        } else if (i < exchange->keep_start) {
            // A fixed bank loses only its id and keeps its address and size; one in the movable
            // range is cleared, as its space is handed out again.
            bank->id = 0;
        } else {
            mSc_clear_bank_status(bank);
        }
    }
    // The villagers' clip is a record of its own shape, not a table of
    // functions: its reload is called by name (reading it as a table ran
    // past its end into whatever followed).
    if (const Npc_clip* npc = static_cast<const Npc_clip*>(CLIP(CLIP_NPC)); npc != nullptr && npc->rebuild_dma)
        npc->rebuild_dma();
    // Pairs of clip slot and entry: {26, -1} calls slot 26 itself, {24, 1} the second function of
    // the table in slot 24. They run after the loop because bank addresses may have changed in it.
    static const s32 order[8][2] = {{26, -1}, {24, 1}, {28, 3}, {32, 9}, {39, 3}, {47, 1}, {46, 1}, {53, -1}};
    for (const auto& o : order) refetch(o[0], o[1]);
}

// ---- doors --------------------------------------------------------------------------

void Door_info_ct(u8* count, Door_data** list) {
    *count = 0;
    *list = nullptr;
}

static s16 door_direction_angle(u8 direction) {
    // Eighths of a turn as signed 16-bit angles, 65536 / 8 = 8192 each, so direction 4 is half a
    // turn. The mask keeps the index in the table: 9 becomes 1 and gives 8192.
    static const s16 angles[8] = {0, 8192, 16384, 24576, -32768, -24576, -16384, -8192};
    return angles[direction & 7];
}

s32 goto_other_scene(Game_play* play, const Door_data* door, s32 walk_in) {
    // Returns 1 when the change is accepted, 0 without a player and 2 while a wipe is already
    // running, so a door touched on several frames starts one change.
    if (get_player_actor_withoutCheck(play) == nullptr) return 0;
    if (play->wipe_state != 0) return 2;
    play->change_request = PLAY_REQUEST_DOOR;
    play->wipe_type = door->wipe_type == 0 ? 3 : door->wipe_type;
    // The next scene opens with the wipe that closed this one, unless a different opening was
    // chosen beforehand.
    if (common_data.fade_in_wipe_type == COMMON_DATA_WIPE_NONE) common_data.fade_in_wipe_type = play->wipe_type;
    common_data.door_data = *door;
    // Stored one higher so that 0 can mean no door in Scene_Proc_Player_Ptr; a door to scene 0 is
    // kept as 1. next_scene_no below holds the plain number.
    common_data.door_data.next_scene = door->next_scene + 1;
    play->next_scene_no = door->next_scene;
    if (walk_in) mPlib_request_main_invade_type1(play);
    restore_fgdata_all(play);
    play->game.pad_request = 0;
    return 1;
}

s32 goto_next_scene(Game_play* play, s32 n, s32 walk_in) {
    // Also covers a scene without a door command, where the list is null and the count 0.
    if (play->door_info == nullptr || n < 0 || n >= play->door_info_count) return 0;
    return goto_other_scene(play, &play->door_info[n], walk_in);
}

s32 goto_emu_game(Game_play* play, s16 game) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return 0;
    play->change_request = PLAY_REQUEST_EMU;
    play->wipe_type = 3;
    Door_data* ret = &common_data.emu_return;
    // The fields not set below stay 0, so on return the player faces direction 0 and gets argument
    // 0.
    std::memset(ret, 0, sizeof(*ret));
    ret->next_scene = Save_Get(scene_no);
    // The cast drops the fraction: 1234.7 is saved as 1234.
    ret->pos[0] = (s16)player->world.position.x;
    ret->pos[1] = (s16)player->world.position.y;
    ret->pos[2] = (s16)player->world.position.z;
    common_data.emu_game_no = static_cast<s8>(game);
    return 1;
}

void return_emu_game(Game* game) {
    common_data.door_data = common_data.emu_return;
    // emu_return holds the plain scene number, so the one that marks a valid door is added here;
    // the save gets the plain number.
    common_data.door_data.next_scene = common_data.emu_return.next_scene + 1;
    game->pad_request = 0;
    game_goto_next_game_reload_data(game);
    Save_Set(scene_no, common_data.emu_return.next_scene);
}

void game_next_play(Game_play* play, s32 scene) {
    Save_Set(scene_no, scene);
    // Ends the play state directly, without a wipe or a change_request.
    play->game.doing = 0;
    play->game.next_game_init = reload_data_init;
    play->game.next_game_class_size = game_reload_data_class_size;
    mHm_SetNowHome();
    // A zero next_scene tells the player command that nobody came through a door, so the scene's
    // own start position is used.
    std::memset(&common_data.door_data, 0, sizeof(common_data.door_data));
    Kabu_decide_price_schedule();
    mPr_calendar_date_byte_set(5);
    common_data.town_map_flag = 1;
}

// ---- the command list ---------------------------------------------------------------

static void Scene_Proc_Player_Ptr(Game_play* play, const Scene_command* cmd) {
    const Scene_player_list* list = static_cast<const Scene_player_list*>(cmd->data_p);
    play->player_data = nullptr;
    if (list != nullptr && list->count != 0) {
        // The player record is written in place: the scene's own copy.
        Actor_data* player = reinterpret_cast<Actor_data*>(const_cast<s16*>(list->record));
        play->player_data = player;
        const Door_data* door = &common_data.door_data;
        // Coming through a door, the player stands where the door says and not at the position in
        // the scene's data.
        if (door->next_scene != 0) {
            player->position.x = door->pos[0];
            player->position.y = door->pos[1];
            player->position.z = door->pos[2];
            player->angle.y = door_direction_angle(door->direction);
        }
        player->arg = (s16)door->arg;
    }
    // Outside the list test, so the player and menu banks are added even when the scene has no
    // player record.
    Object_Exchange_keep_new_Player(play);
    mSM_Object_Exchange_keep_new_Menu(play);
}

static void Scene_Proc_Ctrl_Actor_Ptr(Game_play* play, const Scene_command* cmd) {
    const Scene_name_list* list = static_cast<const Scene_name_list*>(cmd->data_p);
    const u32 count = list != nullptr ? list->count : 0;
    // The lower of the list's own count and the command's count is used, so neither can send a
    // reader past the other; with 5 in the list and 3 in the command, 3 are taken. A missing list
    // gives 0. The actor, bank and door commands do the same.
    play->ctrl_actor_data_count = (u8)(count < cmd->data1 ? count : cmd->data1);
    play->ctrl_actor_data = list != nullptr ? const_cast<s16*>(list->names) : nullptr;
}

static void Scene_Proc_Actor_Ptr(Game_play* play, const Scene_command* cmd) {
    const Scene_actor_list* list = static_cast<const Scene_actor_list*>(cmd->data_p);
    const u32 count = list != nullptr ? list->count : 0;
    play->actor_data_count = (u8)(count < cmd->data1 ? count : cmd->data1);
    play->actor_data = list != nullptr ? reinterpret_cast<Actor_data*>(const_cast<s16*>(&list->records[0][0])) : nullptr;
}

static void Scene_Proc_Object_Exchange_Bank_Ptr(Game_play* play, const Scene_command* cmd) {
    const Scene_name_list* list = static_cast<const Scene_name_list*>(cmd->data_p);
    const u32 count = list != nullptr ? list->count : 0;
    play->obj_bank_data_count = (u8)(count < cmd->data1 ? count : cmd->data1);
    play->obj_bank_data = list != nullptr ? const_cast<s16*>(list->names) : nullptr;
}

static void Scene_Proc_Door_Data_Ptr(Game_play* play, const Scene_command* cmd) {
    const Scene_door_list* list = static_cast<const Scene_door_list*>(cmd->data_p);
    const u32 count = list != nullptr ? list->count : 0;
    // goto_next_scene checks its door number against this count.
    play->door_info_count = (u8)(count < cmd->data1 ? count : cmd->data1);
    play->door_info = list != nullptr ? const_cast<Door_data*>(list->records) : nullptr;
}

static void set_item_info(u8 kind) {
    static const s16 profiles[4] = {0, 180, 78, 82};
    common_data.item_info_kind = kind;
    // Kinds 1 to 3 choose the profile; kind 2, for example, gives 78. Kind 0 leaves
    // item_info_profile unchanged and takes the season's bg item instead, and a kind above 3
    // changes neither profile.
    if (kind >= 1 && kind <= 3) common_data.item_info_profile = profiles[kind];
    // What the actor list makes at the scene's start: the season's bg-item
    // actor for a scene with an item layer, else the scene's own kind.
    if (kind == 0) common_data.bg_item_profile = (s16)common_data.time.bg_item_profile;
    else if (kind <= 3) common_data.bg_item_profile = profiles[kind];
}

static void Scene_Proc_Field_ct(Game_play*, const Scene_command* cmd) {
    // data3 carries two values: the upper 16 bits go to the field setup and the lowest 8 are the
    // lighting kind. 0x00120003 gives 0x12 and 3.
    mFM_SetFieldInitData(cmd->data2, (u16)(cmd->data3 >> 16));
    set_item_info(cmd->data1);
    common_data.lighting_kind = (u8)(cmd->data3 & 0xFF);
    common_data.room_light_on = 1;
    common_data.wading_enabled = 1;
}

static void Scene_Proc_MyRoom_ct(Game_play* play, const Scene_command*) { mScn_ObtainMyRoomBank(play); }
static void Scene_Proc_ArrangeRoom_ct(Game_play* play, const Scene_command*) { mScn_ObtainCarpetBank(play); }
static void Scene_Proc_ArrangeFurniture_ct(Game_play*, const Scene_command* cmd) {
    common_data.furniture_count = cmd->data1;
}
static void Scene_Proc_Sound(Game_play*, const Scene_command*) {}

typedef void (*Scene_proc)(Game_play*, const Scene_command*);
// Indexed by the command code, so the order must follow the codes, and there must be an entry for
// each code below SCENE_CMD_END.
static const Scene_proc scene_procs[10] = {
    Scene_Proc_Player_Ptr,     Scene_Proc_Ctrl_Actor_Ptr,     Scene_Proc_Actor_Ptr,
    Scene_Proc_Object_Exchange_Bank_Ptr, Scene_Proc_Door_Data_Ptr, Scene_Proc_Field_ct,
    Scene_Proc_MyRoom_ct,      Scene_Proc_ArrangeRoom_ct,     Scene_Proc_ArrangeFurniture_ct,
    Scene_Proc_Sound,
};

// Picks one villager for the scene's event role npc. Scene_ct calls it for two scenes on every
// load, and it returns at once unless the saved scene is the one named.
void Scene_player_select(s32 scene, s16 npc) {
    if (Save_Get(scene_no) != scene) return;
    const s32 records = mNpc_record_count();
    s32 candidates[16];
    s32 count = 0;
    for (s32 i = 0; i < records && count < 16; i++) {
        // A candidate must be in use, not sick, and know a town player. Collecting stops at 16,
        // the size of the array.
        if (mNpc_record_id(i) == 0 || mNpc_record_is_sick(i) || !mNpc_record_knows_town_player(i)) continue;
        candidates[count++] = i;
    }
    s32 chosen = -1;
    if (count > 0) {
        s32 n = (s32)(fqrand() * (f32)count);
        // Keeps the index inside the list should the product round up to count. With 3 candidates
        // and a draw of 0.5, 1.5 is cut to 1.
        if (n >= count) n = count - 1;
        chosen = candidates[n];
    } else {
        // No villager knows a player: a random record in use, and none at
        // all when every record is free.
        bool any = false;
        for (s32 i = 0; i < records; i++) any = any || mNpc_record_id(i) != 0;
        // With every record free, the loop below would never find one and never end.
        if (!any) return;
        do {
            // Draws 0 to 14 and tries again for a number past the last record or a free record.
            chosen = (s32)(fqrand() * 15.0f);
        } while (chosen >= records || mNpc_record_id(chosen) == 0);
    }
    if (scene == 27) common_data.title_npc_pick = chosen;
    const s16 id = mNpc_record_id(chosen);
    mNpc_RegistEventNpc(npc, id, id, mNpc_record_cloth(chosen));
}

static void train_passenger(void) {
    bool present = false;
    if (mLd_CheckCmpLand_trip()) {
        u32 flags = mPr_visit_flag_get();
        // Bit 0 remembers that the passenger was there. When set, it is cleared and the passenger
        // stays away; when clear, there is an even chance. So two of these visits in a row cannot
        // both have the passenger. The other bits are kept.
        if (flags & 1) {
            mPr_visit_flag_set(flags & ~1u);
        } else if (fqrand() < 0.5f) {
            mPr_visit_flag_set(flags | 1);
            present = true;
        } else {
            mPr_visit_flag_set(flags & ~1u);
        }
    }
    if (present) {
        u16 item = 0;
        mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, 2, 8, 0);
        mNpc_RegistMaskNpc((s16)0xD076, (s16)0xD076, item);
        // Items 0x2400 to 0x24FE become cloth index 0 to 254, so 0x2405 gives 5; any other item
        // gives 0.
        Save_Get(mask_cat).cloth_index = (item >= 0x2400 && item <= 0x24FE) ? (u8)(item - 0x2400) : 0;
    } else {
        mNpc_RegistMaskNpc((s16)0xD076, (s16)0xD004, 0);
    }
}

void Scene_ct(Game_play* play, const Scene_command* list) {
    if (list != nullptr) {
        // The list has no length, so it must end with SCENE_CMD_END. Commands run in list order,
        // and codes above the end mark are skipped.
        for (const Scene_command* cmd = list; cmd->code != SCENE_CMD_END; cmd++) {
            if (cmd->code < SCENE_CMD_END) scene_procs[cmd->code](play, cmd);
        }
    }
    // These come after the commands and run even for a null list.
    Scene_player_select(27, (s16)0xD01F);
    Scene_player_select(34, (s16)0xD06A);
    if (Save_Get(scene_no) == 49) train_passenger();
}
