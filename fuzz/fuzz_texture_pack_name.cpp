// Fuzzes the parser of replacement image names.
#include "texture_pack_internal.h"

#include <string>

// Traps when a name that parses gives a width or height outside 1 to 1024; the string supplies the
// closing zero.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    PCTexturePackName n;
    if (pc_tp_parse_name(name.c_str(), &n) && (n.width < 1 || n.width > 1024 || n.height < 1 || n.height > 1024))
        __builtin_trap();
    return 0;
}
