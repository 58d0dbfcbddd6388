// GX texture objects, palette (TLUT) objects and the calls that fill and load
// them, with the SDK's enumeration values.
#pragma once
#include "pc_types.h"

// Repeating an identical typedef is allowed, so the other GX headers may
// declare GXBool too.
typedef u8 GXBool;

enum GXTexFmt {
    GX_TF_I4 = 0x0,
    GX_TF_I8 = 0x1,
    GX_TF_IA4 = 0x2,
    GX_TF_IA8 = 0x3,
    GX_TF_RGB565 = 0x4,
    GX_TF_RGB5A3 = 0x5,
    GX_TF_RGBA8 = 0x6,
    GX_TF_CMPR = 0xE,
    GX_TF_Z24X8 = 0x16,
};

enum GXCITexFmt {
    GX_TF_C4 = 0x8,
    GX_TF_C8 = 0x9,
    GX_TF_C14X2 = 0xA,
};

enum GXTlutFmt {
    GX_TL_IA8 = 0x0,
    GX_TL_RGB565 = 0x1,
    GX_TL_RGB5A3 = 0x2,
};

enum GXTlut {
    GX_TLUT0 = 0, GX_TLUT1, GX_TLUT2, GX_TLUT3, GX_TLUT4, GX_TLUT5, GX_TLUT6, GX_TLUT7,
    GX_TLUT8, GX_TLUT9, GX_TLUT10, GX_TLUT11, GX_TLUT12, GX_TLUT13, GX_TLUT14, GX_TLUT15,
};

enum GXTexMapID {
    GX_TEXMAP0 = 0, GX_TEXMAP1, GX_TEXMAP2, GX_TEXMAP3,
    GX_TEXMAP4, GX_TEXMAP5, GX_TEXMAP6, GX_TEXMAP7,
    GX_MAX_TEXMAP,
    GX_TEXMAP_NULL = 0xFF,
    GX_TEX_DISABLE = 0x100,
};

enum GXTexWrapMode {
    GX_CLAMP = 0,
    GX_REPEAT = 1,
    GX_MIRROR = 2,
    GX_MAX_TEXWRAPMODE,
};

enum GXTexFilter {
    GX_NEAR = 0,
    GX_LINEAR = 1,
    GX_NEAR_MIP_NEAR = 2,
    GX_LIN_MIP_NEAR = 3,
    GX_NEAR_MIP_LIN = 4,
    GX_LIN_MIP_LIN = 5,
};

enum GXAnisotropy {
    GX_ANISO_1 = 0,
    GX_ANISO_2 = 1,
    GX_ANISO_4 = 2,
    GX_MAX_ANISOTROPY,
};

// The game keeps these in its own records; the GX layer fills and reads them.
struct GXTexObj {
    u32 unused;        // always zero
    s32 width;         // texels, from 16-bit arguments
    s32 height;
    s32 format;        // GXTexFmt or GXCITexFmt
    s32 wrap_s;        // GXTexWrapMode
    s32 wrap_t;
    s32 mipmap;        // stored, not used
    s32 min_filter;    // GXTexFilter; only this one picks the sampling
    s32 mag_filter;
    f32 min_lod;       // stored, not used
    f32 max_lod;
    f32 lod_bias;
    s32 bias_clamp;    // stored, not used
    s32 edge_lod;
    s32 max_aniso;
    s32 handle;        // back-end texture this object was last bound as
    s32 ci_format;     // colour-indexed objects: a copy of the format
    s32 tlut_name;     // colour-indexed objects: palette slot 0-15
    void* data;        // the texels in the console's layout
};

struct GXTlutObj {
    void* data;        // 16-bit palette entries
    s32 format;        // GXTlutFmt
    s32 count;         // entries, from a 16-bit argument
};

void GXInitTexObj(GXTexObj* obj, void* image, u16 width, u16 height, GXTexFmt format,
                  GXTexWrapMode wrap_s, GXTexWrapMode wrap_t, GXBool mipmap);
void GXInitTexObjCI(GXTexObj* obj, void* image, u16 width, u16 height, GXCITexFmt format,
                    GXTexWrapMode wrap_s, GXTexWrapMode wrap_t, GXBool mipmap, u32 tlut_name);
void GXInitTexObjLOD(GXTexObj* obj, GXTexFilter min_filter, GXTexFilter mag_filter, f32 min_lod,
                     f32 max_lod, f32 lod_bias, GXBool bias_clamp, GXBool edge_lod,
                     GXAnisotropy max_aniso);
void GXInitTlutObj(GXTlutObj* obj, void* lut, GXTlutFmt format, u16 count);
void GXLoadTlut(GXTlutObj* obj, u32 tlut_name);
void GXLoadTexObj(GXTexObj* obj, GXTexMapID map);
// Nothing to do: the texture cache notices changed data by hashing it.
void GXInvalidateTexAll(void);
