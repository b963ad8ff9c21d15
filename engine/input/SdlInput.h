#pragma once
// Turns SDL2 events into InputEvents for an InputSystem. SDL stays inside the .cpp.
#include <cstdint>
#include <map>

namespace Engine {

class InputSystem;

/// Translates window events; keeps the SDL finger-id → small finger-id table.
class SdlInputTranslator {
public:
    /// How window pixels (origin top-left) map onto the screen (design resolution, origin bottom-left):
    /// screen = (window - offset) / scale, then y flipped against screenHeight.
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;
    int screenHeight = 720;
    /// Window size in pixels, for SDL's normalised touch coordinates.
    int windowWidth = 1280;
    int windowHeight = 720;

    /// Pushes the input carried by one SDL_Event (passed as `const SDL_Event*`). False when it is not input.
    bool Handle(InputSystem& input, const void* sdlEvent);

private:
    int FingerId(int64_t sdlFinger, bool allocate);
    void ReleaseFinger(int64_t sdlFinger);
    std::map<int64_t, int> fingers;
};

} // namespace Engine
