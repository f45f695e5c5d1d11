// Riders seen in every rickshaw of the garage: the driver and the seated passengers sit on
// their seats with their legs inside the cabin (knees bent, feet down in front of them, not
// through the driver, the nose or the back) and their heads under the canopy. The figures'
// joints come from the gameplay scene's vehicle templates, the seats and the canopy from each
// template's own model.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "gameplay/Taxi_Handler.h"
#include "passengers/PassangerController.h"
#include "platform/core/log.h"
#include "platform/render/model_data.h"
#include "platform/render/model_renderer.h"
#include "tests/passengers/passenger_fixture.h"

namespace zorvo::test {
namespace {

// The figures' rig (docs/models.md): hip to knee 0.42 m, knee to sole about 0.43 m, the top
// of the hair about 0.3 m over the head's pivot.
constexpr float kThigh = 0.42f, kShin = 0.43f, kHeadTop = 0.3f;

// The parts of a rickshaw model a rider is held against, in the model's space.
struct Cabin {
  zr::Vec3 seat{0}, driver_seat{0}, headlight{0};
  float canopy_low = 0;  // the lowest point of the canopy
};

Cabin cabin_of(const std::string& model) {
  Cabin c;
  const char* root = std::getenv("ZORVO_ASSETS");
  EXPECT_NE(root, nullptr);
  if (!root) return c;
  const auto r = zr::load_model_file(std::string(root) + "/" + model);
  EXPECT_TRUE(r.model) << r.error;
  if (!r.model) return c;
  const auto world = r.model->rest_world();
  const auto pivot = [&](const char* name) {
    const int i = r.model->find(name);
    EXPECT_GE(i, 0) << model << " has no " << name;
    return i < 0 ? zr::Vec3(0) : zr::Vec3(world[static_cast<size_t>(i)] * zr::Vec4(0, 0, 0, 1));
  };
  c.seat = pivot("Seat");
  c.driver_seat = pivot("DriverSeat");
  c.headlight = pivot("Headlight");
  c.canopy_low = 1e9f;
  const int canopy = r.model->find("Canopy");
  EXPECT_GE(canopy, 0);
  if (canopy >= 0)
    for (int p : r.model->nodes[static_cast<size_t>(canopy)].parts)
      for (const zr::MeshVertex& v : r.model->parts[static_cast<size_t>(p)].mesh.vertices)
        c.canopy_low = std::min(c.canopy_low, zr::Vec3(world[static_cast<size_t>(canopy)] * zr::Vec4(v.position, 1)).y);
  return c;
}

// A rider's joints in the vehicle's space.
struct Joints {
  zr::Vec3 hips{0}, head_top{0}, knees[2], feet[2];
};

Joints joints_of(const zr::Object& vehicle, const zr::Object& figure) {
  const zr::Quat back = glm::inverse(vehicle.rotation());
  const auto local = [&](zr::Vec3 p) { return back * (p - vehicle.position()); };
  Joints j;
  const zr::Object* body = figure.find("Body");
  EXPECT_NE(body, nullptr) << figure.path();
  if (!body) return j;
  j.hips = local(body->position());
  if (const zr::Object* head = body->find("Head")) j.head_top = local(head->position() + head->rotation() * zr::Vec3(0, kHeadTop, 0));
  int k = 0;
  for (const char* side : {"LeftLeg", "RightLeg"}) {
    const zr::Object* leg = body->find(side);
    EXPECT_NE(leg, nullptr) << figure.path() << "/" << side;
    if (!leg) continue;
    const zr::Vec3 knee = leg->position() + leg->rotation() * zr::Vec3(0, -kThigh, 0);
    // The shin follows its own object when the rig has one, else the leg's.
    const zr::Object* shin = leg->find(std::string(side == std::string("LeftLeg") ? "LeftShin" : "RightShin"));
    const zr::Quat shin_turn = shin ? shin->rotation() : leg->rotation();
    j.knees[k] = local(knee);
    j.feet[k] = local(knee + shin_turn * zr::Vec3(0, -kShin, 0));
    ++k;
  }
  return j;
}

// Sits on `seat` (a seat node's pivot: the cushion's middle), inside the cabin, under the canopy.
void expect_seated(const Joints& j, zr::Vec3 seat, const Cabin& c, const std::string& who) {
  SCOPED_TRACE(who);
  EXPECT_GE(j.hips.y - seat.y, 0.08f) << "sunk into the seat";
  EXPECT_LE(j.hips.y - seat.y, 0.3f) << "floating over the seat";
  EXPECT_LT(std::abs(j.hips.z - seat.z), 0.25f) << "off the seat";
  EXPECT_LT(std::abs(j.hips.x), 0.3f) << "off the seat to the side";
  EXPECT_LT(j.head_top.y, c.canopy_low) << "the head through the canopy";
  for (int k = 0; k < 2; ++k) {
    EXPECT_GT(j.knees[k].z, j.hips.z + 0.2f) << "thighs forward";
    EXPECT_LT(j.feet[k].y, j.hips.y - 0.3f) << "feet down, knees bent";
    EXPECT_GT(j.feet[k].y, seat.y - 0.35f) << "feet through the floor";
    EXPECT_LT(std::abs(j.feet[k].x), 0.6f) << "feet out of the side";
  }
}

using Seating = GameTest;

TEST_F(Seating, EveryRickshawSeatsItsDriverAndRidersInsideTheCabin) {
  load_game(0, 0);
  for (const char* name : {"Rickshaw", "RickshawGreen", "RickshawBlue", "RickshawRed", "RickshawElectric"}) {
    SCOPED_TRACE(name);
    zr::Object* v = at(std::string("Templates/") + name);
    ASSERT_NE(v, nullptr);
    auto* model = v->get<zr::ModelRenderer>();
    ASSERT_NE(model, nullptr);
    const Cabin c = cabin_of(model->model);
    auto* taxi = v->get<Taxi_Handler>();
    ASSERT_NE(taxi, nullptr);
    const zr::Object* driver = v->find("Driver");
    ASSERT_NE(driver, nullptr);
    const Joints d = joints_of(*v, *driver);
    expect_seated(d, c.driver_seat, c, "driver");
    for (int k = 0; k < 2; ++k) EXPECT_LT(d.feet[k].z, c.headlight.z - 0.1f) << "the driver's feet through the nose";
    for (const auto& h : taxi->Dummy_Passengers) {
      ASSERT_NE(h.get(), nullptr);
      const Joints p = joints_of(*v, *h);
      expect_seated(p, c.seat, c, h->name());
      for (int k = 0; k < 2; ++k) {
        EXPECT_LT(p.feet[k].z, d.hips.z - 0.15f) << h->name() << ": feet in the driver's seat";
        EXPECT_LT(p.knees[k].z, d.hips.z - 0.15f) << h->name() << ": knees in the driver's seat";
      }
    }
  }
}

// A real passenger (free mode: no dummy takes its place) ends its boarding on the bench
// where the rickshaw's rider sits, whichever side it walked up from.
TEST_F(Seating, ABoardedPassengerRidesOnTheBench) {
  load_game(1, 0);
  zr::Object* pick = nullptr;
  ASSERT_TRUE(run_until([&] { return (pick = engine.find_with_tag("PickPoint")) != nullptr; }, 10.0)) << "no fare";
  zr::Handle<zr::Object> vehicle = engine.find_with_tag("Player");
  ASSERT_TRUE(vehicle);
  auto* taxi = vehicle->get<Taxi_Handler>();
  ASSERT_NE(taxi, nullptr);
  vehicle->set_position(pick->position() + zr::Vec3(0, 0.3f, 0));
  ASSERT_TRUE(run_until([&] { return zr::log().has_line("taxi1"); }, 20.0)) << "never seated";
  const zr::Object* seat = taxi->SitPoint.get();
  ASSERT_NE(seat, nullptr);
  ASSERT_GT(seat->child_count(), 0u);
  const zr::Object* rider = seat->child(0);
  ASSERT_NE(rider->get<PassangerController>(), nullptr) << "the boarded passenger sits on the seat point";
  const Joints p = joints_of(*vehicle, *rider);
  const Joints dummy = joints_of(*vehicle, *taxi->Dummy_Passengers[0]);
  EXPECT_LT(glm::distance(p.hips, dummy.hips), 0.05f) << "the hips where the rickshaw's rider sits";
  seconds(1);
  EXPECT_LT(glm::distance(joints_of(*vehicle, *rider).hips, dummy.hips), 0.05f) << "and stays there riding";
}

}  // namespace
}  // namespace zorvo::test
