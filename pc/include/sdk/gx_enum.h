// GX enumerations with the console's values. The texture and palette
// enumerations (formats, texture maps, wrap, filter, anisotropy) live with
// the texture objects in sdk/gx_texture.h.
#pragma once
#include "pc_types.h"

// Gives the numeric codes for the GX calls: vertex layout, matrices, lighting, texture coordinate
// generation, TEV stages, blending, fog and indirect textures. The values carry meaning, since
// many enums are bit masks, row numbers or codes built from smaller fields, so renumbering or
// reordering an entry changes what it selects. The enums are unscoped and several give one number
// to two names, so a value can be read only together with the parameter it was passed for. Entries
// without an explicit value count on from the one before, which makes their order part of the
// definition.
typedef u8 GXBool;
#define GX_FALSE ((GXBool)0)
#define GX_TRUE ((GXBool)1)
#define GX_DISABLE ((GXBool)0)
#define GX_ENABLE ((GXBool)1)

struct GXColor {
    u8 r, g, b, a;
};
// Signed 16-bit channels hold values below 0 and above 255, which GXColor cannot.
struct GXColorS10 {
    s16 r, g, b, a;
};

// The low three bits of each code are zero, leaving room for a GXVtxFmt: the draw command byte for
// triangles in format 2 is 0x90 | 2 = 0x92.
typedef enum _GXPrimitive {
    GX_QUADS = 0x80,
    GX_TRIANGLES = 0x90,
    GX_TRIANGLESTRIP = 0x98,
    GX_TRIANGLEFAN = 0xA0,
    GX_LINES = 0xA8,
    GX_LINESTRIP = 0xB0,
    GX_POINTS = 0xB8,
} GXPrimitive;

// The formats run from 0 to 7 and so fit in three bits; GX_MAX_VTXFMT is their count, 8, not a
// format.
typedef enum _GXVtxFmt {
    GX_VTXFMT0, GX_VTXFMT1, GX_VTXFMT2, GX_VTXFMT3,
    GX_VTXFMT4, GX_VTXFMT5, GX_VTXFMT6, GX_VTXFMT7,
    GX_MAX_VTXFMT,
} GXVtxFmt;

// The implicit entries must fill the gaps exactly: GX_VA_TEX7MTXIDX is 8, just below GX_VA_POS,
// and GX_VA_TEX7 is 20, just below GX_POS_MTX_ARRAY. GX_VA_NULL lies outside the range below
// GX_VA_MAX_ATTR, so it must not index a table of that size.
typedef enum _GXAttr {
    GX_VA_PNMTXIDX = 0,
    GX_VA_TEX0MTXIDX, GX_VA_TEX1MTXIDX, GX_VA_TEX2MTXIDX, GX_VA_TEX3MTXIDX,
    GX_VA_TEX4MTXIDX, GX_VA_TEX5MTXIDX, GX_VA_TEX6MTXIDX, GX_VA_TEX7MTXIDX,
    GX_VA_POS = 9,
    GX_VA_NRM = 10,
    GX_VA_CLR0 = 11,
    GX_VA_CLR1 = 12,
    GX_VA_TEX0 = 13, GX_VA_TEX1, GX_VA_TEX2, GX_VA_TEX3,
    GX_VA_TEX4, GX_VA_TEX5, GX_VA_TEX6, GX_VA_TEX7,
    GX_POS_MTX_ARRAY = 21,
    GX_NRM_MTX_ARRAY = 22,
    GX_TEX_MTX_ARRAY = 23,
    GX_LIGHT_ARRAY = 24,
    GX_VA_NBT = 25,
    GX_VA_MAX_ATTR = 26,
    GX_VA_NULL = 0xFF,
} GXAttr;

// GX_DIRECT puts the value itself in the vertex stream; the two index types put an 8-bit or 16-bit
// index into an array there instead.
typedef enum _GXAttrType {
    GX_NONE = 0,
    GX_DIRECT = 1,
    GX_INDEX8 = 2,
    GX_INDEX16 = 3,
} GXAttrType;

// The numbers restart for each kind of attribute, so 1 means XYZ for a position, NBT for a normal,
// RGBA for a colour and ST for a texture coordinate. The attribute must be known before the count
// is decoded.
typedef enum _GXCompCnt {
    GX_POS_XY = 0,
    GX_POS_XYZ = 1,
    GX_NRM_XYZ = 0,
    GX_NRM_NBT = 1,
    GX_NRM_NBT3 = 2,
    GX_CLR_RGB = 0,
    GX_CLR_RGBA = 1,
    GX_TEX_S = 0,
    GX_TEX_ST = 1,
} GXCompCnt;

// Two numberings share this enum: the first five are number types for positions, normals and
// texture coordinates, the last six are colour layouts. The value 3 is GX_S16 for a position but
// GX_RGBA4 for a colour.
typedef enum _GXCompType {
    GX_U8 = 0,
    GX_S8 = 1,
    GX_U16 = 2,
    GX_S16 = 3,
    GX_F32 = 4,
    GX_RGB565 = 0,
    GX_RGB8 = 1,
    GX_RGBX8 = 2,
    GX_RGBA4 = 3,
    GX_RGBA6 = 4,
    GX_RGBA8 = 5,
} GXCompType;

typedef enum _GXProjectionType {
    GX_PERSPECTIVE = 0,
    GX_ORTHOGRAPHIC = 1,
} GXProjectionType;

// Values are row numbers in matrix memory, not matrix numbers. A matrix takes three rows, so
// matrix n is 3 * n (GX_PNMTX4 = 12), and dividing by 3 gives back its number.
typedef enum _GXPosNrmMtx {
    GX_PNMTX0 = 0, GX_PNMTX1 = 3, GX_PNMTX2 = 6, GX_PNMTX3 = 9, GX_PNMTX4 = 12,
    GX_PNMTX5 = 15, GX_PNMTX6 = 18, GX_PNMTX7 = 21, GX_PNMTX8 = 24, GX_PNMTX9 = 27,
} GXPosNrmMtx;

// Continues the row numbering after GX_PNMTX9 (27 + 3 = 30): texture matrix n is 30 + 3 * n, so
// GX_TEXMTX5 is 45. GX_IDENTITY is the next step after GX_TEXMTX9.
typedef enum _GXTexMtx {
    GX_TEXMTX0 = 30, GX_TEXMTX1 = 33, GX_TEXMTX2 = 36, GX_TEXMTX3 = 39, GX_TEXMTX4 = 42,
    GX_TEXMTX5 = 45, GX_TEXMTX6 = 48, GX_TEXMTX7 = 51, GX_TEXMTX8 = 54, GX_TEXMTX9 = 57,
    GX_IDENTITY = 60,
} GXTexMtx;

// Matrix n is 64 + 3 * n, as in GX_PTTEXMTX10 = 94. The identity is 125 and breaks the step of
// three, which would give 124.
typedef enum _GXPTTexMtx {
    GX_PTTEXMTX0 = 64, GX_PTTEXMTX1 = 67, GX_PTTEXMTX2 = 70, GX_PTTEXMTX3 = 73,
    GX_PTTEXMTX4 = 76, GX_PTTEXMTX5 = 79, GX_PTTEXMTX6 = 82, GX_PTTEXMTX7 = 85,
    GX_PTTEXMTX8 = 88, GX_PTTEXMTX9 = 91, GX_PTTEXMTX10 = 94, GX_PTTEXMTX11 = 97,
    GX_PTTEXMTX12 = 100, GX_PTTEXMTX13 = 103, GX_PTTEXMTX14 = 106, GX_PTTEXMTX15 = 109,
    GX_PTTEXMTX16 = 112, GX_PTTEXMTX17 = 115, GX_PTTEXMTX18 = 118, GX_PTTEXMTX19 = 121,
    GX_PTIDENTITY = 125,
} GXPTTexMtx;

// The two values equal GX_TG_MTX3x4 and GX_TG_MTX2x4 of GXTexGenType.
typedef enum _GXTexMtxType {
    GX_MTX3x4 = 0,
    GX_MTX2x4 = 1,
} GXTexMtxType;

typedef enum _GXTexCoordID {
    GX_TEXCOORD0, GX_TEXCOORD1, GX_TEXCOORD2, GX_TEXCOORD3,
    GX_TEXCOORD4, GX_TEXCOORD5, GX_TEXCOORD6, GX_TEXCOORD7,
    GX_MAX_TEXCOORD = 8,
    GX_TEXCOORD_NULL = 0xFF,
} GXTexCoordID;

typedef enum _GXTexGenType {
    GX_TG_MTX3x4 = 0,
    GX_TG_MTX2x4 = 1,
    GX_TG_BUMP0 = 2, GX_TG_BUMP1, GX_TG_BUMP2, GX_TG_BUMP3,
    GX_TG_BUMP4, GX_TG_BUMP5, GX_TG_BUMP6, GX_TG_BUMP7,
    GX_TG_SRTG = 10,
} GXTexGenType;

// Only seven generated coordinates can be named as a source; GX_TG_TEXCOORD6 is 18 and
// GX_TG_COLOR0 follows at 19.
typedef enum _GXTexGenSrc {
    GX_TG_POS = 0,
    GX_TG_NRM = 1,
    GX_TG_BINRM = 2,
    GX_TG_TANGENT = 3,
    GX_TG_TEX0 = 4, GX_TG_TEX1, GX_TG_TEX2, GX_TG_TEX3,
    GX_TG_TEX4, GX_TG_TEX5, GX_TG_TEX6, GX_TG_TEX7,
    GX_TG_TEXCOORD0 = 12, GX_TG_TEXCOORD1, GX_TG_TEXCOORD2, GX_TG_TEXCOORD3,
    GX_TG_TEXCOORD4, GX_TG_TEXCOORD5, GX_TG_TEXCOORD6,
    GX_TG_COLOR0 = 19,
    GX_TG_COLOR1 = 20,
} GXTexGenSrc;

// Codes 4 and 5 name a colour channel together with its alpha channel, so code that keeps separate
// state has to apply them to two channels: GX_COLOR1A1 stands for GX_COLOR1 and GX_ALPHA1.
typedef enum _GXChannelID {
    GX_COLOR0 = 0,
    GX_COLOR1 = 1,
    GX_ALPHA0 = 2,
    GX_ALPHA1 = 3,
    GX_COLOR0A0 = 4,
    GX_COLOR1A1 = 5,
    GX_COLOR_ZERO = 6,
    GX_ALPHA_BUMP = 7,
    GX_ALPHA_BUMPN = 8,
    GX_COLOR_NULL = 0xFF,
} GXChannelID;

typedef enum _GXColorSrc {
    GX_SRC_REG = 0,
    GX_SRC_VTX = 1,
} GXColorSrc;

typedef enum _GXDiffuseFn {
    GX_DF_NONE = 0,
    GX_DF_SIGN = 1,
    GX_DF_CLAMP = 2,
} GXDiffuseFn;

// "None" is 2 here, so a zeroed field selects GX_AF_SPEC rather than no attenuation.
typedef enum _GXAttnFn {
    GX_AF_SPEC = 0,
    GX_AF_SPOT = 1,
    GX_AF_NONE = 2,
} GXAttnFn;

// One bit per light, so lights combine with OR: GX_LIGHT0 | GX_LIGHT3 = 0x09. Light n is 1 << n;
// the value is not an index.
typedef enum _GXLightID {
    GX_LIGHT0 = 0x01,
    GX_LIGHT1 = 0x02,
    GX_LIGHT2 = 0x04,
    GX_LIGHT3 = 0x08,
    GX_LIGHT4 = 0x10,
    GX_LIGHT5 = 0x20,
    GX_LIGHT6 = 0x40,
    GX_LIGHT7 = 0x80,
    GX_MAX_LIGHT = 0x100,
    GX_LIGHT_NULL = 0,
} GXLightID;

typedef enum _GXSpotFn {
    GX_SP_OFF, GX_SP_FLAT, GX_SP_COS, GX_SP_COS2, GX_SP_SHARP, GX_SP_RING1, GX_SP_RING2,
} GXSpotFn;

typedef enum _GXDistAttnFn {
    GX_DA_OFF, GX_DA_GENTLE, GX_DA_MEDIUM, GX_DA_STEEP,
} GXDistAttnFn;

typedef enum _GXTevStageID {
    GX_TEVSTAGE0, GX_TEVSTAGE1, GX_TEVSTAGE2, GX_TEVSTAGE3,
    GX_TEVSTAGE4, GX_TEVSTAGE5, GX_TEVSTAGE6, GX_TEVSTAGE7,
    GX_TEVSTAGE8, GX_TEVSTAGE9, GX_TEVSTAGE10, GX_TEVSTAGE11,
    GX_TEVSTAGE12, GX_TEVSTAGE13, GX_TEVSTAGE14, GX_TEVSTAGE15,
    GX_MAX_TEVSTAGE = 16,
} GXTevStageID;

typedef enum _GXTevMode {
    GX_MODULATE = 0,
    GX_DECAL = 1,
    GX_BLEND = 2,
    GX_REPLACE = 3,
    GX_PASSCLR = 4,
} GXTevMode;

// Up to 11 the even codes are colours and the following odd codes the alpha of the same source, as
// in GX_CC_TEXC = 8 and GX_CC_TEXA = 9.
typedef enum _GXTevColorArg {
    GX_CC_CPREV = 0, GX_CC_APREV = 1,
    GX_CC_C0 = 2, GX_CC_A0 = 3,
    GX_CC_C1 = 4, GX_CC_A1 = 5,
    GX_CC_C2 = 6, GX_CC_A2 = 7,
    GX_CC_TEXC = 8, GX_CC_TEXA = 9,
    GX_CC_RASC = 10, GX_CC_RASA = 11,
    GX_CC_ONE = 12, GX_CC_HALF = 13,
    GX_CC_KONST = 14, GX_CC_ZERO = 15,
} GXTevColorArg;

// Numbered apart from GXTevColorArg, so the two cannot be exchanged: zero is 7 here and 15 there.
typedef enum _GXTevAlphaArg {
    GX_CA_APREV = 0,
    GX_CA_A0 = 1,
    GX_CA_A1 = 2,
    GX_CA_A2 = 3,
    GX_CA_TEXA = 4,
    GX_CA_RASA = 5,
    GX_CA_KONST = 6,
    GX_CA_ZERO = 7,
} GXTevAlphaArg;

// Bit 3 marks a comparison, and the lowest bit then picks greater-than (0) or equal (1). Codes 14
// and 15 are shared: they compare RGB8 in a colour operation and A8 in an alpha operation, so one
// switch cannot have both names as cases.
typedef enum _GXTevOp {
    GX_TEV_ADD = 0,
    GX_TEV_SUB = 1,
    GX_TEV_COMP_R8_GT = 8,
    GX_TEV_COMP_R8_EQ = 9,
    GX_TEV_COMP_GR16_GT = 10,
    GX_TEV_COMP_GR16_EQ = 11,
    GX_TEV_COMP_BGR24_GT = 12,
    GX_TEV_COMP_BGR24_EQ = 13,
    GX_TEV_COMP_RGB8_GT = 14,
    GX_TEV_COMP_RGB8_EQ = 15,
    GX_TEV_COMP_A8_GT = 14,
    GX_TEV_COMP_A8_EQ = 15,
} GXTevOp;

typedef enum _GXTevBias {
    GX_TB_ZERO = 0,
    GX_TB_ADDHALF = 1,
    GX_TB_SUBHALF = 2,
    GX_MAX_TEVBIAS = 3,
} GXTevBias;

// The first three codes work as left shifts, but 3 halves the result instead of multiplying it by
// 8.
typedef enum _GXTevScale {
    GX_CS_SCALE_1 = 0,
    GX_CS_SCALE_2 = 1,
    GX_CS_SCALE_4 = 2,
    GX_CS_DIVIDE_2 = 3,
    GX_MAX_TEVSCALE = 4,
} GXTevScale;

// The previous-stage register comes first, so GX_TEVREGn is n + 1.
typedef enum _GXTevRegID {
    GX_TEVPREV = 0,
    GX_TEVREG0 = 1,
    GX_TEVREG1 = 2,
    GX_TEVREG2 = 3,
    GX_MAX_TEVREG = 4,
} GXTevRegID;

typedef enum _GXTevKColorID {
    GX_KCOLOR0, GX_KCOLOR1, GX_KCOLOR2, GX_KCOLOR3, GX_MAX_KCOLOR,
} GXTevKColorID;

// Codes 0 to 7 are the fractions (8 - code) / 8, with the reduced names as aliases: 0x02 is both
// 6/8 and 3/4. From 0x10 on a code is 0x10 + 4 * component + register, so blue (2) of K2 is 0x10 +
// 8 + 2 = 0x1A.
typedef enum _GXTevKColorSel {
    GX_TEV_KCSEL_8_8 = 0x00, GX_TEV_KCSEL_7_8 = 0x01, GX_TEV_KCSEL_6_8 = 0x02,
    GX_TEV_KCSEL_5_8 = 0x03, GX_TEV_KCSEL_4_8 = 0x04, GX_TEV_KCSEL_3_8 = 0x05,
    GX_TEV_KCSEL_2_8 = 0x06, GX_TEV_KCSEL_1_8 = 0x07,
    GX_TEV_KCSEL_1 = 0x00, GX_TEV_KCSEL_3_4 = 0x02, GX_TEV_KCSEL_1_2 = 0x04, GX_TEV_KCSEL_1_4 = 0x06,
    GX_TEV_KCSEL_K0 = 0x0C, GX_TEV_KCSEL_K1 = 0x0D, GX_TEV_KCSEL_K2 = 0x0E, GX_TEV_KCSEL_K3 = 0x0F,
    GX_TEV_KCSEL_K0_R = 0x10, GX_TEV_KCSEL_K1_R = 0x11, GX_TEV_KCSEL_K2_R = 0x12, GX_TEV_KCSEL_K3_R = 0x13,
    GX_TEV_KCSEL_K0_G = 0x14, GX_TEV_KCSEL_K1_G = 0x15, GX_TEV_KCSEL_K2_G = 0x16, GX_TEV_KCSEL_K3_G = 0x17,
    GX_TEV_KCSEL_K0_B = 0x18, GX_TEV_KCSEL_K1_B = 0x19, GX_TEV_KCSEL_K2_B = 0x1A, GX_TEV_KCSEL_K3_B = 0x1B,
    GX_TEV_KCSEL_K0_A = 0x1C, GX_TEV_KCSEL_K1_A = 0x1D, GX_TEV_KCSEL_K2_A = 0x1E, GX_TEV_KCSEL_K3_A = 0x1F,
} GXTevKColorSel;

// Same codes as GXTevKColorSel, except that 0x0C to 0x0F are absent: a whole colour cannot feed
// the single alpha value.
typedef enum _GXTevKAlphaSel {
    GX_TEV_KASEL_8_8 = 0x00, GX_TEV_KASEL_7_8 = 0x01, GX_TEV_KASEL_6_8 = 0x02,
    GX_TEV_KASEL_5_8 = 0x03, GX_TEV_KASEL_4_8 = 0x04, GX_TEV_KASEL_3_8 = 0x05,
    GX_TEV_KASEL_2_8 = 0x06, GX_TEV_KASEL_1_8 = 0x07,
    GX_TEV_KASEL_1 = 0x00, GX_TEV_KASEL_3_4 = 0x02, GX_TEV_KASEL_1_2 = 0x04, GX_TEV_KASEL_1_4 = 0x06,
    GX_TEV_KASEL_K0_R = 0x10, GX_TEV_KASEL_K1_R = 0x11, GX_TEV_KASEL_K2_R = 0x12, GX_TEV_KASEL_K3_R = 0x13,
    GX_TEV_KASEL_K0_G = 0x14, GX_TEV_KASEL_K1_G = 0x15, GX_TEV_KASEL_K2_G = 0x16, GX_TEV_KASEL_K3_G = 0x17,
    GX_TEV_KASEL_K0_B = 0x18, GX_TEV_KASEL_K1_B = 0x19, GX_TEV_KASEL_K2_B = 0x1A, GX_TEV_KASEL_K3_B = 0x1B,
    GX_TEV_KASEL_K0_A = 0x1C, GX_TEV_KASEL_K1_A = 0x1D, GX_TEV_KASEL_K2_A = 0x1E, GX_TEV_KASEL_K3_A = 0x1F,
} GXTevKAlphaSel;

typedef enum _GXTevSwapSel {
    GX_TEV_SWAP0, GX_TEV_SWAP1, GX_TEV_SWAP2, GX_TEV_SWAP3, GX_MAX_TEVSWAP,
} GXTevSwapSel;

typedef enum _GXTevColorChan {
    GX_CH_RED = 0,
    GX_CH_GREEN = 1,
    GX_CH_BLUE = 2,
    GX_CH_ALPHA = 3,
} GXTevColorChan;

// The codes are sums of less (1), equal (2) and greater (4): GX_LEQUAL is 1 + 2 = 3 and GX_NEQUAL
// is 1 + 4 = 5.
typedef enum _GXCompare {
    GX_NEVER = 0,
    GX_LESS = 1,
    GX_EQUAL = 2,
    GX_LEQUAL = 3,
    GX_GREATER = 4,
    GX_NEQUAL = 5,
    GX_GEQUAL = 6,
    GX_ALWAYS = 7,
} GXCompare;

typedef enum _GXAlphaOp {
    GX_AOP_AND = 0,
    GX_AOP_OR = 1,
    GX_AOP_XOR = 2,
    GX_AOP_XNOR = 3,
    GX_MAX_ALPHAOP = 4,
} GXAlphaOp;

typedef enum _GXBlendMode {
    GX_BM_NONE = 0,
    GX_BM_BLEND = 1,
    GX_BM_LOGIC = 2,
    GX_BM_SUBTRACT = 3,
    GX_MAX_BLENDMODE = 4,
} GXBlendMode;

// Codes 2 and 3 depend on their position: as a source factor they mean the destination colour, as
// a destination factor the source colour. The aliases at the end only name that other reading.
typedef enum _GXBlendFactor {
    GX_BL_ZERO = 0,
    GX_BL_ONE = 1,
    GX_BL_SRCCLR = 2,
    GX_BL_INVSRCCLR = 3,
    GX_BL_SRCALPHA = 4,
    GX_BL_INVSRCALPHA = 5,
    GX_BL_DSTALPHA = 6,
    GX_BL_INVDSTALPHA = 7,
    GX_BL_DSTCLR = GX_BL_SRCCLR,
    GX_BL_INVDSTCLR = GX_BL_INVSRCCLR,
} GXBlendFactor;

// The order matches OpenGL's logic operations counted from GL_CLEAR: GX_LO_XOR is 6 and GL_XOR is
// GL_CLEAR + 6.
typedef enum _GXLogicOp {
    GX_LO_CLEAR, GX_LO_AND, GX_LO_REVAND, GX_LO_COPY,
    GX_LO_INVAND, GX_LO_NOOP, GX_LO_XOR, GX_LO_OR,
    GX_LO_NOR, GX_LO_EQUIV, GX_LO_INV, GX_LO_REVOR,
    GX_LO_INVCOPY, GX_LO_INVOR, GX_LO_NAND, GX_LO_SET,
} GXLogicOp;

typedef enum _GXCullMode {
    GX_CULL_NONE = 0,
    GX_CULL_FRONT = 1,
    GX_CULL_BACK = 2,
    GX_CULL_ALL = 3,
} GXCullMode;

// Bit 3 marks the orthographic types and the low three bits give the curve: GX_FOG_PERSP_EXP2
// (0x05) with 0x08 added is GX_FOG_ORTHO_EXP2 (0x0D). The short names mean the perspective types.
typedef enum _GXFogType {
    GX_FOG_NONE = 0x00,
    GX_FOG_PERSP_LIN = 0x02,
    GX_FOG_PERSP_EXP = 0x04,
    GX_FOG_PERSP_EXP2 = 0x05,
    GX_FOG_PERSP_REVEXP = 0x06,
    GX_FOG_PERSP_REVEXP2 = 0x07,
    GX_FOG_ORTHO_LIN = 0x0A,
    GX_FOG_ORTHO_EXP = 0x0C,
    GX_FOG_ORTHO_EXP2 = 0x0D,
    GX_FOG_ORTHO_REVEXP = 0x0E,
    GX_FOG_ORTHO_REVEXP2 = 0x0F,
    GX_FOG_LIN = GX_FOG_PERSP_LIN,
    GX_FOG_EXP = GX_FOG_PERSP_EXP,
    GX_FOG_EXP2 = GX_FOG_PERSP_EXP2,
    GX_FOG_REVEXP = GX_FOG_PERSP_REVEXP,
    GX_FOG_REVEXP2 = GX_FOG_PERSP_REVEXP2,
} GXFogType;

typedef enum _GXIndTexStageID {
    GX_INDTEXSTAGE0, GX_INDTEXSTAGE1, GX_INDTEXSTAGE2, GX_INDTEXSTAGE3,
    GX_MAX_INDTEXSTAGE,
} GXIndTexStageID;

typedef enum _GXIndTexFormat {
    GX_ITF_8, GX_ITF_5, GX_ITF_4, GX_ITF_3, GX_MAX_ITFORMAT,
} GXIndTexFormat;

// One bit per coordinate, S = 1, T = 2 and U = 4, which is why GX_ITB_U comes after GX_ITB_ST:
// GX_ITB_SU is 1 + 4 = 5.
typedef enum _GXIndTexBiasSel {
    GX_ITB_NONE, GX_ITB_S, GX_ITB_T, GX_ITB_ST, GX_ITB_U, GX_ITB_SU, GX_ITB_TU, GX_ITB_STU,
    GX_MAX_ITBIAS,
} GXIndTexBiasSel;

typedef enum _GXIndTexAlphaSel {
    GX_ITBA_OFF, GX_ITBA_S, GX_ITBA_T, GX_ITBA_U, GX_MAX_ITBALPHA,
} GXIndTexAlphaSel;

// The low two bits hold the matrix number plus one, and 4 or 8 is added for the S or T variants:
// GX_ITM_T1 is 8 + 2 = 10. The values 4 and 8 would name no matrix and are left out.
typedef enum _GXIndTexMtxID {
    GX_ITM_OFF = 0,
    GX_ITM_0 = 1,
    GX_ITM_1 = 2,
    GX_ITM_2 = 3,
    GX_ITM_S0 = 5,
    GX_ITM_S1 = 6,
    GX_ITM_S2 = 7,
    GX_ITM_T0 = 9,
    GX_ITM_T1 = 10,
    GX_ITM_T2 = 11,
} GXIndTexMtxID;

// Codes 1 to 5 halve the wrap size from 256 down to 16; code 6 leaves that pattern and means 0.
typedef enum _GXIndTexWrap {
    GX_ITW_OFF, GX_ITW_256, GX_ITW_128, GX_ITW_64, GX_ITW_32, GX_ITW_16, GX_ITW_0,
    GX_MAX_ITWRAP,
} GXIndTexWrap;

// The code is the base-2 logarithm of the number in the name, as in GX_ITS_16 = 4.
typedef enum _GXIndTexScale {
    GX_ITS_1, GX_ITS_2, GX_ITS_4, GX_ITS_8, GX_ITS_16, GX_ITS_32, GX_ITS_64, GX_ITS_128, GX_ITS_256,
    GX_MAX_ITSCALE,
} GXIndTexScale;

typedef enum _GXPixelFmt {
    GX_PF_RGB8_Z24, GX_PF_RGBA6_Z24, GX_PF_RGB565_Z16, GX_PF_Z24,
    GX_PF_Y8, GX_PF_U8, GX_PF_V8, GX_PF_YUV420,
} GXPixelFmt;

typedef enum _GXZFmt16 {
    GX_ZC_LINEAR, GX_ZC_NEAR, GX_ZC_MID, GX_ZC_FAR,
} GXZFmt16;

typedef enum _GXZTexOp {
    GX_ZT_DISABLE, GX_ZT_ADD, GX_ZT_REPLACE, GX_MAX_ZTEXOP,
} GXZTexOp;

// Enabled is 0 here, the reverse of GX_ENABLE, so a GXBool must not be passed in its place.
typedef enum _GXClipMode {
    GX_CLIP_ENABLE = 0,
    GX_CLIP_DISABLE = 1,
} GXClipMode;

// Top and bottom are separate bits, and both together are 3.
typedef enum _GXFBClamp {
    GX_CLAMP_NONE = 0,
    GX_CLAMP_TOP = 1,
    GX_CLAMP_BOTTOM = 2,
} GXFBClamp;

typedef enum _GXTexOffset {
    GX_TO_ZERO, GX_TO_SIXTEENTH, GX_TO_EIGHTH, GX_TO_FOURTH, GX_TO_HALF, GX_TO_ONE,
    GX_MAX_TEXOFFSET,
} GXTexOffset;

typedef enum _GXGamma {
    GX_GM_1_0, GX_GM_1_7, GX_GM_2_2,
} GXGamma;
