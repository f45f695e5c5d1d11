/*
 * Builds triangle meshes in memory, either from formulas for the built-in shapes or from mesh
 * text, and can refine a finished mesh into smaller triangles. Both sources append vertices and
 * indices to a MeshData and compute its bounds last, because the bounding radius is derived from
 * the stored bounds and not from the vertices. A text file is read whole, then parsed line by line
 * up to the first error, which travels back with its line number and the path. Nothing here
 * touches GL.
 */
#include "platform/render/mesh_data.h"
#include "platform/core/file_read.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace zr {

namespace {
constexpr float kPi = 3.14159265358979f;

// Corners go counter-clockwise seen from outside, and the quad is split along a-c. The normal is
// taken as given, so it must agree with that winding. Each quad owns its four vertices, which
// keeps the edges between faces hard.
void add_quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, Vec3(1), {0, 0}});
  m.vertices.push_back({b, n, Vec3(1), {1, 0}});
  m.vertices.push_back({c, n, Vec3(1), {1, 1}});
  m.vertices.push_back({d, n, Vec3(1), {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The normal follows from the winding, so swapping two corners flips it. The three points must
// span an area, since a zero cross product cannot be normalized.
void add_triangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
  const auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, Vec3(1), {0, 0}});
  m.vertices.push_back({b, n, Vec3(1), {1, 0}});
  m.vertices.push_back({c, n, Vec3(1), {0.5f, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  add_quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});      // front (+z)
  add_quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1}); // back
  add_quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});      // right
  add_quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0}); // left
  add_quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});      // top
  add_quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0}); // bottom
  return m;
}

MeshData plane() {
  // 10 x 10 units like a ground tile; UVs repeat once per unit so stripes keep their size.
  MeshData m;
  const float h = 5.0f;
  add_quad(m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
  for (auto& v : m.vertices) v.uv *= 10.0f;
  return m;
}

MeshData wedge() {
  // A ramp: full height at -z, zero at +z, base 1 x 1.
  MeshData m;
  const float h = 0.5f;
  const Vec3 a{-h, -h, h}, b{h, -h, h}, c{h, -h, -h}, d{-h, -h, -h}, e{-h, h, -h}, f{h, h, -h};
  // The slope rises 1 over a depth of 1, so its normal leans equally towards +y and +z.
  add_quad(m, a, b, f, e, glm::normalize(Vec3(0, 1, 1)));
  add_quad(m, c, d, e, f, {0, 0, -1});
  add_quad(m, d, c, b, a, {0, -1, 0});
  add_triangle(m, b, c, f);
  add_triangle(m, d, a, e);
  return m;
}

// Latitude/longitude sphere of radius 0.5; smooth normals (the one round exception).
MeshData sphere(int rings = 10, int segments = 16) {
  MeshData m;
  // Both loops include their end value: the last column repeats the first one's positions with u =
  // 1 instead of 0, so the texture does not run backwards across the seam. The defaults give 11 *
  // 17 = 187 vertices.
  for (int r = 0; r <= rings; ++r) {
    const float v = float(r) / float(rings), phi = v * kPi;
    for (int s = 0; s <= segments; ++s) {
      const float u = float(s) / float(segments), th = u * 2 * kPi;
      const Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      m.vertices.push_back({n * 0.5f, n, Vec3(1), {u, v}});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = uint32_t(r * (segments + 1) + s), b = a + uint32_t(segments + 1);
      // A row is segments + 1 vertices long, so b lies directly below a. With 16 segments the
      // first cell has a = 0, b = 17 and yields 0, 1, 17 and 1, 18, 17. At the poles one triangle
      // of each cell has no area.
      m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  return m;
}

// Cylinder (top radius = bottom radius) or cone (top radius 0), height 1, radius 0.5.
MeshData lathe(float top_radius, int segments = 16) {
  MeshData m;
  const float bot = 0.5f, h = 0.5f;
  for (int s = 0; s < segments; ++s) {
    const float t0 = 2 * kPi * float(s) / float(segments), t1 = 2 * kPi * float(s + 1) / float(segments);
    const Vec3 d0{std::cos(t0), 0, std::sin(t0)}, d1{std::cos(t1), 0, std::sin(t1)};
    const Vec3 b0 = d0 * bot + Vec3(0, -h, 0), b1 = d1 * bot + Vec3(0, -h, 0);
    const Vec3 u0 = d0 * top_radius + Vec3(0, h, 0), u1 = d1 * top_radius + Vec3(0, h, 0);
    // A side facet is flat, with its normal halfway between its two edge directions. At top radius
    // 0 the upper edge shrinks to a point, so a triangle replaces the quad and the top cap is left
    // out.
    if (top_radius > 0)
      add_quad(m, b1, b0, u0, u1, glm::normalize(d0 + d1));
    else
      add_triangle(m, b1, b0, Vec3(0, h, 0));
    add_triangle(m, Vec3(0, -h, 0), b0, b1);
    if (top_radius > 0) add_triangle(m, Vec3(0, h, 0), u1, u0);
  }
  return m;
}

// Capsule: height 2, radius 0.5 (a standing character's collider shape).
MeshData capsule() {
  MeshData m = sphere(12, 16);
  // No vertices are added: the halves move apart by 0.5 each, and the band of triangles joining
  // them stretches into the straight side. The poles go from ±0.5 to ±1, giving the height of 2.
  for (auto& v : m.vertices) v.position.y += v.position.y >= 0 ? 0.5f : -0.5f;
  return m;
}
}  // namespace

void MeshData::compute_bounds() {
  if (vertices.empty()) {
    bounds_min = bounds_max = Vec3(0);
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  bounds_min = bounds_max = vertices[0].position;
  for (const auto& v : vertices) {
    bounds_min = glm::min(bounds_min, v.position);
    bounds_max = glm::max(bounds_max, v.position);
  }
}

float MeshData::bounding_radius() const {
  // Measures to the farthest corner the box could have around the origin, so it may exceed the
  // true radius: the unit sphere shape, with bounds of ±0.5, gets about 0.87. The bounds must be
  // up to date.
  return glm::length(glm::max(glm::abs(bounds_min), glm::abs(bounds_max)));
}

bool is_primitive_name(std::string_view n) {
  return n == "box" || n == "sphere" || n == "cylinder" || n == "capsule" || n == "plane" || n == "cone" ||
         n == "wedge";
}

// Vertices are not shared in the result, and each level multiplies the triangles by four: a box of
// 12 triangles at two levels has 192, with 576 vertices. Zero levels return a plain copy.
MeshData subdivided(const MeshData& mesh, int levels) {
  MeshData out = mesh;
  auto mid = [](const MeshVertex& a, const MeshVertex& b) {
    // The tiny offset keeps two exactly opposite normals from summing to a zero vector, which
    // could not be normalized.
    return MeshVertex{(a.position + b.position) * 0.5f, glm::normalize(a.normal + b.normal + Vec3(1e-6f)),
                      (a.color + b.color) * 0.5f, (a.uv + b.uv) * 0.5f};
  };
  for (int level = 0; level < levels; ++level) {
    MeshData next;
    next.vertices.reserve(out.indices.size() * 4);
    next.indices.reserve(out.indices.size() * 4);
    for (size_t t = 0; t + 2 < out.indices.size(); t += 3) {
      const MeshVertex& a = out.vertices[out.indices[t]];
      const MeshVertex& b = out.vertices[out.indices[t + 1]];
      const MeshVertex& c = out.vertices[out.indices[t + 2]];
      const MeshVertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
      // Three corner triangles and the middle one, all wound like the original so that they face
      // the same way.
      const MeshVertex* tris[4][3] = {{&a, &ab, &ca}, {&ab, &b, &bc}, {&ca, &bc, &c}, {&ab, &bc, &ca}};
      for (const auto& tri : tris)
        for (const MeshVertex* v : tri) {
          next.indices.push_back(static_cast<uint32_t>(next.vertices.size()));
          next.vertices.push_back(*v);
        }
    }
    // Replaced only after the whole level is done, because a, b and c refer into the old vertices.
    out.vertices = std::move(next.vertices);
    out.indices = std::move(next.indices);
  }
  // Midpoints never leave the original triangles, so the bounds carry over.
  out.bounds_min = mesh.bounds_min;
  out.bounds_max = mesh.bounds_max;
  return out;
}

// The names accepted here and in is_primitive_name are two separate lists that have to be changed
// together.
std::optional<MeshData> make_primitive(std::string_view n) {
  MeshData m;
  if (n == "box") m = box();
  else if (n == "sphere") m = sphere();
  else if (n == "cylinder") m = lathe(0.5f);
  else if (n == "cone") m = lathe(0.0f);
  else if (n == "capsule") m = capsule();
  else if (n == "plane") m = plane();
  else if (n == "wedge") m = wedge();
  else return std::nullopt;
  m.compute_bounds();
  return m;
}

namespace {
bool parse_floats(std::istringstream& in, float* out, int n) {
  for (int i = 0; i < n; ++i)
    if (!(in >> out[i]) || !std::isfinite(out[i])) return false;
  return true;
}
}  // namespace

MeshParseResult parse_mesh_text(std::string_view text) {
  struct V {
    Vec3 p, c;
  };
  std::vector<V> verts;
  Vec3 current_color{1};
  MeshData m;
  std::istringstream lines{std::string(text)};
  std::string line;
  int line_no = 0;
  auto fail = [&](const std::string& why) { return MeshParseResult{std::nullopt, "line " + std::to_string(line_no) + ": " + why}; };
  while (std::getline(lines, line)) {
    ++line_no;
    // Comments are cut before the line is split into words, so a line holding just a comment
    // counts as blank but still advances the line number.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string kind;
    if (!(in >> kind)) continue;
    if (kind == "v") {
      std::vector<float> f;
      float x;
      while (in >> x) f.push_back(x);
      // Reading stops at the line's end or at something that is no number, and only the former
      // sets eof. So "v 1 2 3 x" is refused although three numbers were read.
      if (!in.eof() || (f.size() != 3 && f.size() != 6)) return fail("a vertex is 'v x y z' or 'v x y z r g b'");
      for (float k : f)
        if (!std::isfinite(k)) return fail("a vertex number is not finite");
      V v{{f[0], f[1], f[2]}, current_color};
      if (f.size() == 6) v.c = glm::clamp(Vec3(f[3], f[4], f[5]), Vec3(0), Vec3(1));
      verts.push_back(v);
    } else if (kind == "c") {
      float f[3];
      if (!parse_floats(in, f, 3)) return fail("a colour needs three numbers");
      current_color = glm::clamp(Vec3(f[0], f[1], f[2]), Vec3(0), Vec3(1));
    } else if (kind == "f") {
      std::vector<long> idx;
      long i;
      while (in >> i) idx.push_back(i);
      if (!in.eof()) return fail("face indices must be whole numbers");
      if (idx.size() != 3 && idx.size() != 4) return fail("a face has 3 or 4 vertices");
      // Checked before corner() subtracts 1 and indexes unguarded. A face can use only vertices
      // defined above it.
      for (long k : idx)
        if (k < 1 || k > static_cast<long>(verts.size())) return fail("face index " + std::to_string(k) + " out of range");
      auto corner = [&](int k) { return verts[static_cast<size_t>(idx[static_cast<size_t>(k)] - 1)]; };
      auto tri = [&](int a, int b, int c) {
        const V va = corner(a), vb = corner(b), vc = corner(c);
        Vec3 n = glm::cross(vb.p - va.p, vc.p - va.p);
        const float len = glm::length(n);
        // A face without area gets an upward normal instead of a division by zero.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
        const auto base = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({va.p, n, va.c, {0, 0}});
        m.vertices.push_back({vb.p, n, vb.c, {1, 0}});
        m.vertices.push_back({vc.p, n, vc.c, {1, 1}});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
      };
      tri(0, 1, 2);
      // The quad 1 2 3 4 becomes 1 2 3 and 1 3 4, six vertices in all. Each half computes its own
      // normal, so a quad that is not flat shows a crease.
      if (idx.size() == 4) tri(0, 2, 3);
    } else {
      return fail("unknown statement '" + kind + "'");
    }
  }
  // Vertices alone are not a mesh. The number reported is that of the last line read, or 0 for
  // empty text.
  if (m.indices.empty()) return MeshParseResult{std::nullopt, "line " + std::to_string(line_no) + ": the mesh has no faces"};
  m.compute_bounds();
  return MeshParseResult{std::move(m), {}};
}

MeshParseResult load_mesh_file(const std::string& path) {
  std::string why;
  const auto text = read_content_file(path, &why);
  if (!text) return {std::nullopt, path + ": " + why};
  auto r = parse_mesh_text(*text);
  if (!r.mesh) r.error = path + ": " + r.error;
  return r;
}

}  // namespace zr
