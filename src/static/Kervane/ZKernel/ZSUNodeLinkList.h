// A circular doubly linked list through a sentinel node. Nodes are plain
// records embedded in their owners; the list never allocates and never
// frees a node.
#pragma once
#include "pc_types.h"

namespace ZGadget {

class TLinkListNode {
public:
    TLinkListNode() : mNext(nullptr), mPrev(nullptr) {}
    TLinkListNode* getNext() const { return mNext; }
    TLinkListNode* getPrev() const { return mPrev; }

    TLinkListNode* mNext;
    TLinkListNode* mPrev;
};

class TNodeLinkList {
public:
    class iterator {
    public:
        iterator() : mNode(nullptr) {}
        explicit iterator(TLinkListNode* node) : mNode(node) {}
        iterator& operator++() {
            mNode = mNode->getNext();
            return *this;
        }
        iterator& operator--() {
            mNode = mNode->getPrev();
            return *this;
        }
        TLinkListNode* operator->() const { return mNode; }
        TLinkListNode& operator*() const { return *mNode; }
        bool operator==(const iterator& other) const { return mNode == other.mNode; }
        bool operator!=(const iterator& other) const { return mNode != other.mNode; }

        TLinkListNode* mNode;
    };

    class const_iterator {
    public:
        const_iterator() : mNode(nullptr) {}
        explicit const_iterator(const TLinkListNode* node) : mNode(node) {}
        const_iterator(iterator it) : mNode(it.mNode) {}
        const_iterator& operator++() {
            mNode = mNode->getNext();
            return *this;
        }
        const TLinkListNode* operator->() const { return mNode; }
        const TLinkListNode& operator*() const { return *mNode; }
        bool operator==(const const_iterator& other) const { return mNode == other.mNode; }
        bool operator!=(const const_iterator& other) const { return mNode != other.mNode; }

        const TLinkListNode* mNode;
    };

    TNodeLinkList() { Initialize_(); }
    // Leaves the nodes alone.
    ~TNodeLinkList() {}
    TNodeLinkList(const TNodeLinkList&) = delete;
    TNodeLinkList& operator=(const TNodeLinkList&) = delete;

    void Initialize_() {
        mCount = 0;
        mSentinel.mNext = &mSentinel;
        mSentinel.mPrev = &mSentinel;
    }

    u32 size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    iterator begin() { return iterator(mSentinel.mNext); }
    iterator end() { return iterator(&mSentinel); }
    const_iterator begin() const { return const_iterator(mSentinel.mNext); }
    const_iterator end() const { return const_iterator(&mSentinel); }
    bool Iterator_isEnd_(const_iterator it) const { return it.mNode == &mSentinel; }

    // Links node before position.
    iterator Insert(iterator position, TLinkListNode* node);
    // Unlinks node (its own fields are left); returns its successor.
    iterator Erase(TLinkListNode* node);
    // Moves the node at it from other to before position.
    void splice(iterator position, TNodeLinkList& other, iterator it);
    // Unlinks every occurrence of node; a node inserted twice in a row goes
    // entirely and the count drops by two.
    void Remove(TLinkListNode* node);

    u32 mCount;
    TLinkListNode mSentinel;
};

}  // namespace ZGadget
