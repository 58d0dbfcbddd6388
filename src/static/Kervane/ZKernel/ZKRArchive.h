// Archive files ("RARC"): one file holding a tree of named files. The file
// is big-endian; once an archive is opened, every number of its header,
// info block, directory nodes and file entries is in host order (the string
// table and the file data stay as stored).
//
// ZKRArchive knows the format, the lookups and the mount logic; its kinds
// decide where the bytes live and how a file's data is fetched (memory,
// ARAM, disc, split). Archives are outside input: the tables are checked
// before use, so a damaged archive fails to mount, and every lookup stays
// inside the tables.
#pragma once
#include "Kervane/ZKernel/ZKRFileLoader.h"
#include "pc_boot_fixup.h"
#include "pc_types.h"

class ZKRHeap;
class ZKRFileFinder;

// The 32-byte header at the start of the file.
struct SArcHeader {
    u32 signature;        // "RARC"
    u32 file_length;      // the whole file
    u32 header_length;    // 32: the info block follows
    u32 file_data_offset; // from the info block's start: where the file data starts
    u32 file_data_length;
    u32 mram_size;        // split kind: bytes of file data kept in main memory
    u32 aram_size;        // split kind: the following bytes kept in ARAM
    u32 field_0x1c;
};
static_assert(sizeof(SArcHeader) == 32, "the archive header is 32 bytes");

// The head of the info block; table offsets count from its start. Only the
// first 26 bytes are read.
struct SArcInfo {
    u32 num_nodes;
    u32 node_offset;
    u32 num_file_entries;
    u32 file_entry_offset;
    u32 string_table_length;
    u32 string_table_offset;
    u16 field_0x18;
    u8 field_0x1a[6];
};
static_assert(sizeof(SArcInfo) == 32, "the info head is 32 bytes");
enum { ARC_INFO_HEAD_SIZE = 26 };

// A directory. Node 0 is the root; its name is the volume name.
struct SArcNode {
    u32 type;              // four characters packed big-endian
    u32 name_offset;       // in the string table
    u16 hash;
    u16 num_entries;
    u32 first_file_index;  // the directory's entries are consecutive
};
static_assert(sizeof(SArcNode) == 16, "a directory node is 16 bytes");

// Attribute bits of a file entry.
enum {
    ARC_ATTR_FILE = 0x01,
    ARC_ATTR_DIRECTORY = 0x02,
    ARC_ATTR_COMPRESSED = 0x04,
    ARC_ATTR_MRAM = 0x10,
    ARC_ATTR_ARAM = 0x20,
    ARC_ATTR_DVD = 0x40,
    ARC_ATTR_SZS = 0x80,
};

// A file entry (a file or a directory entry).
struct SDIFileEntry {
    u16 file_id;
    u16 name_hash;
    u32 type_flags_and_name_offset;  // attribute in the top 8 bits, name offset in the low 24
    u32 data_offset;                 // file: from the file data's start; directory: node index
    u32 data_size;                   // stored (for a compressed file, compressed) size
    PCPtr32<void> data;              // the loaded resource, or 0

    u8 getFlags() const { return static_cast<u8>(type_flags_and_name_offset >> 24); }
    u32 getNameOffset() const { return type_flags_and_name_offset & 0x00FFFFFF; }
    bool isDirectory() const { return (getFlags() & ARC_ATTR_DIRECTORY) != 0; }
    bool isUnknownFlag1() const { return (getFlags() & ARC_ATTR_FILE) != 0; }
    bool isCompressed() const { return (getFlags() & ARC_ATTR_COMPRESSED) != 0; }
    bool isYAZ0Compressed() const { return (getFlags() & ARC_ATTR_SZS) != 0; }
    u16 getNodeIndex() const { return static_cast<u16>(data_offset); }
    u32 getSize() const { return data_size; }
};
static_assert(sizeof(SDIFileEntry) == 20, "a file entry is 20 bytes");

// Compression types: 0 none, 1 SZP (Yay0), 2 SZS (Yaz0), 3 ASR.
int ZKRConvertAttrToCompressionType(int attr);

class ZKRArchive : public ZKRFileLoader {
public:
    enum EMountMode {
        UNKNOWN_MOUNT_MODE = 0,
        MOUNT_MEM = 1,
        MOUNT_ARAM = 2,
        MOUNT_DVD = 3,
        MOUNT_COMP = 4,
    };
    enum EMountDirection {
        MOUNT_DIRECTION_HEAD = 1,
        MOUNT_DIRECTION_TAIL = 2,
    };

    // The search key: a name component lower-cased (first 256 characters
    // kept) and its hash over all its characters.
    class CArcName {
    public:
        CArcName() : mHash(0), mLength(0) { mData[0] = '\0'; }
        explicit CArcName(const char* text) { store(text); }
        // Takes the component of *text up to separator; *text moves past it
        // (null when the component ended the text).
        CArcName(const char** text, char separator) { *text = store(*text, separator); }

        void store(const char* text);
        const char* store(const char* text, char separator);
        u16 getHash() const { return mHash; }
        const char* getString() const { return mData; }

        u16 mHash;
        u16 mLength;
        char mData[257];
    };

    // One entry as a finder reports it.
    struct SDirEntry {
        u8 mFlags;
        u16 mID;
        const char* mName;
    };

    ZKRArchive();
    ZKRArchive(s32 entryNum, EMountMode mode);
    virtual ~ZKRArchive();

    virtual bool becomeCurrent(const char* path);
    virtual void* getResource(const char* path);
    virtual void* getResource(u32 type, const char* name);
    virtual u32 readResource(void* buffer, u32 bufferSize, const char* path, ZKRExpandSwitch expandSwitch);
    virtual u32 readResource(void* buffer, u32 bufferSize, u32 type, const char* name);
    virtual void removeResourceAll();
    virtual bool removeResource(void* ptr);
    virtual bool detachResource(void* ptr);
    virtual u32 getResSize(const void* ptr) const;
    virtual u32 countFile(const char* path) const;
    virtual ZKRFileFinder* getFirstFile(const char* path) const;
    virtual u32 getExpandedResSize(const void* ptr) const;
    virtual void* fetchResource(SDIFileEntry* entry, u32* outSize) = 0;
    virtual void* fetchResource(void* buffer, u32 bufferSize, SDIFileEntry* entry, u32* outSize,
                                ZKRExpandSwitch expandSwitch) = 0;
    virtual void setExpandSize(SDIFileEntry* entry, u32 size);
    virtual u32 getExpandSize(SDIFileEntry* entry) const;

    // ---- mounting
    // Null when the path names no disc file, the mode is unknown or the
    // open fails. An archive of the same disc file already mounted from the
    // same heap (null: the current heap) is returned with one more mount.
    static ZKRArchive* mount(const char* path, EMountMode mode, ZKRHeap* heap, EMountDirection direction);
    static ZKRArchive* mount(s32 entryNum, EMountMode mode, ZKRHeap* heap, EMountDirection direction);
    static ZKRFileLoader* check_mount_already(s32 entryNum);
    static ZKRFileLoader* check_mount_already(s32 entryNum, ZKRHeap* heap);
    u8 getMountMode() const { return mMountMode; }
    s32 getEntryNum() const { return mEntryNum; }
    ZKRHeap* getArchiveHeap() const { return mArcHeap; }
    s32 getCompression() const { return mCompression; }
    static int convertAttrToCompressionType(int attr);

    // ---- lookups (null when nothing matches)
    SArcNode* findDirectory(const char* path, u32 dirIndex) const;
    SDIFileEntry* findFsResource(const char* path, u32 dirIndex) const;
    SDIFileEntry* findTypeResource(u32 type, const char* name) const;
    SArcNode* findResType(u32 type) const;
    SDIFileEntry* findNameResource(const char* name) const;
    SDIFileEntry* findIdxResource(u32 index) const;
    SDIFileEntry* findPtrResource(const void* ptr) const;
    bool isSameName(CArcName& key, u32 nameOffset, u16 hash) const;
    bool getDirEntry(SDirEntry* dirEntry, u32 index) const;

    u32 getNumNodes() const { return mArcInfoBlock ? mArcInfoBlock->num_nodes : 0; }
    u32 getNumFileEntries() const { return mArcInfoBlock ? mArcInfoBlock->num_file_entries : 0; }
    SArcInfo* getArcInfoBlock() const { return mArcInfoBlock; }
    SArcNode* getNodes() const { return mNodes; }
    SDIFileEntry* getFiles() const { return mFiles; }
    const char* getStringTable() const { return mStringTable; }

    // ---- checking an info block that was read from outside
    // infoSize bytes at info hold the info block (the data offset's worth);
    // with swap the head, the nodes and the entries are converted from
    // big-endian first. The tables must lie inside the block, every name
    // inside the NUL-ended string table, every directory's entries inside
    // the entry table, and every file's
    // data [offset, offset + size) inside dataLength bytes of file data. On
    // success the table pointers of this archive are set; on failure they
    // are left null. A head whose tables do not fit is not converted further.
    bool setupInfoBlock(SArcInfo* info, u32 infoSize, u32 dataLength, bool swap);
    // The header's eight words, big-endian to host order.
    static void swapHeader(SArcHeader* header);
    // A header in host order that a kind may go on with: the magic, a
    // header of at least 32 bytes, an info block of at least its head, and
    // the info block and file data inside the file length.
    static bool checkHeader(const SArcHeader* header);

    // Readies the archive to mount the disc file (or image) entryNum in mode
    // from heap; the first archive becomes the current volume.
    void prepareMount(s32 entryNum, EMountMode mode, ZKRHeap* heap);
    // Kind-specific parts use these to finish a successful open.
    void setMounted();
    void leaveVolumeList();

    // ---- shared by the kinds that read the disc file's head and tables
    // Reads the header at the start of the disc file (expanded when the file
    // is packed) into header and converts it to host order; mCompression
    // takes the file's packing. False when fewer than 32 bytes came.
    bool readHeader(s32 entryNum, SArcHeader* header);
    // Allocates the info block in the archive's heap (from the head or the
    // tail), reads it from just after the header and checks it with
    // setupInfoBlock. False on any failure; a block allocated stays in
    // mArcInfoBlock for releaseInfoBlock.
    bool loadInfoBlock(s32 entryNum, const SArcHeader* header, bool head);
    // Packed files record their expanded size once it is known: a zeroed
    // table of one slot per entry, made only when some file (not carrying
    // an attribute bit of except) is packed. False when it cannot be made.
    bool allocExpandedSizeTable(u8 except = 0);
    // Forgets the info block, its tables and the expanded-size table
    // (frees nothing).
    void clearTables();
    // Frees every loaded resource and forgets it.
    void freeLoadedResources();
    // Frees the info block and the expanded-size table, then forgets them.
    void releaseInfoBlock();
    // getExpandedResSize of the kinds that load packed files on demand, in
    // two steps. First: true when *size is settled (no size table, no such
    // resource, a file stored plain, or a size already recorded); otherwise
    // *entry is the packed file whose data head the kind reads next...
    bool knownExpandedSize(const void* ptr, u32* size, SDIFileEntry** entry) const;
    // ...then: records and returns the expanded size that head gives.
    u32 recordExpandedSize(SDIFileEntry* entry, const void* head) const;

    ZKRHeap* mArcHeap;
    u8 mMountMode;
    s32 mEntryNum;
    SArcInfo* mArcInfoBlock;
    SArcNode* mNodes;
    SDIFileEntry* mFiles;
    u32* mExpandedSize;
    const char* mStringTable;
    s32 mCompression;
    EMountDirection mMountDirection;

    static u32 sCurrentDirID;
};

// Converts an archive image in memory from big-endian to host order, in
// place, once: an image whose first word already reads "RARC" is left as it
// is. Only bytes inside size (and the header's own file length) are
// touched; false when the image's tables do not fit, in which case they are
// left partly converted and must not be used.
bool pcSwapMemImage(SArcHeader* header, u32 size = 0xFFFFFFFF);

ZKRArchive* ZKRMountArchive(const char* path, ZKRArchive::EMountMode mode, ZKRHeap* heap,
                            ZKRArchive::EMountDirection direction);
SDIFileEntry* ZKRGetResourceEntry(u32 type, const char* name, ZKRArchive* archive);
