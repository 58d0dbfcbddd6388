// GX vertex stage: transform, colour pass-through, normal, the two texture
// coordinate generators and the fog depth. Written against the prelude's
// macros so that the same text builds as the uber program (configuration
// read at run time) and as specialised programs (configuration baked in).

VS_IN(0) vec3 a_position;
VS_IN(1) vec3 a_normal;
VS_IN(2) vec4 a_color0;
VS_IN(3) vec2 a_texcoord0;

VARYING_OUT(0) vec4 v_color;
VARYING_OUT(1) vec2 v_texcoord0;
VARYING_OUT(2) vec2 v_texcoord1;
VARYING_OUT(3) vec3 v_normal;
VARYING_OUT(4) float v_fog_z;

// 0-3 projection columns, 4-7 model-view columns, 8-10 normal matrix
// columns, 11-12 rows 0-1 of generator 0's matrix, 13-14 of generator 1's.
DATA_BLOCK(0, GXVert, vec4, gx_vert, 15);
DATA_BLOCK(2, GXCfg, ivec4, gx_cfg, GX_CFG_VEC4S);

#if GX_UBER
// What the uber program's pixels read of the blocks most, handed on flat: a
// software renderer reads a block for every pixel on its own, but a flat
// input once a triangle. The TEV registers, the constant colours, the
// stages' packed words and the packed swap tables, each stage's constant
// colour and alpha as its selections choose them.
DATA_BLOCK(1, GXFrag, vec4, gx_frag, 35);
flat VARYING_OUT(5) vec4 u_reg0;
flat VARYING_OUT(6) vec4 u_reg1;
flat VARYING_OUT(7) vec4 u_reg2;
flat VARYING_OUT(8) vec4 u_reg3;
flat VARYING_OUT(9) vec4 u_k0;
flat VARYING_OUT(10) vec4 u_k1;
flat VARYING_OUT(11) vec4 u_k2;
flat VARYING_OUT(12) vec4 u_k3;
flat VARYING_OUT(13) ivec4 u_ins;
flat VARYING_OUT(14) ivec4 u_ops;
flat VARYING_OUT(15) ivec4 u_misc;  // swaps, stage count, indirect, the flags below
flat VARYING_OUT(16) vec4 u_mat;
flat VARYING_OUT(17) vec4 u_amb;
flat VARYING_OUT(18) vec4 u_fog;
flat VARYING_OUT(19) vec4 u_refs;  // alpha references, fog start and end
flat VARYING_OUT(20) ivec4 u_ind;   // each stage's indirect words, packed below
flat VARYING_OUT(21) vec4 u_row0_0;  // rows 0 and 1 of the three indirect matrices
flat VARYING_OUT(22) vec4 u_row0_1;
flat VARYING_OUT(23) vec4 u_row0_2;
flat VARYING_OUT(24) vec4 u_row1_0;
flat VARYING_OUT(25) vec4 u_row1_1;
flat VARYING_OUT(26) vec4 u_row1_2;

// A stage's indirect words in one, each in the range the pixel stage reads
// it in: bit 0 the second indirect stage, 1-4 the matrix (4 for one that
// moves by nothing), 5-7 the bias, 8-10 and 11-13 the wraps (0 for none),
// 14 adding the previous offset.
int indirect_word(int s) {
    ivec4 w = gx_cfg[GX_CFG_STAGE_VEC4 + 8 * s + 6];
    ivec2 w2 = gx_cfg[GX_CFG_STAGE_VEC4 + 8 * s + 7].xy;
    int imtx = w.y == 0 ? 0 : ((w.y >= 1 && w.y <= 11 && (w.y & 3) != 0) ? w.y : 4);
    int wrap_s = (w.w >= 1 && w.w <= 6) ? w.w : 0;
    int wrap_t = (w2.x >= 1 && w2.x <= 6) ? w2.x : 0;
    return (w.x != 0 ? 1 : 0) | (imtx << 1) | ((w.z & 7) << 5) | (wrap_s << 8) | (wrap_t << 11) | (w2.y != 0 ? 1 << 14 : 0);
}

// A stage's constant colour and alpha from the selections in its packed
// word, by the rules of the pixel stage's konst_color and konst_alpha
// (the same arithmetic, so the same values).
float channel(vec4 c, int i) {
    bool b1 = (i & 1) != 0;
    return (i & 2) != 0 ? (b1 ? c.w : c.z) : (b1 ? c.y : c.x);
}

vec4 stage_konst(int ops) {
    int kcsel = (ops >> 16) & 31, kasel = (ops >> 21) & 31;
    vec4 k = gx_frag[4 + (kcsel & 3)];
    vec3 picked = kcsel < 16 ? k.rgb : vec3(channel(k, min((kcsel - 16) >> 2, 3)));
    vec3 kc = kcsel < 8 ? vec3(float(8 - kcsel) / 8.0) : (kcsel < 12 ? vec3(0.0) : picked);
    float pa = channel(gx_frag[4 + (kasel & 3)], min((kasel - 16) >> 2, 3));
    float ka = kasel < 8 ? float(8 - kasel) / 8.0 : (kasel < 16 ? 0.0 : pa);
    return vec4(kc, ka);
}

// The channel, alpha compare and fog words in one: bits 0-6 channel on,
// lighting, material and ambient from the vertex, alpha lighting, alpha
// material from the vertex, fog; 8-10 and 11-13 the compares, 14-15 their
// combination, 16-23 the light mask.
int global_flags() {
    return (C_NUM_CHANS != 0 ? 1 : 0) | (C_LIGHTING != 0 ? 2 : 0) | (C_MAT_SRC != 0 ? 4 : 0)
         | (C_AMB_SRC != 0 ? 8 : 0) | (C_ALPHA_LIGHTING != 0 ? 16 : 0) | (C_ALPHA_MAT_SRC != 0 ? 32 : 0)
         | (C_FOG != 0 ? 64 : 0) | ((C_ACMP0 & 7) << 8) | ((C_ACMP1 & 7) << 11) | ((C_AOP & 3) << 14)
         | ((C_LIGHT_MASK & 255) << 16);
}
#endif

vec2 texgen(int from_normal, int use_matrix, vec4 row0, vec4 row1) {
    vec4 src = (from_normal == 1) ? vec4(v_normal, 1.0) : vec4(a_texcoord0, 0.0, 1.0);
    if (use_matrix != 0) return vec2(dot(row0, src), dot(row1, src));
    return src.xy;
}

void main() {
    mat4 proj = mat4(gx_vert[0], gx_vert[1], gx_vert[2], gx_vert[3]);
    mat4 model_view = mat4(gx_vert[4], gx_vert[5], gx_vert[6], gx_vert[7]);
    mat3 normal_mtx = mat3(gx_vert[8].xyz, gx_vert[9].xyz, gx_vert[10].xyz);

    vec4 eye = model_view * vec4(a_position, 1.0);
    vec4 clip = proj * eye;
    v_fog_z = -eye.z;

    v_color = a_color0;
    // A zero normal (vertices that never had one) stays zero instead of
    // turning into NaN.
    vec3 n = normal_mtx * a_normal;
    float len2 = dot(n, n);
    v_normal = len2 > 0.0 ? n * inversesqrt(len2) : vec3(0.0);

    v_texcoord0 = texgen(C_TEXGEN0, C_TEXMTX0, gx_vert[11], gx_vert[12]);
    v_texcoord1 = texgen(C_TEXGEN1, C_TEXMTX1, gx_vert[13], gx_vert[14]);

#ifdef CLIP_DEPTH_ZERO_ONE
    clip.z = (clip.z + clip.w) * 0.5;
#endif
#ifdef CLIP_FLIP_Y
    clip.y = -clip.y;
    gl_PointSize = 1.0;
#endif
    gl_Position = clip;
#if GX_UBER
    u_reg0 = gx_frag[0]; u_reg1 = gx_frag[1]; u_reg2 = gx_frag[2]; u_reg3 = gx_frag[3];
    int b = GX_CFG_STAGE_VEC4 + 7;
    u_ins = ivec4(gx_cfg[b].z, gx_cfg[b + 8].z, gx_cfg[b + 16].z, gx_cfg[b + 24].z);
    u_ops = ivec4(gx_cfg[b].w, gx_cfg[b + 8].w, gx_cfg[b + 16].w, gx_cfg[b + 24].w);
    u_ind = ivec4(indirect_word(0), indirect_word(1), indirect_word(2), indirect_word(3));
    u_k0 = stage_konst(u_ops.x);
    u_k1 = stage_konst(u_ops.y);
    u_k2 = stage_konst(u_ops.z);
    u_k3 = stage_konst(u_ops.w);
    u_misc = ivec4(C_SWAPS, C_NUM_STAGES, C_NUM_IND, global_flags());
    u_mat = gx_frag[8]; u_amb = gx_frag[9]; u_fog = gx_frag[26];
    u_refs = vec4(gx_frag[34].xy, gx_frag[27].xy);
    u_row0_0 = gx_frag[28]; u_row0_1 = gx_frag[29]; u_row0_2 = gx_frag[30];
    u_row1_0 = gx_frag[31]; u_row1_1 = gx_frag[32]; u_row1_2 = gx_frag[33];
#endif
}
