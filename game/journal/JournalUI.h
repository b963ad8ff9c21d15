#pragma once
// The journal book: two pages at a time (left page number L, right L + 1), next and previous by two, and a
// hint button per side for hint pages, live only while an advertisement is ready to pay for the hint.
#include "engine/core/Component.h"

#include <memory>

namespace Engine {
class AudioSource;
namespace UI {
class Button;
class Text;
} // namespace UI
} // namespace Engine

struct CustomJournalData;

class JournalUI : public Engine::Component {
    ENGINE_TYPE(JournalUI)
public:
    static JournalUI* instance;

    /// Book position of the left page (1, 3, 5, ...).
    int currentLeftPageNum = 1;
    int maxPageNum = 20;
    Engine::Ref<Engine::UI::Button> prevButton;
    Engine::Ref<Engine::UI::Button> nextbutton;
    Engine::Ref<Engine::UI::Button> leftHintButton;
    Engine::Ref<Engine::UI::Button> rightHintButton;
    Engine::Ref<Engine::UI::Text> leftPageNumText;
    Engine::Ref<Engine::UI::Text> rightPageNumText;
    /// Where the page objects are created.
    Engine::Ref<Engine::Object> leftParent;
    Engine::Ref<Engine::Object> rightParent;
    /// The pages shown (null for an empty side).
    std::shared_ptr<CustomJournalData> left;
    std::shared_ptr<CustomJournalData> right;
    /// The page objects created for them.
    Engine::Ref<Engine::Object> leftJournal;
    Engine::Ref<Engine::Object> rightJournal;
    Engine::Ref<Engine::AudioSource> audioSource;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// Shows the spread whose left page is currentLeftPageNum.
    void UpdateJournal();
    /// Enables previous and next by the spread, and shows the hint buttons by the pages and the advertisement.
    void RefreshButtons();
    void PressNextButton();
    void PressPrevButton();
    /// Buys the left (right) page's hint with an advertisement; nothing when none is loaded.
    void PressLeftHelpButton();
    void PressRightHelpButton();

    ENGINE_METHODS(Engine::Component, Engine::Method("UpdateJournal", &JournalUI::UpdateJournal),
                   Engine::Method("PressNextButton", &JournalUI::PressNextButton), Engine::Method("PressPrevButton", &JournalUI::PressPrevButton),
                   Engine::Method("PressLeftHelpButton", &JournalUI::PressLeftHelpButton),
                   Engine::Method("PressRightHelpButton", &JournalUI::PressRightHelpButton))

private:
    Engine::Object* ShowPage(const std::shared_ptr<CustomJournalData>& page, Engine::Object* parent);
    void PressHelp(const std::shared_ptr<CustomJournalData>& page, const Engine::Ref<Engine::Object>& pageObject);
};
