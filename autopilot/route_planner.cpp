/*
 * Plans a drivable route over ground that it discovers by casting rays downwards. An A* search
 * runs on a square grid whose cells are sampled when first asked for and then cached, with their
 * ground height, solidity and distance to the nearest obstacle. Triggers are gathered anew for
 * each plan and make cells dearer rather than closed. The cell path found is then shortened into a
 * few straight legs. Base height and cells stay in force until clear(), so cells are judged
 * against one reference height.
 */
#include "autopilot/route_planner.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "gameplay/Tags.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "world/CoinsCollection.h"

namespace zorvo {

using namespace zr;

namespace {

// Triggers the vehicle may drive through on its way: they only help.
// Pickups are driven through, coins too.
bool benign_tag(const Object& o) {
  return o.compare_tag(tags::Fuel) || o.compare_tag(tags::Coinss) || o.compare_tag(tags::Magnet) || o.get<CoinsCollection>();
}

// True for root itself as well as anything below it; a null o gives false.
bool under(const Object* o, const Object* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace

RoutePlanner::RoutePlanner(PhysicsWorld& world, RouteSettings settings) : world_(world), settings_(settings) {
  // The lower bound keeps the divisions by cell away from zero and limits how many offsets a scan
  // needs.
  settings_.cell = std::max(settings_.cell, 0.25f);
  // Clearance scans stop at the first obstacle they meet, so nearest first.
  const float radius = settings_.comfort / settings_.cell;
  const int r = static_cast<int>(std::ceil(radius));
  for (int dz = -r; dz <= r; ++dz)
    for (int dx = -r; dx <= r; ++dx) {
      // Distance in cells, not metres: comfort 3 m with 0.5 m cells gives a radius of 6.
      const float d = std::sqrt(static_cast<float>(dx * dx + dz * dz));
      if (d <= radius && (dx || dz)) offsets_.push_back({dx, dz, d});
    }
  std::sort(offsets_.begin(), offsets_.end(), [](const Offset& a, const Offset& b) { return a.d < b.d; });
}

// Finds the first unmoving surface below origin. point and normal are written only when it returns
// true; after eight movers in a row it gives up and reports no ground.
bool RoutePlanner::static_hit(Vec3 origin, float reach, Vec3* point, Vec3* normal) {
  // Look through whatever moves: the vehicle itself, traffic, walkers.
  for (int tries = 0; tries < 8 && reach > 0; ++tries) {
    RaycastHit hit;
    if (!world_.raycast(origin, Vec3(0, -1, 0), reach, &hit)) return false;
    const bool moves = hit.rigidbody || (hit.collider && hit.collider->moves_by_transform());
    if (!moves) {
      *point = hit.point;
      *normal = hit.normal;
      return true;
    }
    // Restart 5 cm below the mover's surface and shorten the reach equally, so the ray's lowest
    // point stays put: a hit at 2 m of 50 leaves 47.95 m.
    const float step = hit.distance + 0.05f;
    origin.y -= step;
    reach -= step;
  }
  return false;
}

// Only the first call after clear() counts. The ray starts half a metre up so that it does not
// begin in the ground; if it finds nothing, the given height serves as the ground.
void RoutePlanner::set_base(Vec3 from) {
  if (have_base_) return;
  ray_top_ = from.y + settings_.probe_height;
  base_ground_ = from.y;
  Vec3 p, n;
  if (static_hit(Vec3(from.x, from.y + 0.5f, from.z), 50.0f, &p, &n)) base_ground_ = p.y;
  have_base_ = true;
}

void RoutePlanner::clear() {
  cells_.clear();
  hazards_.clear();
  have_base_ = false;
}

int RoutePlanner::to_cell(float v) const { return static_cast<int>(std::floor(v / settings_.cell + 0.5f)); }
float RoutePlanner::to_world(int i) const { return static_cast<float>(i) * settings_.cell; }

RoutePlanner::Cell& RoutePlanner::sample(int x, int z) {
  Cell& c = cells_[key(x, z)];
  if (c.sampled) return c;
  c.sampled = true;
  Vec3 p, n;
  // The ray reaches 20 m below the base ground, so lower streets still count as ground.
  if (static_hit(Vec3(to_world(x), ray_top_, to_world(z)), ray_top_ - (base_ground_ - 20.0f), &p, &n)) {
    c.ground = p.y;
    // Solid means steeper than about 37 degrees, or higher than max_rise above the base, such as a
    // roof.
    c.solid = n.y < 0.8f || p.y > base_ground_ + settings_.max_rise;
  } else {
    c.solid = true;  // off the edge of the world
  }
  return c;
}

// Metres to the nearest solid cell, capped at comfort, and 0 on a solid cell. With 0.5 m cells an
// obstacle two cells away gives (2 - 0.5) * 0.5 = 0.75 m. The scan samples neighbouring cells as
// it goes, so a first query can cast many rays.
float RoutePlanner::clearance(int x, int z) {
  Cell& c = sample(x, z);
  if (c.clear_known) return c.clear;
  float clear = settings_.comfort;
  if (c.solid) {
    clear = 0;
  } else {
    for (const Offset& o : offsets_)
      if (sample(x + o.dx, z + o.dz).solid) {
        // The obstacle cell's centre is d away; its edge is half a cell nearer.
        clear = std::max(0.0f, (o.d - 0.5f) * settings_.cell);
        break;
      }
  }
  Cell& again = cells_[key(x, z)];  // sampling may have rehashed the table
  again.clear = clear;
  again.clear_known = true;
  return clear;
}

// If no base is set yet, p sets it, and later plans keep it until clear().
float RoutePlanner::clearance_at(Vec3 p) {
  set_base(p);
  return clearance(to_cell(p.x), to_cell(p.z));
}

// Needs the base ground, so plan() calls set_base first. The goal's own triggers are left out,
// otherwise arriving would itself be penalised.
void RoutePlanner::gather_hazards(const Object* goal) {
  hazard_shapes_.clear();
  hazards_.clear();
  Engine& engine = world_.engine();
  // The vehicle's own half width and a little more: a trigger is met as soon as the body
  // touches it, not when its centre is inside.
  const float widen = 1.5f;
  auto skip = [&](const Collider& c) {
    if (!c.is_trigger || !c.active_and_enabled() || c.attached_rigidbody()) return true;  // riders move along
    const Object& o = c.object();
    return benign_tag(o) || (goal && under(&o, goal));
  };
  for (BoxCollider* b : engine.find_all<BoxCollider>()) {
    if (skip(*b)) continue;
    const Object& o = b->object();
    const Vec3 scale = glm::abs(o.lossy_scale());
    Hazard h;
    h.rotation = o.rotation();
    // The collider's centre is scaled in the object's own axes first and only then turned into the
    // world.
    h.position = o.position() + h.rotation * (b->center * scale);
    // Widened along the box's own x and z, since the hit test happens in its rotated frame.
    h.half = b->size * scale * 0.5f + Vec3(widen, 0, widen);
    // Only what reaches down to the street matters.
    if (h.position.y - h.half.y > base_ground_ + 3.0f) continue;
    hazard_shapes_.push_back(h);
  }
  for (SphereCollider* s : engine.find_all<SphereCollider>()) {
    if (skip(*s)) continue;
    const Object& o = s->object();
    const Vec3 scale = glm::abs(o.lossy_scale());
    Hazard h;
    h.position = o.position() + o.rotation() * (s->center * scale);
    // The largest axis scale sizes the whole sphere: radius 0.5 at scale (1, 2, 1) gives 1 + 1.5 =
    // 2.5 m.
    h.radius = s->radius * std::max({scale.x, scale.y, scale.z}) + widen;
    if (h.position.y - h.radius > base_ground_ + 3.0f) continue;
    hazard_shapes_.push_back(h);
  }
}

bool RoutePlanner::hazard(int x, int z) {
  if (hazard_shapes_.empty()) return false;
  // Stores false up front and overwrites it on a hit, so a cell is tested against the shapes once
  // per plan.
  auto [it, fresh] = hazards_.try_emplace(key(x, z), false);
  if (!fresh) return it->second;
  const Vec3 p(to_world(x), base_ground_, to_world(z));
  for (const Hazard& h : hazard_shapes_) {
    // A positive radius marks a sphere, tested as a circle on the ground; the rest are tested as
    // boxes.
    if (h.radius > 0) {
      const Vec3 d = p - h.position;
      if (d.x * d.x + d.z * d.z <= h.radius * h.radius) return it->second = true;
      continue;
    }
    Vec3 local = glm::inverse(h.rotation) * (p - h.position);
    if (std::fabs(local.x) <= h.half.x && std::fabs(local.z) <= h.half.z) return it->second = true;
  }
  return false;
}

// Tests points at most half a cell apart, leaving out both ends: 3 m with 0.5 m cells makes 12
// steps and 11 tested points.
bool RoutePlanner::line_clear(Vec3 a, Vec3 b, float need) {
  const Vec3 d = b - a;
  const float len = std::sqrt(d.x * d.x + d.z * d.z);
  const int steps = std::max(1, static_cast<int>(std::ceil(len / (settings_.cell * 0.5f))));
  // If either end already lies in a hazard, crossing one is unavoidable, so hazards do not block
  // this line.
  const bool ends_in_hazard = hazard(to_cell(a.x), to_cell(a.z)) || hazard(to_cell(b.x), to_cell(b.z));
  for (int i = 1; i < steps; ++i) {
    const Vec3 p = a + d * (static_cast<float>(i) / static_cast<float>(steps));
    const int cx = to_cell(p.x), cz = to_cell(p.z);
    if (clearance(cx, cz) < need) return false;
    if (!ends_in_hazard && hazard(cx, cz)) return false;
  }
  return true;
}

// Returns the route from the exact start to the exact target, or an empty one when no way is found
// or the expansion limit is hit. The start cell is not tested, so a vehicle standing too close to
// a wall can still leave.
std::vector<Vec3> RoutePlanner::plan(Vec3 from, Vec3 to, const Object* goal) {
  last_expanded_ = 0;
  set_base(from);
  gather_hazards(goal);

  const int sx = to_cell(from.x), sz = to_cell(from.z);
  const int gx = to_cell(to.x), gz = to_cell(to.z);
  const int margin = static_cast<int>(std::ceil(settings_.margin / settings_.cell));
  const int min_x = std::min(sx, gx) - margin, max_x = std::max(sx, gx) + margin;
  const int min_z = std::min(sz, gz) - margin, max_z = std::max(sz, gz) + margin;
  // Coming this near counts as arrival, so a target whose own cell is blocked can still be
  // reached.
  const float goal_slack = std::max(2.0f, settings_.cell * 1.5f);

  auto passable = [&](int x, int z) {
    if (x < min_x || x > max_x || z < min_z || z > max_z) return false;
    return clearance(x, z) >= settings_.min_clearance;
  };
  // Cost per metre. With comfort 3 m and 1.5 m free, t is 0.5 and k is 2; if clearance asks for
  // more than 1.5 m, that becomes 20. The hazard cost is added after the factor, so tightness does
  // not multiply it.
  auto cell_cost = [&](int x, int z) {
    const float c = clearance(x, z);
    float k = 1.0f;
    if (c < settings_.comfort) {
      const float t = (settings_.comfort - c) / settings_.comfort;
      k += 4.0f * t * t;
    }
    if (c < settings_.clearance) k *= 10.0f;  // tight: only to get into or out of a corner
    if (hazard(x, z)) k += settings_.hazard_cost;
    return k;
  };
  // Straight-line metres to the target. The cost factor starts at 1 and narrowness only raises it,
  // so this estimate does not exceed the real cost of getting there.
  auto h = [&](int x, int z) {
    const float dx = to_world(x) - to.x, dz = to_world(z) - to.z;
    return std::sqrt(dx * dx + dz * dz);
  };

  struct Node {
    float g = 0;
    Key parent = 0;
    bool has_parent = false;
    bool closed = false;
  };
  std::unordered_map<Key, Node> nodes;
  using Item = std::pair<float, Key>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  // x sits in the high half and z in the low half; the cast through int32_t restores a negative z,
  // so 0xffffffff reads as -1.
  auto unpack = [](Key k, int* x, int* z) {
    *x = static_cast<int>(k >> 32);
    *z = static_cast<int32_t>(static_cast<uint32_t>(k & 0xffffffffu));
  };
  nodes[key(sx, sz)] = Node{};
  open.push({h(sx, sz), key(sx, sz)});
  static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  static constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};

  bool found = false;
  Key end = 0;
  while (!open.empty()) {
    const auto [f, k] = open.top();
    open.pop();
    Node& n = nodes[k];
    // A cell is pushed again whenever a cheaper way to it turns up; the older, dearer entries are
    // dropped here.
    if (n.closed) continue;
    n.closed = true;
    if (++last_expanded_ > settings_.max_expanded) break;
    int x, z;
    unpack(k, &x, &z);
    if ((x == gx && z == gz) || h(x, z) <= goal_slack) {
      found = true;
      end = k;
      break;
    }
    const float g = n.g;
    for (int i = 0; i < 8; ++i) {
      const int nx = x + kDx[i], nz = z + kDz[i];
      if (!passable(nx, nz)) continue;
      // No cutting corners past an obstacle.
      if (kDx[i] && kDz[i] && (!passable(x + kDx[i], z) || !passable(x, z + kDz[i]))) continue;
      const float step = (kDx[i] && kDz[i] ? 1.41421356f : 1.0f) * settings_.cell;
      const float ng = g + step * cell_cost(nx, nz);
      auto [it, fresh] = nodes.try_emplace(key(nx, nz));
      Node& m = it->second;
      if (m.closed || (!fresh && m.g <= ng)) continue;
      m.g = ng;
      m.parent = k;
      m.has_parent = true;
      open.push({ng + h(nx, nz), key(nx, nz)});
    }
  }
  if (!found) return {};

  std::vector<Vec3> raw;
  // Walks the parents back from the end to the start, hence the reversal below.
  for (Key k = end;;) {
    int x, z;
    unpack(k, &x, &z);
    raw.push_back(Vec3(to_world(x), cells_[k].ground, to_world(z)));
    const Node& n = nodes[k];
    if (!n.has_parent) break;
    k = n.parent;
  }
  std::reverse(raw.begin(), raw.end());
  // The end points take the exact x and z but keep the sampled ground height. Even if the search
  // ends in its first cell, two points remain.
  raw.front() = Vec3(from.x, raw.front().y, from.z);
  raw.push_back(Vec3(to.x, raw.back().y, to.z));

  // Pull the string: from each kept point, go straight to the farthest point still in view.
  std::vector<Vec3> out{raw.front()};
  size_t i = 0;
  while (i + 1 < raw.size()) {
    // From a tight spot only the room found there is demanded, otherwise no shortcut could begin;
    // min_clearance remains the floor.
    const float need = std::min(settings_.clearance, clearance(to_cell(raw[i].x), to_cell(raw[i].z)));
    // The next point is accepted unchecked, so each pass moves on and the loop ends. Extension
    // stops at the first blocked point, even if a later one would be visible.
    size_t j = i + 1;
    while (j + 1 < raw.size() && line_clear(raw[i], raw[j + 1], std::max(need, settings_.min_clearance))) ++j;
    out.push_back(raw[j]);
    i = j;
  }
  return out;
}

}  // namespace zorvo
