#pragma once
#include "framework/actions/Action.h"

#include <string>

/// Shows a floating text (English or Korean by the current language) and holds the list for `duration` seconds.
class TextPopupAnimation : public Vask::Action {
    ENGINE_TYPE(TextPopupAnimation)
public:
    std::string text;
    std::string korText;
    /// Seconds the list waits; below -1 the list goes on at the next resume point.
    float duration = 2.0f;

    TextPopupAnimation();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};
