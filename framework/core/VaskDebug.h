#pragma once
// Every framework message goes through here, so the settings asset can filter them.
#include <string>
#include <string_view>

namespace Engine {
class Object;
}

namespace Vask {

class VaskDebug {
public:
    /// Appended to every message.
    static const std::string hr;

    /// Whether a message of that kind is shown (true without a settings asset).
    static bool CanDisplay(bool isInfo);
    /// Information entry, with the optional context object.
    static void Log(std::string_view message, const Engine::Object* context = nullptr);
    static void LogWarning(std::string_view message, const Engine::Object* context = nullptr);
    static void LogError(std::string_view message, const Engine::Object* context = nullptr);
};

} // namespace Vask
