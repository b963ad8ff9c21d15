#pragma once
// Reading aids chosen by the player and kept in the options profile: a text size for every label the game
// draws (subtitles, hotspot labels, menus), subtitles that always show, and a minimum time each line stays.
// All are off (100 %, no override, 0 s) until the player changes them.

#include <functional>

namespace Vask {

struct OptionsData;

class ReadingAids {
public:
    /// Smallest and largest text size, percent.
    static constexpr int MinTextSize = 100;
    static constexpr int MaxTextSize = 200;

    /// The text size in percent (100 without options).
    static int TextSize();
    /// Stores a text size (clamped to 100..200) and writes the options.
    static void SetTextSize(int percent);
    /// Subtitles show even when the subtitles option is off.
    static bool AlwaysShowSubtitles();
    static void SetAlwaysShowSubtitles(bool on);
    /// Seconds every line stays at least, 0 for none.
    static float MinLineTime();
    /// Stores a minimum line time (0..30 seconds) and writes the options.
    static void SetMinLineTime(float seconds);

    /// Once per frame: the text size reaches the engine's label drawing.
    static void Update();

    /// Changes the active profile's options and writes them; false (nothing changed) without options.
    static bool Store(const std::function<void(OptionsData&)>& change);
};

} // namespace Vask
