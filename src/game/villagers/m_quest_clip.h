// The quest manager's table in clip slot 27: the villagers' talks go through
// it. The slot is null while no quest manager lives.
#pragma once
#include "pc_types.h"

struct Actor;

#define CLIP_QUEST_MANAGER 27

typedef struct Quest_manager_clip {
    // Every frame a villager may be spoken to: files its talk demo request;
    // 1 while its talk demo runs and listening is not yet allowed.
    s32 (*talk_request)(Actor* villager);
    // Every frame of the villager's talk wait: 1, once, when its talk starts.
    s32 (*talk_start)(Actor* villager);
    // Every frame of the villager's talk-end check: 1 when the talk is over.
    s32 (*talk_check)(Actor* villager);
    s32 (*looks2name)(u8* name, u8 looks);
    s32 (*race2name)(u8* name, u8 race);
    s32 (*add_relation)(Actor* speaker, s32 amount);
} Quest_manager_clip;
