// Background loads: copies out of the ROM in ARAM that advance one piece per
// audio frame, their completion (load state, bank conversion, reply), and the
// player's preload ring.
#include "zaudio/nas_engine.h"
#include "sdk/os.h"

#include <cstdio>
#include <cstring>

namespace {

// One copy in flight. source, dest and remaining move on with the pieces, while dest_start keeps
// the beginning for the bank conversion. The own queue receives a message when a piece is done.
struct NasBgCopyReq {
    u8 in_use;
    u8 delay;
    u8 medium;
    u8* dest_start;
    u64 source;
    u8* dest;
    u64 remaining;
    u64 piece;
    s32 unit;
    u32 word;
    ZOSMesgQueue* reply;
    ZOSMesgQueue own;
    u64 own_messages[1];
};

NasBgCopyReq requests[16];

ZOSMesgQueue MK_QUEUE;
u64 MK_QBUF[16];
u8* MK_RMES[16];
s32 mk_next = 0;

// Sends without waiting, so a full queue cannot stall the audio frame; a null queue means no reply
// is wanted.
void post(ZOSMesgQueue* queue, u32 word) {
    if (queue) Z_osSendMesg(queue, word, Z_OS_MESG_NOBLOCK);
}

void copy_piece(NasBgCopyReq* r, u64 size) {
    if (r->medium == 1) return;  // disc copies do nothing here
    // Memory copies are done at once, yet they post to own as a finished DMA would, so step can
    // wait for either in the same way.
    if (r->medium == 5) {
        std::memcpy(r->dest, reinterpret_cast<const void*>(static_cast<uintptr_t>(r->source)), size);
        post(&r->own, 0);
        return;
    }
    Nas_StartDma(0, 0, 0, r->source, r->dest, static_cast<u32>(size), &r->own, r->medium);
}

// Unpacks the word built in __Load_Bank_BG: 0x03010502 is reply 3, type 1, bank 5, final state 2.
void finish(NasBgCopyReq* r) {
    const u32 word = r->word;
    const s32 type = word >> 16 & 0xFF, index = word >> 8 & 0xFF, state = word & 0xFF;
    if (type == 0) {
        Nas_WriteIDseq(index, state);
    } else if (type == 2) {
        Nas_WriteIDwave(index, state);
    } else if (type == 1 && AM.bank_info && index < NAS_BANK_IDS) {
        NasWaveCtx ctx{};
        ctx.wave1 = AM.bank_info[index].wave1;
        ctx.wave2 = AM.bank_info[index].wave2;
        if (ctx.wave1 != 255) ctx.data1 = __Load_Wave_Check(ctx.wave1, &ctx.medium1);
        if (ctx.wave2 != 255) ctx.data2 = __Load_Wave_Check(ctx.wave2, &ctx.medium2);
        // The state goes in before the conversion, because Nas_BankOfsToAddr sets it to 0 when the
        // bank fails to convert; the other order would hide that.
        Nas_WriteIDbank(index, state);
        Nas_BankOfsToAddr(index, r->dest_start, &ctx, 1);
    }
    r->in_use = 0;
    post(r->reply, word);
}

// Advances a request by at most one piece. Delay 3 uses up two calls, the third starts the first
// piece, and each later one needs the message of the piece before. With 10000 bytes in pieces of
// 4096 the sizes are 4096, 4096 and 1808, and the next message leads to finish.
void step(NasBgCopyReq* r, s32 reconfiguring) {
    if (r->delay >= 2) {
        r->delay--;
        return;
    }
    if (r->delay == 1) {
        r->delay = 0;
    } else {
        u64 message = 0;
        // The request is dropped without finish, so no state is written and no reply is sent.
        if (reconfiguring) {
            Z_osRecvMesg(&r->own, &message, Z_OS_MESG_NOBLOCK);
            r->in_use = 0;
            return;
        }
        if (Z_osRecvMesg(&r->own, &message, Z_OS_MESG_NOBLOCK) != 0) return;
    }
    if (r->remaining == 0) {
        finish(r);
    } else if (r->remaining < r->piece) {
        copy_piece(r, r->remaining);
        r->remaining = 0;
    } else {
        copy_piece(r, r->piece);
        r->source += r->piece;
        r->dest += r->piece;
        r->remaining -= r->piece;
    }
}

}  // namespace

void Nas_BgCopyInit(void) {
    for (NasBgCopyReq& r : requests) r.in_use = 0;
}

void* Nas_BgCopyReq(u64 source, u8* dest, u32 size, s32 medium, s32 parts, ZOSMesgQueue* queue, u32 word) {
    for (NasBgCopyReq& r : requests) {
        if (r.in_use) continue;
        r.in_use = 1;
        r.delay = 3;
        r.medium = static_cast<u8>(medium);
        r.source = source;
        r.dest_start = r.dest = dest;
        r.remaining = size;
        if (parts == 0) r.piece = 4096;
        else if (parts == 1) r.piece = size;
        else {
            // Rounded up to a multiple of 256: 10000 bytes in 3 parts give 3333 + 255, masked to
            // 3584.
            r.piece = (size / static_cast<u32>(parts) + 255u) & ~255u;
            if (r.piece < 256) r.piece = 256;
        }
        if (r.piece == 0) r.piece = 256;
        r.unit = 0;
        r.reply = queue;
        r.word = word;
        Z_osCreateMesgQueue(&r.own, r.own_messages, 1);
        return &r;
    }
    return nullptr;
}

s32 nas_bg_copy_cancel(u32 word, ZOSMesgQueue* queue) {
    for (NasBgCopyReq& r : requests)
        if (r.in_use && r.word == word && r.reply == queue) {
            r.in_use = 0;
            return 1;
        }
    return 0;
}

void Nas_BgCopyMain(s32 reconfiguring) {
    for (NasBgCopyReq& r : requests)
        if (r.in_use && r.medium != 1) step(&r, reconfiguring);
}

void Nas_BgDmaFrameWork(s32 reconfiguring) {
    LpsDma(reconfiguring);
    Nas_CheckBgWave(reconfiguring);
    Nas_BgCopyMain(reconfiguring);
}

void* __Load_Bank_BG(s32 type, s32 index, s32 parts, s32 reply, ZOSMesgQueue* queue) {
    const NasArcEntry* asked = nas_arc_entry(type, index);
    // r is the item the link leads to. Size, address, state and cache use r, while medium and
    // policy come from the entry asked for.
    const s32 r = __Link_BankNum(type, index);
    const NasArcEntry* e = nas_arc_entry(type, r);
    if (!asked || !e || e->size == 0) return nullptr;
    u8* states = nas_state_table(type);
    // State 1 is set below while a copy runs, so a second request for the same item is refused.
    if (states[r] == 1) return nullptr;
    const u32 reply_word = static_cast<u32>(reply) << 24;
    if (void* found = __Check_Cache(type, r)) {
        post(queue, reply_word);
        if (type == 0) Nas_WriteIDseq(r, 2);
        else if (type == 1) Nas_WriteIDbank(r, 2);
        else Nas_WriteIDwave(r, 2);
        return found;
    }
    u64 source = e->address;
    u32 copy = e->size;
    if (asked->medium == 5) {
        if (!source) return nullptr;
        // A bank read from memory starts with 16 bytes that hold its counts; they are read here
        // and left out of the copy.
        if (type == 1) {
            if (copy < 16) return nullptr;
            const u8* prefix = reinterpret_cast<const u8*>(static_cast<uintptr_t>(source));
            if (AM.bank_info) {
                AM.bank_info[r].instruments = prefix[1];
                AM.bank_info[r].drums = prefix[3];
                AM.bank_info[r].se_count = static_cast<u16>(prefix[4] << 8 | prefix[5]);
            }
            source += 16;
            copy -= 16;
        }
    }
    const u32 size = (copy + 31u) & ~31u;
    void* dest = nullptr;
    switch (asked->policy) {
    case 0: dest = EmemAlloc(type, r, size); break;
    case 1: dest = Nas_SzHeapAlloc(type, size, 1, r); break;
    case 2: dest = Nas_SzHeapAlloc(type, size, 0, r); break;
    case 3:
    case 4: dest = Nas_SzHeapAlloc(type, size, 2, r); break;
    default: break;
    }
    if (!dest) return nullptr;
    const u32 final_state = asked->policy == 0 ? 5 : 2;
    const u32 word = reply_word | static_cast<u32>(type) << 16 | static_cast<u32>(r) << 8 | final_state;
    // With every request busy the load is refused: the item keeps its state
    // and the caller posts the failure reply.
    if (!Nas_BgCopyReq(source, static_cast<u8*>(dest), copy, asked->medium, parts, queue, word)) {
        OSReport("[AUDIO] background load %d/%d refused: all copies busy\n", type, r);
        return nullptr;
    }
    if (type == 0) {
        // New bytes are about to fill this memory. Envelope addresses remembered from an earlier
        // sequence there would keep the new ones from being swapped.
        pc_forget_envdat_seq_range(static_cast<u8*>(dest), size);
        Nas_WriteIDseq(r, 1);
    } else if (type == 1) {
        Nas_WriteIDbank(r, 1);
    } else {
        Nas_WriteIDwave(r, 1);
    }
    return dest;
}

// Every refusal by __Load_Bank_BG ends as this one failure word, including an item that is already
// loading.
void Nas_PreLoad_BG(s32 type, s32 index, s32 parts, s32 reply, ZOSMesgQueue* queue) {
    if (!__Load_Bank_BG(type, index, parts, reply, queue)) post(queue, 0xFFFFFFFFu);
}
void Nas_PreLoadSeq_BG(s32 index, s32, s32 reply, ZOSMesgQueue* queue) { Nas_PreLoad_BG(0, index, 0, reply, queue); }
void Nas_PreLoadBank_BG(s32 index, s32, s32 reply, ZOSMesgQueue* queue) { Nas_PreLoad_BG(1, index, 0, reply, queue); }
void Nas_PreLoadWave_BG(s32 index, s32, s32 reply, ZOSMesgQueue* queue) { Nas_PreLoad_BG(2, index, 0, reply, queue); }

// ---------------------------------------------------------------- preload ring

void MK_Init(void) {
    Z_osCreateMesgQueue(&MK_QUEUE, MK_QBUF, 16);
    mk_next = 0;
}

// The slot number travels as the reply value, so the answer finds the done byte again. Slots
// repeat after 16 loads.
void MK_load(s32 type, s32 index, u8* done) {
    MK_RMES[mk_next] = done;
    Nas_PreLoad_BG(type, index, 0, mk_next, &MK_QUEUE);
    mk_next = (mk_next + 1) & 15;
}

// Handles one reply per call. A finished load clears the caller's byte; the failure word has 255
// on top, so it matches no slot and the byte keeps its value.
void MK_FrameWork(void) {
    u64 message = 0;
    if (Z_osRecvMesg(&MK_QUEUE, &message, Z_OS_MESG_NOBLOCK) != 0) return;
    const u32 reply = static_cast<u32>(message) >> 24;
    if (reply < 16 && MK_RMES[reply]) *MK_RMES[reply] = 0;
}
