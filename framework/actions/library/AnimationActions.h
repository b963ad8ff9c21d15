#pragma once
// The animation and rendering actions: a character's custom and standard clips, its render locks, holding
// objects, plain objects' animators, sprite fades, materials and blend shapes.
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/camera/FadeType.h"
#include "framework/characters/CharTypes.h"
#include "framework/characters/SortingMap.h"

#include <memory>
#include <string>

namespace Engine {
class AudioClip;
class Asset;
class Object;
} // namespace Engine

namespace Vask {

class Char;
class SortingMap;
class SpriteFader;

enum class RenderLock : int { NoChange = 0, Set = 1, Release = 2 };

/// "Character: Animate" — plays or stops a custom clip, resets to idle, or changes a standard clip.
class ActionCharAnim : public Action {
    ENGINE_TYPE(ActionCharAnim)
public:
    enum class AnimMethodChar : int { PlayCustom = 0, StopCustom = 1, ResetToIdle = 2, SetStandard = 3 };
    enum class AnimStandard : int { Idle = 0, Walk = 1, Run = 2, Talk = 3 };

    Engine::Ref<Char> animChar;
    int constantID = 0;
    int parameterID = -1;
    bool isPlayer = false;
    std::string clip2D;
    int clip2DParameterID = -1;
    AnimMethodChar method = AnimMethodChar::PlayCustom;
    AnimStandard standard = AnimStandard::Idle;
    bool includeDirection = false;
    bool changeSound = false;
    std::shared_ptr<Engine::AudioClip> newSound;
    int newSoundParameterID = -1;
    bool changeSpeed = false;
    float newSpeed = 0;
    int layerInt = 0;
    /// Seconds of cross-fade.
    float fadeTime = 0;
    bool idleAfter = true;
    bool idleAfterCustom = false;
    bool hideHead = false;

    ActionCharAnim();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// The character resolved for this run (null when none).
    Char* Character() const { return runtimeChar.Get(); }

private:
    Engine::Ref<Char> runtimeChar;
};

/// "Character: Change rendering" — locks or releases sorting, scale, direction and sorting map.
class ActionCharRender : public Action {
    ENGINE_TYPE(ActionCharRender)
public:
    Engine::Ref<Char> _char;
    int constantID = 0;
    int parameterID = -1;
    bool isPlayer = false;
    RenderLock renderLock_sorting = RenderLock::NoChange;
    SortingMapType mapType = SortingMapType::OrderInLayer;
    int sortingOrder = 0;
    int sortingOrderParameterID = -1;
    std::string sortingLayer;
    int sortingLayerParameterID = -1;
    RenderLock renderLock_scale = RenderLock::NoChange;
    /// Percent.
    int scale = 100;
    RenderLock renderLock_direction = RenderLock::NoChange;
    CharDirection direction = CharDirection::Down;
    RenderLock renderLock_sortingMap = RenderLock::NoChange;
    Engine::Ref<SortingMap> sortingMap;
    int sortingMapConstantID = 0;

    ActionCharRender();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Char> runtimeChar;
    Engine::Ref<SortingMap> runtimeSortingMap;
};

/// "Character: Hold object" — only 3D animation engines can attach objects to a hand.
class ActionCharHold : public Action {
    ENGINE_TYPE(ActionCharHold)
public:
    Engine::Ref<Char> _char;
    int constantID = 0;
    int parameterID = -1;
    bool isPlayer = false;
    Engine::Ref<Engine::Object> objectToHold;
    int objectToHoldID = 0;
    int objectToHoldParameterID = -1;
    Hand hand = Hand::Right;
    bool rotate90 = false;

    ActionCharHold();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Char> runtimeChar;
    Engine::Ref<Engine::Object> runtimeObject;
};

/// "Object: Animate" — a plain object's animator cross-fades to a clip.
class ActionAnim : public Action {
    ENGINE_TYPE(ActionAnim)
public:
    enum class AnimMethod : int { PlayCustom = 0, BlendShape = 1 };

    Engine::Ref<Engine::Object> _anim2D;
    int constantID = 0;
    int parameterID = -1;
    AnimMethod method = AnimMethod::PlayCustom;
    std::string clip2D;
    int clip2DParameterID = -1;
    int layerInt = 0;
    float fadeTime = 0;

    ActionAnim();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Object> runtimeObject;
};

/// "Object: Blend shape" — blend shapes belong to 3D meshes, which this engine does not draw.
class ActionBlendShape : public Action {
    ENGINE_TYPE(ActionBlendShape)
public:
    Engine::Ref<Engine::Object> shapeObject;
    int constantID = 0;
    int parameterID = -1;
    int shapeKey = 0;
    float shapeValue = 0;
    float fadeTime = 0;

    ActionBlendShape();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Object: Fade sprite" — a sprite fades in or out through its sprite fader.
class ActionSpriteFade : public Action {
    ENGINE_TYPE(ActionSpriteFade)
public:
    Engine::Ref<SpriteFader> spriteFader;
    int constantID = 0;
    int parameterID = -1;
    FadeType fadeType = FadeType::fadeIn;
    /// Seconds.
    float fadeSpeed = 0.5f;

    ActionSpriteFade();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<SpriteFader> runtimeFader;
};

/// "Object: Change material" — one material slot of a renderer.
class ActionChangeMaterial : public Action {
    ENGINE_TYPE(ActionChangeMaterial)
public:
    Engine::Ref<Engine::Object> obToAffect;
    int constantID = 0;
    int parameterID = -1;
    bool isPlayer = false;
    int materialIndex = 0;
    std::shared_ptr<Engine::Asset> newMaterial;
    int newMaterialParameterID = -1;

    ActionChangeMaterial();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Object> runtimeObject;
    std::shared_ptr<Engine::Asset> runtimeMaterial;
};

/// Registers the animation and rendering actions (idempotent).
void RegisterAnimationActions();

} // namespace Vask
