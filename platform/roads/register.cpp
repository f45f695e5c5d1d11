/*
 * Adds RoadMap to the global component registry when called.
 */
#include "platform/roads/register.h"

#include "platform/core/component.h"
#include "platform/roads/road_map.h"

namespace zr {

void register_road_components() { Registry::global().add<RoadMap>(); }

}  // namespace zr
