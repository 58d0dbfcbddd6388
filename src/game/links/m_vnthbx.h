// src/game/links/ holds the game's side of the peripheral links: the
// handheld link's operations (this file), the handheld minigame's data block
// and reply, and the card reader's cards and daily letter record.
//
// The handheld link: each operation is a step function the caller invokes
// once per frame until it stops answering busy (9); 1 is success, -1 failure
// (the type checks also answer 0 for the other known program, and sending
// the card reader's application answers -1 busy, 0 done, 2 failure). Call
// `mVnthbx_InitVar` once before the first step of each operation.
//
// On the cable 4 bytes move at a time. Protocol words, the block sums and
// the kind word travel most significant byte first; data words go as the
// bytes they are.
#pragma once
#include "pc_types.h"

class ZUTHbx;

// Protocol words (out: console to handheld; in: handheld to console).
enum : u32 {
    mVHBX_RECV_REQUEST = 0xFFFE0102,   // out
    mVHBX_SEND_READY = 0xFFFE0104,     // in
    mVHBX_TYPE_QUERY = 0xFFFE0105,     // out
    mVHBX_SUM_GOOD = 0xFFFE0106,       // out
    mVHBX_SUM_BAD = 0xFFFE0107,        // out
    mVHBX_READ_KIND0 = 0xFFFE0108,     // out
    mVHBX_SCAN_REQUEST = 0xFFFE0109,   // out
    mVHBX_SCAN_SEND = 0xFFFE010A,      // out
    mVHBX_READ_KIND1 = 0xFFFE010B,     // out
    mVHBX_READ_KIND2 = 0xFFFE010C,     // out
    mVHBX_READ_KIND_ANY = 0xFFFE010D,  // out
    mVHBX_BLOCK_FOLLOWS = 0xFFFE0202,  // out, also the closing word of a sent block
    mVHBX_BLOCK_COMING = 0xFFFE0204,   // in
    mVHBX_IS_EDITOR = 0xFFFE0206,      // in
    mVHBX_ACCEPTED = 0xFFFE0208,       // in
    mVHBX_FAILED = 0xFFFE0209,         // in
    mVHBX_NOT_READY = 0xFFFE020A,      // in; also the card reader's type answer
    mVHBX_IS_GAME = 0xFFFE020B,        // in
    mVHBX_PROGRAM_FOLLOWS = 0xFFFE020C,  // out
    // The handshake before every exchange: the handheld's program greets,
    // the console answers.
    mVHBX_LINK_GREETING = 0xFFFE0201,  // in
    mVHBX_LINK_ANSWER = 0xFFFE0101,    // out
    // The card reader's application greets with this; the console sends it
    // back unchanged.
    mVHBX_SCANLA_GREETING = 0xFFFE0301,
};

// Status bits of the get-status command.
enum {
    mVHBX_ST_UNTAKEN = 0x02,  // the handheld has not taken the console's last word
    mVHBX_ST_HAS_WORD = 0x08,  // the handheld has a word for the console
    mVHBX_ST_FLAG0 = 0x10,
    mVHBX_ST_FLAG1 = 0x20,
};

#define mVHBX_HANDHELD_TYPE 0x00040000u

struct JoyWork {
    ZUTHbx* manager;
    u8* data;
    s32 remaining;
    s32 frame_counter;
    u32 command_word;  // during a type check: answer A
    u32 answer_b;
    u32 sum;
    u32 part_sum;
    u8 send_word[4];
    u8 receive_word[4];
    u8 step;
    u8 chain_step;
    u8 chain_state;
    s8 chain_result;
    u8 word_index;
};

extern JoyWork g_Joy_wrk;
extern s32 g_port;

void mVnthbx_Init(void);
void mVnthbx_InitVar(void);
void mVnthbx_EndComm(void);
void mVnthbx_Finish(void);
s32 mVnthbx_ConnectEnabled(void);
s32 mVnthbx_Boot(void* program, u32 size);
s32 mVnthbx_IsEditor(void);
s32 mVnthbx_IsGame(void);
s32 mVnthbx_Recv(void* data, u32 size);
s32 mVnthbx_Read(void* data, u32 size, s32 kind);
s32 mVnthbx_Send(void* data, u32 size);
s32 mVnthbx_SendGame(void* data, u32 size, s32 kind);
s32 mVnthbx_send_scnAppri(void* program, u32 size);

// Four bytes as read from the cable, most significant first; its own inverse
// as a byte reversal.
u32 mJOYSIO_ConvData(const u8* bytes);
