#pragma once
// Where the player appears when a scene starts: a position and forward direction, chosen by the scene the
// player came from.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "framework/scenes/SceneInfo.h"

#include <string>

namespace Vask {

class _Camera;
enum class ChooseSceneBy;

class PlayerStart : public Engine::Component {
    ENGINE_TYPE(PlayerStart)
public:
    /// How previousScene / previousSceneName name the scene the player must come from.
    ChooseSceneBy chooseSceneBy;
    /// Build number of that scene (-1: none, so this start never fits by number).
    int previousScene = -1;
    std::string previousSceneName;
    bool fadeInOnStart = false;
    /// Seconds of the fade in.
    float fadeSpeed = 0.5f;
    /// The game camera to switch to when the player is placed here.
    Engine::Ref<_Camera> cameraOnStart;
    /// Used in the editor only.
    Engine::Ref<Engine::Object> playerOb;

    PlayerStart();
    void VisitFields(Engine::FieldVisitor& v) override;

    /// This start is meant for a player coming from that scene.
    bool Fits(const SceneInfo& previous) const;
    /// Places the player here (with the carried relative offset), fades in and switches camera as set.
    void SetPlayerStart();
    /// The main camera switches to cameraOnStart, when set.
    void SetCameraOnStart();
};

} // namespace Vask
