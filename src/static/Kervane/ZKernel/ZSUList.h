// Intrusive doubly linked lists. Each object embeds a link that points back
// at the object; a list only chains links, so putting an object on a list
// never allocates. ZSUPtrList/ZSUPtrLink are the untyped core, the templates
// below are typed views over it.
#pragma once
#include "pc_types.h"

class ZSUPtrList;

class ZSUPtrLink {
public:
    explicit ZSUPtrLink(void* object);
    // A link that dies while on a list takes itself off that list.
    ~ZSUPtrLink();
    ZSUPtrLink(const ZSUPtrLink&) = delete;
    ZSUPtrLink& operator=(const ZSUPtrLink&) = delete;

    void* getObjectPtr() const { return mObject; }
    ZSUPtrList* getList() const { return mList; }
    ZSUPtrLink* getPrev() const { return mPrev; }
    ZSUPtrLink* getNext() const { return mNext; }

    void* mObject;
    ZSUPtrList* mList;  // null while on no list
    ZSUPtrLink* mPrev;
    ZSUPtrLink* mNext;
};

class ZSUPtrList {
public:
    ZSUPtrList() { initiate(); }
    // With a false flag the fields are left alone: a list in static storage
    // starts zeroed (empty) and must not be reset by a late constructor after
    // other static constructors already put links on it.
    explicit ZSUPtrList(bool init) {
        if (init) initiate();
    }
    // Marks every link still on the list as on no list.
    ~ZSUPtrList();
    ZSUPtrList(const ZSUPtrList&) = delete;
    ZSUPtrList& operator=(const ZSUPtrList&) = delete;

    void initiate();
    void setFirst(ZSUPtrLink* link);
    // append/prepend first take the link off whatever list holds it.
    bool append(ZSUPtrLink* link);
    bool prepend(ZSUPtrLink* link);
    // Places the link before position (null position appends); false when
    // position belongs to another list.
    bool insert(ZSUPtrLink* position, ZSUPtrLink* link);
    // False when the link is not on this list.
    bool remove(ZSUPtrLink* link);

    ZSUPtrLink* getFirstLink() const { return mFirst; }
    ZSUPtrLink* getLastLink() const { return mLast; }
    u32 getNumLinks() const { return mNumLinks; }

    ZSUPtrLink* mFirst;
    ZSUPtrLink* mLast;
    u32 mNumLinks;
};

template <typename T>
class ZSUList;

template <typename T>
class ZSULink : public ZSUPtrLink {
public:
    explicit ZSULink(T* object) : ZSUPtrLink(object) {}
    T* getObject() const { return static_cast<T*>(mObject); }
    ZSUList<T>* getList() const { return static_cast<ZSUList<T>*>(mList); }
    ZSULink<T>* getPrev() const { return static_cast<ZSULink<T>*>(mPrev); }
    ZSULink<T>* getNext() const { return static_cast<ZSULink<T>*>(mNext); }
};

template <typename T>
class ZSUList : public ZSUPtrList {
public:
    ZSUList() : ZSUPtrList() {}
    explicit ZSUList(bool init) : ZSUPtrList(init) {}

    bool append(ZSULink<T>* link) { return ZSUPtrList::append(link); }
    bool prepend(ZSULink<T>* link) { return ZSUPtrList::prepend(link); }
    bool insert(ZSULink<T>* position, ZSULink<T>* link) { return ZSUPtrList::insert(position, link); }
    bool remove(ZSULink<T>* link) { return ZSUPtrList::remove(link); }

    ZSULink<T>* getFirst() const { return static_cast<ZSULink<T>*>(mFirst); }
    ZSULink<T>* getLast() const { return static_cast<ZSULink<T>*>(mLast); }
    // The iteration end: always null.
    ZSULink<T>* getEnd() const { return nullptr; }
};

template <typename T>
class ZSUListIterator {
public:
    ZSUListIterator() : mLink(nullptr) {}
    explicit ZSUListIterator(ZSULink<T>* link) : mLink(link) {}

    ZSUListIterator& operator++() {
        mLink = mLink->getNext();
        return *this;
    }
    ZSUListIterator& operator--() {
        mLink = mLink->getPrev();
        return *this;
    }
    ZSUListIterator operator++(int) {
        ZSUListIterator old = *this;
        ++*this;
        return old;
    }
    T* operator->() const { return mLink->getObject(); }
    T& operator*() const { return *mLink->getObject(); }
    T* getObject() const { return mLink->getObject(); }
    ZSULink<T>* getLink() const { return mLink; }
    bool operator==(const ZSUListIterator& other) const { return mLink == other.mLink; }
    bool operator!=(const ZSUListIterator& other) const { return mLink != other.mLink; }
    bool operator==(const ZSULink<T>* link) const { return mLink == link; }
    bool operator!=(const ZSULink<T>* link) const { return mLink != link; }

    ZSULink<T>* mLink;
};

inline u8 ZSULoByte(u16 value) { return static_cast<u8>(value & 0xFF); }
inline u8 ZSUHiByte(u16 value) { return static_cast<u8>(value >> 8); }
