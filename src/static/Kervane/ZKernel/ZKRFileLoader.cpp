/*
 * Routes resource requests to mounted volumes. A request by path first goes through findVolume,
 * which picks the loader and cuts the volume name off the path; the rest of the path then goes to
 * that loader's virtual method. Requests by pointer go to the given loader or try the list in
 * order. The free functions at the end only forward to the static methods.
 */
#include "Kervane/ZKernel/ZKRFileLoader.h"

#include <cstring>

#include "Kervane/ZKernel/ZKRFileFinder.h"

// Static storage starts zeroed, which is the empty list; a late constructor
// must not wipe loaders that something mounted earlier.
ZSUList<ZKRFileLoader> ZKRFileLoader::sVolumeList(false);
ZKRFileLoader* ZKRFileLoader::sCurrentVolume = nullptr;

ZKRFileLoader::ZKRFileLoader()
    : mFileLoaderLink(this), mVolumeName(nullptr), mVolumeType(0), mIsMounted(false), mMountCount(0) {}

ZKRFileLoader::~ZKRFileLoader() {
    // Keeps sCurrentVolume from dangling, since findVolume returns it without a check.
    if (sCurrentVolume == this) sCurrentVolume = nullptr;
}

void ZKRFileLoader::unmount() {
    // A loader with no mounts is left alone, so the count cannot wrap below zero. Once the last
    // mount goes the object is deleted, and the caller must not touch it again.
    if (mMountCount == 0) return;
    if (--mMountCount == 0) delete this;
}

const char* ZKRFileLoader::fetchVolumeName(char* buffer, u32 bufferSize, const char* path) {
    if (std::strcmp(path, "/") == 0) {
        if (bufferSize >= 2) {
            buffer[0] = '/';
            buffer[1] = '\0';
        } else if (bufferSize == 1) {
            buffer[0] = '\0';
        }
        return "/";
    }
    // Skips the leading slash, which findVolume has checked. For "/Abc/d.bin" the buffer gets
    // "abc" and "/d.bin" is returned.
    path++;
    u32 n = 0;
    while (*path != '\0' && *path != '/') {
        // Characters that do not fit are dropped but still stepped over, so the returned rest of
        // the path is right even when the name is cut.
        if (bufferSize != 0 && n + 1 < bufferSize) {
            char c = *path;
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            buffer[n++] = c;
        }
        path++;
    }
    if (bufferSize != 0) buffer[n] = '\0';
    return *path == '\0' ? "/" : path;
}

ZKRFileLoader* ZKRFileLoader::findVolume(const char** path) {
    if (**path != '/') return sCurrentVolume;
    char name[257];
    *path = fetchVolumeName(name, sizeof name, *path);
    // The caller's path has already moved past the name here, even if no loader matches.
    for (ZSULink<ZKRFileLoader>* link = sVolumeList.getFirst(); link != nullptr; link = link->getNext()) {
        ZKRFileLoader* loader = link->getObject();
        if (loader->mVolumeName != nullptr && std::strcmp(name, loader->mVolumeName) == 0) return loader;
    }
    return nullptr;
}

bool ZKRFileLoader::changeDirectory(const char* path) {
    ZKRFileLoader* loader = findVolume(&path);
    return loader != nullptr && loader->becomeCurrent(path);
}

void* ZKRFileLoader::getGlbResource(const char* path) {
    ZKRFileLoader* loader = findVolume(&path);
    return loader != nullptr ? loader->getResource(path) : nullptr;
}

u32 ZKRFileLoader::readGlbResource(void* buffer, u32 bufferSize, const char* path, ZKRExpandSwitch expandSwitch) {
    ZKRFileLoader* loader = findVolume(&path);
    return loader != nullptr ? loader->readResource(buffer, bufferSize, path, expandSwitch) : 0;
}

ZKRFileFinder* ZKRFileLoader::findFirstFile(const char* path) {
    ZKRFileLoader* loader = findVolume(&path);
    return loader != nullptr ? loader->getFirstFile(path) : nullptr;
}

bool ZKRFileLoader::detachResource(void* ptr, ZKRFileLoader* loader) {
    if (loader != nullptr) return loader->detachResource(ptr);
    for (ZSULink<ZKRFileLoader>* link = sVolumeList.getFirst(); link != nullptr; link = link->getNext()) {
        // Stops at the first loader that accepts the pointer, so later ones are not asked.
        if (link->getObject()->detachResource(ptr)) return true;
    }
    return false;
}

s32 ZKRFileLoader::getResSize(const void* ptr, ZKRFileLoader* loader) {
    if (loader != nullptr) return static_cast<s32>(loader->getResSize(ptr));
    for (ZSULink<ZKRFileLoader>* link = sVolumeList.getFirst(); link != nullptr; link = link->getNext()) {
        // The not-held result 0xFFFFFFFF becomes -1 in the cast, so a size of 0 or more means this
        // loader holds the pointer.
        s32 size = static_cast<s32>(link->getObject()->getResSize(ptr));
        if (size >= 0) return size;
    }
    return -1;
}

void* ZKRGetResource(const char* path) { return ZKRFileLoader::getGlbResource(path); }

u32 ZKRReadResource(void* buffer, u32 bufferSize, const char* path, ZKRExpandSwitch expandSwitch) {
    return ZKRFileLoader::readGlbResource(buffer, bufferSize, path, expandSwitch);
}

bool ZKRChangeDirectory(const char* path) { return ZKRFileLoader::changeDirectory(path); }

ZKRFileFinder* ZKRFindFirstFile(const char* path) { return ZKRFileLoader::findFirstFile(path); }

bool ZKRDetachResource(void* ptr, ZKRFileLoader* loader) { return ZKRFileLoader::detachResource(ptr, loader); }

s32 ZKRGetResourceSize(const void* ptr, ZKRFileLoader* loader) { return ZKRFileLoader::getResSize(ptr, loader); }
