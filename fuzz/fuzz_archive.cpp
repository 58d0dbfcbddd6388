// Fuzzes the archive parser: the input is opened as an archive image of
// exactly its size, and when it opens, every entry is looked up by index,
// name, folder path and type and fetched by name, every folder is walked
// with a finder, and every file is read, expanded where it says it is
// compressed, into a buffer of fixed size. Any read or write past the image or the buffer is
// caught by the sanitizers.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Kervane/ZKernel/ZKRFileFinder.h"
#include "Kervane/ZKernel/ZKRMemArchive.h"

namespace {

constexpr u32 kBuffer = 4096;

void walk(ZKRMemArchive& archive) {
    std::vector<u8> buffer(kBuffer);
    const u32 files = archive.getNumFileEntries();
    const u32 nodes = archive.getNumNodes();
    for (u32 i = 0; i < files && i < 4096; i++) {
        ZKRArchive::SDirEntry entry;
        if (!archive.getDirEntry(&entry, i)) __builtin_trap();
        std::string name(entry.mName);
        archive.findNameResource(name.c_str());
        archive.findFsResource(name.c_str(), 0);
        // By name the first entry of that name answers, a folder entry too.
        if (archive.readResource(buffer.data(), kBuffer, 0, name.c_str()) > kBuffer) __builtin_trap();
        archive.getResource(0x3F3F3F3F, name.c_str());
        SDIFileEntry* file = archive.findIdxResource(i);
        if ((file->getFlags() & ARC_ATTR_DIRECTORY) != 0) {
            archive.countFile(("/" + name).c_str());
            archive.becomeCurrent(("/" + name + "/./..").c_str());
            continue;
        }
        u32 count = 0;
        archive.fetchResource(buffer.data(), kBuffer, file, &count, ZKRExpandSwitch_DECOMPRESS);
        if (count > kBuffer) __builtin_trap();
        void* data = archive.fetchResource(file, nullptr);
        archive.getExpandedResSize(data);
        archive.removeResource(data);
    }
    for (u32 n = 0; n < nodes && n < 1024; n++) {
        const SArcNode& node = archive.getNodes()[n];
        archive.findTypeResource(node.type, "a");
        ZKRArcFinder finder(&archive, static_cast<s32>(node.first_file_index), node.num_entries);
        for (u32 steps = 0; finder.isAvailable() && steps < 4096; steps++) finder.findNextFile();
    }
    ZKRArchive::sCurrentDirID = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // Exactly the input's size, so that a read one byte past it is caught.
    std::vector<u8> image(data, data + size);
    ZKRMemArchive archive;
    if (archive.open(image.data(), static_cast<u32>(size), ZKRMEMBREAK_FLAG_KEEP)) walk(archive);
    return 0;
}
