// Navmeshes baked ahead: the file keeps the mesh, the key tells a stale file from a good
// one, and a damaged file is refused with a message instead of reaching Detour.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/stat.h>

#include <DetourNavMesh.h>

#include "platform/nav/nav_mesh_file.h"
#include "tests/nav/nav_fixtures.h"

namespace zr {
namespace {

using namespace nav_fixtures;

// Bakes small fixture layouts and pushes the result through saving and loading, either via files
// in a temporary folder or via bytes held in memory. The bake helper pairs a mesh with the key and
// layout computed from the same geometry, and both must be handed to the loader for the mesh to be
// accepted. The damage tests start from good bytes, change one thing, and check both that no mesh
// comes back and that the message names the cause. Edits made without resealing exercise the
// checksum, while resealed ones get past it to the field checks. The byte offsets used here follow
// the file's header and Detour's own tile structures, so a change to either layout must be carried
// over to these tests.
class NavMeshFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep the folders apart when tests run in separate
    // processes at the same time, since TearDown deletes the whole folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("zr_navfile_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const char* name) const { return (dir_ / name).string(); }
  static std::vector<char> read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void write(const std::string& path, const std::vector<char>& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a test loads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // A mesh and what its file must match.
  struct Baked {
    NavBakeResult bake;
    uint64_t key = 0;
    NavMeshLayout layout;
  };
  // Default build settings are used for the mesh, the key and the layout alike; settings given to
  // only one of them would make the three disagree.
  static Baked bake(const NavGeometry& geo) {
    Baked b{bake_nav_mesh(geo), nav_bake_key(geo, {}), *nav_mesh_layout(geo, {})};
    // A fatal ASSERT needs a function returning void, so a failed bake is only recorded here.
    // Callers that use the mesh assert on it again before dereferencing it.
    EXPECT_TRUE(b.bake) << b.bake.error;
    return b;
  }
  std::filesystem::path dir_;
};

TEST_F(NavMeshFileTest, ASavedMeshLoadsWithItsKeyAndAnswersTheSame) {
  const NavGeometry geo = street_grid(120, 24, 10);
  const Baked b = bake(geo);
  const NavBakeResult& baked = b.bake;
  ASSERT_TRUE(baked);
  std::string error;
  ASSERT_TRUE(save_nav_mesh(*baked.mesh, b.key, file("grid.navmesh"), &error)) << error;
  NavMeshFile loaded = load_nav_mesh(file("grid.navmesh"), b.key, b.layout);
  ASSERT_TRUE(loaded.mesh) << loaded.error;
  // Another key: the file is stale, and says so.
  NavMeshFile stale = load_nav_mesh(file("grid.navmesh"), b.key + 1, b.layout);
  EXPECT_FALSE(stale.mesh);
  EXPECT_TRUE(stale.stale) << stale.error;
  EXPECT_EQ(loaded.mesh->tile_count(), baked.mesh->tile_count());
  EXPECT_EQ(loaded.mesh->polygon_count(), baked.mesh->polygon_count());
  // With blocks of 24 and roads of 10 the pitch is 34, so three blocks fit per side, centred on
  // -38, -4 and 30. That leaves roads at x from -26 to -16 and from 8 to 18, which hold x = -21
  // and x = 13.
  const Vec3 from(-21, 0, -50), to(13, 0, 45);  // on the roads between the blocks
  const NavPath before = baked.mesh->find_path(from, to), after = loaded.mesh->find_path(from, to);
  ASSERT_TRUE(after.complete);
  // The counts must match first, because the loop below indexes both paths with the same i.
  ASSERT_EQ(after.points.size(), before.points.size());
  for (size_t i = 0; i < after.points.size(); ++i) EXPECT_LT(glm::distance(after.points[i], before.points[i]), 1e-4f);
}

TEST_F(NavMeshFileTest, TheKeyFollowsTheGeometryAndTheSettingsButNotTheThreads) {
  const NavGeometry geo = street_grid(120, 24, 10);
  const uint64_t key = nav_bake_key(geo, {});
  NavGeometry moved = geo;
  // Each variant changes a single input on its own copy, so a key that differs, or fails to,
  // points at that one input.
  moved.vertices[0] += 0.01f;
  NavGeometry tiny_move = geo;
  tiny_move.vertices[0] += 1e-5f;  // below a millimetre: the same mesh
  NavGeometry road = geo;
  road.area[0] = static_cast<uint8_t>(NavArea::Road);
  NavGeometry blocked = geo;
  blocked.obstacle[0] = 1;
  NavBuildSettings radius;
  radius.agent_radius = 0.5f;
  NavBuildSettings tiles;
  tiles.tile_size = 64;
  NavBuildSettings threads;
  // The thread count must stay out of the key, or a file baked with one count would be stale for a
  // build using another.
  threads.threads = 3;
  struct Case {
    const char* what;
    uint64_t key;
    bool same;
  };
  const Case cases[] = {
      {"same input", nav_bake_key(geo, {}), true},
      {"a vertex moved 1 cm", nav_bake_key(moved, {}), false},
      {"a vertex moved a hundredth of a millimetre", nav_bake_key(tiny_move, {}), true},
      {"a floor became road", nav_bake_key(road, {}), false},
      {"a floor became an obstacle", nav_bake_key(blocked, {}), false},
      {"another agent radius", nav_bake_key(geo, radius), false},
      {"another tile size", nav_bake_key(geo, tiles), false},
      {"another thread count", nav_bake_key(geo, threads), true},
  };
  // Comparing the equality with the expected flag checks both directions: a key that ignores a
  // real change fails, and so does one that reacts to a harmless one.
  for (const Case& c : cases) EXPECT_EQ(c.key == key, c.same) << c.what;
}

TEST_F(NavMeshFileTest, DamagedOrForeignFilesAreRefused) {
  const Baked b = bake(floor(30));
  const NavBakeResult& baked = b.bake;
  ASSERT_TRUE(baked);
  std::string error;
  ASSERT_TRUE(save_nav_mesh(*baked.mesh, b.key, file("good.navmesh"), &error)) << error;
  const std::vector<char> good = read(file("good.navmesh"));
  // Guards the fixed positions used below: byte 52, the first 40 bytes, and the byte 20 from the
  // end, which with more than 200 bytes lies well past the 60-byte header.
  ASSERT_GT(good.size(), 200u);
  std::vector<char> flipped = good;
  flipped[good.size() - 20] ^= 0x5a;
  std::vector<char> cut(good.begin(), good.end() - 10);
  std::vector<char> longer = good;
  longer.push_back('x');
  // 40 bytes keep the start of the file intact but stop short of the 60-byte header, so the length
  // has to be checked before the later header fields are read.
  std::vector<char> header_only(good.begin(), good.begin() + 40);
  std::vector<char> foreign = good;
  // The first byte is part of what identifies the format. The expected message differs from the
  // one for damage, so a file of another kind is not reported as a broken navmesh.
  foreign[0] = 'X';
  // The header is under the checksum too: a tile count or a mesh parameter changed by hand.
  std::vector<char> header_edit = good;
  // Byte 52 is where maxTiles starts. Without resealing, the checksum must catch the edit, hence
  // "damaged" and not a message about maxTiles.
  header_edit[52] ^= 0x40;
  struct Case {
    const char* name;
    std::vector<char> bytes;
    const char* says;
  };
  const Case cases[] = {
      {"flipped.navmesh", flipped, "damaged"},
      {"cut.navmesh", cut, "damaged"},
      {"longer.navmesh", longer, "damaged"},
      {"header.navmesh", header_only, "too short"},
      {"foreign.navmesh", foreign, "not a navmesh file"},
      {"header_edit.navmesh", header_edit, "damaged"},
      {"empty.navmesh", {}, "too short"},
  };
  for (const Case& c : cases) {
    write(file(c.name), c.bytes);
    NavMeshFile r = load_nav_mesh(file(c.name), b.key, b.layout);
    EXPECT_FALSE(r.mesh) << c.name;
    EXPECT_NE(r.error.find(c.name), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.name << ": " << r.error;
  }
  NavMeshFile missing = load_nav_mesh(file("missing.navmesh"), b.key, b.layout);
  EXPECT_FALSE(missing.mesh);
  EXPECT_NE(missing.error.find("cannot read"), std::string::npos) << missing.error;
  // The good file still loads, and a failed save leaves no file behind.
  EXPECT_TRUE(load_nav_mesh(file("good.navmesh"), b.key, b.layout).mesh);
  // The parent folders do not exist, so the file cannot be created; the save must return false and
  // name the file in its error.
  EXPECT_FALSE(save_nav_mesh(*baked.mesh, b.key, file("no/such/folder/x.navmesh"), &error));
  EXPECT_NE(error.find("x.navmesh"), std::string::npos) << error;
}

// Files that pass the checksum (resealed after the edit, as a hostile or hand-made file
// would be) but that our bake would never write: each is refused naming what is wrong,
// before Detour sees it.
TEST_F(NavMeshFileTest, ResealedFilesWithBadFieldsAreRefusedNamingTheField) {
  const NavGeometry geo = street_grid(60, 12, 8);
  const Baked b = bake(geo);
  ASSERT_TRUE(b.bake);
  // The last check below overwrites the second tile's position, so a single-tile mesh would not
  // do.
  ASSERT_GT(b.bake.mesh->tile_count(), 1);
  const std::string good = nav_mesh_bytes(*b.bake.mesh, b.key);
  // The unedited bytes must parse, otherwise the refusals below would prove nothing about the
  // edits.
  ASSERT_TRUE(parse_nav_mesh(good, "good", b.key, b.layout).mesh);

  // Where things are: the file header (60 bytes), then each tile's size and its data.
  constexpr size_t kTile = 64;  // the first tile's data
  // Copied out with memcpy because the string's bytes are not a dtMeshHeader object. The counts
  // read here locate the arrays that follow in the tile.
  dtMeshHeader th;
  std::memcpy(&th, good.data() + kTile, sizeof th);
  // Detour's tile header takes 100 bytes and each vertex three floats, 12 bytes. Polygons, links,
  // detail meshes, detail vertices, detail triangles and bounding volume nodes follow in that
  // order, so each offset builds on the one before.
  const size_t polys = kTile + 100 + 12 * static_cast<size_t>(th.vertCount);
  const size_t details = polys + sizeof(dtPoly) * th.polyCount + sizeof(dtLink) * th.maxLinkCount;
  const size_t nodes = details + sizeof(dtPolyDetail) * th.detailMeshCount + 12 * static_cast<size_t>(th.detailVertCount) +
                       4 * static_cast<size_t>(th.detailTriCount);
  // Without nodes, the two bounding volume cases would write over whatever follows instead of a
  // node.
  ASSERT_GT(th.bvNodeCount, 0);
  const auto i32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  const auto f32 = [](float v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  struct Case {
    const char* what;
    size_t at;
    std::string bytes;
    const char* says;
  };
  // Offsets below 60 are in the file header, kTile plus an offset is in the first tile's header,
  // and the rest hit the first element of an array. For a polygon, vertex indices start at byte 4,
  // neighbours at 16, and the vertex count is byte 30, with six as Detour's limit. A neighbour
  // with the top bit set is a portal whose low bits give the side, so 0x7fff tests an index and
  // 0x80f0 a side. One extra vertex calls for 12 more bytes than the tile has.
  const Case cases[] = {
      {"maxTiles at the top", 52, i32(2147483647), "maxTiles"},
      {"maxTiles of 1e8", 52, i32(100000000), "maxTiles"},
      {"maxPolys", 56, i32(1 << 30), "maxPolys"},
      {"a tile width of 0", 44, f32(0), "tileWidth"},
      {"a tile width of NaN", 44, f32(std::nanf("")), "tileWidth"},
      {"a tile width of inf", 44, f32(INFINITY), "tileWidth"},
      {"a tile width of -1", 44, f32(-1), "tileWidth"},
      {"an infinite corner", 36, f32(INFINITY), "orig.y"},
      {"more tiles than the grid holds", 12, i32(1000), "tiles"},
      {"a tile outside the grid", kTile + 8, i32(1000), "tile field x"},
      {"a tile on a negative row", kTile + 12, i32(-1), "tile field y"},
      {"another layer", kTile + 16, i32(3), "layer"},
      {"more vertices than the data holds", kTile + 28, i32(th.vertCount + 1), "bytes"},
      {"a huge polygon count", kTile + 24, i32(0x7fffffff), "polyCount"},
      {"no links", kTile + 32, i32(0), "maxLinkCount"},
      {"an off-mesh connection", kTile + 52, i32(1), "offMeshConCount"},
      {"a NaN box", kTile + 72, f32(std::nanf("")), "tile bounds"},
      {"another agent height", kTile + 60, f32(7), "walkableHeight"},
      {"a polygon vertex past the end", polys + 4, u16(0xfffe), "vertex index"},
      {"a neighbour past the end", polys + 16, u16(0x7fff), "neighbour"},
      {"a portal to no side", polys + 16, u16(0x80f0), "neighbour"},
      {"a seven-sided polygon", polys + 30, std::string(1, '\x07'), "7 vertices"},
      {"a detail mesh past the end", details + 4, i32(0x7ffffff0), "detail mesh"},
      {"a bounding volume leaf past the end", nodes + 12, i32(th.polyCount + 5), "bounding volume node"},
      {"a bounding volume skip past the end", nodes + 12, i32(-100000), "bounding volume node"},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    // The replacement is as long as what it overwrites, so the offsets stay valid and the size
    // cannot be what gets the file refused.
    bytes.replace(c.at, c.bytes.size(), c.bytes);
    // Without a fresh checksum the parser would stop at "damaged" and the field check under test
    // would not run.
    reseal_nav_mesh_bytes(bytes);
    NavMeshFile r = parse_nav_mesh(bytes, "edited.navmesh", b.key, b.layout);
    EXPECT_FALSE(r.mesh) << c.what;
    EXPECT_NE(r.error.find("edited.navmesh: "), std::string::npos) << c.what << ": " << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
  }
  // Found by fuzzing: a polygon whose detail triangles mark no edge as its boundary (Detour's
  // nearest point on it read through a null pointer).
  {
    std::string no_edge = good;
    dtPolyDetail d;
    std::memcpy(&d, good.data() + details, sizeof d);
    const size_t tris = details + sizeof(dtPolyDetail) * th.detailMeshCount + 12 * static_cast<size_t>(th.detailVertCount);
    // A detail triangle is four bytes: three vertex indices, then the edge flags. With a triBase
    // of 0, triangle 1 has its flags at tris + 7. Clearing them for all of polygon 0's triangles
    // leaves it no boundary edge.
    for (size_t t = 0; t < d.triCount; ++t) no_edge[tris + (d.triBase + t) * 4 + 3] = 0;
    reseal_nav_mesh_bytes(no_edge);
    NavMeshFile r = parse_nav_mesh(no_edge, "no_edge.navmesh", b.key, b.layout);
    EXPECT_FALSE(r.mesh);
    EXPECT_NE(r.error.find("polygon 0: its detail mesh has no boundary edge"), std::string::npos) << r.error;
  }
  // A tile moved onto another's place: its box no longer fits there.
  std::string twice = good;
  int32_t size = 0;
  std::memcpy(&size, good.data() + 60, 4);
  // Skips the first tile's data and the 4-byte size in front of the second: a first tile of 1000
  // bytes puts the second's data at 64 + 1000 + 4 = 1068.
  const size_t second = kTile + static_cast<size_t>(size) + 4;
  // The eight bytes are the tile's x and y together. Its bounds stay as they were, which is what
  // gives the move away.
  twice.replace(second + 8, 8, good.substr(kTile + 8, 8));
  reseal_nav_mesh_bytes(twice);
  NavMeshFile r = parse_nav_mesh(twice, "twice.navmesh", b.key, b.layout);
  EXPECT_FALSE(r.mesh);
  EXPECT_NE(r.error.find("tile 1: tile bounds"), std::string::npos) << r.error;
}

// A folder, a FIFO or a device where the file should be is refused at once, not waited on.
TEST_F(NavMeshFileTest, OnlyARegularFileIsRead) {
  const Baked b = bake(floor(30));
  std::filesystem::create_directories(dir_ / "folder.navmesh");
  ASSERT_EQ(mkfifo(file("fifo.navmesh").c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never reaches
  // an end, so the file type must be checked before any read. A regression here may show up as a
  // hang, not a failed expectation.
  for (const std::string& path : {file("folder.navmesh"), file("fifo.navmesh"), std::string("/dev/zero")}) {
    NavMeshFile r = load_nav_mesh(path, b.key, b.layout);
    EXPECT_FALSE(r.mesh) << path;
    EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace zr
