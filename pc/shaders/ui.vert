// UI vertex stage: positions in the caller's UI space (pixels, origin top
// left, y down) become clip space; everything else passes through.

VS_IN(0) vec2 a_position;
VS_IN(1) vec2 a_uv;
VS_IN(2) vec2 a_local;
VS_IN(3) vec4 a_color;
VS_IN(4) vec2 a_shape;

VARYING_OUT(0) vec2 v_uv;
VARYING_OUT(1) vec2 v_local;
VARYING_OUT(2) vec4 v_color;
VARYING_OUT(3) vec2 v_shape;

// x, y: the UI space's width and height.
DATA_BLOCK(0, UIData, vec4, ui_space, 1);

void main() {
    vec2 s = ui_space[0].xy;
    float y = 1.0 - a_position.y / s.y * 2.0;
#ifdef CLIP_FLIP_Y
    y = -y;
#endif
    gl_Position = vec4(a_position.x / s.x * 2.0 - 1.0, y, 0.0, 1.0);
    v_uv = a_uv;
    v_local = a_local;
    v_color = a_color;
    v_shape = a_shape;
}
