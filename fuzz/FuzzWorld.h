#pragma once
// The world the fuzz targets read into: the demo, started as the player starts it, with in-memory files and
// the log muted (messages about bad data are the expected outcome, and printing them would slow every run).
#include "engine/core/FileSystem.h"
#include "engine/core/World.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Fuzz {

struct DemoWorld {
    Engine::World world;
    std::shared_ptr<Engine::MemoryFileSystem> files = std::make_shared<Engine::MemoryFileSystem>();
};

/// The demo started once per process, in its first scene.
DemoWorld& Demo();
/// Types registered and the log muted, without a started game (readers that need no scene).
void Quiet();

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

} // namespace Fuzz
