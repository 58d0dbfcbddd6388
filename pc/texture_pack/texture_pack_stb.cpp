// stb_image built for the texture packs' PNG files only, with the same side
// limit as DDS files so that no header can ask for a huge allocation.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "texture_pack_internal.h"

// Decodes a PNG held in memory to RGBA8; null on failure (free with
// pc_tp_png_free).
unsigned char* pc_tp_png_decode(const unsigned char* data, int size, int* width, int* height) {
    int channels = 0;
    return stbi_load_from_memory(data, size, width, height, &channels, 4);
}

void pc_tp_png_free(unsigned char* pixels) { stbi_image_free(pixels); }
