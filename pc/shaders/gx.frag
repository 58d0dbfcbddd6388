// GX pixel stage: colour channel 0 with lighting, up to four TEV stages with
// swap tables, constant selections and indirect texture offsets, alpha
// compare and fog. The configuration words C_* come from the prelude: uniform
// reads in the uber program, constants in a specialised one (where the
// compiler then drops every stage and branch the configuration rules out).

VARYING_IN(0) vec4 v_color;
VARYING_IN(1) vec2 v_texcoord0;
VARYING_IN(2) vec2 v_texcoord1;
VARYING_IN(3) vec3 v_normal;
VARYING_IN(4) float v_fog_z;

FRAG_OUT vec4 fragColor;

// Stage count of an uber variant made for one count (Vulkan builds a few in
// the background); 0 is the uber program that reads it per draw.
#ifndef UBER_STAGES
#define UBER_STAGES 0
#endif

// 0-3 TEV registers (previous, 0, 1, 2), 4-7 constant colours, 8 material,
// 9 ambient, 10-17 light positions, 18-25 light colours, 26 fog colour,
// 27 fog start/end, 28-30 and 31-33 rows 0 and 1 of the indirect matrices,
// 34 alpha references (0-255).
DATA_BLOCK(1, GXFrag, vec4, gx_frag, 35);
DATA_BLOCK(2, GXCfg, ivec4, gx_cfg, GX_CFG_VEC4S);

// The texture units: the four stages' (0-3), then the two indirect
// textures' (4, 5).
TEXTURES(0) u_units[6];

// Unit u's texture at uv, u the same for every pixel of a draw. Indexed
// where the language allows it: a renderer that shades pixels side by side
// then samples that one unit, where choosing among the units would sample
// all of them.
vec4 unit_texture(int u, vec2 uv) {
#if DYNAMIC_SAMPLERS
    return texture(u_units[u], uv);
#else
    return u == 0 ? texture(u_units[0], uv) : (u == 1 ? texture(u_units[1], uv)
         : (u == 2 ? texture(u_units[2], uv) : (u == 3 ? texture(u_units[3], uv)
         : (u == 4 ? texture(u_units[4], uv) : texture(u_units[5], uv)))));
#endif
}

// One stage's 32 words as eight groups of four, in configuration order.
struct Stage {
    ivec4 cin;   // CA CB CC CD
    ivec4 ain;   // AA AB AC AD
    ivec4 op;    // COP AOP CBIAS CSCALE
    ivec4 op2;   // ABIAS ASCALE CCLAMP ACLAMP
    ivec4 outs;  // COUT AOUT RSWAP TSWAP
    ivec4 sel;   // KCSEL KASEL TC TEX
    ivec4 ind;   // IND IMTX IBIAS IWRAPS
    ivec4 ind2;  // IWRAPT IADD INS OPS
};

#if GX_UBER
// Handed on flat by the vertex stage (see there).
flat VARYING_IN(5) vec4 u_reg0;
flat VARYING_IN(6) vec4 u_reg1;
flat VARYING_IN(7) vec4 u_reg2;
flat VARYING_IN(8) vec4 u_reg3;
flat VARYING_IN(9) vec4 u_k0;
flat VARYING_IN(10) vec4 u_k1;
flat VARYING_IN(11) vec4 u_k2;
flat VARYING_IN(12) vec4 u_k3;
flat VARYING_IN(13) ivec4 u_ins;
flat VARYING_IN(14) ivec4 u_ops;
flat VARYING_IN(15) ivec4 u_misc;
flat VARYING_IN(16) vec4 u_mat;
flat VARYING_IN(17) vec4 u_amb;
flat VARYING_IN(18) vec4 u_fog;
flat VARYING_IN(19) vec4 u_refs;
flat VARYING_IN(20) ivec4 u_ind;
flat VARYING_IN(21) vec4 u_row0_0;
flat VARYING_IN(22) vec4 u_row0_1;
flat VARYING_IN(23) vec4 u_row0_2;
flat VARYING_IN(24) vec4 u_row1_0;
flat VARYING_IN(25) vec4 u_row1_1;
flat VARYING_IN(26) vec4 u_row1_2;

int pick(ivec4 v, int s) { return s == 0 ? v.x : (s == 1 ? v.y : (s == 2 ? v.z : v.w)); }

// A software renderer reads a word of the block for each pixel on its own,
// so a stage's words come packed and handed on flat: the combiner's in its
// two packed words (INS, OPS), the indirect step's in one the vertex stage
// packs.
Stage stage_words(int s) {
    int ins = pick(u_ins, s), ops = pick(u_ops, s), ind = pick(u_ind, s);
    return Stage((ivec4(ins) >> ivec4(0, 4, 8, 12)) & 15,
                 (ivec4(ins) >> ivec4(16, 19, 22, 25)) & 7,
                 ivec4((ivec2(ins) >> ivec2(28, 29)) & 1, (ivec2(ops) >> ivec2(0, 2)) & 3),
                 ivec4((ivec2(ops) >> ivec2(4, 6)) & 3, (ivec2(ins) >> ivec2(30, 31)) & 1),
                 (ivec4(ops) >> ivec4(8, 10, 12, 14)) & 3,
                 (ivec4(ops) >> ivec4(16, 21, 26, 27)) & ivec4(31, 31, 1, 1),
                 (ivec4(ind) >> ivec4(0, 1, 5, 8)) & ivec4(1, 15, 7, 7),
                 ivec4((ivec2(ind) >> ivec2(11, 14)) & ivec2(7, 1), ins, ops));
}
// Whether stage s has an indirect matrix, from its packed word.
bool stage_moved(int s) { return ((pick(u_ops, s) >> 28) & 1) != 0; }
// The swap tables, packed in one word read once a pixel (main).
int g_swaps;
ivec4 swap_packed(int t) { return (ivec4(g_swaps >> (8 * t)) >> ivec4(0, 2, 4, 6)) & 3; }
#else
Stage stage0() {
    return Stage(ivec4(C_S0_CA, C_S0_CB, C_S0_CC, C_S0_CD),
                 ivec4(C_S0_AA, C_S0_AB, C_S0_AC, C_S0_AD),
                 ivec4(C_S0_COP, C_S0_AOP, C_S0_CBIAS, C_S0_CSCALE),
                 ivec4(C_S0_ABIAS, C_S0_ASCALE, C_S0_CCLAMP, C_S0_ACLAMP),
                 ivec4(C_S0_COUT, C_S0_AOUT, C_S0_RSWAP, C_S0_TSWAP),
                 ivec4(C_S0_KCSEL, C_S0_KASEL, C_S0_TC, C_S0_TEX),
                 ivec4(C_S0_IND, C_S0_IMTX, C_S0_IBIAS, C_S0_IWRAPS),
                 ivec4(C_S0_IWRAPT, C_S0_IADD, C_S0_INS, C_S0_OPS));
}

Stage stage1() {
    return Stage(ivec4(C_S1_CA, C_S1_CB, C_S1_CC, C_S1_CD),
                 ivec4(C_S1_AA, C_S1_AB, C_S1_AC, C_S1_AD),
                 ivec4(C_S1_COP, C_S1_AOP, C_S1_CBIAS, C_S1_CSCALE),
                 ivec4(C_S1_ABIAS, C_S1_ASCALE, C_S1_CCLAMP, C_S1_ACLAMP),
                 ivec4(C_S1_COUT, C_S1_AOUT, C_S1_RSWAP, C_S1_TSWAP),
                 ivec4(C_S1_KCSEL, C_S1_KASEL, C_S1_TC, C_S1_TEX),
                 ivec4(C_S1_IND, C_S1_IMTX, C_S1_IBIAS, C_S1_IWRAPS),
                 ivec4(C_S1_IWRAPT, C_S1_IADD, C_S1_INS, C_S1_OPS));
}

Stage stage2() {
    return Stage(ivec4(C_S2_CA, C_S2_CB, C_S2_CC, C_S2_CD),
                 ivec4(C_S2_AA, C_S2_AB, C_S2_AC, C_S2_AD),
                 ivec4(C_S2_COP, C_S2_AOP, C_S2_CBIAS, C_S2_CSCALE),
                 ivec4(C_S2_ABIAS, C_S2_ASCALE, C_S2_CCLAMP, C_S2_ACLAMP),
                 ivec4(C_S2_COUT, C_S2_AOUT, C_S2_RSWAP, C_S2_TSWAP),
                 ivec4(C_S2_KCSEL, C_S2_KASEL, C_S2_TC, C_S2_TEX),
                 ivec4(C_S2_IND, C_S2_IMTX, C_S2_IBIAS, C_S2_IWRAPS),
                 ivec4(C_S2_IWRAPT, C_S2_IADD, C_S2_INS, C_S2_OPS));
}

Stage stage3() {
    return Stage(ivec4(C_S3_CA, C_S3_CB, C_S3_CC, C_S3_CD),
                 ivec4(C_S3_AA, C_S3_AB, C_S3_AC, C_S3_AD),
                 ivec4(C_S3_COP, C_S3_AOP, C_S3_CBIAS, C_S3_CSCALE),
                 ivec4(C_S3_ABIAS, C_S3_ASCALE, C_S3_CCLAMP, C_S3_ACLAMP),
                 ivec4(C_S3_COUT, C_S3_AOUT, C_S3_RSWAP, C_S3_TSWAP),
                 ivec4(C_S3_KCSEL, C_S3_KASEL, C_S3_TC, C_S3_TEX),
                 ivec4(C_S3_IND, C_S3_IMTX, C_S3_IBIAS, C_S3_IWRAPS),
                 ivec4(C_S3_IWRAPT, C_S3_IADD, C_S3_INS, C_S3_OPS));
}
ivec4 swap_table(int t) {
    if (t == 0) return ivec4(C_SWAP0_R, C_SWAP0_G, C_SWAP0_B, C_SWAP0_A);
    if (t == 1) return ivec4(C_SWAP1_R, C_SWAP1_G, C_SWAP1_B, C_SWAP1_A);
    if (t == 2) return ivec4(C_SWAP2_R, C_SWAP2_G, C_SWAP2_B, C_SWAP2_A);
    return ivec4(C_SWAP3_R, C_SWAP3_G, C_SWAP3_B, C_SWAP3_A);
}
#endif

// Channel i (0-3) of c, chosen by its two bits. Selects rather than an
// indexed read: a renderer that shades many pixels at once pays for an
// indexed read per pixel.
float channel(vec4 c, int i) {
    bool b1 = (i & 1) != 0;
    return (i & 2) != 0 ? (b1 ? c.w : c.z) : (b1 ? c.y : c.x);
}

vec4 swizzle(vec4 c, int table) {
    ivec4 t;
#if GX_UBER
    t = swap_packed(table);
#else
    t = swap_table(table) & 3;
#endif
    return vec4(channel(c, t.x), channel(c, t.y), channel(c, t.z), channel(c, t.w));
}

// Texture coordinate of a stage, moved by the indirect step when the stage
// has an indirect matrix; prev_off carries the last move to later stages.
vec2 stage_coord(Stage st, inout vec2 prev_off, vec3 ind[2]) {
    vec2 uv = (st.sel.z == 1) ? v_texcoord1 : v_texcoord0;
    int imtx = st.ind.y;
    int num_ind = C_NUM_IND;
#if GX_UBER
    num_ind = u_misc.z;
#endif
    if (num_ind > 0 && imtx != 0) {
        vec3 v = (st.ind.x == 0) ? ind[0] : ind[1];
        int bias = st.ind.z;
        if ((bias & 1) != 0) v.x -= 0.5;
        if ((bias & 2) != 0) v.y -= 0.5;
        if ((bias & 4) != 0) v.z -= 0.5;
        // Matrices 1-3 move both coordinates, 5-7 the first, 9-11 the
        // second, by rows 0 and 1 of matrix imtx % 4 - 1; any other moves
        // nothing. Each row read once at that index: under masks every
        // branch's reads are paid, each for every pixel.
        int m = max((imtx & 3) - 1, 0);
        int kind = imtx >> 2;
        vec2 off = vec2(0.0);
        if (imtx >= 1 && imtx <= 11 && (imtx & 3) != 0) {
            vec3 row0 = gx_frag[28 + m].xyz, row1 = gx_frag[31 + m].xyz;
#if GX_UBER
            row0 = (m == 0 ? u_row0_0 : (m == 1 ? u_row0_1 : u_row0_2)).xyz;
            row1 = (m == 0 ? u_row1_0 : (m == 1 ? u_row1_1 : u_row1_2)).xyz;
#endif
            off = vec2(kind != 2 ? dot(row0, v) : 0.0, kind != 1 ? dot(row1, v) : 0.0);
        }
        if (st.ind2.y != 0) off += prev_off;
        vec2 base = uv;
        ivec2 wrap = ivec2(st.ind.w, st.ind2.x);
        for (int i = 0; i < 2; ++i) {
            if (wrap[i] == 6) {
                base[i] = 0.0;
            } else if (wrap[i] >= 1 && wrap[i] <= 5) {
                float size = float(1 << (9 - wrap[i]));
                float w = base[i] * 256.0;
                base[i] = (w - size * floor(w / size)) / 256.0;
            }
        }
        vec2 moved = base + off;
        prev_off = moved - uv;
        uv = moved;
    }
    return uv;
}

// The constant colours, read once a pixel like the swap tables.
vec4 g_k0, g_k1, g_k2, g_k3;
vec4 konst(int i) { return i <= 0 ? g_k0 : (i == 1 ? g_k1 : (i == 2 ? g_k2 : g_k3)); }

// Selections 12-15 take constant 0-3 whole, 16 and up one channel of
// constant sel % 4 (r of each, then g, b, a). Written as choices among
// values rather than early returns, which a renderer that shades pixels
// side by side turns into masked stores.
vec3 konst_color(int sel) {
    vec4 k = konst(sel & 3);
    vec3 picked = sel < 16 ? k.rgb : vec3(channel(k, min((sel - 16) >> 2, 3)));
    return sel < 8 ? vec3(float(8 - sel) / 8.0) : (sel < 12 ? vec3(0.0) : picked);
}

float konst_alpha(int sel) {
    float picked = channel(konst(sel & 3), min((sel - 16) >> 2, 3));
    return sel < 8 ? float(8 - sel) / 8.0 : (sel < 16 ? 0.0 : picked);
}

float tev_bias(int b) { return b == 1 ? 0.5 : (b == 2 ? -0.5 : 0.0); }
float tev_scale(int s) { return s == 1 ? 2.0 : (s == 2 ? 4.0 : (s == 3 ? 0.5 : 1.0)); }

// Colour input i (0-15) and alpha input i (0-7) of a stage, by GX argument,
// chosen by the argument's bits. Colour: 0-7 a register (i / 2) as colour
// or alpha (i % 2), 8-11 the texture or rasterised colour likewise, 12-15
// one, a half, the constant and zero. Alpha: 0-3 a register, then the
// texture, the rasterised alpha, the constant and zero.
vec3 color_in(int i, vec4 regs[4], vec4 tex, vec4 ras, vec3 kc) {
    bool b1 = (i & 1) != 0, b2 = (i & 2) != 0, b4 = (i & 4) != 0, b8 = (i & 8) != 0;
    vec4 reg = b4 ? (b2 ? regs[3] : regs[2]) : (b2 ? regs[1] : regs[0]);
    vec4 src = b8 ? (b2 ? ras : tex) : reg;
    vec3 other = b2 ? (b1 ? vec3(0.0) : kc) : (b1 ? vec3(0.5) : vec3(1.0));
    return (b8 && b4) ? other : (b1 ? vec3(src.a) : src.rgb);
}

float alpha_in(int i, vec4 regs[4], vec4 tex, vec4 ras, float ka) {
    bool b1 = (i & 1) != 0, b2 = (i & 2) != 0;
    float lo = b2 ? (b1 ? regs[3].a : regs[2].a) : (b1 ? regs[1].a : regs[0].a);
    float hi = b2 ? (b1 ? 0.0 : ka) : (b1 ? ras.a : tex.a);
    return (i & 4) != 0 ? hi : lo;
}

// The stage's constant colour and alpha (its selections' values) in one.
vec4 stage_konst(Stage st) { return vec4(konst_color(st.sel.x), konst_alpha(st.sel.y)); }

void run_stage(Stage st, vec4 tex_raw, vec4 ras_raw, vec4 k, inout vec4 regs[4]) {
    vec4 tex = swizzle(tex_raw, st.outs.w);
    vec4 ras = swizzle(ras_raw, st.outs.z);
    vec3 kc = k.rgb;
    float ka = k.a;

    ivec4 ci = st.cin & 15;
    ivec4 ai = st.ain & 7;
    vec3 ca = color_in(ci.x, regs, tex, ras, kc);
    vec3 cb = color_in(ci.y, regs, tex, ras, kc);
    vec3 cc = color_in(ci.z, regs, tex, ras, kc);
    vec3 cd = color_in(ci.w, regs, tex, ras, kc);
    vec3 m = mix(ca, cb, cc);
    vec3 rgb = (st.op.x == 1) ? cd - m : cd + m;
    rgb = (rgb + tev_bias(st.op.z)) * tev_scale(st.op.w);
    rgb = (st.op2.z != 0) ? clamp(rgb, 0.0, 1.0) : rgb;

    float aa = alpha_in(ai.x, regs, tex, ras, ka);
    float ab = alpha_in(ai.y, regs, tex, ras, ka);
    float ac = alpha_in(ai.z, regs, tex, ras, ka);
    float ad = alpha_in(ai.w, regs, tex, ras, ka);
    float am = mix(aa, ab, ac);
    float alpha = (st.op.y == 1) ? ad - am : ad + am;
    alpha = (alpha + tev_bias(st.op2.x)) * tev_scale(st.op2.y);
    alpha = (st.op2.w != 0) ? clamp(alpha, 0.0, 1.0) : alpha;

    int co = clamp(st.outs.x, 0, 3);
    int ao = clamp(st.outs.y, 0, 3);
    regs[0] = vec4(co == 0 ? rgb : regs[0].rgb, ao == 0 ? alpha : regs[0].a);
    regs[1] = vec4(co == 1 ? rgb : regs[1].rgb, ao == 1 ? alpha : regs[1].a);
    regs[2] = vec4(co == 2 ? rgb : regs[2].rgb, ao == 2 ? alpha : regs[2].a);
    regs[3] = vec4(co == 3 ? rgb : regs[3].rgb, ao == 3 ? alpha : regs[3].a);
}

// One past the highest set bit of an 8-bit light mask (0 for none).
int light_count(int mask) {
    if (mask >= 16) return mask >= 64 ? (mask >= 128 ? 8 : 7) : (mask >= 32 ? 6 : 5);
    return mask >= 4 ? (mask >= 8 ? 4 : 3) : (mask >= 2 ? 2 : mask);
}

vec4 rasterised_color() {
    int chans = C_NUM_CHANS, mat_src = C_MAT_SRC, amb_src = C_AMB_SRC, lighting = C_LIGHTING;
    int light_mask = C_LIGHT_MASK, alpha_mat_src = C_ALPHA_MAT_SRC, alpha_lighting = C_ALPHA_LIGHTING;
    vec4 mat_color = gx_frag[8], amb_color = gx_frag[9];
#if GX_UBER
    int f = u_misc.w;
    chans = f & 1; lighting = f & 2; mat_src = f & 4; amb_src = f & 8;
    alpha_lighting = f & 16; alpha_mat_src = f & 32; light_mask = f >> 16;
    mat_color = u_mat; amb_color = u_amb;
#endif
    if (chans == 0) return vec4(1.0);
    vec4 mat = (mat_src != 0) ? v_color : mat_color;
    vec4 amb = (amb_src != 0) ? v_color : amb_color;
    vec3 rgb = mat.rgb;
    // Up to the highest light in use, in a loop bounded at run time: a
    // renderer that shades pixels side by side in vector lanes runs an
    // unlit branch or an unused light's step anyway, but leaves a loop once
    // its bound is reached (a specialised program unrolls it as before).
    int mask = (lighting != 0) ? (light_mask & 255) : 0;
    int lights = light_count(mask);
    vec3 sum = amb.rgb;
    for (int i = 0; i < lights; ++i) {
        if (((mask >> i) & 1) != 0) {
            vec3 pos = gx_frag[10 + i].xyz;
            float len2 = dot(pos, pos);
            vec3 dir = len2 > 0.0 ? pos * inversesqrt(len2) : vec3(0.0);
            sum += clamp(dot(v_normal, dir), 0.0, 1.0) * gx_frag[18 + i].rgb;
        }
    }
    if (lighting != 0) rgb = mat.rgb * clamp(sum, 0.0, 1.0);
    float alpha = (alpha_mat_src != 0) ? v_color.a : mat_color.a;
    if (alpha_lighting != 0) alpha *= amb_color.a;
    return vec4(rgb, alpha);
}

// Never, less, equal, less or equal, greater, not equal, greater or
// equal, always (and anything else).
bool alpha_test(int cmp, float a, float ref) {
    bool eq = abs(a - ref) < 0.5 / 255.0;
    return cmp == 0 ? false : (cmp == 1 ? a < ref : (cmp == 2 ? eq : (cmp == 3 ? a <= ref
         : (cmp == 4 ? a > ref : (cmp == 5 ? !eq : (cmp == 6 ? a >= ref : true))))));
}

void main() {
    g_k0 = gx_frag[4]; g_k1 = gx_frag[5]; g_k2 = gx_frag[6]; g_k3 = gx_frag[7];
    vec4 regs[4] = vec4[4](gx_frag[0], gx_frag[1], gx_frag[2], gx_frag[3]);
#if GX_UBER
    g_swaps = u_misc.x;
    regs = vec4[4](u_reg0, u_reg1, u_reg2, u_reg3);
#endif
    vec4 ras = rasterised_color();
    vec2 prev_off = vec2(0.0);
    vec3 ind[2] = vec3[2](vec3(0.0), vec3(0.0));
    int num_ind = C_NUM_IND;
#if GX_UBER
    // Where the units can be indexed the uber program samples an indirect
    // texture only where a stage's coordinate needs it (below); its
    // variants draw without.
    num_ind = DYNAMIC_SAMPLERS != 0 ? 0 : u_misc.z;
#endif
    if (num_ind > 0) {
        ind[0] = texture(u_units[4], v_texcoord0).rgb;
        ind[1] = texture(u_units[5], v_texcoord1).rgb;
    }

#if GX_UBER
    if (UBER_STAGES > 0) {
        // A variant made for one stage count: the stages are laid out one
        // after the other, each reading its own texture unit, instead of a
        // loop that chooses among all four per pixel.
        Stage st = stage_words(0);
        vec2 uv = stage_coord(st, prev_off, ind);
        run_stage(st, (st.sel.w == 1) ? texture(u_units[0], uv) : vec4(1.0), ras, u_k0, regs);
        if (UBER_STAGES > 1) {
            st = stage_words(1);
            uv = stage_coord(st, prev_off, ind);
            run_stage(st, (st.sel.w == 1) ? texture(u_units[1], uv) : vec4(1.0), ras, u_k1, regs);
        }
        if (UBER_STAGES > 2) {
            st = stage_words(2);
            uv = stage_coord(st, prev_off, ind);
            run_stage(st, (st.sel.w == 1) ? texture(u_units[2], uv) : vec4(1.0), ras, u_k2, regs);
        }
        if (UBER_STAGES > 3) {
            st = stage_words(3);
            uv = stage_coord(st, prev_off, ind);
            run_stage(st, (st.sel.w == 1) ? texture(u_units[3], uv) : vec4(1.0), ras, u_k3, regs);
        }
    } else {
        // One stage body in a loop keeps the uber program small. A stage's
        // texture coordinate depends only on the earlier stages'
        // coordinates, so all are found first. A renderer that shades
        // pixels side by side runs every branch, but samples only the unit
        // an index names. Where the units can be indexed, each pass samples
        // the one texture it needs; otherwise each unit is sampled once,
        // outside the loops, as a choice of sampler inside them would sample
        // every unit at every pass. The loops test their bound at the end:
        // such a renderer runs the body of a loop tested at the top once
        // more after the last stage, with no pixel taking it. A coordinate
        // is its texture coordinate unless an indirect stage moves it, so
        // the loop of the indirect step runs up to the last stage with an
        // indirect matrix only: once, for nothing, in the common draw
        // without one, where it ran once a stage.
        int stages = clamp(u_misc.y, 0, 4);
        Stage w0 = stage_words(0), w1 = stage_words(1), w2 = stage_words(2), w3 = stage_words(3);
        vec2 uv0 = (w0.sel.z == 1) ? v_texcoord1 : v_texcoord0;
        vec2 uv1 = (w1.sel.z == 1) ? v_texcoord1 : v_texcoord0;
        vec2 uv2 = (w2.sel.z == 1) ? v_texcoord1 : v_texcoord0;
        vec2 uv3 = (w3.sel.z == 1) ? v_texcoord1 : v_texcoord0;
        int moved = u_misc.z <= 0 ? 0
                  : ((stages > 3 && stage_moved(3)) ? 4
                  : ((stages > 2 && stage_moved(2)) ? 3
                  : ((stages > 1 && stage_moved(1)) ? 2 : ((stages > 0 && stage_moved(0)) ? 1 : 0))));
        int s = 0;
        do {
            Stage st = stage_words(s);
            vec3 stage_ind[2] = ind;
            if (DYNAMIC_SAMPLERS != 0) {
                // Only the stage's own indirect texture is read: both
                // entries hold it.
                vec3 v = unit_texture(4 + st.ind.x, st.ind.x == 0 ? v_texcoord0 : v_texcoord1).rgb;
                stage_ind = vec3[2](v, v);
            }
            vec2 uv = stage_coord(st, prev_off, stage_ind);
            uv0 = (s == 0 && s < moved) ? uv : uv0;
            uv1 = (s == 1 && s < moved) ? uv : uv1;
            uv2 = (s == 2 && s < moved) ? uv : uv2;
            uv3 = (s == 3 && s < moved) ? uv : uv3;
            ++s;
        } while (s < moved);
        vec4 t0 = vec4(1.0), t1 = vec4(1.0), t2 = vec4(1.0), t3 = vec4(1.0);
        if (DYNAMIC_SAMPLERS == 0) {
            if (stages > 0 && stage_words(0).sel.w == 1) t0 = texture(u_units[0], uv0);
            if (stages > 1 && stage_words(1).sel.w == 1) t1 = texture(u_units[1], uv1);
            if (stages > 2 && stage_words(2).sel.w == 1) t2 = texture(u_units[2], uv2);
            if (stages > 3 && stage_words(3).sel.w == 1) t3 = texture(u_units[3], uv3);
        }
        if (stages > 0) {
            int s = 0;
            do {
                // Sampled first: the sample is a call, across which every
                // value still to be used waits in memory.
                vec4 tex = s == 0 ? t0 : (s == 1 ? t1 : (s == 2 ? t2 : t3));
                if (DYNAMIC_SAMPLERS != 0) tex = unit_texture(s, s == 0 ? uv0 : (s == 1 ? uv1 : (s == 2 ? uv2 : uv3)));
                Stage st = stage_words(s);
                if (DYNAMIC_SAMPLERS != 0) tex = st.sel.w == 1 ? tex : vec4(1.0);
                vec4 k = s == 0 ? u_k0 : (s == 1 ? u_k1 : (s == 2 ? u_k2 : u_k3));
                run_stage(st, tex, ras, k, regs);
                ++s;
            } while (s < stages);
        }
    }
#else
    if (C_NUM_STAGES > 0) {
        Stage st = stage0();
        vec2 uv = stage_coord(st, prev_off, ind);
        vec4 tex = (st.sel.w == 1) ? texture(u_units[0], uv) : vec4(1.0);
        run_stage(st, tex, ras, stage_konst(st), regs);
    }
    if (C_NUM_STAGES > 1) {
        Stage st = stage1();
        vec2 uv = stage_coord(st, prev_off, ind);
        vec4 tex = (st.sel.w == 1) ? texture(u_units[1], uv) : vec4(1.0);
        run_stage(st, tex, ras, stage_konst(st), regs);
    }
    if (C_NUM_STAGES > 2) {
        Stage st = stage2();
        vec2 uv = stage_coord(st, prev_off, ind);
        vec4 tex = (st.sel.w == 1) ? texture(u_units[2], uv) : vec4(1.0);
        run_stage(st, tex, ras, stage_konst(st), regs);
    }
    if (C_NUM_STAGES > 3) {
        Stage st = stage3();
        vec2 uv = stage_coord(st, prev_off, ind);
        vec4 tex = (st.sel.w == 1) ? texture(u_units[3], uv) : vec4(1.0);
        run_stage(st, tex, ras, stage_konst(st), regs);
    }

#endif

    int acmp0 = C_ACMP0, acmp1 = C_ACMP1, aop = C_AOP, fog = C_FOG;
    vec4 refs = vec4(gx_frag[34].xy, gx_frag[27].xy), fog_color = gx_frag[26];
#if GX_UBER
    acmp0 = (u_misc.w >> 8) & 7; acmp1 = (u_misc.w >> 11) & 7; aop = (u_misc.w >> 14) & 3;
    fog = u_misc.w & 64;
    refs = u_refs; fog_color = u_fog;
#endif
    if (!(acmp0 == 7 && acmp1 == 7)) {
        float a = regs[0].a;
        bool p0 = alpha_test(acmp0, a, refs.x / 255.0);
        bool p1 = alpha_test(acmp1, a, refs.y / 255.0);
        bool pass = aop == 0 ? (p0 && p1) : (aop == 1 ? (p0 || p1) : (aop == 2 ? p0 != p1 : p0 == p1));
        if (!pass) discard;
    }

    vec4 color = regs[0];
    if (fog != 0) {
        float start = refs.z;
        float end = refs.w;
        float f = clamp((v_fog_z - start) / max(end - start, 0.000001), 0.0, 1.0);
        color.rgb = mix(color.rgb, fog_color.rgb, f);
    }
    fragColor = color;
}
