// Fuzzes the texture packs' zip reader: the input is served as a zip file;
// its central directory is walked and every entry it lists is read.
#include "texture_pack_internal.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

struct Entry {
    u64 local;
    u32 comp, uncomp, method;
};

void collect(void* ctx, const char*, u64 local, u32 comp, u32 uncomp, u32 method) {
    auto* v = static_cast<std::vector<Entry>*>(ctx);
    if (v->size() < 64) v->push_back({local, comp, uncomp, method});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = memfd_create("zip", 0);
    if (fd < 0) return 0;
    if (size && write(fd, data, size) != (ssize_t)size) {
        close(fd);
        return 0;
    }
    FILE* f = fdopen(fd, "rb");
    if (!f) {
        close(fd);
        return 0;
    }
    std::vector<Entry> entries;
    if (pc_tp_zip_walk(f, collect, &entries))
        for (const Entry& e : entries) std::free(pc_tp_zip_read(f, e.local, e.comp, e.uncomp, e.method));
    std::fclose(f);
    return 0;
}
