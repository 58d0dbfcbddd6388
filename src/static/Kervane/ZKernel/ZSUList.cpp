#include "Kervane/ZKernel/ZSUList.h"

ZSUPtrLink::ZSUPtrLink(void* object) : mObject(object), mList(nullptr), mPrev(nullptr), mNext(nullptr) {}

ZSUPtrLink::~ZSUPtrLink() {
    if (mList != nullptr) mList->remove(this);
}

ZSUPtrList::~ZSUPtrList() {
    // Only the list pointers are cleared: links keep their neighbours, which
    // no longer mean anything once the list is gone.
    ZSUPtrLink* link = mFirst;
    for (u32 i = 0; i < mNumLinks && link != nullptr; i++) {
        link->mList = nullptr;
        link = link->mNext;
    }
}

void ZSUPtrList::initiate() {
    mFirst = nullptr;
    mLast = nullptr;
    mNumLinks = 0;
}

void ZSUPtrList::setFirst(ZSUPtrLink* link) {
    link->mList = this;
    link->mPrev = nullptr;
    link->mNext = nullptr;
    mFirst = link;
    mLast = link;
    mNumLinks = 1;
}

bool ZSUPtrList::append(ZSUPtrLink* link) {
    if (link->mList != nullptr) link->mList->remove(link);
    if (mNumLinks == 0) {
        setFirst(link);
        return true;
    }
    link->mList = this;
    link->mPrev = mLast;
    link->mNext = nullptr;
    mLast->mNext = link;
    mLast = link;
    mNumLinks++;
    return true;
}

bool ZSUPtrList::prepend(ZSUPtrLink* link) {
    if (link->mList != nullptr) link->mList->remove(link);
    if (mNumLinks == 0) {
        setFirst(link);
        return true;
    }
    link->mList = this;
    link->mPrev = nullptr;
    link->mNext = mFirst;
    mFirst->mPrev = link;
    mFirst = link;
    mNumLinks++;
    return true;
}

bool ZSUPtrList::insert(ZSUPtrLink* position, ZSUPtrLink* link) {
    if (position == mFirst) return prepend(link);
    if (position == nullptr) return append(link);
    if (position->mList != this) return false;
    // Placing a link before itself changes nothing; unlinking it first would
    // leave the position dangling.
    if (position == link) return true;
    if (link->mList != nullptr) link->mList->remove(link);
    // The link may have been the one just before the position: then the
    // position is now first and has no predecessor to hang the link on.
    if (position == mFirst) return prepend(link);
    ZSUPtrLink* prev = position->mPrev;
    link->mList = this;
    link->mPrev = prev;
    link->mNext = position;
    prev->mNext = link;
    position->mPrev = link;
    mNumLinks++;
    return true;
}

bool ZSUPtrList::remove(ZSUPtrLink* link) {
    if (link->mList != this) return false;
    if (mNumLinks == 1) {
        mFirst = nullptr;
        mLast = nullptr;
    } else if (link == mFirst) {
        link->mNext->mPrev = nullptr;
        mFirst = link->mNext;
    } else if (link == mLast) {
        link->mPrev->mNext = nullptr;
        mLast = link->mPrev;
    } else {
        link->mPrev->mNext = link->mNext;
        link->mNext->mPrev = link->mPrev;
    }
    link->mList = nullptr;
    mNumLinks--;
    return true;
}
