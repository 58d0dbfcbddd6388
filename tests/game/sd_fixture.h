// An in-memory SD card stack with injected codes for the SD-card tests:
// town files by name in listing order, the answers of the next town writes,
// reads, write protection, format and the picture write.
#pragma once
#include "m_card_sd.h"
#include "sdk/card.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace sd_fixture {

// An SD procedure called until it answers (or max_calls calls): its
// answer, out slot, out SD flag and how many calls it took.
struct Run {
    s32 answer, slot, sd, calls;
};
template <typename F>
Run run(F proc, s32 max_calls) {
    Run r{25, -9, -9, 0};
    while (r.answer == 25 && r.calls < max_calls) {
        r.answer = proc(&r.slot, &r.sd);
        r.calls++;
    }
    return r;
}

struct FakeSd {
    s32 sd_slot = 1;  // the slot holding the adapter; -1 none
    std::vector<std::pair<std::string, std::vector<u8>>> files;  // listing order
    std::deque<s32> write_codes;  // injected answers of the next town writes
    s32 read_code = 0;
    s32 write_protect = 0;
    s32 format_code = 0;
    std::vector<std::string> removed;
    s32 tiff_code = 0;
    u32 tiff_written = 0;
    std::vector<std::string> writes;  // the names of the town writes asked for
};
inline FakeSd* g_sd = nullptr;

inline std::vector<u8>* find(const char* name) {
    for (auto& f : g_sd->files)
        if (f.first == name) return &f.second;
    return nullptr;
}

inline const mSD_stack kFakeStack = {
    [](s32 slot) -> s32 { return slot == g_sd->sd_slot ? 1 : -1; },
    [](s32) -> s32 { return 0; },
    [](const void* data, u32 length, s32 overwrite, const char* name) -> s32 {
        g_sd->writes.push_back(name);
        if (!g_sd->write_codes.empty()) {
            const s32 c = g_sd->write_codes.front();
            g_sd->write_codes.pop_front();
            if (c != 0) return c;
        }
        // A "TMP" file, once whole, takes the place of the "PLV" file.
        std::string stored = name;
        if (stored.size() > 4 && stored.compare(stored.size() - 4, 4, ".TMP") == 0)
            stored.replace(stored.size() - 4, 4, ".PLV");
        else if (find(name) && !overwrite)
            return mSD_RESULT_FILE_EXISTS;
        std::vector<u8> bytes(static_cast<const u8*>(data), static_cast<const u8*>(data) + length);
        if (auto* f = find(stored.c_str())) *f = bytes;
        else g_sd->files.push_back({stored, bytes});
        return 0;
    },
    [](void* buffer, u32 length, const char* name) -> s32 {
        if (g_sd->read_code) return g_sd->read_code;
        const std::vector<u8>* f = find(name);
        if (!f) return 42;
        memcpy(buffer, f->data(), std::min<size_t>(length, f->size()));
        return 0;
    },
    [](const void*, u32 length) -> s32 {
        g_sd->tiff_written = length;
        return g_sd->tiff_code;
    },
    [](void*, u32, s32) -> s32 { return 41; },
    []() -> s32 { return g_sd->format_code; },
    [](s32* count) -> s32 {
        *count = static_cast<s32>(g_sd->files.size());
        return 0;
    },
    [](u8* name, s32* index) -> s32 {
        if (*index < 0 || *index >= static_cast<s32>(g_sd->files.size())) return mSD_RESULT_NO_MORE_FILE;
        const std::string& n = g_sd->files[*index].first;
        memset(name, ' ', 8);
        memcpy(name, n.data(), n.find('.'));
        (*index)++;
        return 0;
    },
    [](const char* name) -> s32 {
        g_sd->removed.push_back(name);
        return 0;
    },
    []() -> s32 { return g_sd->write_protect; },
    [](void*, void* out, u32 capacity) -> u32 {
        memset(out, 0x49, 100);
        return 100;
    },
};

// The SD slot's CARDProbeEx fails: no memory card there.
inline s32 sd_slot_probe(const char* call, s32 chan, const char*, void*) {
    if (g_sd && chan == g_sd->sd_slot && strcmp(call, "CARDProbeEx") == 0) return CARD_RESULT_NOCARD;
    return 1;
}

}  // namespace sd_fixture
