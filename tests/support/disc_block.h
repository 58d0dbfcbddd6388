// Room for the inner tables a test gives a disc record of its own making (a
// skeleton's joints and lists, an animation's flags and keys, a material
// animation's colours): a block inside a registered data object, as the
// disc's inner data lies in the program's stores, so that the checks of what
// a disc record points at take it as the disc's. A table outside every
// registered object is the program's own, which a disc record never points
// at, and is refused. Blocks are zeroed when taken and given back when they
// go.
#pragma once
#include "pc_data_objects.h"
#include "pc_types.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace pi_test {

namespace disc_block_detail {
constexpr size_t kGranule = 64;
constexpr size_t kGranules = 1 << 14;  // 1 MiB
alignas(64) inline u8 arena[kGranule * kGranules];
inline bool taken[kGranules];
inline const PCDataObjectRegistration registration(arena, sizeof arena, 0);
}  // namespace disc_block_detail

class DiscBlock {
public:
    explicit DiscBlock(size_t bytes) {
        using namespace disc_block_detail;
        count_ = bytes == 0 ? 1 : (bytes + kGranule - 1) / kGranule;
        for (size_t first = 0; first + count_ <= kGranules; first++) {
            size_t n = 0;
            while (n < count_ && !taken[first + n]) n++;
            if (n == count_) {
                first_ = first;
                for (size_t i = 0; i < count_; i++) taken[first + i] = true;
                std::memset(data(), 0, count_ * kGranule);
                return;
            }
            first += n;
        }
        std::abort();  // the tests ask more of it than it holds
    }
    ~DiscBlock() {
        for (size_t i = 0; i < count_; i++) disc_block_detail::taken[first_ + i] = false;
    }
    DiscBlock(const DiscBlock&) = delete;
    DiscBlock& operator=(const DiscBlock&) = delete;
    u8* data() const { return disc_block_detail::arena + first_ * disc_block_detail::kGranule; }

private:
    size_t first_ = 0;
    size_t count_ = 0;
};

// `n` values of T in a block of their own, used as an array.
template <typename T>
class DiscArray {
public:
    explicit DiscArray(size_t n) : block_(n * sizeof(T)), values_(reinterpret_cast<T*>(block_.data())) {}
    T& operator[](size_t i) const { return values_[i]; }
    T* get() const { return values_; }
    operator T*() const { return values_; }

private:
    DiscBlock block_;
    T* values_;
};

// Bytes a test writes into memory other tests share (the disc's stores),
// put back as they were when it goes.
class KeptBytes {
public:
    KeptBytes(void* at, size_t bytes) : at_(static_cast<u8*>(at)), bytes_(bytes), kept_(new u8[bytes]) {
        std::memcpy(kept_, at_, bytes_);
    }
    ~KeptBytes() {
        std::memcpy(at_, kept_, bytes_);
        delete[] kept_;
    }
    KeptBytes(const KeptBytes&) = delete;
    KeptBytes& operator=(const KeptBytes&) = delete;

private:
    u8* at_;
    size_t bytes_;
    u8* kept_;
};

}  // namespace pi_test
