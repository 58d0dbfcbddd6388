// Fuzzes the channel engine's outside input: a bank image, a wave-system
// image and a sequence, as the boot jingle's data could come from the disc.
// The first four bytes give the bank's and the wave system's lengths; the
// rest is the sequence. The images are swapped, hosted and registered, a
// scene of the wave system is set (its loads finish at once), sounds are
// looked up, and the sequence runs a few root callbacks with channel
// updates. Every converted record is freed afterwards.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_sound_records.h"
#include "pc_sound_bank.h"
#include "zaudio/zaudio.h"
#include "zaudio/zchannel.h"

namespace {

zaheap_ mother;

// Places archives and waves in a mother heap of its own; the load is done.
u32 instant_loader(const char*, u32, u32 size, s32* status, zaheap_* heap) {
    if (!Zac_AllocHeap(heap, &mother, size ? size : 4096)) return 0;
    if (status) *status = 1;
    return heap->address;
}

bool started = false;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5 || size > (1u << 16)) return 0;
    if (!started) {
        Zac_InitSinTable();
        started = true;
    }
    const size_t bank_n = std::min<size_t>(static_cast<size_t>(data[0] << 8 | data[1]), size - 4);
    const size_t wsys_n = std::min<size_t>(static_cast<size_t>(data[2] << 8 | data[3]), size - 4 - bank_n);
    const u8* p = data + 4;
    std::vector<u8> bank_blob(p, p + bank_n);
    std::vector<u8> wsys_blob(p + bank_n, p + bank_n + wsys_n);
    std::vector<u8> seq(p + bank_n + wsys_n, data + size);

    DSP_InitBuffer();
    Bank_Init();
    Wavegroup_Init();
    Zac_ConnectTableInit();
    Zaq_Reset();
    Zac_InitMotherHeap(&mother, 0x10000, 0x100000, 0);
    Zac_RegisterARAMCallback(instant_loader);

    SoundRecordWalk walk;
    if (!bank_blob.empty()) {
        pc_zaudio_bswap_ibnk(bank_blob.data(), static_cast<u32>(bank_blob.size()));
        void* top = pc_zaudio_host_ibnk(bank_blob.data(), static_cast<u32>(bank_blob.size()));
        if (top != bank_blob.data()) {
            walk.record(top);
            walk.bank(static_cast<PCZBank*>(top));
            Bank_Regist(top, 0);
        }
    }
    if (!wsys_blob.empty()) {
        pc_zaudio_bswap_wsys(wsys_blob.data(), static_cast<u32>(wsys_blob.size()));
        void* top = pc_zaudio_host_wsys(wsys_blob.data(), static_cast<u32>(wsys_blob.size()));
        if (top != wsys_blob.data()) {
            walk.record(top);
            walk.wsys(static_cast<PCZWsys*>(top));
            if (Wavegroup_Regist(top, 0)) {
                WaveScene_Set(0, seq.empty() ? 0 : seq[0] & 3);
                for (u32 id = 0; id < 4; id++) GetSoundHandle(wavegroup[0], id);
            }
        }
    }
    if (!seq.empty()) {
        const s32 root = Zaq_SetSeqData(nullptr, seq.data(), static_cast<u32>(seq.size()), 0);
        if (root >= 0) {
            seqp_* r = rootseq[root];
            r->state = 1;
            for (int i = 0; i < 8 && rootseq[root] == r; i++) {
                r->ticks_per_callback = 1.0f;
                Zaq_RootCallback(r);
                UpdateDSPchannelAll();
            }
            if (rootseq[root] == r) __StopSeq(r);
        }
    }
    // Nothing may point at the records once they are gone.
    DSP_InitBuffer();
    Bank_Init();
    Wavegroup_Init();
    for (void* rec : walk.records) std::free(rec);
    return 0;
}
