#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Vask {

/// What a parallax layer follows.
enum class ParallaxReactsTo { Camera = 0, Cursor = 1 };

/// A 2D layer that scrolls with the camera or the pointer, scaled by its depth.
class Parallax2D : public Engine::Component {
    ENGINE_TYPE(Parallax2D)
public:
    /// How strongly the layer follows.
    float depth = 0;
    bool xScroll = false;
    bool yScroll = false;
    float xOffset = 0;
    float yOffset = 0;
    bool limitX = false;
    float minX = 0;
    float maxX = 0;
    bool limitY = false;
    float minY = 0;
    float maxY = 0;
    ParallaxReactsTo reactsTo = ParallaxReactsTo::Camera;
    float xStart = 0;
    float yStart = 0;
    float xDesired = 0;
    float yDesired = 0;
    /// The last reference offset.
    Engine::Vec2 perspectiveOffset{0, 0};

    void Awake() override;
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    /// Late pass: moves the layer against the reference.
    virtual void UpdateOffset();
    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
