#pragma once
// The help pages reached from the settings: a list of entries, and a description panel that steps through
// the game controller's tutorial entries by id.
#include "engine/core/Component.h"
#include "game/shell/TutorialData.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
} // namespace Engine::UI

class TutorialUI : public Engine::Component {
    ENGINE_TYPE(TutorialUI)
public:
    int currentId = 0;
    /// The entry shown; null on the list.
    const TutorialData* currentData = nullptr;
    Engine::Ref<Engine::Object> firstPanel;
    Engine::Ref<Engine::Object> descPanel;
    Engine::Ref<Engine::UI::Text> descTitleText;
    Engine::Ref<Engine::UI::Image> descImage;
    Engine::Ref<Engine::UI::Text> descText;
    Engine::Ref<Engine::UI::Button> nextButton;
    Engine::Ref<Engine::UI::Button> prevButton;

    void OnEnable() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// Shows the entry with that id; an unknown id is ignored with a warning.
    void OpenTutorialButton(int id);
    void PressNext();
    void PressPrev();
    /// Back to the list.
    void PressBack();

    ENGINE_METHODS(Engine::Component, Engine::Method("OpenTutorialButton", &TutorialUI::OpenTutorialButton),
                   Engine::Method("PressNext", &TutorialUI::PressNext), Engine::Method("PressPrev", &TutorialUI::PressPrev),
                   Engine::Method("PressBack", &TutorialUI::PressBack))

private:
    void ShowDescription();
    bool Select(int id);
};
