#include "frontend/register.h"

// No component classes here yet.
void register_frontend_components() {}
