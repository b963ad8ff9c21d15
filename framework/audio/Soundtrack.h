#pragma once
#include "engine/core/Component.h"

namespace Vask {

struct MainData;

/// A queue of music or ambience tracks.
class Soundtrack : public Engine::Component {
    ENGINE_TYPE(Soundtrack)
public:
    virtual void SaveMainData(MainData& mainData) {}
    virtual void LoadMainData(const MainData& mainData) {}
};

/// The music engine (object from the resource "MusicEngine").
class Music : public Soundtrack {
    ENGINE_TYPE(Music)
};

/// The ambience engine (object from the resource "AmbienceEngine").
class Ambience : public Soundtrack {
    ENGINE_TYPE(Ambience)
};

} // namespace Vask
