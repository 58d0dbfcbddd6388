// An object that dies with the heap holding it. At construction it registers
// with the heap whose area contains the object; destroying that heap (or
// freeing the block that holds the object through dispose) runs the object's
// destructor first.
#pragma once
#include "Kervane/ZKernel/ZSUList.h"

class ZKRHeap;

class ZKRDisposer {
public:
    ZKRDisposer();
    virtual ~ZKRDisposer();
    ZKRDisposer(const ZKRDisposer&) = delete;
    ZKRDisposer& operator=(const ZKRDisposer&) = delete;

    ZKRHeap* mHeap;  // the heap whose disposer list holds this object, or null
    ZSULink<ZKRDisposer> mLink;
};
