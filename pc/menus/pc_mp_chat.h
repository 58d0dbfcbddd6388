// The multiplayer overlay's inner pieces: the quick-chat state and the
// chat button's place, as the overlay's tests reach them.
#pragma once
#include "pc_types.h"

#include <imgui.h>

struct PcMpTag;

namespace gui {

extern bool s_qc_open;
extern bool s_qc_focus;
extern char s_qc_line[160];
extern ImVec2 s_qc_min, s_qc_max;
extern u32 s_qc_seen;
extern s32 s_qc_recent;
extern u32 s_qc_recent_until;
extern u32 s_qc_unread_until;
extern s32 s_qc_own;

// Takes the glue's chat serial at a time: lines that came since the last
// look become recent lines, and light the unread dot when not all of them
// were the local player's own.
void qc_take_serial(u32 serial, u32 now_ms);
bool chat_button_wanted(void);
void chat_button_geometry(ImVec2* centre, float* radius);
void QuickChat(void);
// Where the overlay takes the remote players' tags from (null: the glue).
void set_tag_source(s32 (*source)(PcMpTag* tags, s32 capacity));
// Forgets the overlay's state (a new run, a test).
void ChatReset(void);

}  // namespace gui
