#pragma once
#include "engine/core/Asset.h"

namespace Vask {

enum class CursorRendering { Software = 0, Hardware = 1 };

/// Cursor definitions (manager asset).
class CursorManager : public Engine::Asset {
    ENGINE_TYPE(CursorManager)
public:
    CursorRendering cursorRendering = CursorRendering::Software;
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("cursorRendering", cursorRendering); }
};

} // namespace Vask
