#pragma once
#include "engine/core/Component.h"

#include <string>

namespace Engine::UI {
class Text;
}

/// A floating remark of the skipping game: shows the text of `key` (sheet "MAIN") and removes itself after
/// `duration` seconds.
class SkippingPopupText : public Engine::Component {
    ENGINE_TYPE(SkippingPopupText)
public:
    Engine::Ref<Engine::UI::Text> text;
    std::string key;
    /// Seconds before the popup removes itself.
    float duration = 2.0f;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
};
