// Fuzzed sequence data through the group, sub-track and note-track ticks of
// the sequence players and the voice update.
#include "zaudio/nas_player.h"

#include <cstring>
#include <vector>

namespace {
alignas(32) u8 heap[32768];
NasVoice voices[16];
std::vector<u8> script;

void engine() {
    AM = NasMemory{};
    Nas_HeapInit(&AM.misc_heap, heap, sizeof heap);
    AM.voice_array = voices;
    AM.voice_count = 16;
    AM.tempo_conversion = 100;
    AM.updates_per_frame = 4;
    AM.players = 5;
    Nas_ChannelInit();
    Nas_InitChannelList();
    Nas_InitPlayer();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 8192) return 0;
    for (NasVoice& v : voices) v = NasVoice{};
    engine();
    // The first byte picks the tempo; the rest is the sequence.
    script.assign(data + 1, data + size);
    group_* g = &AG.groups[0];
    g->seq_no = 255;
    g->bank = 255;
    g->seq_base = script.data();
    g->seq_size = static_cast<u32>(script.size());
    g->seq_cursor = script.data();
    g->flags |= 1;
    g->tempo = static_cast<u16>(data[0] * 4);
    // The same data drives a second group from its middle.
    group_* h = &AG.groups[1];
    h->seq_no = 255;
    h->bank = 255;
    h->seq_base = script.data();
    h->seq_size = static_cast<u32>(script.size());
    h->seq_cursor = script.data() + script.size() / 2;
    h->flags |= 1;
    for (s32 i = 0; i < 400; i++) Nas_MySeqMain(0);
    for (group_& grp : AG.groups) Nas_ReleaseGroup(&grp);
    Nas_ReleaseGroup(&AG.dedicated_group);
    return 0;
}
