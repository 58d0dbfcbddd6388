// A record the town image holds without its definition (the global record's
// run-time part holds a few of its own records the same way). The image's layout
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

template <class T>
inline const T& save_field(const T& field) {
    return field;
}

template <class T, std::size_t Size, std::size_t Align>
inline T& save_field(Save_slot<T, Size, Align>& slot) {
    static_assert(sizeof(T) == Size && alignof(T) <= Align, "the record no longer fits its place in the town image");
    return *reinterpret_cast<T*>(slot.bytes);
}

template <class T, std::size_t Size, std::size_t Align>
inline const T& save_field(const Save_slot<T, Size, Align>& slot) {
    static_assert(sizeof(T) == Size && alignof(T) <= Align, "the record no longer fits its place in the town image");
    return *reinterpret_cast<const T*>(slot.bytes);
}

// A row of such records, handed out as the array it was. Where its records
// are known it also reads as the array's first record, so that a row is
// indexed and passed on as the array itself was.
template <class T, std::size_t N, std::size_t Size, std::size_t Align>
struct Save_slots {
    alignas(Align) u8 bytes[N * Size];

    operator T*() {
        static_assert(sizeof(T) == Size && alignof(T) <= Align, "the record no longer fits its place in the town image");
        return reinterpret_cast<T*>(bytes);
    }
    operator const T*() const {
        static_assert(sizeof(T) == Size && alignof(T) <= Align, "the record no longer fits its place in the town image");
        return reinterpret_cast<const T*>(bytes);
    }
    T* begin() { return *this; }
    T* end() { return static_cast<T*>(*this) + N; }
};

template <class T, std::size_t N, std::size_t Size, std::size_t Align>
inline auto save_field(Save_slots<T, N, Size, Align>& slots) -> T (&)[N] {
    static_assert(sizeof(T) == Size && alignof(T) <= Align, "the record no longer fits its place in the town image");
    return *reinterpret_cast<T(*)[N]>(slots.bytes);
}

template <class T, std::size_t N, std::size_t Size, std::size_t Align>
inline auto save_field(const Save_slots<T, N, Size, Align>& slots) -> const T (&)[N] {
    static_assert(sizeof(T) == Size && alignof(T) <= Align, "the record no longer fits its place in the town image");
    return *reinterpret_cast<const T(*)[N]>(slots.bytes);
}
