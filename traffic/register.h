#pragma once
// Registers every component class of this folder with the engine's registry.
void register_traffic_components();
