#pragma once
// The title and the intro menu: the title takes two taps (the first restarts its animation, silences the title
// music and makes the prompt blink; the second opens the intro menu), and the intro menu shows the logo of
// the current language.
#include "engine/core/Component.h"

#include <memory>

namespace Engine {
class Animator;
class Sprite;
namespace UI {
class Image;
}
} // namespace Engine

class TitleUI : public Engine::Component {
    ENGINE_TYPE(TitleUI)
public:
    /// Taps taken so far.
    int counter = 0;
    /// The title animation.
    Engine::Ref<Engine::Animator> anim;
    /// The prompt text, flag "Blink".
    Engine::Ref<Engine::Animator> text;

    void Start() override;
    /// The title's canvas outlives the scene; shown again (after the ending), it takes its two taps afresh.
    void OnEnable() override;
    void VisitFields(Engine::FieldVisitor& v) override;
    void ButtonClick();
    ENGINE_METHODS(Engine::Component, Engine::Method("ButtonClick", &TitleUI::ButtonClick))

private:
    Engine::Routine BlinkLater();
    bool started = false;
};

class IntroMenuUI : public Engine::Component {
    ENGINE_TYPE(IntroMenuUI)
public:
    Engine::Ref<Engine::UI::Image> logoImage;
    std::shared_ptr<Engine::Sprite> logoKorean;
    std::shared_ptr<Engine::Sprite> logoEng;
    Engine::Ref<Engine::Object> panel;

    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};
