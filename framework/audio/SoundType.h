#pragma once

namespace Vask {

/// Kind of sound, for volumes. Values are stored in data.
enum class SoundType { SFX = 0, Music = 1, Other = 2, Speech = 3 };

} // namespace Vask
