// UI fragment stage: texture times vertex colour; ellipses and rings are
// cut out of their bounding box here, with edges one pixel wide, so round
// buttons need no textures.

VARYING_IN(0) vec2 v_uv;
VARYING_IN(1) vec2 v_local;
VARYING_IN(2) vec4 v_color;
VARYING_IN(3) vec2 v_shape;

TEXTURE(1) u_tex;

FRAG_OUT o_color;

void main() {
    vec4 c = texture(u_tex, v_uv) * v_color;
    // Derivatives are taken outside the branches, where every fragment of
    // the quad runs them.
    float d = length(v_local);
    float aa = max(fwidth(d), 0.001);
    float a = 1.0;
    if (v_shape.x > 0.5) {
        a = 1.0 - smoothstep(1.0 - aa, 1.0, d);
    }
    if (v_shape.x > 1.5) {
        float inner = v_shape.y;
        a *= smoothstep(inner - aa, inner, d);
    }
    o_color = vec4(c.rgb, c.a * a);
}
