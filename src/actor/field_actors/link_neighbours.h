// What the shrine's exchanges use of the handheld link and of the card and
// minigame tables (the peripheral links): the link steps answer 9 while
// busy, 1 when done and any other value on failure; sending the card-reader
// program answers -1 while busy, 0 when done, 1 or 2 on failure.
#pragma once
#include "pc_types.h"

struct Personal_id;

void mVnthbx_InitVar(void);
void mVnthbx_EndComm(void);
s32 mVnthbx_ConnectEnabled(void);
s32 mVnthbx_Boot(void* image, u32 size);
s32 mVnthbx_IsGame(void);
s32 mVnthbx_IsEditor(void);
void mVnthbx_Init(void);
s32 mVnthbx_send_scnAppri(void* program, u32 size);
s32 mVnthbx_SendGame(void* program, u32 size, s32 kind);
s32 mVnthbx_Send(void* data, u32 size);
s32 mVnthbx_Recv(void* data, u32 size);
s32 mVnthbx_Read(void* data, u32 size, s32 kind);

// The card tables, by card id.
s32 mEA_animal_scanla_info_to_letter_no(u16 card);  // -2 own letter, -1 unknown
s32 mEA_animal_scanla_info_to_save_idx(u16 card);   // letter bit 0-445, 446 any other card
s32 mEA_animal_scanla_info_to_paper_idx(u16 card);
u16 mEA_animal_scanla_info_to_present(u16 card);
u16 mEA_animal_scanla_info_to_npc_no(u16 card);     // 0: not in the table
s32 mEA_animal_scanla_info_to_check_special_npc(u16 card);
s32 mEA_CheckLetterScanla(s32 bit);
void mEA_SetLetterScanla(s32 bit);
void* mEA_dl_scanla_program_p(void);
u32 mEA_dl_scanla_program_size(void);

// The minigame's 72-byte reply and the block sent to it.
#define mAP_REPLY_SIZE 72
#define mAP_NPC_MAX 5
#include "links/m_hby_game.h"
