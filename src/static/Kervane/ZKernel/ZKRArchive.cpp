/*
 * Mounts RARC archives, then finds and hands out the files in them. mount returns an archive that
 * is already open, with its count raised, or builds the class for the mode. readHeader and
 * loadInfoBlock bring in the tables, which are put in host order and checked up front, so that
 * lookups can follow their indices with few tests. Lookups compare hash, then name, and yield an
 * entry that getResource and readResource pass to fetchResource. An entry's data slot leads from a
 * loaded block back to the entry. Relative paths start at the shared sCurrentDirID.
 */
#include "Kervane/ZKernel/ZKRArchive.h"

#include <cstring>

#include "Kervane/ZKernel/ZKRAramArchive.h"
#include "Kervane/ZKernel/ZKRCompArchive.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRDvdArchive.h"
#include "Kervane/ZKernel/ZKRDvdRipper.h"
#include "Kervane/ZKernel/ZKRFileFinder.h"
#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZKernel/ZKRMemArchive.h"
#include "sdk/dvd.h"

// A node index belonging to sCurrentVolume; becomeCurrent sets the two together. 0 is the root.
u32 ZKRArchive::sCurrentDirID = 0;

namespace {

// Works on the unsigned byte, so bytes from 0x80 up add 128 to 255 to the hash instead of a
// negative number.
u8 lowerCase(char c) {
    u8 b = static_cast<u8>(c);
    return b >= 'A' && b <= 'Z' ? static_cast<u8>(b - 'A' + 'a') : b;
}

// For "ab" the steps give 97, then 97 * 3 + 98 = 389. The result is cut to 16 bits to compare with
// the 16-bit hashes stored in the archive.
u16 nameHashStep(u16 hash, char c) { return static_cast<u16>(hash * 3 + lowerCase(c)); }

void swapNode(SArcNode* node) {
    node->type = pc_bswap32(node->type);
    node->name_offset = pc_bswap32(node->name_offset);
    node->hash = pc_bswap16(node->hash);
    node->num_entries = pc_bswap16(node->num_entries);
    node->first_file_index = pc_bswap32(node->first_file_index);
}

void swapEntry(SDIFileEntry* entry) {
    entry->file_id = pc_bswap16(entry->file_id);
    entry->name_hash = pc_bswap16(entry->name_hash);
    entry->type_flags_and_name_offset = pc_bswap32(entry->type_flags_and_name_offset);
    entry->data_offset = pc_bswap32(entry->data_offset);
    entry->data_size = pc_bswap32(entry->data_size);
}

void swapInfoHead(SArcInfo* info) {
    info->num_nodes = pc_bswap32(info->num_nodes);
    info->node_offset = pc_bswap32(info->node_offset);
    info->num_file_entries = pc_bswap32(info->num_file_entries);
    info->file_entry_offset = pc_bswap32(info->file_entry_offset);
    info->string_table_length = pc_bswap32(info->string_table_length);
    info->string_table_offset = pc_bswap32(info->string_table_offset);
    info->field_0x18 = pc_bswap16(info->field_0x18);
}

// Testing offset first keeps limit - offset from wrapping. Offset 0x30 with length 0x20 does not
// fit a limit of 0x40, as 0x10 is left; an empty range right at the limit does.
bool fits(u64 offset, u64 length, u64 limit) { return offset <= limit && length <= limit - offset; }

// The tables of an info block whose head is in host order lie inside it.
bool tablesFit(const SArcInfo* info, u32 infoSize) {
    if (info->num_nodes == 0) return false;  // no root
    // The tables are used in place as structs with 32-bit fields, hence the multiple of 4, as for
    // the block itself in checkInfoBlock.
    if (info->node_offset % 4 != 0 || info->file_entry_offset % 4 != 0) return false;
    // The product is made in 64 bits: a count of 0x40000000 times a struct size divisible by 4
    // would come out as 0 in 32 bits and pass.
    if (!fits(info->node_offset, static_cast<u64>(info->num_nodes) * sizeof(SArcNode), infoSize)) return false;
    if (!fits(info->file_entry_offset, static_cast<u64>(info->num_file_entries) * sizeof(SDIFileEntry), infoSize))
        return false;
    if (info->string_table_length == 0) return false;
    return fits(info->string_table_offset, info->string_table_length, infoSize);
}

// Converts (with swap) and checks the whole info block; see setupInfoBlock.
bool checkInfoBlock(SArcInfo* info, u32 infoSize, u32 dataLength, bool swap) {
    if (info == nullptr || infoSize < ARC_INFO_HEAD_SIZE) return false;
    if ((reinterpret_cast<uintptr_t>(info) & 3) != 0) return false;
    // The head comes first because its counts and offsets steer the rest, and no table is touched
    // before tablesFit agrees. A block refused after this stays partly converted, so it must not
    // be tried again with swap.
    if (swap) swapInfoHead(info);
    if (!tablesFit(info, infoSize)) return false;

    u8* base = reinterpret_cast<u8*>(info);
    SArcNode* nodes = reinterpret_cast<SArcNode*>(base + info->node_offset);
    SDIFileEntry* files = reinterpret_cast<SDIFileEntry*>(base + info->file_entry_offset);
    const char* strings = reinterpret_cast<const char*>(base + info->string_table_offset);
    const u32 stringLength = info->string_table_length;
    if (swap) {
        // A table laid over the head would change the counts while it is
        // converted: convert by the counts checked, then insist on them.
        SArcInfo checked;
        std::memcpy(&checked, info, ARC_INFO_HEAD_SIZE);
        for (u32 i = 0; i < checked.num_nodes; i++) swapNode(&nodes[i]);
        for (u32 i = 0; i < checked.num_file_entries; i++) swapEntry(&files[i]);
        if (std::memcmp(&checked, info, ARC_INFO_HEAD_SIZE) != 0) return false;
    }

    // Every name ends inside the table when its last byte ends a name.
    if (strings[stringLength - 1] != '\0') return false;
    for (u32 i = 0; i < info->num_nodes; i++) {
        const SArcNode& node = nodes[i];
        if (node.name_offset >= stringLength) return false;
        // This lets findInDirectory index the file table without a test of its own.
        if (!fits(node.first_file_index, node.num_entries, info->num_file_entries)) return false;
    }
    for (u32 i = 0; i < info->num_file_entries; i++) {
        SDIFileEntry& entry = files[i];
        if (entry.getNameOffset() >= stringLength) return false;
        // A directory entry may name no node (the root's ".." names
        // 0xFFFFFFFF); the lookups refuse such a step. Anything else the
        // lookups may hand out as a file, so its data must lie in the data.
        if (!entry.isDirectory()) {
            if (!fits(entry.data_offset, entry.data_size, dataLength)) return false;
        }
    }
    // The data slot is a run-time field: whatever the file holds there names
    // nothing that this archive loaded.
    for (u32 i = 0; i < info->num_file_entries; i++) files[i].data.handle = 0;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// names

void ZKRArchive::CArcName::store(const char* text) { store(text, '\0'); }

// Takes one piece of text, in lower case and with its hash, and returns where the next begins, or
// null at the end. "a/b" split at '/' stores "a" and returns "b"; "a/" returns an empty string,
// not null, so a path lookup goes on to seek an entry with an empty name.
const char* ZKRArchive::CArcName::store(const char* text, char separator) {
    mHash = 0;
    u32 n = 0;
    for (; *text != '\0' && *text != separator; text++) {
        mHash = nameHashStep(mHash, *text);
        // Letters past the 256th are hashed but not kept, and mData needs 257 bytes for the
        // closing zero.
        if (n < 256) mData[n++] = static_cast<char>(lowerCase(*text));
    }
    mData[n] = '\0';
    mLength = static_cast<u16>(n);
    return *text == '\0' ? nullptr : text + 1;
}

int ZKRArchive::convertAttrToCompressionType(int attr) {
    // ARC_ATTR_SZS counts only beside ARC_ATTR_COMPRESSED: alone it gives 0, together they give 2,
    // and ARC_ATTR_COMPRESSED alone gives 1.
    if ((attr & ARC_ATTR_COMPRESSED) == 0) return 0;
    return (attr & ARC_ATTR_SZS) != 0 ? 2 : 1;
}

int ZKRConvertAttrToCompressionType(int attr) { return ZKRArchive::convertAttrToCompressionType(attr); }

// ---------------------------------------------------------------------------
// construction

ZKRArchive::ZKRArchive()
    : mArcHeap(nullptr),
      mMountMode(UNKNOWN_MOUNT_MODE),
      mEntryNum(-1),
      mArcInfoBlock(nullptr),
      mNodes(nullptr),
      mFiles(nullptr),
      mExpandedSize(nullptr),
      mStringTable(nullptr),
      mCompression(0),
      mMountDirection(MOUNT_DIRECTION_HEAD) {}

ZKRArchive::ZKRArchive(s32 entryNum, EMountMode mode) : ZKRArchive() {
    // The archive's data goes to the heap the archive itself lives in.
    ZKRHeap* heap = ZKRHeap::findFromRoot(this);
    prepareMount(entryNum, mode, heap != nullptr ? heap : ZKRHeap::getCurrentHeap());
}

void ZKRArchive::prepareMount(s32 entryNum, EMountMode mode, ZKRHeap* heap) {
    mIsMounted = false;
    mMountMode = static_cast<u8>(mode);
    mMountCount = 1;
    mArcHeap = heap;
    mEntryNum = entryNum;
    // The first archive becomes the current volume even before it is loaded; until then its
    // lookups return null because mNodes and mFiles are null.
    if (sCurrentVolume == nullptr) {
        sCurrentVolume = this;
        sCurrentDirID = 0;
    }
}

ZKRArchive::~ZKRArchive() {}

// To be called after setupInfoBlock has succeeded, since it reads node 0 and the string table. The
// volume name points into that table and lasts as long as the info block. From here on mountAgain
// can find the archive.
void ZKRArchive::setMounted() {
    mVolumeType = VOLUME_TYPE_RARC;
    mVolumeName = mStringTable + mNodes[0].name_offset;
    sVolumeList.prepend(&mFileLoaderLink);
    mIsMounted = true;
}

// Afterwards mountAgain no longer finds this archive. sCurrentVolume is not changed here, even if
// it is this archive.
void ZKRArchive::leaveVolumeList() {
    sVolumeList.remove(&mFileLoaderLink);
    mIsMounted = false;
}

void ZKRArchive::swapHeader(SArcHeader* header) {
    u32* words = reinterpret_cast<u32*>(header);
    for (int i = 0; i < 8; i++) words[i] = pc_bswap32(words[i]);
}

bool ZKRArchive::checkHeader(const SArcHeader* header) {
    if (header->signature != VOLUME_TYPE_RARC) return false;
    if (header->header_length < sizeof(SArcHeader) || header->file_data_offset < ARC_INFO_HEAD_SIZE) return false;
    // Summed in 64 bits so that large lengths cannot wrap. file_data_offset counts from the info
    // block, right after the header: lengths 0x20, 0x1000 and 0x8000 end at 0x9020, and
    // file_length must be at least that.
    const u64 end = static_cast<u64>(header->header_length) + header->file_data_offset + header->file_data_length;
    return end <= header->file_length;
}

bool ZKRArchive::setupInfoBlock(SArcInfo* info, u32 infoSize, u32 dataLength, bool swap) {
    // Cleared first so that after a refusal the lookups see null and find nothing. Set below, the
    // pointers lead into info, which must outlive them.
    mNodes = nullptr;
    mFiles = nullptr;
    mStringTable = nullptr;
    if (!checkInfoBlock(info, infoSize, dataLength, swap)) return false;
    u8* base = reinterpret_cast<u8*>(info);
    mNodes = reinterpret_cast<SArcNode*>(base + info->node_offset);
    mFiles = reinterpret_cast<SDIFileEntry*>(base + info->file_entry_offset);
    mStringTable = reinterpret_cast<const char*>(base + info->string_table_offset);
    return true;
}

bool ZKRArchive::readHeader(s32 entryNum, SArcHeader* header) {
    std::memset(header, 0, sizeof(SArcHeader));
    int compression = 0;
    u32 got = 0;
    if (ZKRDvdRipper::loadToMainRAM(entryNum, reinterpret_cast<u8*>(header), ZKRExpandSwitch_DECOMPRESS,
                                    sizeof(SArcHeader), nullptr, ZKRDvdRipper::ALLOC_DIRECTION_FORWARD, 0,
                                    &compression, &got) == nullptr ||
        got < sizeof(SArcHeader))
        return false;
    mCompression = compression;
    swapHeader(header);
    return true;
}

bool ZKRArchive::loadInfoBlock(s32 entryNum, const SArcHeader* header, bool head) {
    // Whole 32-byte units; an offset that would not round within 32 bits
    // gives no block.
    const u32 dataOffset = header->file_data_offset;
    // 0x1234 rounds up to 0x1240. Past 0xFFFFFFE0 adding 31 would wrap, and the size would come
    // out as 0.
    const u32 infoSize = dataOffset > 0xFFFFFFE0u ? 0 : (dataOffset + 31) & ~31u;
    if (infoSize == 0) return false;
    // A positive alignment takes the block from the head of the heap, a negative one from the
    // tail. If a later step fails the block stays in mArcInfoBlock, for releaseInfoBlock to free.
    mArcInfoBlock = static_cast<SArcInfo*>(ZKRHeap::alloc(infoSize, head ? 32 : -32, mArcHeap));
    if (mArcInfoBlock == nullptr) return false;
    std::memset(mArcInfoBlock, 0, infoSize);
    u32 got = 0;
    if (ZKRDvdRipper::loadToMainRAM(entryNum, reinterpret_cast<u8*>(mArcInfoBlock), ZKRExpandSwitch_DECOMPRESS,
                                    infoSize, nullptr, ZKRDvdRipper::ALLOC_DIRECTION_FORWARD, 32, nullptr,
                                    &got) == nullptr ||
        got < dataOffset)
        return false;
    // Checked against dataOffset, not the rounded size, so no table may reach into the padding.
    return setupInfoBlock(mArcInfoBlock, dataOffset, header->file_data_length, true);
}

// True without a table means that no file needs one, so a null mExpandedSize is not a failure.
// Files with a flag in except do not count as packed; except 0 leaves none out.
bool ZKRArchive::allocExpandedSizeTable(u8 except) {
    const u32 n = mArcInfoBlock->num_file_entries;
    bool anyPacked = false;
    for (u32 i = 0; i < n; i++) {
        const u8 flags = mFiles[i].getFlags();
        if ((flags & ARC_ATTR_FILE) != 0 && (flags & ARC_ATTR_COMPRESSED) != 0 && (flags & except) == 0)
            anyPacked = true;
    }
    if (!anyPacked) return true;
    mExpandedSize = static_cast<u32*>(ZKRHeap::alloc(n * 4, 32, mArcHeap));
    if (mExpandedSize == nullptr) return false;
    // 0 stands for a size not known yet; knownExpandedSize relies on it.
    std::memset(mExpandedSize, 0, n * 4);
    return true;
}

void ZKRArchive::clearTables() {
    mArcInfoBlock = nullptr;
    mNodes = nullptr;
    mFiles = nullptr;
    mStringTable = nullptr;
    mExpandedSize = nullptr;
}

void ZKRArchive::freeLoadedResources() {
    // mFiles is null when the block was refused, and its entries then must not be read.
    if (mArcInfoBlock == nullptr || mFiles == nullptr) return;
    for (u32 i = 0; i < mArcInfoBlock->num_file_entries; i++) {
        void* data = mFiles[i].data.get();
        if (data != nullptr) {
            ZKRHeap::free(data, mArcHeap);
            // Clearing the slot stops findPtrResource from returning the entry for freed memory,
            // and a second call from freeing it twice.
            mFiles[i].data = nullptr;
        }
    }
}

// Loaded files have to be freed or detached before this, because the slots that point to them are
// in the block freed here.
void ZKRArchive::releaseInfoBlock() {
    if (mArcInfoBlock != nullptr) ZKRHeap::free(mArcInfoBlock, mArcHeap);
    if (mExpandedSize != nullptr) ZKRHeap::free(mExpandedSize, mArcHeap);
    clearTables();
}

bool pcSwapMemImage(SArcHeader* header, u32 size) {
    if (header == nullptr || size < sizeof(SArcHeader)) return false;
    if ((reinterpret_cast<uintptr_t>(header) & 3) != 0) return false;
    // A signature that reads correctly in host order marks an image already converted; swapping it
    // again would spoil it, so it is just checked.
    bool swap = header->signature != ZKRFileLoader::VOLUME_TYPE_RARC;
    if (swap) {
        if (pc_be32(&header->signature) != ZKRFileLoader::VOLUME_TYPE_RARC) return false;
        ZKRArchive::swapHeader(header);
    }
    // checkHeader holds the parts within file_length, and this holds file_length within the
    // caller's bytes, so the info block below lies inside the image.
    if (!ZKRArchive::checkHeader(header) || header->file_length > size) return false;
    SArcInfo* info = reinterpret_cast<SArcInfo*>(reinterpret_cast<u8*>(header) + header->header_length);
    // The data slots are cleared even when nothing is swapped, so this must not be called on an
    // image whose slots are in use.
    return checkInfoBlock(info, header->file_data_offset, header->file_data_length, swap);
}

// ---------------------------------------------------------------------------
// mounting

ZKRArchive* ZKRArchive::mount(const char* path, EMountMode mode, ZKRHeap* heap, EMountDirection direction) {
    s32 entryNum = DVDConvertPathToEntrynum(path);
    if (entryNum < 0) return nullptr;
    return mount(entryNum, mode, heap, direction);
}

ZKRArchive* ZKRArchive::mount(s32 entryNum, EMountMode mode, ZKRHeap* heap, EMountDirection direction) {
    // An archive already mounted in this heap is returned as it is, whatever mode and direction
    // are asked for now.
    if (ZKRFileLoader* already = check_mount_already(entryNum, heap)) return static_cast<ZKRArchive*>(already);

    int alignment = direction == MOUNT_DIRECTION_HEAD ? 4 : -4;
    ZKRArchive* archive = nullptr;
    switch (mode) {
    case MOUNT_MEM:
        archive = new (heap, alignment) ZKRMemArchive(entryNum, direction);
        break;
    case MOUNT_ARAM:
        archive = new (heap, alignment) ZKRAramArchive(entryNum, direction);
        break;
    case MOUNT_DVD:
        archive = new (heap, alignment) ZKRDvdArchive(entryNum, direction);
        break;
    case MOUNT_COMP:
        archive = new (heap, alignment) ZKRCompArchive(entryNum, direction);
        break;
    default:
        return nullptr;
    }
    if (archive == nullptr) return nullptr;
    // A constructor returns no result, so an archive that failed to open is known by this mode.
    if (archive->getMountMode() == UNKNOWN_MOUNT_MODE) {
        delete archive;
        return nullptr;
    }
    return archive;
}

// The archive of the disc file already mounted (from heap unless anyHeap),
// with one more mount; null when there is none.
static ZKRFileLoader* mountAgain(s32 entryNum, bool anyHeap, const ZKRHeap* heap) {
    for (ZSULink<ZKRFileLoader>* link = ZKRFileLoader::sVolumeList.getFirst(); link != nullptr;
         link = link->getNext()) {
        ZKRFileLoader* loader = link->getObject();
        if (loader->getVolumeType() != ZKRFileLoader::VOLUME_TYPE_RARC) continue;
        ZKRArchive* archive = static_cast<ZKRArchive*>(loader);
        if (archive->mEntryNum == entryNum && (anyHeap || archive->mArcHeap == heap)) {
            loader->mMountCount++;
            return loader;
        }
    }
    return nullptr;
}

ZKRFileLoader* ZKRArchive::check_mount_already(s32 entryNum) { return mountAgain(entryNum, true, nullptr); }

ZKRFileLoader* ZKRArchive::check_mount_already(s32 entryNum, ZKRHeap* heap) {
    // The same file mounted in another heap does not count, so mount builds a separate archive for
    // this one.
    return mountAgain(entryNum, false, heap != nullptr ? heap : ZKRHeap::getCurrentHeap());
}

ZKRArchive* ZKRMountArchive(const char* path, ZKRArchive::EMountMode mode, ZKRHeap* heap,
                            ZKRArchive::EMountDirection direction) {
    return ZKRArchive::mount(path, mode, heap, direction);
}

SDIFileEntry* ZKRGetResourceEntry(u32 type, const char* name, ZKRArchive* archive) {
    return archive != nullptr ? archive->findTypeResource(type, name) : nullptr;
}

// ---------------------------------------------------------------------------
// lookups

bool ZKRArchive::isSameName(CArcName& key, u32 nameOffset, u16 hash) const {
    // Equal hashes are not enough: "ad" and "ba" both give 391. The key is in lower case and the
    // stored name is compared as it is, so a stored capital never matches.
    if (hash != key.getHash() || mStringTable == nullptr) return false;
    const u32 stringLength = mArcInfoBlock->string_table_length;
    const u32 length = key.mLength;
    // Leaves room for the closing zero: in a table of 0x20 bytes, a name at 0x1C can have 3
    // letters, with its zero at 0x1F.
    if (nameOffset >= stringLength || length >= stringLength - nameOffset) return false;
    const char* name = mStringTable + nameOffset;
    return std::memcmp(name, key.getString(), length) == 0 && name[length] == '\0';
}

// The first entry of the directory with the key's name, or null.
static SDIFileEntry* findInDirectory(const ZKRArchive* archive, const SArcNode* node, ZKRArchive::CArcName& key) {
    for (u32 i = 0; i < node->num_entries; i++) {
        SDIFileEntry* entry = &archive->getFiles()[node->first_file_index + i];
        if (archive->isSameName(key, entry->getNameOffset(), entry->name_hash)) return entry;
    }
    return nullptr;
}

// Walks one path piece per round. "a/b" from node 0 finds entry a there, takes its data_offset,
// say 3, as the next node, finds b in node 3, and returns b's node once path is null. A null path
// gives the start node itself.
SArcNode* ZKRArchive::findDirectory(const char* path, u32 dirIndex) const {
    if (mNodes == nullptr) return nullptr;
    while (true) {
        if (dirIndex >= mArcInfoBlock->num_nodes) return nullptr;
        SArcNode* node = &mNodes[dirIndex];
        if (path == nullptr) return node;
        CArcName name(&path, '/');
        SDIFileEntry* found = findInDirectory(this, node, name);
        if (found == nullptr || !found->isDirectory()) return nullptr;
        dirIndex = found->data_offset;
    }
}

SDIFileEntry* ZKRArchive::findFsResource(const char* path, u32 dirIndex) const {
    if (mNodes == nullptr) return nullptr;
    while (path != nullptr) {
        if (dirIndex >= mArcInfoBlock->num_nodes) return nullptr;
        SArcNode* node = &mNodes[dirIndex];
        CArcName name(&path, '/');
        SDIFileEntry* found = findInDirectory(this, node, name);
        if (found == nullptr) return nullptr;
        // A file ends the walk: with path left over, as in "a.bin/x", nothing is found. A path
        // that ends on a directory leaves the loop and gives null too.
        if (!found->isDirectory()) return path == nullptr ? found : nullptr;
        dirIndex = found->data_offset;
    }
    return nullptr;
}

SArcNode* ZKRArchive::findResType(u32 type) const {
    if (mNodes == nullptr) return nullptr;
    for (u32 i = 0; i < mArcInfoBlock->num_nodes; i++) {
        if (mNodes[i].type == type) return &mNodes[i];
    }
    return nullptr;
}

SDIFileEntry* ZKRArchive::findTypeResource(u32 type, const char* name) const {
    if (type == 0) return nullptr;
    // Looks in the first node of that type alone, though others may share it.
    SArcNode* node = findResType(type);
    if (node == nullptr) return nullptr;
    CArcName key(name);
    return findInDirectory(this, node, key);
}

// Searches the whole file table in order, directories included, so of equal names in different
// directories the first entry wins.
SDIFileEntry* ZKRArchive::findNameResource(const char* name) const {
    if (mFiles == nullptr) return nullptr;
    CArcName key(name);
    for (u32 i = 0; i < mArcInfoBlock->num_file_entries; i++) {
        SDIFileEntry* entry = &mFiles[i];
        if (isSameName(key, entry->getNameOffset(), entry->name_hash)) return entry;
    }
    return nullptr;
}

SDIFileEntry* ZKRArchive::findIdxResource(u32 index) const {
    if (mFiles == nullptr || index >= mArcInfoBlock->num_file_entries) return nullptr;
    return &mFiles[index];
}

SDIFileEntry* ZKRArchive::findPtrResource(const void* ptr) const {
    // Null is refused because an entry without loaded data has a null slot and would match.
    if (mFiles == nullptr || ptr == nullptr) return nullptr;
    for (u32 i = 0; i < mArcInfoBlock->num_file_entries; i++) {
        if (mFiles[i].data.get() == ptr) return &mFiles[i];
    }
    return nullptr;
}

// mName points into the string table, so it lasts as long as the info block. On false dirEntry is
// unchanged.
bool ZKRArchive::getDirEntry(SDirEntry* dirEntry, u32 index) const {
    SDIFileEntry* entry = findIdxResource(index);
    if (entry == nullptr) return false;
    dirEntry->mFlags = entry->getFlags();
    dirEntry->mID = entry->file_id;
    dirEntry->mName = mStringTable + entry->getNameOffset();
    return true;
}

// ---------------------------------------------------------------------------
// the loader operations

// "/" names the root; "/rest" is looked up from the root, anything else
// from the current directory.
static SArcNode* findDirectoryByPath(const ZKRArchive* archive, const char* path) {
    if (path[0] == '/') {
        if (path[1] == '\0') return archive->getNodes();
        return archive->findDirectory(path + 1, 0);
    }
    return archive->findDirectory(path, ZKRArchive::sCurrentDirID);
}

static SDIFileEntry* findFileByPath(const ZKRArchive* archive, const char* path) {
    if (path[0] == '/') return archive->findFsResource(path + 1, 0);
    return archive->findFsResource(path, ZKRArchive::sCurrentDirID);
}

bool ZKRArchive::becomeCurrent(const char* path) {
    SArcNode* node = findDirectoryByPath(this, path);
    if (node == nullptr) return false;
    sCurrentVolume = this;
    // Turns the node pointer back into an index. A failed lookup has changed nothing.
    sCurrentDirID = static_cast<u32>(node - mNodes);
    return true;
}

void* ZKRArchive::getResource(const char* path) {
    SDIFileEntry* entry = findFileByPath(this, path);
    return entry != nullptr ? fetchResource(entry, nullptr) : nullptr;
}

// The first entry of that name decides, even a folder entry; a folder has
// no data of its own (its data field names a node, or for the root's ".."
// nothing), so it gives no resource rather than bytes from an offset that
// is no offset.
static SDIFileEntry* findByTypeAndName(const ZKRArchive* archive, u32 type, const char* name) {
    // Type 0 and 0x3F3F3F3F search the names of the whole archive; another type limits the search
    // to one directory.
    SDIFileEntry* entry =
        type == 0 || type == 0x3F3F3F3F ? archive->findNameResource(name) : archive->findTypeResource(type, name);
    return entry != nullptr && !entry->isDirectory() ? entry : nullptr;
}

void* ZKRArchive::getResource(u32 type, const char* name) {
    SDIFileEntry* entry = findByTypeAndName(this, type, name);
    return entry != nullptr ? fetchResource(entry, nullptr) : nullptr;
}

u32 ZKRArchive::readResource(void* buffer, u32 bufferSize, const char* path, ZKRExpandSwitch expandSwitch) {
    SDIFileEntry* entry = findFileByPath(this, path);
    if (entry == nullptr) return 0;
    u32 count = 0;
    fetchResource(buffer, bufferSize, entry, &count, expandSwitch);
    return count;
}

u32 ZKRArchive::readResource(void* buffer, u32 bufferSize, u32 type, const char* name) {
    SDIFileEntry* entry = findByTypeAndName(this, type, name);
    if (entry == nullptr) return 0;
    u32 count = 0;
    fetchResource(buffer, bufferSize, entry, &count, ZKRExpandSwitch_DECOMPRESS);
    return count;
}

void ZKRArchive::removeResourceAll() {
    if (mMountMode != MOUNT_MEM) freeLoadedResources();
}

// Frees ptr only if a slot of this archive holds it; a pointer from elsewhere gives false and
// stays allocated.
bool ZKRArchive::removeResource(void* ptr) {
    SDIFileEntry* entry = findPtrResource(ptr);
    if (entry == nullptr) return false;
    entry->data = nullptr;
    ZKRHeap::free(ptr, mArcHeap);
    return true;
}

// Hands the block over to the caller, who must free it. The archive forgets it, so getResSize then
// gives 0xFFFFFFFF for the same pointer.
bool ZKRArchive::detachResource(void* ptr) {
    SDIFileEntry* entry = findPtrResource(ptr);
    if (entry == nullptr) return false;
    entry->data = nullptr;
    return true;
}

u32 ZKRArchive::getResSize(const void* ptr) const {
    SDIFileEntry* entry = findPtrResource(ptr);
    return entry != nullptr ? entry->data_size : 0xFFFFFFFF;
}

u32 ZKRArchive::countFile(const char* path) const {
    if (mNodes == nullptr) return 0;
    SArcNode* node = findDirectoryByPath(this, path);
    // Counts the directory's own entries, subdirectory entries included, without going down into
    // them.
    return node != nullptr ? node->num_entries : 0;
}

ZKRFileFinder* ZKRArchive::getFirstFile(const char* path) const {
    if (mNodes == nullptr) return nullptr;
    SArcNode* node = findDirectoryByPath(this, path);
    if (node == nullptr) return nullptr;
    ZKRHeap* system = ZKRHeap::getSystemHeap();
    if (system == nullptr) return nullptr;
    // The finder comes from the system heap, not mArcHeap, and is given the directory's run of
    // entries: first_file_index 10 with 4 entries covers 10 to 13.
    return new (system, 4) ZKRArcFinder(const_cast<ZKRArchive*>(this), static_cast<s32>(node->first_file_index),
                                        node->num_entries);
}

u32 ZKRArchive::getExpandedResSize(const void* ptr) const { return getResSize(ptr); }

// Returns false in one case: a compressed entry whose size is not recorded. The caller then passes
// *entry and the start of the packed data to recordExpandedSize. In the other cases *size is the
// answer and *entry stays null.
bool ZKRArchive::knownExpandedSize(const void* ptr, u32* size, SDIFileEntry** entry) const {
    *entry = nullptr;
    if (mExpandedSize == nullptr) {
        *size = getResSize(ptr);
        return true;
    }
    SDIFileEntry* found = findPtrResource(ptr);
    if (found == nullptr) {
        *size = 0xFFFFFFFF;
        return true;
    }
    if (!found->isCompressed()) {
        *size = getResSize(ptr);
        return true;
    }
    *size = getExpandSize(found);
    if (*size != 0) return true;
    *entry = found;
    return false;
}

// Stores the size so that the next knownExpandedSize call for the entry finds it; the const_cast
// lets const queries fill this cache.
u32 ZKRArchive::recordExpandedSize(SDIFileEntry* entry, const void* head) const {
    const u32 expanded = ZKRDecompExpandSize(head);
    const_cast<ZKRArchive*>(this)->setExpandSize(entry, expanded);
    return expanded;
}

// The index in mFiles is also the index in mExpandedSize. Entries below or past the table are
// refused.
static bool entryIndex(const ZKRArchive* archive, const SDIFileEntry* entry, u32* index) {
    if (archive->getFiles() == nullptr || entry < archive->getFiles()) return false;
    u64 i = static_cast<u64>(entry - archive->getFiles());
    if (i >= archive->getNumFileEntries()) return false;
    *index = static_cast<u32>(i);
    return true;
}

void ZKRArchive::setExpandSize(SDIFileEntry* entry, u32 size) {
    u32 index;
    if (mExpandedSize == nullptr || !entryIndex(this, entry, &index)) return;
    mExpandedSize[index] = size;
}

// 0 can mean no table, an entry from elsewhere or a size not recorded yet.
u32 ZKRArchive::getExpandSize(SDIFileEntry* entry) const {
    u32 index;
    if (mExpandedSize == nullptr || !entryIndex(this, entry, &index)) return 0;
    return mExpandedSize[index];
}
