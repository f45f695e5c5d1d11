/*
 * Turns the bytes of a .glb into a ModelData, or into an error that names the file. parse_glb
 * checks the outer frame, lets tinygltf parse the JSON and buffers, then read_nodes walks the
 * tree; a node's mesh goes through read_mesh_parts, which calls read_primitive for geometry and
 * read_texture for the picture. The glTF frame is mirrored along X in three places that must
 * agree: node matrices, vertex data and triangle winding. GlbRead carries the shared state of one
 * load, and Reader stands between the accessors and the raw buffers. The ModelData methods further
 * down rely on parents standing before their children.
 */
#include "platform/render/model_data.h"
#include "platform/core/file_read.h"

#include <stb_image.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace zr {

namespace {

// glTF's right-handed frame to ours: mirror X. A mirrored triangle turns over, so every
// triangle's winding is reversed too.
Vec3 mirror(Vec3 v) { return {-v.x, v.y, v.z}; }

// Gives the node's local transform in our mirrored frame, from either the full matrix or the
// separate translation, rotation and scale. A part the file leaves out keeps its identity value.
Mat4 node_matrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    // glTF stores matrices by column, as glm does, so element c * 4 + r goes to m[c][r]; the x
    // translation, element 12, lands in m[3][0].
    Mat4 m;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
    // The mirror is its own inverse, so S*M*S takes a point to the file's frame, applies M and
    // mirrors it back. Products down the tree stay right because the inner mirrors cancel:
    // (S*A*S)(S*B*S) = S*(A*B)*S. One mirror alone would flip at each level.
    const Mat4 s = glm::scale(Mat4(1), Vec3(-1, 1, 1));
    return s * m * s;
  }
  Vec3 t(0), sc(1);
  Quat q(1, 0, 0, 0);
  if (n.translation.size() == 3) t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
  if (n.scale.size() == 3) sc = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
  // Quat's constructor takes w first, which is why element 3 leads.
  if (n.rotation.size() == 4)  // glTF stores x, y, z, w; mirroring X negates the y and z parts
    q = glm::normalize(Quat(float(n.rotation[3]), float(n.rotation[0]), -float(n.rotation[1]), -float(n.rotation[2])));
  // This equals the S*M*S form above. The scale needs no change, since a diagonal matrix gives the
  // same result between two mirrors.
  return glm::translate(Mat4(1), mirror(t)) * glm::mat4_cast(q) * glm::scale(Mat4(1), sc);
}

// Reads an accessor as floats (n per element) or fails with a reason; every offset is checked
// against its buffer, so a broken file cannot make us read past the end.
class Reader {
 public:
  // Holds references, so the model and the error string must outlive the reader. parse_glb passes
  // the same string here and to GlbRead, which is how a failure reason reaches read_mesh_parts.
  Reader(const tinygltf::Model& m, std::string& error) : m_(m), error_(error) {}

  // Fills `out` with count * n floats, tightly packed whatever the stride in the file. On false
  // the reason is in error_ and the contents of `out` are not to be used.
  bool floats(int accessor, int n, std::vector<float>& out, const char* what) {
    const tinygltf::Accessor* a = get(accessor, what);
    if (!a) return false;
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a->type));
    // The one mismatch let through is four components where three are wanted, as in an RGBA
    // COLOR_0; the loop below then leaves out the fourth.
    if (comps < n || comps > 4 || (comps != n && !(n == 3 && comps == 4)))
      return fail(std::string(what) + " has " + std::to_string(comps) + " components, expected " + std::to_string(n));
    const uint8_t* base;
    size_t stride;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a->componentType));
    if (size <= 0) return fail(std::string(what) + " has an unknown component type");
    // The element size counts the components stored, not the n wanted: RGBA floats read as three
    // still step 16 bytes, not 12.
    if (!locate(*a, static_cast<size_t>(comps * size), base, stride, what)) return false;
    // Sized after locate has held the count against the buffer, so a made-up count in a broken
    // file is refused before memory is asked for it.
    out.resize(a->count * static_cast<size_t>(n));
    for (size_t i = 0; i < a->count; ++i)
      for (int k = 0; k < n; ++k) {
        const uint8_t* p = base + i * stride + static_cast<size_t>(k * size);
        float v;
        switch (a->componentType) {
          // memcpy, because an offset in the file need not be aligned for a float.
          case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p, 4); break;
          // A normalized byte maps 0..255 to 0..1, so 51 becomes 0.2; without the flag it stays
          // 51.
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = float(*p) / (a->normalized ? 255.0f : 1.0f); break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p, 2);
            v = float(s) / (a->normalized ? 65535.0f : 1.0f);
            break;
          }
          default: return fail(std::string(what) + " uses a component type we do not read");
        }
        // NaN and infinity become 0, since one such value would spread through bounds and normals.
        out[i * static_cast<size_t>(n) + static_cast<size_t>(k)] = std::isfinite(v) ? v : 0.0f;
      }
    return true;
  }

  // Widens 1, 2 or 4 byte indices to 32 bits. Whether they name existing vertices is not known
  // here; read_primitive checks that.
  bool indices(int accessor, std::vector<uint32_t>& out) {
    const tinygltf::Accessor* a = get(accessor, "indices");
    if (!a) return false;
    if (a->type != TINYGLTF_TYPE_SCALAR) return fail("indices are not scalars");
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a->componentType));
    if (size != 1 && size != 2 && size != 4) return fail("indices have an unknown component type");
    const uint8_t* base;
    size_t stride;
    if (!locate(*a, static_cast<size_t>(size), base, stride, "indices")) return false;
    out.resize(a->count);
    for (size_t i = 0; i < a->count; ++i) {
      const uint8_t* p = base + i * stride;
      uint32_t v = 0;
      if (size == 1) v = *p;
      if (size == 2) {
        uint16_t s;
        std::memcpy(&s, p, 2);
        v = s;
      }
      if (size == 4) std::memcpy(&v, p, 4);
      out[i] = v;
    }
    return true;
  }

  size_t count(int accessor) const {
    return accessor >= 0 && size_t(accessor) < m_.accessors.size() ? m_.accessors[size_t(accessor)].count : 0;
  }

 private:
  // Null means the reason is already in error_, so callers just return false.
  const tinygltf::Accessor* get(int accessor, const char* what) {
    if (accessor < 0 || size_t(accessor) >= m_.accessors.size()) {
      fail(std::string(what) + " names accessor " + std::to_string(accessor) + ", which does not exist");
      return nullptr;
    }
    const tinygltf::Accessor& a = m_.accessors[size_t(accessor)];
    if (a.sparse.isSparse) {
      fail(std::string(what) + " is a sparse accessor, which we do not read");
      return nullptr;
    }
    return &a;
  }

  // Follows accessor, buffer view and buffer, then sets `base` to the first element and `stride`
  // to the step between elements. Both may be unset or unchecked when it returns false.
  bool locate(const tinygltf::Accessor& a, size_t elem, const uint8_t*& base, size_t& stride, const char* what) {
    if (a.bufferView < 0 || size_t(a.bufferView) >= m_.bufferViews.size())
      return fail(std::string(what) + " names buffer view " + std::to_string(a.bufferView) + ", which does not exist");
    const tinygltf::BufferView& v = m_.bufferViews[size_t(a.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= m_.buffers.size())
      return fail(std::string(what) + " names buffer " + std::to_string(v.buffer) + ", which does not exist");
    const auto& data = m_.buffers[size_t(v.buffer)].data;
    // A stride of zero in the file means the elements are packed with no gap.
    stride = v.byteStride ? v.byteStride : elem;
    if (stride < elem) return fail(std::string(what) + " has a stride shorter than its element");
    // Used only once the checks below have bounded both offsets.
    const size_t start = v.byteOffset + a.byteOffset;
    // Counts are checked against the view before multiplying, so a huge count cannot wrap.
    if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset || a.byteOffset > v.byteLength ||
        a.count > (v.byteLength - a.byteOffset) / stride + 1)
      return fail(std::string(what) + " runs past the end of its buffer");
    // The last element needs its own bytes but not the padding after it. Three 12-byte elements at
    // stride 16 need 2 * 16 + 12 = 44 bytes, not 48.
    const size_t need = a.count == 0 ? 0 : (a.count - 1) * stride + elem;
    if (need > v.byteLength - a.byteOffset)
      return fail(std::string(what) + " runs past the end of its buffer");
    base = data.data() + start;
    return true;
  }

  // Returns false so that a check can record its reason and leave in one statement.
  bool fail(std::string why) {
    error_ = std::move(why);
    return false;
  }

  const tinygltf::Model& m_;
  std::string& error_;
};

// Appends one primitive's vertices and triangles to `out`. Faults found here go to `err`, while
// those found by the reader go to its own string and leave `err` empty; read_mesh_parts picks
// whichever was set.
bool read_primitive(const tinygltf::Model& m, const tinygltf::Primitive& p, Reader& rd, MeshData& out, std::string& err) {
  auto attr = [&](const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
  };
  if (attr("POSITION") < 0) {
    err = "has no POSITION";
    return false;
  }
  std::vector<float> pos, nrm, col, uv;
  if (!rd.floats(attr("POSITION"), 3, pos, "POSITION")) return false;
  // POSITION sets the vertex count that the other attributes and the indices are held to.
  const size_t n = pos.size() / 3;
  if (attr("NORMAL") >= 0 && !rd.floats(attr("NORMAL"), 3, nrm, "NORMAL")) return false;
  if (attr("COLOR_0") >= 0 && !rd.floats(attr("COLOR_0"), 3, col, "COLOR_0")) return false;
  if (attr("TEXCOORD_0") >= 0 && !rd.floats(attr("TEXCOORD_0"), 2, uv, "TEXCOORD_0")) return false;
  // The vertex loop below indexes these arrays by position number, so a shorter one would be read
  // past its end. Empty means absent and is allowed.
  if ((!nrm.empty() && nrm.size() != n * 3) || (!col.empty() && col.size() != n * 3) || (!uv.empty() && uv.size() != n * 2)) {
    err = "has attributes of different lengths";
    return false;
  }
  std::vector<uint32_t> idx;
  if (p.indices >= 0) {
    if (!rd.indices(p.indices, idx)) return false;
  } else {
    // Without indices, vertices form triangles in file order: 0 1 2, then 3 4 5.
    idx.resize(n);
    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
  }
  if (idx.size() % 3 != 0) {
    err = "has " + std::to_string(idx.size()) + " indices, not whole triangles";
    return false;
  }
  // Checked before use, because the flat normal step addresses out.vertices through these values.
  for (uint32_t i : idx)
    if (i >= n) {
      err = "has index " + std::to_string(i) + " past its " + std::to_string(n) + " vertices";
      return false;
    }
  // White leaves the vertex colour unchanged when the primitive has no usable material. The
  // factor's alpha is not carried over.
  Vec3 base_color(1);
  if (p.material >= 0 && size_t(p.material) < m.materials.size()) {
    const auto& f = m.materials[size_t(p.material)].pbrMetallicRoughness.baseColorFactor;
    if (f.size() >= 3) base_color = {float(f[0]), float(f[1]), float(f[2])};
  }
  // Indices in the file count from this primitive's first vertex, so they are shifted by what
  // `out` already holds.
  const auto first = static_cast<uint32_t>(out.vertices.size());
  for (size_t i = 0; i < n; ++i) {
    MeshVertex v;
    v.position = mirror({pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
    if (!nrm.empty()) {
      const Vec3 nn = mirror({nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]});
      // Normalizing a near-zero vector would divide by about zero, so such a normal points up
      // instead.
      v.normal = glm::length(nn) > 1e-6f ? glm::normalize(nn) : Vec3(0, 1, 0);
    }
    v.color = base_color * (col.empty() ? Vec3(1) : Vec3(col[i * 3], col[i * 3 + 1], col[i * 3 + 2]));
    if (!uv.empty()) v.uv = {uv[i * 2], uv[i * 2 + 1]};
    out.vertices.push_back(v);
  }
  // Swapping the last two corners reverses the winding to make up for the mirror: 0 1 2 is stored
  // as 0 2 1.
  for (size_t t = 0; t + 2 < idx.size(); t += 3) out.indices.insert(out.indices.end(), {first + idx[t], first + idx[t + 2], first + idx[t + 1]});
  if (nrm.empty())  // flat normals from the faces, the low-poly look
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      // Corners are taken in the swapped order, so the cross product keeps the facing the file
      // gave. The triangle (0,0,0), (1,0,0), (0,1,0) faces +Z there, and after mirror and swap it
      // still does. A vertex shared by several faces ends with the normal of the last one.
      MeshVertex* v[3] = {&out.vertices[first + idx[t]], &out.vertices[first + idx[t + 2]], &out.vertices[first + idx[t + 1]]};
      const Vec3 c = glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
      // A triangle with no area has no direction; its corners keep the normal they had.
      if (glm::length(c) > 1e-12f)
        for (auto* x : v) x->normal = glm::normalize(c);
    }
  return true;
}

// The file's pictures, kept encoded as the loader meets them (one per glTF image; a picture
// whose header does not read stays with no content and its parts are drawn untextured).
struct EncodedImages {
  std::vector<ModelTexture> by_image;
};

// Called by tinygltf for an image while it loads, with `user` pointing at parse_glb's
// EncodedImages. It returns true even for a picture it cannot use, because false would fail the
// whole model over one texture.
bool keep_encoded(tinygltf::Image* image, const int index, std::string*, std::string*, int, int, const unsigned char* bytes,
                  int size, void* user) {
  auto& images = static_cast<EncodedImages*>(user)->by_image;
  if (index < 0 || size <= 0) return true;
  if (images.size() <= size_t(index)) images.resize(size_t(index) + 1);
  int w = 0, h = 0, comp = 0;
  // Reads the size from the header without decoding pixels.
  if (!stbi_info_from_memory(bytes, size, &w, &h, &comp) || w <= 0 || h <= 0) return true;
  ModelTexture& t = images[size_t(index)];
  // Copied, because the texture goes on into the result while the loader's data ends with
  // parse_glb.
  t.encoded.assign(bytes, bytes + size);
  t.content = content_hash(t.encoded);
  t.width = w;
  t.height = h;
  // Describes the image as RGBA8, the form ModelTexture::decode produces, though no pixels are
  // stored in it.
  image->width = w;
  image->height = h;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  return true;
}

// Makes sure the material's base colour picture is in out.textures and says whether it is.
// image_to_texture remembers the outcome by image: -2 not tried yet, -1 unreadable, otherwise the
// index in out.textures.
bool read_texture(const tinygltf::Model& m, int material, std::vector<int>& image_to_texture, EncodedImages& images,
                  ModelData& out) {
  if (material < 0 || size_t(material) >= m.materials.size()) return false;
  const int tex = m.materials[size_t(material)].pbrMetallicRoughness.baseColorTexture.index;
  if (tex < 0 || size_t(tex) >= m.textures.size()) return false;
  const int src = m.textures[size_t(tex)].source;
  if (src < 0 || size_t(src) >= m.images.size()) return false;
  if (image_to_texture[size_t(src)] != -2) return image_to_texture[size_t(src)] >= 0;
  // Marked unreadable first, so the early return below leaves the right answer for the next
  // primitive.
  image_to_texture[size_t(src)] = -1;
  if (size_t(src) >= images.by_image.size() || images.by_image[size_t(src)].encoded.empty()) return false;
  // The index is taken before the push. The picture is then moved out of `images`, so later users
  // of the same image must go through the remembered index.
  image_to_texture[size_t(src)] = static_cast<int>(out.textures.size());
  out.textures.push_back(std::move(images.by_image[size_t(src)]));
  return true;
}

// Models carry their buffers inside; a model that names another file gets nothing from disk.
bool no_file_exists(const std::string&, void*) { return false; }
std::string same_path(const std::string& p, void*) { return p; }
bool no_file_read(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "external file '" + path + "' is not read: a model keeps its data inside the .glb\n";
  return false;
}
bool no_file_write(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// Keeps the whole message but puts it on one line: "a\nb\n" becomes "a;b".
std::string first_line(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  std::replace(s.begin(), s.end(), '\n', ';');
  return s;
}

// The order within these lists is the order in which missing_nodes reports names.
constexpr std::array<std::string_view, 11> kCharacterAll = {"Body",     "Torso",   "Head",     "LeftArm",  "LeftForearm", "RightArm",
                                                            "RightForearm", "LeftLeg", "LeftShin", "RightLeg", "RightShin"};
constexpr std::array<std::string_view, 4> kVehicleNodes = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
constexpr std::array<std::string_view, 4> kScooterNodes = {"WheelFront", "WheelRear", "Handlebar", "Seat"};
constexpr std::array<std::string_view, 6> kRickshawNodes = {"WheelFront", "WheelRearLeft", "WheelRearRight",
                                                            "Handlebar",  "Seat",          "Headlight"};

}  // namespace

// The length goes into the starting value, and each byte is xored in before the multiply, so byte
// order counts. The unsigned product wraps at 64 bits, which is defined behaviour.
uint64_t content_hash(std::span<const uint8_t> bytes) {
  uint64_t h = 1469598103934665603ull ^ bytes.size();
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Asks stb_image for four channels whatever the file holds, so the result has width * height * 4
// bytes. `encoded` stays, and a second call decodes again.
RgbaImage ModelTexture::decode(std::string* error) const {
  RgbaImage img;
  int w = 0, h = 0, comp = 0;
  stbi_uc* px = encoded.empty() ? nullptr
                                : stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &comp, 4);
  if (!px) {
    if (error) *error = encoded.empty() ? "no picture" : std::string("picture does not decode: ") + stbi_failure_reason();
    return img;
  }
  img.width = w;
  img.height = h;
  // Widened to size_t before multiplying, so the byte count is not worked out in int.
  img.rgba.assign(px, px + size_t(w) * size_t(h) * 4);
  stbi_image_free(px);
  return img;
}

// With duplicate names the first in tree order wins.
int ModelData::find(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

// One forward pass is enough because a parent stands before its children, so its world matrix is
// ready when a child multiplies onto it. Reordering `nodes` would break this.
std::vector<Mat4> ModelData::rest_world() const {
  std::vector<Mat4> w(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i)
    w[i] = nodes[i].parent >= 0 ? w[size_t(nodes[i].parent)] * nodes[i].local : nodes[i].local;
  return w;
}

// Counts through the nodes, so a part listed by two nodes would count twice, as it would be drawn.
size_t ModelData::triangle_count() const {
  size_t t = 0;
  for (const ModelNode& n : nodes)
    for (int p : n.parts) t += parts[size_t(p)].mesh.indices.size() / 3;
  return t;
}

// Transforms each vertex rather than the corners of the parts' boxes, which keeps the result tight
// under rotation.
void ModelData::rest_bounds(Vec3& lo, Vec3& hi) const {
  lo = Vec3(std::numeric_limits<float>::max());
  // Starts inside out, from the largest float to its negative, so the first vertex sets both
  // corners.
  hi = -lo;
  const auto w = rest_world();
  bool any = false;
  for (size_t i = 0; i < nodes.size(); ++i)
    for (int p : nodes[i].parts)
      for (const MeshVertex& v : parts[size_t(p)].mesh.vertices) {
        const Vec3 q = w[i] * Vec4(v.position, 1);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
        any = true;
      }
  if (!any) lo = hi = Vec3(0);
}

namespace {

// The header and the chunks' lengths, checked here so a short or foreign file gets a plain
// message and the loader never trusts a length that runs past the end. Empty when sound.
std::string check_glb_frame(std::span<const uint8_t> bytes) {
  // 20 bytes are the 12-byte file header plus the 8-byte header of a first chunk.
  if (bytes.size() < 20) return "too short for a glTF binary file (" + std::to_string(bytes.size()) + " bytes)";
  if (std::memcmp(bytes.data(), "glTF", 4) != 0) return "not a glTF binary file (no 'glTF' magic)";
  uint32_t declared = 0;
  std::memcpy(&declared, bytes.data() + 8, 4);
  if (declared > bytes.size())
    return "truncated: the header says " + std::to_string(declared) + " bytes, the file has " + std::to_string(bytes.size());
  if (declared < bytes.size())
    return std::to_string(bytes.size() - declared) + " bytes past the end the header gives (" + std::to_string(declared) +
           " bytes)";
  for (size_t at = 12, chunk = 0; at < declared; ++chunk) {
    if (declared - at < 8) return "chunk " + std::to_string(chunk) + " is cut off at byte " + std::to_string(at);
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at, 4);
    // The check above leaves at least 8 bytes, so this subtraction cannot wrap. With 100 bytes
    // declared and `at` at 12, a chunk may hold up to 80.
    if (length > declared - at - 8)
      return "chunk " + std::to_string(chunk) + " runs past the end of the file (" + std::to_string(length) +
             " bytes from byte " + std::to_string(at + 8) + " of " + std::to_string(declared) + ")";
    // Moves on by at least 8 even for an empty chunk, so the loop ends.
    at += 8 + size_t(length);
  }
  return {};
}

// The default scene's roots; without a scene every node no other node names as a child.
std::vector<int> scene_roots(const tinygltf::Model& m) {
  // A file that names no default scene gets its first one.
  const int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
  if (size_t(scene) < m.scenes.size()) return m.scenes[size_t(scene)].nodes;
  std::vector<int> roots;
  for (size_t i = 0; i < m.nodes.size(); ++i) roots.push_back(int(i));
  std::vector<char> is_child(m.nodes.size(), 0);
  for (const auto& n : m.nodes)
    for (int c : n.children)
      if (c >= 0 && size_t(c) < m.nodes.size()) is_child[size_t(c)] = 1;
  // If the nodes form nothing but cycles, no root is left; parse_glb then reports that there is
  // nothing to draw.
  std::erase_if(roots, [&](int i) { return is_child[size_t(i)]; });
  return roots;
}

// What reading one file's nodes shares.
struct GlbRead {
  const tinygltf::Model& m;
  Reader& rd;
  std::string& err;
  EncodedImages& images;
  // One entry per image in the file, with the values read_texture gives them.
  std::vector<int> image_to_texture;
  ModelLoadResult& result;
  const std::string& file;
};

// The parts of a node's mesh into `out`; empty, or why the file is broken.
std::string read_mesh_parts(GlbRead& g, const tinygltf::Mesh& gm, ModelNode& n, ModelData& out) {
  const tinygltf::Model& m = g.m;
  for (size_t pi = 0; pi < gm.primitives.size(); ++pi) {
    const tinygltf::Primitive& p = gm.primitives[pi];
    const std::string where = "mesh '" + gm.name + "' primitive " + std::to_string(pi);
    // -1 is a mode left unset, which counts as triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
      g.result.warnings.push_back(g.file + ": " + where + " is not triangles; skipped");
      continue;
    }
    ModelPart part;
    std::string why;
    if (!read_primitive(m, p, g.rd, part.mesh, why)) return where + " " + (why.empty() ? g.err : why);
    part.mesh.compute_bounds();
    if (read_texture(m, p.material, g.image_to_texture, g.images, out)) {
      // read_texture returned true, so the material, texture and source indices used here have
      // passed its range checks.
      const int img = m.textures[size_t(m.materials[size_t(p.material)].pbrMetallicRoughness.baseColorTexture.index)].source;
      part.texture = g.image_to_texture[size_t(img)];
    } else if (p.material >= 0 && size_t(p.material) < m.materials.size() &&
               m.materials[size_t(p.material)].pbrMetallicRoughness.baseColorTexture.index >= 0) {
      // Reached only when the material does name a texture; a plain coloured material gives no
      // warning.
      g.result.warnings.push_back(g.file + ": " + where + "'s texture cannot be read; drawn without it");
    }
    n.parts.push_back(static_cast<int>(out.parts.size()));
    out.parts.push_back(std::move(part));
  }
  return {};
}

// The node tree, depth first from the scene's roots, parents before children; a node
// reached twice (a cycle or a shared child) is a broken file. Empty, or why.
std::string read_nodes(GlbRead& g, ModelData& out) {
  const tinygltf::Model& m = g.m;
  std::vector<char> seen(m.nodes.size(), 0);
  struct Todo {
    int node, parent;
  };
  std::vector<Todo> stack;
  const std::vector<int> roots = scene_roots(m);
  // Pushed in reverse because the stack hands back the last one first: roots 0 and 3 go in as 3, 0
  // and come out as 0, 3.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, -1});
  while (!stack.empty()) {
    const Todo t = stack.back();
    stack.pop_back();
    if (t.node < 0 || size_t(t.node) >= m.nodes.size()) return "node " + std::to_string(t.node) + " does not exist";
    // Without this a cycle would never empty the stack.
    if (seen[size_t(t.node)]) return "node " + std::to_string(t.node) + " is reached twice in the node tree";
    seen[size_t(t.node)] = 1;
    const tinygltf::Node& gn = m.nodes[size_t(t.node)];
    ModelNode n;
    n.name = gn.name.empty() ? "node" + std::to_string(t.node) : gn.name;
    n.parent = t.parent;
    n.local = node_matrix(gn);
    if (gn.mesh >= 0) {
      if (size_t(gn.mesh) >= m.meshes.size())
        return "node '" + n.name + "' names mesh " + std::to_string(gn.mesh) + ", which does not exist";
      if (std::string why = read_mesh_parts(g, m.meshes[size_t(gn.mesh)], n, out); !why.empty()) return why;
    }
    // The node's place in out.nodes, which may differ from its number in the file. Children are
    // queued with it after the node is stored, which is what puts parents first.
    const int me = static_cast<int>(out.nodes.size());
    out.nodes.push_back(std::move(n));
    for (auto it = gn.children.rbegin(); it != gn.children.rend(); ++it) stack.push_back({*it, me});
  }
  return {};
}

}  // namespace

// Runs the steps in a fixed order: frame check, loader, buffer check, node walk. The model is set
// only at the end, so a failure never leaves half of one in the result.
ModelLoadResult parse_glb(std::span<const uint8_t> bytes, const std::string& file) {
  ModelLoadResult r;
  // Warnings collected before the failure stay in the result.
  auto fail = [&](const std::string& why) {
    r.model.reset();
    r.error = file + ": " + why;
    return r;
  };
  // Besides giving plain messages, this holds the size to the header's 32-bit length, so the cast
  // to unsigned below loses nothing.
  if (std::string why = check_glb_frame(bytes); !why.empty()) return fail(why);
  tinygltf::TinyGLTF loader;
  // Set before loading, as the loader may ask for outside files while it parses.
  loader.SetFsCallbacks({&no_file_exists, &same_path, &no_file_read, &no_file_write, nullptr});
  EncodedImages images;
  loader.SetImageLoader(&keep_encoded, &images);
  tinygltf::Model m;
  std::string err, warn;
  if (!loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()), ""))
    return fail(first_line(err.empty() ? "not a readable glTF file" : err));
  for (const auto& b : m.buffers)
    if (b.data.empty()) return fail("buffer '" + b.uri + "' has no data inside the file");

  ModelData out;
  Reader rd(m, err);
  // Filled by position, so the order must follow GlbRead's fields. It refers to locals here and
  // must not outlive this call.
  GlbRead g{m, rd, err, images, std::vector<int>(m.images.size(), -2), r, file};
  if (std::string why = read_nodes(g, out); !why.empty()) return fail(why);
  // Also covers a file whose primitives were all skipped as not being triangles.
  if (out.parts.empty()) return fail("has no triangles to draw");
  r.model = std::move(out);
  return r;
}

ModelLoadResult load_model_file(const std::string& path) {
  std::string why;
  const auto text = read_content_file(path, &why);
  if (!text) {
    ModelLoadResult r;
    r.error = path + ": " + why;
    return r;
  }
  // This copy may die on return, since the parsed model owns its data.
  std::vector<uint8_t> bytes(text->begin(), text->end());
  return parse_glb(bytes, path);
}

// The spans point at constants that live as long as the program, so callers may keep them. A prop
// requires no names.
std::span<const std::string_view> required_nodes(ModelKind kind) {
  switch (kind) {
    case ModelKind::Character: return kCharacterAll;
    case ModelKind::Vehicle: return kVehicleNodes;
    case ModelKind::Rickshaw: return kRickshawNodes;
    case ModelKind::Scooter: return kScooterNodes;
    case ModelKind::Prop: return {};
  }
  return {};
}

// Names must match exactly, including case; anything else gives nullopt.
std::optional<ModelKind> model_kind(std::string_view name) {
  if (name == "character") return ModelKind::Character;
  if (name == "vehicle") return ModelKind::Vehicle;
  if (name == "rickshaw") return ModelKind::Rickshaw;
  if (name == "scooter") return ModelKind::Scooter;
  if (name == "prop") return ModelKind::Prop;
  return std::nullopt;
}

// An empty result means the model has the names its kind needs. Where in the tree they sit is not
// checked.
std::vector<std::string> missing_nodes(const ModelData& model, ModelKind kind) {
  std::vector<std::string> out;
  for (std::string_view n : required_nodes(kind))
    if (model.find(n) < 0) out.emplace_back(n);
  return out;
}

}  // namespace zr
