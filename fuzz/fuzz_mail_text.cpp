// Fuzzes the reading of stored letter text: the input is taken once as a
// text area in 8-bit or 9-bit form (in a buffer of exactly its size, with as
// many codes as it can hold) and once as a whole letter read by the letter
// board into its 16-bit work copy. Whatever is read must store again and
// read back to the same codes; any read past the bytes is caught by the
// sanitizers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "message/m_txt.h"
#include "submenu/m_board_ovl.h"
#include "villagers/m_mail.h"

namespace {

constexpr size_t kMaxInput = 512;

// As many codes as the bytes can hold in the form they begin with.
int32_t codes_in(const uint8_t* data, size_t size) {
    if (size >= 2 && data[0] == mTxt_MARK_CODE && data[1] == mTxt_MARK_9BIT) {
        int32_t n = 0;
        while (mTxt_9bit_size(n + 1) <= static_cast<int32_t>(size)) n++;
        return n;
    }
    return static_cast<int32_t>(size);
}

void check_text(const uint8_t* data, size_t size) {
    const int32_t n = codes_in(data, size);
    if (n <= 0) return;
    std::vector<uint8_t> src(data, data + size);
    std::vector<u16> codes(static_cast<size_t>(n));
    mTxt_conv_16bit(src.data(), codes.data(), n);
    for (u16 c : codes) {
        if (c > 0x1FF) abort();
    }
    const int32_t capacity = mTxt_9bit_size(n) > n ? mTxt_9bit_size(n) : n;
    std::vector<uint8_t> stored(static_cast<size_t>(capacity));
    if (mTxt_conv_9or8bit(codes.data(), stored.data(), n, capacity) < 0) abort();
    std::vector<u16> again(static_cast<size_t>(n));
    mTxt_conv_16bit(stored.data(), again.data(), n);
    if (again != codes) abort();
}

bool same_texts(const MailW& a, const MailW& b) {
    return std::memcmp(a.header, b.header, sizeof(a.header)) == 0 &&
           std::memcmp(a.body, b.body, sizeof(a.body)) == 0 &&
           std::memcmp(a.footer, b.footer, sizeof(a.footer)) == 0;
}

void check_letter(const uint8_t* data, size_t size) {
    // The letter in a block of exactly its size.
    auto* mail = static_cast<Mail*>(std::malloc(sizeof(Mail)));
    std::memset(mail, 0, sizeof(Mail));
    std::memcpy(mail, data, size < sizeof(Mail) ? size : sizeof(Mail));
    MailW work;
    mMl_conv_MlP2MlW(mail, &work);
    (void)mMlW_strlen(work.body, mMlW_BODY_LEN, ' ');
    (void)mMlW_strlen(work.footer, mMlW_FOOTER_LEN, ' ');
    Mail stored;
    if (!mMl_conv_MlW2MlP(&work, &stored)) abort();
    MailW back;
    mMl_conv_MlP2MlW(&stored, &back);
    if (!same_texts(work, back)) abort();
    std::free(mail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    check_text(data, size);
    check_letter(data, size);
    return 0;
}
