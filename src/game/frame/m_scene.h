// The object banks of a scene: the data of models and animations the actors
// of the scene use, registered by object number.
#pragma once
#include "pc_types.h"
#include "sdk/os.h"
#include "m_door_data_types.h"

struct Game_play;

#define OBJECT_EXCHANGE_BANK_NUM 70

typedef struct Object_Bank {
    s16 id;          // object number; 0 empty; negative until its data is in place
    void* ram;       // where the data can be used
    void* load;      // where it is copied to
    u32 aram_addr;
    u64 size;
    u32 busy;
    OSMessageQueue queue;
    OSMessage queue_msg;
    u16 use_count;   // actors using the bank
    u8 half;
    u8 state;
} Object_Bank;

typedef struct Object_Exchange {
    Object_Bank banks[OBJECT_EXCHANGE_BANK_NUM];
    s32 num;
    s32 exchange_start;
    s32 keep_start;  // banks below this index were registered at scene start
    u8* next_free;
    u8* end;
    u8* half_start[2];
    u8* half_end[2];
    u8* exchange_start_addr;
    s32 current_half;
} Object_Exchange;

// Index of the first bank whose object number, as a magnitude, equals id;
// -1 when none.
s32 mSc_bank_regist_check(Object_Bank* banks, s16 id);
// The banks registered so far become the scene's fixed banks.
void mSc_regist_initial_exchange_bank(Game_play* play);

#define SCENE_NUM 53
#define OBJECT_EXCHANGE_AREA_SIZE 40960

struct Door_data;
struct Game_play;

// One command of a scene's command list; a list ends with command 10.
typedef struct Scene_command {
    u8 code;
    u8 data1;
    u8 data2;
    u8 unused;
    u32 data3;
    const void* data_p;
} Scene_command;

#define SCENE_CMD_PLAYER 0
#define SCENE_CMD_CTRL_ACTOR 1
#define SCENE_CMD_ACTOR 2
#define SCENE_CMD_OBJ_BANK 3
#define SCENE_CMD_DOOR 4
#define SCENE_CMD_FIELD 5
#define SCENE_CMD_MY_ROOM 6
#define SCENE_CMD_ARRANGE_ROOM 7
#define SCENE_CMD_ARRANGE_FURNITURE 8
#define SCENE_CMD_SOUND 9
#define SCENE_CMD_END 10

// The lists a scene command points to: a count, then the records. The
// records are game data; a list whose count is 0 makes nothing.
typedef struct Scene_player_list { u32 count; s16 record[8]; } Scene_player_list;
typedef struct Scene_actor_list { u32 count; s16 records[64][8]; } Scene_actor_list;
typedef struct Scene_name_list { u32 count; s16 names[32]; } Scene_name_list;
typedef struct Scene_door_list { u32 count; Door_data records[4]; } Scene_door_list;

// The scene table: each scene's command list.
extern const Scene_command* scene_data_status[SCENE_NUM];

void mSc_data_bank_ct(Game_play* play, Object_Exchange* exchange);
void mSc_decide_exchange_bank(Object_Exchange* exchange);
void* mSc_secure_exchange_keep_bank(Object_Exchange* exchange, s16 id, u64 size);
void mSc_background_dmacopy_controller(Object_Bank* bank);
void mSc_set_bank_status_after(Object_Bank* bank);
void mSc_clear_bank_status(Object_Bank* bank);
void mSc_dmacopy_data_bank(Object_Exchange* exchange);
void mSc_dmacopy_all_exchange_bank(Object_Exchange* exchange);
// Appends a bank at the next free address; 0 when refused (table or area full).
s32 mPlib_Object_Exchange_keep_new(Object_Exchange* exchange, s16 id, u32 aram_addr, u64 size);
s32 mScn_KeepMyRoomBankNew(Object_Exchange* exchange, s16 id, u64 size);
void mScn_ObtainCarpetBank(Game_play* play);
void mScn_ObtainMyRoomBank(Game_play* play);
void Object_Exchange_keep_new_Player(Game_play* play);

void Scene_ct(Game_play* play, const Scene_command* list);
void Scene_player_select(s32 scene, s16 npc);
void Door_info_ct(u8* count, Door_data** list);
s32 goto_other_scene(Game_play* play, const Door_data* door, s32 walk_in);
s32 goto_next_scene(Game_play* play, s32 n, s32 walk_in);
s32 goto_emu_game(Game_play* play, s16 game);
struct Game;
void return_emu_game(Game* game);
void game_next_play(Game_play* play, s32 scene);
