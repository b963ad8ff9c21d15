#pragma once
// Script actions that reach speech: play a line, wait for a character to stop, stop speech.
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/dialogue/SpeechTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace Vask {

class Char;
class LocalVariables;
class Speech;

/// "Dialogue: Play speech" — a character talks, or the narrator when no character is given.
class ActionSpeech : public Action {
    ENGINE_TYPE(ActionSpeech)
public:
    int constantID = 0;
    /// Object parameter for the speaker; -1 for none.
    int parameterID = -1;
    /// Text parameter for the message; -1 for none.
    int messageParameterID = -1;
    bool isPlayer = false;
    Engine::Ref<Char> speaker;
    std::string messageText;
    int lineID = -1;
    /// IDs of the second and later separated lines.
    std::vector<int> multiLineIDs;
    bool isBackground = false;
    bool noAnimation = false;
    /// Extra seconds after the line.
    float waitTimeOffset = 0.0f;

    ActionSpeech();
    void AssignParentList(ActionList* list) override;
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    /// Ends all speech and logs the untranslated line.
    void Skip() override;
    void Reset(ActionList* list) override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// The line this action started last (null when none).
    const std::shared_ptr<Speech>& CurrentSpeech() const { return speech; }

private:
    std::shared_ptr<Speech> speech;
    Engine::Ref<Char> runSpeaker;
    std::vector<ActionParameter>* runParameters = nullptr;
    LocalVariables* localVariables = nullptr;
    bool listInBackground = false;
    int splitIndex = 0;
    bool pendingNextLine = false;
    bool waitingExtra = false;

    /// The message in the current language, line breaks made real.
    std::string TranslatedText(int id, const std::string& fallback) const;
    std::vector<std::string> SplitLines() const;
    void StartSpeech();
};

/// "Dialogue: Wait for speech" — waits until a character has stopped speaking.
class ActionSpeechWait : public Action {
    ENGINE_TYPE(ActionSpeechWait)
public:
    int constantID = 0;
    int parameterID = -1;
    bool isPlayer = false;
    Engine::Ref<Char> speaker;

    ActionSpeechWait();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override {}
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Char> runSpeaker;
};

/// "Dialogue: Stop speech" — ends the matching speech at once.
class ActionSpeechStop : public Action {
    ENGINE_TYPE(ActionSpeechStop)
public:
    bool forceMenus = false;
    SpeechMenuLimit speechMenuLimit = SpeechMenuLimit::All;
    SpeechMenuType speechMenuType = SpeechMenuType::All;
    /// Names between ";".
    std::string limitToCharacters;

    ActionSpeechStop();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// Registers the dialogue types that the core does not.
void RegisterDialogueTypes();

} // namespace Vask
