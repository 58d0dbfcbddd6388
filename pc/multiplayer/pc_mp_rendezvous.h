// The glue's Internet side: the look-up thread that resolves the DHT
// bootstrap nodes and STUN servers, the thread that keeps the router's port
// mapping while a room is hosted, and what the main thread hands the session
// from them each frame.
#pragma once
#include "pc_mp.h"
#include "pc_types.h"

// Starts the look-up thread once (never in deterministic runs).
void pc_mp_net_start(void);
// Once per frame with the session: hands over the looked-up addresses and,
// while hosting, the port mapping.
void pc_mp_net_frame(PcMp* mp);
// A room was opened: maps its port unless a mapping is made or under way.
void pc_mp_upnp_hosting(PcMp* mp);
// The room is left: a made mapping is removed, a failed one may be tried
// again at the next hosting.
void pc_mp_upnp_leaving(bool host);
// 0 never tried, 1 under way, 2 port forwarded, 3 no router answered; the
// outside address the router reported (0 when unknown) in *outside.
s32 pc_mp_upnp_status(u32* outside);
// DHT bootstrap addresses looked up so far, and whether the look-up thread
// was started.
s32 pc_mp_net_boot_count(void);
bool pc_mp_net_started(void);
// Tells once per run that listing a room or browsing publishes this
// device's Internet address.
void pc_mp_publish_notice(void);
// True while browsing would reach the DHT and the player has not yet been
// shown that it publishes the address; the page shows the note and calls
// pc_mp_publish_note_seen once the player has read it.
bool pc_mp_publish_note_pending(void);
void pc_mp_publish_note_seen(void);

// Tests: the look-up thread's work, run on the caller's thread.
void pc_mp_net_lookups(void);
void pc_mp_net_reset_for_test(void);
