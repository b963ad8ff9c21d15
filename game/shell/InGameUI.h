#pragma once
#include "engine/core/Component.h"

namespace Engine {
class Animator;
}

/// The heads-up display: autosave and earphone indicators.
class InGameUI : public Engine::Component {
    ENGINE_TYPE(InGameUI)
public:
    static InGameUI* instance;
    Engine::Ref<Engine::Animator> saveAnim;
    Engine::Ref<Engine::Animator> earphoneAnim;
    float delayToChange = 1.5f;
    /// Frames the save icon has been shown (tests read it).
    int saveIconShows = 0;

    void Awake() override;
    void OnDestroy() override;
    /// Sets the save icon's "Active" flag for one second.
    void SaveIcon();
    /// Sets the earphone icon's "Active" flag for three seconds.
    void EarphoneIcon();
    void VisitFields(Engine::FieldVisitor& v) override;
    ENGINE_METHODS(Engine::Component, Engine::Method("SaveIcon", &InGameUI::SaveIcon), Engine::Method("EarphoneIcon", &InGameUI::EarphoneIcon))

private:
    Engine::Routine Countdown(Engine::Ref<Engine::Animator> anim, float seconds);
};
