// Hands the fuzzer's input out record by record: each fill copies the next
// bytes over a record, and what the input no longer covers stays as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

struct FuzzSaveReader {
    const uint8_t* data;
    size_t size;
    void fill(void* dst, size_t n) {
        const size_t take = n < size ? n : size;
        std::memcpy(dst, data, take);
        data += take;
        size -= take;
    }
};
