#pragma once
#include "engine/core/Asset.h"

#include <vector>

namespace Vask {

/// Item and document definitions (manager asset).
class InventoryManager : public Engine::Asset {
    ENGINE_TYPE(InventoryManager)
public:
    /// IDs of documents carried from the start.
    std::vector<int> documentsOnStart;
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("documentsOnStart", documentsOnStart); }
};

} // namespace Vask
