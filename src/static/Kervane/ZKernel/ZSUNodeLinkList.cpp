#include "Kervane/ZKernel/ZSUNodeLinkList.h"

namespace ZGadget {

TNodeLinkList::iterator TNodeLinkList::Insert(iterator position, TLinkListNode* node) {
    TLinkListNode* next = position.mNode;
    TLinkListNode* prev = next->mPrev;
    node->mNext = next;
    node->mPrev = prev;
    prev->mNext = node;
    next->mPrev = node;
    mCount++;
    return iterator(node);
}

TNodeLinkList::iterator TNodeLinkList::Erase(TLinkListNode* node) {
    TLinkListNode* next = node->mNext;
    TLinkListNode* prev = node->mPrev;
    prev->mNext = next;
    next->mPrev = prev;
    mCount--;
    return iterator(next);
}

void TNodeLinkList::splice(iterator position, TNodeLinkList& other, iterator it) {
    TLinkListNode* node = it.mNode;
    if (position.mNode == node || position.mNode == node->mNext) return;
    other.Erase(node);
    Insert(position, node);
}

void TNodeLinkList::Remove(TLinkListNode* node) {
    // The survivors are relinked in order, so every match ends up simply
    // unlinked. The walk takes no more steps than the count: a node inserted
    // twice in a row links to itself, and following its links alone would
    // never come back to the sentinel. A survivor met again straight after
    // itself is such a self-link and is kept once.
    TLinkListNode* last = &mSentinel;
    u32 kept = 0;
    TLinkListNode* it = mSentinel.mNext;
    for (u32 steps = 0; steps < mCount && it != &mSentinel; steps++) {
        TLinkListNode* next = it->mNext;
        if (it != node && it != last) {
            last->mNext = it;
            it->mPrev = last;
            last = it;
            kept++;
        }
        it = next;
    }
    last->mNext = &mSentinel;
    mSentinel.mPrev = last;
    mCount = kept;
}

}  // namespace ZGadget
