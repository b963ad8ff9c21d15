#pragma once
// Writes live input in the script format of InputScript.h, so a session can be replayed with `--input`.
// Only the raw commands are written (touchdown, mousemove, keydown, text, ...), one per event, with frame
// numbers counted from the frame the recording started (its first frame is 1). When the input system knows its
// screen, a "screen W H" line names it, so a replay on another screen lands every position in the same place.
#include "engine/input/InputEvent.h"

#include <string>

namespace Engine {

class InputSystem;

class InputRecorder {
public:
    /// Starts recording from the system's next frame, and registers with it; names the system's screen when it
    /// has one.
    void Start(InputSystem& system);
    /// Unregisters; the text stays.
    void Stop();
    bool IsRecording() const { return system != nullptr; }
    ~InputRecorder();

    /// Called by the input system for each event it takes in, with its frame index.
    void Record(const InputEvent& event, int systemFrame);

    /// The script so far, beginning with a comment line.
    const std::string& Text() const { return text; }
    /// Writes the text to a file through a temporary file and a rename; false with `error` on failure.
    bool WriteFile(const std::string& path, std::string* error = nullptr) const;

private:
    InputSystem* system = nullptr;
    int startFrame = 0;
    std::string text = "# recorded input\n";
};

} // namespace Engine
