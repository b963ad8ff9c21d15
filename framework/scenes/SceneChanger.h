#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace Vask {

class Player;

/// Moves between scenes (persistent engine).
class SceneChanger : public Engine::Component {
    ENGINE_TYPE(SceneChanger)
public:
    virtual void OnAwake() {}
    /// A scene change is under way.
    virtual bool IsLoading() const { return isLoading; }
    /// The player carried over from the previous scene, else null.
    Player* GetPlayerOnTransition() const { return playerOnTransition.Get(); }
    void SetPlayerOnTransition(Player* p);
    /// Destroys the carried-over player.
    virtual void DestroyOldPlayer();
    /// Destroys the object once the scene change ends (at once when none is under way).
    virtual void ScheduleForDeletion(Engine::Object* object);

    bool isLoading = false;

private:
    Engine::Ref<Player> playerOnTransition;
};

/// Marker of a scene opened on top of the active one.
class SubScene : public Engine::Component {
    ENGINE_TYPE(SubScene)
public:
    /// Takes the added scene's registry and settings from its game engine object.
    virtual void Initialise(Engine::Object* gameEngine) { sourceGameEngine = gameEngine; }
    Engine::Ref<Engine::Object> sourceGameEngine;
};

} // namespace Vask
