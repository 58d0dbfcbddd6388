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
    // Every matching node moves to the end of a scratch list that is then
    // dropped, so the matches end up simply unlinked from this one.
    TNodeLinkList removed;
    iterator it = begin();
    while (it != end()) {
        if (it.mNode == node) {
            iterator next(it.mNode->mNext);
            removed.splice(removed.end(), *this, it);
            it = next;
        } else {
            ++it;
        }
    }
}

}  // namespace ZGadget
