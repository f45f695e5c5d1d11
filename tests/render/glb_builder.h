/*
 * The JSON document and the binary bytes grow side by side: view() appends raw bytes and records
 * where they lie, the accessor helpers refer to those views, and triangle(), mesh() and node()
 * build upwards from them, each returning the piece or index the next call needs. Both stores stay
 * public, so a test can add materials or spoil an entry before build() serialises them. build()
 * can run again after later edits, because it works the buffer length out afresh.
 */
#pragma once
// Builds small glTF binary files in memory for the loader's tests: a JSON document plus one
// binary chunk the accessors point into.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zr::test {

struct GlbBuilder {
  nlohmann::json doc = {{"asset", {{"version", "2.0"}}}, {"buffers", nlohmann::json::array()},
                        {"bufferViews", nlohmann::json::array()}, {"accessors", nlohmann::json::array()},
                        {"meshes", nlohmann::json::array()}, {"nodes", nlohmann::json::array()},
                        {"scenes", {{{"nodes", nlohmann::json::array()}}}}, {"scene", 0}};
  std::vector<uint8_t> bin;

  int view(const void* data, size_t bytes) {
    while (bin.size() % 4) bin.push_back(0);
    // The offset is taken after the padding, so each view starts on a 4-byte boundary: a
    // triangle's three indices end 6 bytes in, and the next view starts at 8.
    const size_t off = bin.size();
    const auto* p = static_cast<const uint8_t*>(data);
    bin.insert(bin.end(), p, p + bytes);
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", off}, {"byteLength", bytes}});
    return int(doc["bufferViews"].size()) - 1;
  }
  // A float accessor of vec2/vec3/vec4 elements.
  int floats(const std::vector<float>& v, int comps) {
    // Indexed by comps, which must therefore be 1 to 4.
    static const char* types[] = {"", "SCALAR", "VEC2", "VEC3", "VEC4"};
    const int bv = view(v.data(), v.size() * 4);
    // The count is in elements, not floats: nine floats with comps 3 give a count of 3.
    doc["accessors"].push_back({{"bufferView", bv}, {"componentType", 5126}, {"count", v.size() / size_t(comps)}, {"type", types[comps]}});
    return int(doc["accessors"].size()) - 1;
  }
  int indices(const std::vector<uint16_t>& v) {
    const int bv = view(v.data(), v.size() * 2);
    doc["accessors"].push_back({{"bufferView", bv}, {"componentType", 5123}, {"count", v.size()}, {"type", "SCALAR"}});
    return int(doc["accessors"].size()) - 1;
  }
  // One triangle (0,0,0) (1,0,0) (0,1,0) shifted by dx as a primitive, optionally coloured.
  nlohmann::json triangle(float dx = 0, const std::vector<float>& colors = {}, int material = -1) {
    // Braced lists are evaluated left to right, so the first triangle's positions become accessor
    // 0 and its indices accessor 1. Tests that spoil accessor 0 depend on this order.
    nlohmann::json p = {{"attributes", {{"POSITION", floats({dx, 0, 0, dx + 1, 0, 0, dx, 1, 0}, 3)}}},
                        {"indices", indices({0, 1, 2})}};
    if (!colors.empty()) p["attributes"]["COLOR_0"] = floats(colors, 3);
    p["attributes"]["TEXCOORD_0"] = floats({0, 0, 1, 0, 0, 1}, 2);
    if (material >= 0) p["material"] = material;
    return p;
  }
  int mesh(const std::vector<nlohmann::json>& prims, const std::string& name = "m") {
    doc["meshes"].push_back({{"name", name}, {"primitives", prims}});
    return int(doc["meshes"].size()) - 1;
  }
  int node(nlohmann::json n, bool root = true) {
    doc["nodes"].push_back(std::move(n));
    const int id = int(doc["nodes"].size()) - 1;
    // A child passes root = false and is reached through its parent's children instead.
    if (root) doc["scenes"][0]["nodes"].push_back(id);
    return id;
  }

  std::vector<uint8_t> build() {
    while (bin.size() % 4) bin.push_back(0);
    if (doc["buffers"].empty()) doc["buffers"].push_back({{"byteLength", bin.size()}});
    // Entry 0 is the embedded chunk; further buffers a test adds keep the length they were given.
    doc["buffers"][0]["byteLength"] = bin.size();
    for (auto key : {"meshes", "accessors", "bufferViews"})
      if (doc[key].empty()) doc.erase(key);
    std::string json = doc.dump();
    while (json.size() % 4) json.push_back(' ');
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
      uint8_t b[4];
      std::memcpy(b, &v, 4);
      out.insert(out.end(), b, b + 4);
    };
    // 12 bytes of file header plus 8 of header per chunk: 400 bytes of JSON and one triangle's 68
    // bytes give 12 + 8 + 400 + 8 + 68 = 496.
    const uint32_t total = 12 + 8 + uint32_t(json.size()) + (bin.empty() ? 0 : 8 + uint32_t(bin.size()));
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    u32(2);
    u32(total);
    u32(uint32_t(json.size()));
    u32(0x4E4F534A);  // JSON
    out.insert(out.end(), json.begin(), json.end());
    if (!bin.empty()) {
      u32(uint32_t(bin.size()));
      u32(0x004E4942);  // BIN
      out.insert(out.end(), bin.begin(), bin.end());
    }
    return out;
  }
};

}  // namespace zr::test
