#pragma once
#include "engine/core/Component.h"

#include <string>

/// Opening step: loads the named scene asynchronously as soon as its scene starts.
class InitialLoading : public Engine::Component {
    ENGINE_TYPE(InitialLoading)
public:
    static InitialLoading* instance;
    std::string scene;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("scene", scene); }
};
