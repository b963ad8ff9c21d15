#pragma once
// The engine and input actions: platform check, movies, timelines, the absent third-party integrations,
// input checks, active inputs and quick-time events.
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/actions/ActionCheck.h"
#include "framework/actions/library/ActionEnums.h"
#include "framework/input/InputTypes.h"

#include <string>

namespace Engine {
class Object;
}

namespace Vask {

enum class PlatformType : int { Desktop = 0, TouchScreen = 1, WebPlayer = 2, Windows = 3, Mac = 4, Linux = 5, iOS = 6, Android = 7 };
enum class MovieClipType : int { FullScreen = 0, OnMaterial = 1, VideoPlayer = 2 };
enum class MovieMaterialMethod : int { PlayMovie = 0, PauseMovie = 1, StopMovie = 2 };
enum class InputCheckType : int { Button = 0, Axis = 1, SingleTapOrClick = 2, DoubleTapOrClick = 3 };

/// "Engine: Check platform" — this build is a touch-screen Android game.
class ActionPlatformCheck : public ActionCheck {
    ENGINE_TYPE(ActionPlatformCheck)
public:
    PlatformType platformType = PlatformType::Desktop;

    ActionPlatformCheck();
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Engine: Play movie clip" — this engine plays no video: the action warns once and ends at once.
class ActionMovie : public Action {
    ENGINE_TYPE(ActionMovie)
public:
    MovieClipType movieClipType = MovieClipType::FullScreen;
    MovieMaterialMethod movieMaterialMethod = MovieMaterialMethod::PlayMovie;
    Engine::Ref<Engine::Object> videoPlayer;
    int videoPlayerConstantID = 0;
    int videoPlayerParameterID = -1;
    bool prepareOnly = false;
    bool pauseWithGame = false;
    std::string filePath;
    bool canSkip = false;
    std::string skipKey;

    ActionMovie();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Engine: Control Timeline" — this engine has no sequencer: the action warns once and ends at once.
class ActionTimeline : public Action {
    ENGINE_TYPE(ActionTimeline)
public:
    enum class ActionDirectorMethod : int { Play = 0, Stop = 1 };
    Engine::Ref<Engine::Object> director;
    int constantID = 0;
    int parameterID = -1;
    ActionDirectorMethod method = ActionDirectorMethod::Play;
    bool restart = true;
    bool pause = false;
    bool updateBindings = false;
    bool disableCamera = false;

    ActionTimeline();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "ThirdParty" integrations that are absent from this build: they do nothing.
class ActionCinemaDirector : public Action {
    ENGINE_TYPE(ActionCinemaDirector)
public:
    ActionCinemaDirector();
    float Run() override { return 0.0f; }
};
class ActionPlayMaker : public Action {
    ENGINE_TYPE(ActionPlayMaker)
public:
    ActionPlayMaker();
    float Run() override { return 0.0f; }
};

/// "Input: Check" — a button, an axis, or the last tap, read one frame after the action starts.
class ActionInputCheck : public ActionCheck {
    ENGINE_TYPE(ActionInputCheck)
public:
    std::string inputName;
    int parameterID = -1;
    InputCheckType checkType = InputCheckType::Button;
    IntCondition axisCondition = IntCondition::EqualTo;
    float axisValue = 0;

    ActionInputCheck();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Input: Toggle active" — enables or disables an active input.
class ActionInputActive : public Action {
    ENGINE_TYPE(ActionInputActive)
public:
    int activeInputID = 0;
    bool newState = true;

    ActionInputActive();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Input: QTE" — a quick-time event; true when it is won.
class ActionQTE : public ActionCheck {
    ENGINE_TYPE(ActionQTE)
public:
    QTEType qteType = QTEType::SingleKeypress;
    std::string inputName;
    int inputNameParameterID = -1;
    /// Seconds.
    float duration = 3;
    int durationParameterID = -1;
    float holdDuration = 1;
    int targetPresses = 5;
    bool doCooldown = false;
    float cooldownTime = 0.2f;
    float axisThreshold = 0.2f;
    bool wrongKeyFails = false;
    std::string menuName;

    ActionQTE();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// Registers the engine and input actions (idempotent).
void RegisterEngineActions();

} // namespace Vask
