#pragma once

namespace Vask {

/// Registers the audio components that the framework's core list does not name.
void RegisterAudioTypes();

} // namespace Vask
