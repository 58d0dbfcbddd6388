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
}
