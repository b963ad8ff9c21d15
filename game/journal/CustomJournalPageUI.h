#pragma once
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace Engine::UI {
class Text;
}

struct CustomJournalData;

/// On each page template: shows the page's hint texts once its hint is bought.
class CustomJournalPageUI : public Engine::Component {
    ENGINE_TYPE(CustomJournalPageUI)
public:
    /// The page shown (set by the book when it creates this page).
    std::shared_ptr<CustomJournalData> data;
    /// The texts that make up the hint.
    std::vector<Engine::Ref<Engine::UI::Text>> hintTextList;

    void VisitFields(Engine::FieldVisitor& v) override;
    /// Every hint text is shown exactly when the page's hint is bought.
    void CheckhintActivated();
};
