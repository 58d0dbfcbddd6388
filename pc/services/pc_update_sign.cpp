// The release's checksum list is signed with Ed25519; the signature is
// checked with the system's libcrypto against the public key of the
// `update_key` setting before any checksum in the list is believed.
#include "pc_update_internal.h"

#include <openssl/evp.h>

#include <cstring>

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool pc_update_signature_ok(const u8* list, size_t list_length, const u8* sig, size_t sig_length,
                            const char* key_hex) {
    if (!list || !sig || sig_length != 64 || !key_hex || strlen(key_hex) != 64) return false;
    u8 key[32];
    for (int i = 0; i < 32; i++) {
        const int hi = hex_value(key_hex[2 * i]), lo = hex_value(key_hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        key[i] = static_cast<u8>(hi << 4 | lo);
    }
    EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, sizeof key);
    if (!pkey) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1 &&
              EVP_DigestVerify(ctx, sig, sig_length, list, list_length) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    return ok;
}
