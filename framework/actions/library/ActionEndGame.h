#pragma once
#include "framework/actions/Action.h"
#include "framework/core/SettingsManager.h"

#include <string>

namespace Vask {

/// "Engine: End game" — quits, loads the autosave, resets the scene or restarts the game. Always ends its list.
class ActionEndGame : public Action {
    ENGINE_TYPE(ActionEndGame)
public:
    enum class Vask_EndGameType : int { QuitGame = 0, LoadAutosave = 1, ResetScene = 2, RestartGame = 3 };

    Vask_EndGameType endGameType = Vask_EndGameType::QuitGame;
    ChooseSceneBy chooseSceneBy = ChooseSceneBy::Number;
    int sceneNumber = 0;
    std::string sceneName;
    bool resetMenus = false;

    ActionEndGame();

    float Run() override;
    ActionEnd End(const ActionSequence& actions) override;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
