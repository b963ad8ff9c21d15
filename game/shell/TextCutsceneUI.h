#pragma once
// A text-only cutscene: one localised line after another pops up, then the next scene loads.
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

class TextCutsceneUI : public Engine::Component {
    ENGINE_TYPE(TextCutsceneUI)
public:
    /// Keys of the "MAIN" sheet, shown in order.
    std::vector<std::string> textKeyList;
    /// Seconds each line's "Popup" flag stays set.
    float textDelay = 1.0f;
    /// Seconds after the last line before the next scene loads.
    float sceneChangeDelay = 3.0f;
    /// Where the line objects are created.
    Engine::Ref<Engine::Object> parent;
    /// A line: a CustomLanguageText with an animator (flag "Popup").
    std::shared_ptr<Engine::ObjectTemplate> textCutsceneUITemplate;
    std::string nextSceneName;
    /// Pixels between the lines' centres, so the lines stack down from the parent's centre (0 keeps them in place).
    float lineSpacing = 0.0f;

    void Start() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Routine Play();
    std::vector<Engine::Ref<Engine::Object>> lines;
};
