/*
 * Registers an object with the heap found to contain it, and unregisters it on destruction.
 */
#include "Kervane/ZKernel/ZKRDisposer.h"

#include "Kervane/ZKernel/ZKRHeap.h"

ZKRDisposer::ZKRDisposer() : mHeap(nullptr), mLink(this) {
    mHeap = ZKRHeap::findFromRoot(this);
    if (mHeap != nullptr) mHeap->appendDisposer(this);
}

ZKRDisposer::~ZKRDisposer() {
    if (mHeap != nullptr) mHeap->removeDisposer(this);
}
