#include "traffic/register.h"

// No component classes here yet.
void register_traffic_components() {}
