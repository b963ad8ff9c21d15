#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "game/shell/TutorialData.h"

#include <memory>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

/// Editor-only screen simulation of a notched phone.
enum class SimRatio { None = 0, iPhoneX = 1 };

/// The game's persistent controller: debug keys, cutscene skipping, the autosave icon, the hotspot finder and
/// the tutorial entries. One instance survives scene loads; later copies remove themselves.
class CustomGameController : public Engine::Component {
    ENGINE_TYPE(CustomGameController)
public:
    static CustomGameController* instance;

    /// Template of a hotspot finder marker.
    std::shared_ptr<Engine::ObjectTemplate> cursorTemplate;
    /// Markers made by the finder.
    std::vector<Engine::Ref<Engine::Object>> cursorList;
    /// Debug keys (Q skips a cutscene, Space speeds up). Off in shipped data.
    bool debugMode = true;
    SimRatio sim = SimRatio::None;
    /// The finder also shows each marked hotspot's name in the current language, and tints the markers of
    /// hotspots whose interactions have all run. Off: markers only.
    bool revealLabels = false;
    /// Tint of a marker (and colour of its name) once all of the hotspot's interactions have run.
    Engine::Color usedMarkerColor{0.45f, 0.45f, 0.45f, 0.8f};
    /// Pixels at a screen 1080 pixels tall; the names scale with the screen's height.
    int revealFontSize = 30;
    /// Template of the floating text shown by TextPopupAnimation.
    std::shared_ptr<Engine::ObjectTemplate> textAnimationTemplate;
    std::vector<TutorialData> tutorialDataList;
    /// Number of saves reported by the save system (read by tests and the save icon).
    int savesSeen = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void PhysicsStep() override;
    void Gui() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// Called by the save system after each save: shows the save icon a second later, except in "Intro" and "Loading".
    void Save();
    /// Skips every queued list while the game is in a cutscene.
    void SkipCutscene();
    /// Space held: time runs four times faster.
    void SpeedUPandDown();
    /// Marks every hotspot that is on with the icon of its first use interaction; cursor and interaction go off.
    void CreateCursor();
    /// Removes the markers; cursor and interaction come back on when the finder switched them off.
    void DestroyCursor();
    /// Scene-loaded notification (kept for data that expects it; does nothing).
    void OnLevelFinishedLoading() {}

    ENGINE_METHODS(Engine::Component, Engine::Method("SkipCutscene", &CustomGameController::SkipCutscene),
                   Engine::Method("CreateCursor", &CustomGameController::CreateCursor),
                   Engine::Method("DestroyCursor", &CustomGameController::DestroyCursor))

private:
    Engine::Routine SaveIconAfterDelay();
    /// Reading aloud: the names the reveal shows, left to right.
    void ReadRevealedNames() const;
    bool spaceHeld = false;
    bool ownsCursorLock = false;
    bool ownsInteractionLock = false;
    int loggedState = -1;
    int sceneLoadedListener = 0;
    int languageListener = 0;
    int profileListener = 0;
};
