#pragma once
// State and draw list of one frame's GUI pass; the Gui calls forward here.
#include "engine/render/Gui.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class FontLibrary;
class RasterTarget;
class SoftwareRasterizer;
class Texture;
struct RasterQuad;

/// A GUI-space rectangle showing texture coordinates (0..1, origin bottom-left); negative sizes mirror.
RasterQuad MakeRectQuad(const Rect& dst, const Rect& uv, const Texture* texture, const Color& tint);

class GuiPass {
public:
    explicit GuiPass(FontLibrary& fonts);

    /// Starts a pass on a screen of the given size: white colour, depth 0, identity matrix, no groups.
    void Begin(int screenWidth, int screenHeight);
    /// Closes the pass; draws the recorded calls when `rasterizer` is given (see DrawRecords).
    void End(SoftwareRasterizer* rasterizer);
    /// Draws a pass's records in drawing order: canvases below immediate calls, larger depth first.
    void DrawRecords(const std::vector<GuiDrawRecord>& list, RasterTarget& target);
    bool IsOpen() const { return open; }

    Color color{1, 1, 1, 1};
    int depth = 0;
    Gui::Matrix matrix;
    int layer = 1;
    int canvasOrder = 0;

    /// Opens a group at a rectangle relative to the current group; later calls are offset and clipped by it.
    void BeginGroup(const Rect& r);
    /// Closes the innermost group; ignored when none is open.
    void EndGroup();
    /// Origin of the innermost group (GUI space before the matrix); (0, 0) without groups.
    Vec2 GroupOffset() const;

    /// Records a call, turning its rectangle into final GUI space.
    void Add(GuiDrawRecord record);
    const std::vector<GuiDrawRecord>& Records() const { return records; }
    std::vector<GuiDrawRecord> TakeRecords() { return std::move(records); }

    FontLibrary& Fonts() { return fonts; }

    /// Scale of every label's font size (the player's text size; 1 draws as authored). Above 1 a label
    /// shrinks back as far as it must to stay inside its rectangle.
    float textScale = 1.0f;
    /// Font sizes already fitted, by text, style and rectangle; emptied when the scale changes.
    std::unordered_map<std::string, int>& FittedSizes();
    /// Rasterises one record (used by End, and by tests and tools that draw a record list).
    void DrawRecord(const GuiDrawRecord& r, RasterTarget& target);

private:
    void DrawLabel(const GuiDrawRecord& r, RasterTarget& target);
    FontLibrary& fonts;
    std::vector<GuiDrawRecord> records;
    std::vector<Rect> groups;    ///< absolute group rectangles, before the matrix
    std::vector<Rect> clipStack; ///< the same, each narrowed by its parents
    int screenWidth = 0;
    int screenHeight = 0;
    bool open = false;
    std::unordered_map<std::string, int> fittedSizes;
    float fittedScale = 1.0f;
};

} // namespace Engine
