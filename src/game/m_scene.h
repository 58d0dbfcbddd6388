// The object banks of a scene: the data of models and animations the actors
// of the scene use, registered by object number.
#pragma once
#include "pc_types.h"
#include "sdk/os.h"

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
