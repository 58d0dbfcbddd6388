// The STUN binding request (RFC 5389) that tells the outside address and
// port the router gives the game socket, and the reading of its answer.
#pragma once
#include "pc_net.h"
#include "pc_types.h"

constexpr u32 PC_STUN_COOKIE = 0x2112A442u;

// Writes a binding request with a fresh transaction id; returns 20.
s32 pc_stun_request(u8 out[20], u8 tid[12]);
// 1 with the IPv4 mapped address of a binding success response carrying the
// expected transaction id, else 0.
s32 pc_stun_parse(const u8* msg, s32 len, const u8 tid[12], PcNetAddr* out);
