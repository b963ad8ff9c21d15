#pragma once
#include <string>

namespace Engine {

class World;

/// Registers every engine component and asset type (idempotent).
void RegisterEngineTypes();

/// Adds the renderer (at the project's design size), input, UI, physics, animation and audio systems that a
/// game world runs with. Call after mounting content and before loading the first scene.
void InstallEngineSystems(World& world);

} // namespace Engine
