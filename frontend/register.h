#pragma once
// Registers every component class of the front-end folder with the engine's registry.
void register_frontend_components();
