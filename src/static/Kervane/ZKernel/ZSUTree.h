// Intrusive trees: each tree node is a list of its child nodes plus the
// node's own link in its parent's list. The object that owns a node embeds
// the ZSUTree; the link's object is that owner.
#pragma once
#include <cstddef>

#include "Kervane/ZKernel/ZSUList.h"

template <typename T>
class ZSUTree {
public:
    explicit ZSUTree(T* object) : mChildren(true), mLink(object) {}
    // Leaves the parent first; then the child list is torn down, which marks
    // any remaining children as parentless.
    ~ZSUTree() {
        if (ZSUList<T>* parent = mLink.getList()) parent->remove(&mLink);
    }
    ZSUTree(const ZSUTree&) = delete;
    ZSUTree& operator=(const ZSUTree&) = delete;

    bool appendChild(ZSUTree<T>* child) { return mChildren.append(&child->mLink); }
    bool removeChild(ZSUTree<T>* child) { return mChildren.remove(&child->mLink); }

    ZSUTree<T>* getFirstChild() const { return fromLink(mChildren.getFirst()); }
    ZSUTree<T>* getNextChild() const { return fromLink(mLink.getNext()); }
    ZSUTree<T>* getEndChild() const { return nullptr; }
    u32 getNumChildren() const { return mChildren.getNumLinks(); }
    ZSUTree<T>* getParent() const { return fromList(mLink.getList()); }
    T* getObject() const { return mLink.getObject(); }

    ZSUList<T>& getChildList() { return mChildren; }
    ZSULink<T>& getLink() { return mLink; }

    static ZSUTree<T>* fromLink(ZSULink<T>* link) {
        if (link == nullptr) return nullptr;
        return reinterpret_cast<ZSUTree<T>*>(reinterpret_cast<char*>(link) - offsetof(ZSUTree<T>, mLink));
    }
    static ZSUTree<T>* fromList(ZSUList<T>* list) {
        if (list == nullptr) return nullptr;
        return reinterpret_cast<ZSUTree<T>*>(reinterpret_cast<char*>(list) - offsetof(ZSUTree<T>, mChildren));
    }

    ZSUList<T> mChildren;
    ZSULink<T> mLink;
};

template <typename T>
class ZSUTreeIterator {
public:
    ZSUTreeIterator() : mTree(nullptr) {}
    explicit ZSUTreeIterator(ZSUTree<T>* tree) : mTree(tree) {}

    ZSUTreeIterator& operator++() {
        mTree = mTree->getNextChild();
        return *this;
    }
    T* operator->() const { return mTree->getObject(); }
    T* getObject() const { return mTree->getObject(); }
    ZSUTree<T>* getTree() const { return mTree; }
    bool operator==(const ZSUTreeIterator& other) const { return mTree == other.mTree; }
    bool operator!=(const ZSUTreeIterator& other) const { return mTree != other.mTree; }
    bool operator==(const ZSUTree<T>* tree) const { return mTree == tree; }
    bool operator!=(const ZSUTree<T>* tree) const { return mTree != tree; }

    ZSUTree<T>* mTree;
};
