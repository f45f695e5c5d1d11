/*
 * Holds the GLSL text of the drawing passes as vertex and fragment pairs, whose `out` and `in`
 * names and types must agree for a program to link. The mesh pair has no #version line of its own,
 * so the header must come first and the defines straight after it; the other sources carry theirs
 * and compile as they stand. The depth pair and the mesh pair share u_light_vp and the instance
 * matrix at locations 4 to 7, so a caster lands in the shadow map where the mesh stages later look
 * it up. Attribute locations are fixed here, and the vertex arrays must match them.
 */
#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
namespace zr::shaders {

// Meshes come in programs built from one source: plain (almost every draw), patterned
// (stripes, checker, "#define PATTERN 1") and textured model parts ("#define TEXTURED 1"),
// each also with the sun's shadow map ("#define SHADOWS 1", the High preset). On a software
// renderer every varying and every fragment instruction costs across the whole screen, so
// the plain one without shadows passes one colour, already lit and fogged per vertex. Meshes
// stretched over hundreds of metres are drawn from a subdivided copy so the fog has vertices
// close enough to follow the distance. Ambient light is a hemisphere: the sky's from above,
// a darker bounce from below.
// kMeshHeader, then the defines, then kMeshVs / kMeshFs.
inline constexpr const char* kMeshHeader = "#version 300 es\n";

// Dividing the normal by each column's squared length before the matrix multiplies it gives the
// inverse scale: at x scale 2 the normal's x is divided by 4, then doubled, ending at a half. The
// 1e-8 floor keeps a flattened axis from dividing by zero. Fog is the share of surface colour
// left: density 0.01 at 100 m gives exp(-1), about 0.37. With SHADOWS the direct light travels
// apart from the ambient, so that a shadow dims only the sun. v_shadow skips the divide by w, so
// u_light_vp must be an orthographic projection.
inline constexpr const char* kMeshVs = R"(
#if defined(PATTERN) || defined(TEXTURED) || defined(SHADOWS)
#define PER_PIXEL 1
#endif
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 i_m0;
layout(location = 5) in vec4 i_m1;
layout(location = 6) in vec4 i_m2;
layout(location = 7) in vec4 i_m3;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec4 i_tex;
uniform mat4 u_view_proj;
uniform vec3 u_to_light;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_ambient_ground;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform vec3 u_camera;
uniform float u_wet;
uniform float u_snow;
uniform vec3 u_sheen;
#ifdef PER_PIXEL
out vec3 v_lit;
out float v_fog;
#else
out vec3 v_color;
#endif
#ifdef PATTERN
out vec2 v_uv;
flat out float v_pattern;
#elif defined(TEXTURED)
out vec2 v_uv;
#endif
#ifdef SHADOWS
uniform mat4 u_light_vp;
out vec3 v_shadow;
out vec3 v_direct;
#endif
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 w = m * vec4(a_pos, 1.0);
  // Normal matrix of a rotation-times-scale transform without an inverse per vertex.
  vec3 s2 = vec3(dot(i_m0.xyz, i_m0.xyz), dot(i_m1.xyz, i_m1.xyz), dot(i_m2.xyz, i_m2.xyz));
  vec3 n = normalize(mat3(m) * (a_normal / max(s2, vec3(1e-8))));
  float d = max(dot(n, u_to_light), 0.0);
  vec3 base = a_color * i_color.rgb;
  // Snow lies on what faces up above head height (roofs, awnings, crowns); rain darkens the
  // ground and gives it a sheen of the sky at grazing angles.
  base = mix(base, vec3(0.93, 0.95, 0.98), u_snow * smoothstep(0.55, 0.85, n.y) * smoothstep(1.8, 3.0, w.y));
  float wet = u_wet * step(0.9, n.y) * (1.0 - smoothstep(0.3, 1.0, w.y));
  base *= 1.0 - 0.45 * wet;
  vec3 ambient = base * mix(u_ambient_ground, u_ambient, n.y * 0.5 + 0.5);
  vec3 direct = base * u_light_color * d;
  ambient += u_sheen * wet * pow(1.0 - max(dot(normalize(u_camera - w.xyz), n), 0.0), 4.0);
  float f = length(w.xyz - u_camera) * u_fog_density;
  float fog = clamp(exp(-f * f), 0.0, 1.0);
#ifdef SHADOWS
  vec4 ls = u_light_vp * w;
  v_shadow = ls.xyz * 0.5 + 0.5;
  v_direct = direct;
  vec3 lit = ambient;
#else
  vec3 lit = ambient + direct;
#endif
#ifdef PER_PIXEL
  v_lit = lit;
  v_fog = fog;
#else
  v_color = mix(u_fog_color, lit, fog);
#endif
#ifdef PATTERN
  v_uv = a_uv * i_tex.w + i_tex.xy;
  v_pattern = i_tex.z;
#elif defined(TEXTURED)
  v_uv = a_uv;
#endif
  gl_Position = u_view_proj * w;
}
)";

// The PER_PIXEL test must stay the same as in the vertex source, or the varyings no longer match.
// A v_pattern below 1.5 gives stripes along u, anything higher a checker: fract (0.7, 0.2) gives
// |1 - 0| = 1, full light, while (0.7, 0.7) gives 0 and 0.55 of it. Fog is mixed in last, so
// patterns, textures and shadows fade with distance too. The bias pulls the compared depth towards
// the sun so that a lit surface does not shade itself. The shadow sampler needs its precision
// written out, as GLSL ES has no default for that type.
inline constexpr const char* kMeshFs = R"(
#if defined(PATTERN) || defined(TEXTURED) || defined(SHADOWS)
#define PER_PIXEL 1
#endif
precision mediump float;
#ifdef PER_PIXEL
in vec3 v_lit;
in float v_fog;
uniform highp vec3 u_fog_color;  // shared with the vertex stage, so the same precision
#else
in vec3 v_color;
#endif
#ifdef PATTERN
in vec2 v_uv;
flat in float v_pattern;
#elif defined(TEXTURED)
in vec2 v_uv;
uniform sampler2D u_tex;
#endif
#ifdef SHADOWS
in highp vec3 v_shadow;
in vec3 v_direct;
uniform highp sampler2DShadow u_shadow_map;
uniform highp float u_shadow_bias;
vec3 lit() {
  // Outside the shadow box everything is in the sun.
  if (any(lessThan(v_shadow, vec3(0.0))) || any(greaterThan(v_shadow, vec3(1.0)))) return v_lit + v_direct;
  float s = texture(u_shadow_map, vec3(v_shadow.xy, v_shadow.z - u_shadow_bias));
  return v_lit + v_direct * s;
}
#elif defined(PER_PIXEL)
vec3 lit() { return v_lit; }
#endif
out vec4 o_color;
void main() {
#ifdef PATTERN
  vec2 f = fract(v_uv);
  float t = v_pattern < 1.5 ? step(0.5, f.x) : abs(step(0.5, f.x) - step(0.5, f.y));
  o_color = vec4(mix(u_fog_color, lit() * mix(0.55, 1.0, t), v_fog), 1.0);
#elif defined(TEXTURED)
  o_color = vec4(mix(u_fog_color, lit() * texture(u_tex, v_uv).rgb, v_fog), 1.0);
#elif defined(PER_PIXEL)
  o_color = vec4(mix(u_fog_color, lit(), v_fog), 1.0);
#else
  o_color = vec4(v_color, 1.0);
#endif
}
)";

// Depth only, from the sun, for the shadow map.
inline constexpr const char* kDepthVs = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 4) in vec4 i_m0;
layout(location = 5) in vec4 i_m1;
layout(location = 6) in vec4 i_m2;
layout(location = 7) in vec4 i_m3;
uniform mat4 u_light_vp;
void main() { gl_Position = u_light_vp * mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0); }
)";

// The body is empty because depth comes from gl_Position through rasterisation, but an ES program
// still needs a fragment stage to link.
inline constexpr const char* kDepthFs = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The sky is a dome around the camera with its gradient worked out per vertex: a full-screen
// per-pixel gradient cost more than the whole city on a software renderer.
inline constexpr const char* kSkyVs = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
uniform mat4 u_view_proj;
uniform vec3 u_camera;
uniform float u_radius;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_to_light;
uniform vec3 u_sun;
uniform float u_cover;
uniform vec3 u_cloud;
uniform float u_disc;  // > 0: this is the sun's disc, of that angular radius
out vec3 v_color;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
void main() {
  vec3 dir;
  vec3 c;
  if (u_disc > 0.0) {
    vec3 side = normalize(abs(u_to_light.y) > 0.99 ? vec3(1, 0, 0) : cross(vec3(0, 1, 0), u_to_light));
    vec3 up = cross(u_to_light, side);
    dir = normalize(u_to_light + (a_pos.x * side + a_pos.y * up) * u_disc);
    c = min(vec3(1.0), vec3(1.0, 0.98, 0.93) + u_sun * 0.3);
  } else {
    dir = normalize(a_pos);
    c = dir.y >= 0.0 ? mix(u_horizon, u_top, pow(dir.y, 0.55)) : mix(u_horizon, u_ground, min(-dir.y * 5.0, 1.0));
    c += u_sun * pow(max(dot(dir, u_to_light), 0.0), 8.0) * 0.5;
    // Clouds on a plane over the city, seen through the dome's vertices: soft low-poly puffs.
    if (dir.y > 0.0 && u_cover > 0.0) {
      vec2 p = dir.xz / (dir.y + 0.25) * 1.7;
      float n = noise(p) * 0.65 + noise(p * 2.7 + 5.3) * 0.35;
      float k = smoothstep(1.0 - u_cover, 1.15 - u_cover * 0.9, n) * smoothstep(0.0, 0.12, dir.y);
      vec3 lit = u_cloud * (0.88 + 0.12 * dir.y) + u_sun * pow(max(dot(dir, u_to_light), 0.0), 4.0) * 0.3;
      c = mix(c, lit, k * 0.92);
    }
  }
  v_color = c;
  vec4 p = u_view_proj * vec4(u_camera + dir * u_radius, 1.0);
  gl_Position = p.xyww;  // on the far plane: drawn only where no mesh is
}
)";

// The vertex stage sets z equal to w, so the depth here is exactly 1.0. Against a depth buffer
// cleared to 1.0 the test has to accept equal values; a strict less-than would reject the whole
// sky.
inline constexpr const char* kSkyFs = R"(#version 300 es
precision mediump float;
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

// The quad lies flat in the xz plane, lifted 0.03 above the blob's centre so it does not fight the
// ground for depth. Radii (2, 1) with corner (1, -1) give offsets of +2 in x and -1 in z. v_corner
// stays unscaled, so the fragment stage can treat an ellipse as a unit circle.
inline constexpr const char* kShadowVs = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_blob;    // centre xyz, strength
layout(location = 2) in vec2 i_radius;
uniform mat4 u_view_proj;
out vec2 v_corner;
out float v_strength;
void main() {
  v_corner = a_corner;
  v_strength = i_blob.w;
  vec3 w = i_blob.xyz + vec3(a_corner.x * i_radius.x, 0.03, a_corner.y * i_radius.y);
  gl_Position = u_view_proj * vec4(w, 1.0);
}
)";

// Full strength holds out to 0.35 of the radius and falls to zero at the rim; halfway, at 0.675,
// half is left. The quad's corners lie beyond 1 and come out transparent. Black with this alpha
// darkens what is below only when alpha blending is on.
inline constexpr const char* kShadowFs = R"(#version 300 es
precision mediump float;
in vec2 v_corner;
in float v_strength;
out vec4 o_color;
void main() {
  float a = v_strength * (1.0 - smoothstep(0.35, 1.0, length(v_corner)));
  o_color = vec4(0.0, 0.0, 0.0, a);
}
)";

// A stretched particle starts at p and ends at p + i_stretch, with its width turned towards the
// camera: size 0.1 and stretch (0, -2, 0) make a streak 2 long and 0.1 wide. Otherwise the quad is
// centred on p, facing the camera, with sides of length s. The squared-length test also keeps a
// zero stretch away from normalize.
inline constexpr const char* kParticleVs = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_pos_size;
layout(location = 2) in vec4 i_color;
layout(location = 3) in vec3 i_stretch;
uniform mat4 u_view_proj;
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
uniform vec3 u_camera;
out vec2 v_corner;
out vec4 v_color;
flat out float v_streak;
void main() {
  vec3 p = i_pos_size.xyz;
  float s = i_pos_size.w;
  vec3 w;
  if (dot(i_stretch, i_stretch) > 1e-8) {
    vec3 side = normalize(cross(i_stretch, p - u_camera)) * s;
    w = p + i_stretch * (a_corner.y * 0.5 + 0.5) + side * a_corner.x * 0.5;
    v_streak = 1.0;
  } else {
    w = p + (u_cam_right * a_corner.x + u_cam_up * a_corner.y) * s * 0.5;
    v_streak = 0.0;
  }
  v_corner = a_corner;
  v_color = i_color;
  gl_Position = u_view_proj * vec4(w, 1.0);
}
)";

// Streaks fade linearly across their width only, so their ends stay square; round particles are
// solid to 0.6 of the radius and gone at 1. The colour is not premultiplied by alpha, so the blend
// function has to do that.
inline constexpr const char* kParticleFs = R"(#version 300 es
precision mediump float;
in vec2 v_corner;
in vec4 v_color;
flat in float v_streak;
out vec4 o_color;
void main() {
  float a = v_streak > 0.5 ? 1.0 - abs(v_corner.x) : 1.0 - smoothstep(0.6, 1.0, length(v_corner));
  if (a <= 0.0) discard;
  o_color = vec4(v_color.rgb, v_color.a * a);
}
)";

// Positions are pixels from the top left with y down, hence the flipped y: on a 1280x720 screen
// (0, 0) becomes (-1, 1) and (640, 720) becomes (0, -1). v_params is flat and comes from one
// vertex of each triangle, so all vertices of a shape should carry the same values.
inline constexpr const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;
layout(location = 4) in vec4 a_params;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shape;
flat out vec4 v_params;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_shape = a_shape;
  v_params = a_params;
  vec2 ndc = a_pos / u_screen * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// The mode picks the shape: 0 rounded rectangle, 1 glyph coverage from the atlas's red channel, 2
// the rectangle cut to an arc, 3 triangle. v_shape holds the offset from the centre and the half
// size. For half size (50, 20) and radius 8, the point (50, 0) gives q = (8, -12) and d = 0, so
// alpha is 0.5 right on the edge. A positive v_params.y keeps only a border that many pixels wide
// inside the edge. An arc starting at 0 with direction 1 and v_params.w 0.25 shows the quarter
// from up to right.
inline constexpr const char* kUiFs = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shape;
flat in vec4 v_params;
uniform sampler2D u_atlas;
out vec4 o_color;
const float kTau = 6.2831853;
void main() {
  float mode = v_params.z;
  float a;
  if (mode > 0.5 && mode < 1.5) {
    a = texture(u_atlas, v_uv).r;
  } else if (mode > 2.5) {
    // Upward triangle: inside where |u| <= v, v running 0 (apex) to 1 (base).
    float u = v_shape.x / v_shape.z;
    float v = v_shape.y / v_shape.w * 0.5 + 0.5;
    float d = max((abs(u) - v) * v_shape.z * 0.5, max(abs(v_shape.y) - v_shape.w, abs(v_shape.x) - v_shape.z));
    a = clamp(0.5 - d, 0.0, 1.0);
  } else {
    // Signed distance to a rounded rectangle, one pixel of anti-aliasing.
    float r = v_params.x;
    vec2 q = abs(v_shape.xy) - v_shape.zw + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    a = clamp(0.5 - d, 0.0, 1.0);
    if (v_params.y > 0.0) a *= clamp(0.5 + d + v_params.y, 0.0, 1.0);
    if (mode > 1.5) {
      // Angle from the start direction in turns (screen y points down).
      float t = atan(v_shape.x, -v_shape.y) / kTau;
      t = fract((t - v_uv.x) * v_uv.y);
      if (t > v_params.w) a = 0.0;
    }
  }
  if (a <= 0.0) discard;
  o_color = vec4(v_color.rgb, v_color.a * a);
}
)";

// The scaled scene drawn up to the window: one triangle covering the screen, no attributes.
inline constexpr const char* kUpscaleVs = R"(#version 300 es
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), so on screen v_uv runs from 0 to 1
// and reads the whole scene texture once. How smooth the enlargement looks depends on the filter
// set for u_scene. Alpha is forced to 1, whatever the scene left there.
inline constexpr const char* kUpscaleFs = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_scene;
out vec4 o_color;
void main() { o_color = vec4(texture(u_scene, v_uv).rgb, 1.0); }
)";

}  // namespace zr::shaders
