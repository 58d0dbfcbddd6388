// Router port mapping through UPnP Internet Gateway Device control: the SSDP
// search, the device description over HTTP and the SOAP actions that open,
// renew and remove the game's UDP port. Every call blocks for seconds: run
// them off the main thread. One call runs at a time (they share the router
// they found under a lock).
#pragma once
#include "pc_net.h"
#include "pc_types.h"

// Seconds a mapping lasts unless renewed; the glue renews at half of it.
constexpr u32 PC_UPNP_LEASE = 7200;

// Where the search is sent (239.255.255.250:1900 unless set) and how long
// the answers to each search target are awaited (2,200 ms unless set).
void pc_upnp_set_ssdp(PcNetAddr to, u32 wait_ms);
// The file that remembers a live mapping, so that a run after a crash can
// remove it ("save/mp_upnp_lease.txt" unless set; empty: none).
void pc_upnp_set_record(const char* path);
// 1 when the router accepted the mapping of UDP `port` to this device
// (outside address in *outside when asked for and known, else 0), else 0.
s32 pc_upnp_map(u16 port, u32* outside);
// Asks the router found by the last mapping to map the port again for a
// full lease; false when it refused or did not answer.
bool pc_upnp_renew(u16 port);
// Removes the mapping of `port` when a router is known; true once the
// router confirmed it (tried up to three times).
bool pc_upnp_unmap(u16 port);
// Removes the mapping a run that ended without removing its own left
// behind, as its record names it.
void pc_upnp_clear_stale(void);
// Forgets the router (tests).
void pc_upnp_reset(void);

// No firewall control on this platform: -1; allowing does nothing.
s32 pc_firewall_state(void);
void pc_firewall_allow_start(void);
