// A record the town image holds without its definition. The image's layout
// fixes each record's place, size and alignment, so the save header needs
// only those: a file that reads the image but not the record is not rebuilt
// when the record changes, and a reader of the record includes its header.
// Save_Get hands out the record itself; its size and alignment are checked
// against the slot wherever it is read.
#pragma once
#include <cstddef>
#include "pc_types.h"

template <class T, std::size_t Size, std::size_t Align>
struct Save_slot {
    alignas(Align) u8 bytes[Size];
};

// The field itself, for the image's plain fields and those it holds whole.
template <class T>
inline T& save_field(T& field) {
    return field;
}

template <class T, std::size_t Size, std::size_t Align>
inline T& save_field(Save_slot<T, Size, Align>& slot) {
    static_assert(sizeof(T) == Size && alignof(T) <= Align, "the record no longer fits its place in the town image");
    return *reinterpret_cast<T*>(slot.bytes);
}

// A row of such records, handed out as the array it was.
template <class T, std::size_t N, std::size_t Size, std::size_t Align>
struct Save_slots {
    alignas(Align) u8 bytes[N * Size];
};

template <class T, std::size_t N, std::size_t Size, std::size_t Align>
inline auto save_field(Save_slots<T, N, Size, Align>& slots) -> T (&)[N] {
    static_assert(sizeof(T) == Size && alignof(T) <= Align, "the record no longer fits its place in the town image");
    return *reinterpret_cast<T(*)[N]>(slots.bytes);
}
