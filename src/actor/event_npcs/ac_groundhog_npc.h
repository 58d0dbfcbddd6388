// The groundhog day's characters: the four listeners around the chief
// (profile 238), the chief who gives the speech (237) and the burrow animal
// who comes up before him (233). All read the ceremony's record that the
// groundhog control publishes in clip slot 61.
#pragma once
#include "ac_ev_npc.h"

struct GroundhogNpc0_actor {
    EvNpc_actor ev;
    s32 term;
    s32 index;  // npc id - 0xD088; 0 for a stranger's id
    s16 default_angle;
    s32 start_frame;  // 1 once the first wait started at a drawn frame
};

// The ceremony's term from the control's record; 5 without a control.
s32 aGH0_now_term(void);
// A listener's message: base[looks] + 3 x group + the drawn choice of three.
s32 aGH0_msg_no(s32 looks, s32 term);

// The chief and the animal keep the row of their think table.
struct EvSpeechSoncho_actor {
    Npc_actor npc;
    s32 think_row;
};
struct EvMajin_actor {
    Npc_actor npc;
    s32 think_row;
};
enum { aESS_ROW_TALK, aESS_ROW_SILENT, aESS_ROW_WAIT_SPEECH, aESS_ROW_SPEECH, aESS_ROW_AFTER };
enum { aEMJ_ROW_APPEAR, aEMJ_ROW_SPEECH, aEMJ_ROW_RETIRE };

// The chief's message outside his speech, by the term and the weather.
s32 aESS_norm_msg_no(void);
// The animal's speech by the weather.
s32 aEMJ_msg_no(void);
