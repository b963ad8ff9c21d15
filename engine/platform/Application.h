#pragma once
// The running application: web addresses, quit requests, data folders and the platform kind.
// Backends install handlers; without one (headless runs) requests are only recorded.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class RuntimePlatform { Desktop = 0, Editor = 1, Android = 2, IPhone = 3 };

class Application {
public:
    /// Opens an http:// or https:// address (scheme case-blind, a host required, no spaces or control characters).
    /// Anything else is refused with a warning and false. Every accepted address is recorded.
    static bool OpenURL(std::string_view url);
    /// True when the address would be accepted by OpenURL.
    static bool IsOpenableUrl(std::string_view url);
    /// Asks the backend to quit (the window backend ends its loop after this frame); recorded.
    static void Quit();
    /// Always true in the game and in headless runs.
    static bool IsPlaying() { return true; }

    /// The user's data folder for saves and options: the current world's file system, else the default
    /// per-user folder ($XDG_DATA_HOME/storyloom or ~/.local/share/storyloom).
    static std::string PersistentDataPath();
    /// The content root of the current world's resources ("" when none).
    static std::string DataPath();

    static RuntimePlatform Platform();
    /// Phones are Android and iPhone.
    static bool IsMobilePlatform();
    /// Headless runs and tests choose the platform to imitate.
    static void SetPlatform(RuntimePlatform platform);

    // ---- Backend hooks ----
    /// Called for each accepted address; returns whether the system opened it.
    static void SetUrlHandler(std::function<bool(const std::string&)> handler);
    static void SetQuitHandler(std::function<void()> handler);

    // ---- Records (headless and tests) ----
    static const std::vector<std::string>& OpenedUrls();
    static int QuitRequestCount();
    static bool QuitRequested() { return QuitRequestCount() > 0; }
    /// Forgets recorded addresses and quit requests, restores the desktop platform and removes handlers.
    static void Reset();
};

} // namespace Engine
