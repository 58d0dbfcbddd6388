// A mounted volume: something that holds named resources under a volume
// name and answers path requests. Every mounted loader sits in one global
// volume list; one of them may be the current volume, which serves paths
// that do not start with "/". In this program every loader is an archive.
#pragma once
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRDisposer.h"
#include "Kervane/ZKernel/ZSUList.h"
#include "pc_types.h"

class ZKRFileFinder;

class ZKRFileLoader : public ZKRDisposer {
public:
    // The volume type of an archive: "RARC".
    static constexpr u32 VOLUME_TYPE_RARC = 0x52415243;

    ZKRFileLoader();
    // Clears the current volume when it is this loader. Each kind takes
    // itself off the volume list in its own destructor.
    virtual ~ZKRFileLoader();

    // Drops one mount; the last one destroys and deletes the loader.
    virtual void unmount();
    virtual bool becomeCurrent(const char* path) = 0;
    virtual void* getResource(const char* path) = 0;
    virtual void* getResource(u32 type, const char* name) = 0;
    virtual u32 readResource(void* buffer, u32 bufferSize, const char* path, ZKRExpandSwitch expandSwitch) = 0;
    virtual u32 readResource(void* buffer, u32 bufferSize, u32 type, const char* name) = 0;
    virtual void removeResourceAll() = 0;
    virtual bool removeResource(void* ptr) = 0;
    virtual bool detachResource(void* ptr) = 0;
    // 0xFFFFFFFF when the loader does not hold the pointer.
    virtual u32 getResSize(const void* ptr) const = 0;
    virtual u32 countFile(const char* path) const = 0;
    virtual ZKRFileFinder* getFirstFile(const char* path) const = 0;

    u32 getVolumeType() const { return mVolumeType; }
    const char* getVolumeName() const { return mVolumeName; }
    bool isMounted() const { return mIsMounted; }
    u32 getMountCount() const { return mMountCount; }

    // ---- the volume list
    static ZSUList<ZKRFileLoader>& getVolumeList() { return sVolumeList; }
    static ZKRFileLoader* getCurrentVolume() { return sCurrentVolume; }
    // A path starting with "/" names a volume: returns the first loader of
    // the list with that (lower-cased) name and moves path past the name.
    // Any other path: the current volume, path unchanged.
    static ZKRFileLoader* findVolume(const char** path);
    // Copies the volume name of path, lower-cased and cut to bufferSize - 1
    // characters, into buffer; returns the "/" that ended it, or "/" when
    // the name ended the path. The path "/" alone gives the name "/".
    static const char* fetchVolumeName(char* buffer, u32 bufferSize, const char* path);
    static bool changeDirectory(const char* path);
    static void* getGlbResource(const char* path);
    static u32 readGlbResource(void* buffer, u32 bufferSize, const char* path, ZKRExpandSwitch expandSwitch);
    static ZKRFileFinder* findFirstFile(const char* path);
    // Without a loader every loader of the list is asked from the front.
    static bool detachResource(void* ptr, ZKRFileLoader* loader);
    // -1 when no loader holds the pointer.
    static s32 getResSize(const void* ptr, ZKRFileLoader* loader);

    ZSULink<ZKRFileLoader> mFileLoaderLink;
    const char* mVolumeName;  // null until mounted
    u32 mVolumeType;          // 0 until mounted
    bool mIsMounted;
    u32 mMountCount;

    static ZSUList<ZKRFileLoader> sVolumeList;
    static ZKRFileLoader* sCurrentVolume;
};

// The game's entry points over the volume list.
void* ZKRGetResource(const char* path);
u32 ZKRReadResource(void* buffer, u32 bufferSize, const char* path, ZKRExpandSwitch expandSwitch);
bool ZKRChangeDirectory(const char* path);
ZKRFileFinder* ZKRFindFirstFile(const char* path);
bool ZKRDetachResource(void* ptr, ZKRFileLoader* loader = nullptr);
s32 ZKRGetResourceSize(const void* ptr, ZKRFileLoader* loader = nullptr);
