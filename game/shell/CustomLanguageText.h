#pragma once
#include "engine/core/Component.h"
#include "framework/languages/LocalisationTables.h"

#include <optional>
#include <string>

namespace Engine::UI {
class Text;
}

/// The localisation sheet a text comes from (the help pages' titles come from "TUTORIAL").
enum class TextType { MAIN = 0, UI = 1, JOURNAL = 2, TUTORIAL = 3 };

/// A game text that shows the entry `key` of its sheet and refreshes itself when the language changes.
class CustomLanguageText : public Engine::Component {
    ENGINE_TYPE(CustomLanguageText)
public:
    /// The language last shown; unset until the first fill, so every session fills its text once.
    std::optional<Vask::LocalisationLanguage> code;
    TextType type = TextType::MAIN;
    Engine::Ref<Engine::UI::Text> text;
    std::string key;

    void Start() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;
    /// The sheet name of `type`.
    const char* SheetName() const;
    /// Shows the current language's text now.
    void Refresh();
};
