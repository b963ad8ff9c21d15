#pragma once
// The graphics of every enabled canvas in drawing order (bottom first), with their screen rectangles and
// canvas-group state: the one ordering that both drawing and pointer hit tests use.
#include "engine/math/Rect.h"
#include "engine/ui/CanvasGroup.h"

#include <vector>

namespace Engine {
class World;
}

namespace Engine::UI {

class Canvas;
class Graphic;

struct UiGraphicEntry {
    Graphic* graphic = nullptr;
    /// The root canvas of the graphic's tree.
    Canvas* rootCanvas = nullptr;
    /// World 0, camera 1, overlay 2: later ranks draw on top.
    int modeRank = 2;
    int sortingOrder = 0;
    /// Screen pixels, origin bottom-left.
    Rect screenRect;
    CanvasGroup::State group;
};

/// Valid until objects change; build it again each time it is needed.
std::vector<UiGraphicEntry> CollectUiGraphics(World& world);

} // namespace Engine::UI
