#pragma once
// Self-voicing: with the player's option on, the game reads aloud what the player points at or selects (a
// hotspot's label, an item, a menu element) and the subtitles of lines that have no voice clip, in the
// current language. A voice clip always wins: while one plays, labels are not read and unvoiced lines wait
// for it. Something newly pointed at cuts off whatever was being read.
#include <string>

namespace Engine {
class AudioSource;
}

namespace Vask {

class SelfVoicing {
public:
    /// The player's option (off unless turned on).
    static bool IsOn();
    /// Turns the option on or off and writes the options; off silences what is being read.
    static void SetOn(bool on);

    /// Once per frame, after menus and interaction: reads out what changed since the last frame.
    static void Update();
    /// Reads a text now in the current language, cutting off what was being read. Nothing when the option
    /// is off or a voice clip plays.
    static void Speak(const std::string& text);
    /// Stops reading.
    static void Stop();

    /// The voice code of the current language ("en", "ko").
    static std::string CurrentVoice();
    /// Forgets what was read (a new world starts).
    static void Reset();

private:
    static Engine::AudioSource* Output();
};

} // namespace Vask
