#pragma once
// Spoken lines and subtitles (per scene, on the game engine object).
#include "engine/core/Component.h"

#include <string>

namespace Vask {

enum class SpeechMenuLimit { All = 0, BlockingOnly = 1, BackgroundOnly = 2 };
enum class SpeechMenuType { All = 0, CharactersOnly = 1, NarrationOnly = 2, SpecificCharactersOnly = 3, AllExceptSpecificCharacters = 4 };

class Dialog : public Engine::Component {
    ENGINE_TYPE(Dialog)
public:
    virtual void OnAwake() {}
    virtual void _Update() {}
    /// Late pass: speech lines update their display; the first ended line is removed.
    virtual void _LateUpdate() {}
    /// Ends speech (all of it, or that of the given filters).
    virtual void KillDialog(bool stopCharacter, bool forceMenusOff, SpeechMenuLimit speechMenuLimit = SpeechMenuLimit::All,
                            SpeechMenuType speechMenuType = SpeechMenuType::All, const std::string& limitToCharacters = "")
    {
    }
};

} // namespace Vask
