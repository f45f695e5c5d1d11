#pragma once
// Registers every component class of the gameplay folder with the engine's registry.
void register_gameplay_components();
