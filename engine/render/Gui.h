#pragma once
// Immediate-mode GUI pass. Components draw from their Gui() callback, once per frame, after the cameras.
// Coordinates are GUI space: pixels, origin top-left, y down (gui_y = Screen::Height() - screen_y).
//
// Calls are recorded as a draw list and rasterised when the pass ends: larger `depth` draws first (so the
// cursor, at the lowest depth, lands on top); equal depths keep call order. Retained UI canvases draw into
// the same list under a GuiCanvasScope, below every immediate call, ordered by canvas sort order.
// Textures and fonts passed in must stay alive until the end of the pass.
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Texture;
class Font;
class GuiPass;

enum class ScaleMode { StretchToFill = 0, ScaleAndCrop = 1, ScaleToFit = 2 };
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
/// Text effects drawn under the label.
enum class TextEffect { None = 0, Outline = 1, Shadow = 2, OutlineAndShadow = 3 };

/// Inner margins in pixels.
struct GuiPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

/// How a label (or box) looks. Plain value; copy and adjust freely.
struct GuiStyle {
    /// Null: the default font (NanumGothic).
    std::shared_ptr<Font> font;
    /// Pixels; 0 or less means 14.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Color textColor{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    /// Interprets <b>, <i>, <size=N>, <color=#RRGGBB[AA] or name>; off shows tags as text.
    bool richText = true;
    /// Drawn stretched behind the content by Box; Label ignores it.
    std::shared_ptr<Texture> background;
    GuiPadding padding;
    TextEffect effect = TextEffect::None;
    Color effectColor{0, 0, 0, 1};
    /// Pixels of outline thickness or shadow offset.
    float effectSize = 2;
    /// Factor on the sizes of <size=N> tags. A label drawn larger or smaller than it was written (the text size
    /// option, fitting to its box) sets it, so tagged runs keep their proportion to the rest.
    float sizeTagScale = 1;
};

enum class GuiDrawKind { Texture = 0, TextureWithTexCoords = 1, Label = 2, Fill = 3 };

/// One recorded GUI call, as it will be drawn (after groups and the matrix).
struct GuiDrawRecord {
    GuiDrawKind kind = GuiDrawKind::Texture;
    /// Valid until the end of the frame; null for labels and fills.
    const Texture* texture = nullptr;
    std::string textureName;
    /// Final GUI-space rectangle.
    Rect position;
    /// 0..1, origin bottom-left of the texture.
    Rect texCoords{0, 0, 1, 1};
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    bool alphaBlend = true;
    /// The current colour at the call (labels multiply it with the style's text colour and <color> tags).
    Color color{1, 1, 1, 1};
    std::string text;
    GuiStyle style;
    int depth = 0;
    /// 0: retained UI canvas, 1: immediate GUI.
    int layer = 1;
    int canvasOrder = 0;
    /// Scale of the GUI matrix at the call (labels render at fontSize × scale.y).
    Vec2 scale{1, 1};
    /// Clip rectangle in GUI space (the screen when no group is open).
    Rect clip;
};

/// The GUI calls. They act on the current world's renderer; with none they do nothing.
class Gui {
public:
    /// Current colour, multiplied into later draws (alpha included). Reset to white at the start of each pass.
    static Color GetColor();
    static void SetColor(const Color& color);
    /// Larger depth draws first. Reset to 0 at the start of each pass.
    static int GetDepth();
    static void SetDepth(int depth);

    /// Scale about a pivot (GUI pixels), composed with the current matrix.
    static void ScaleAroundPivot(const Vec2& scale, const Vec2& pivot);
    /// The matrix as p' = p × scale + offset.
    struct Matrix {
        Vec2 scale{1, 1};
        Vec2 offset{0, 0};
    };
    static Matrix GetMatrix();
    static void SetMatrix(const Matrix& m);
    static void ResetMatrix() { SetMatrix({}); }

    /// Opens a group: later rectangles are relative to its origin and clipped to it.
    static void BeginGroup(const Rect& position);
    static void EndGroup();

    /// Draws the texture into the rectangle (null textures are ignored).
    static void DrawTexture(const Rect& position, const Texture* texture, ScaleMode mode = ScaleMode::StretchToFill, bool alphaBlend = true,
                            float imageAspect = 0);
    /// Draws the part of the texture given in 0..1 coordinates (origin bottom-left) stretched into the rectangle.
    static void DrawTextureWithTexCoords(const Rect& position, const Texture* texture, const Rect& texCoords, bool alphaBlend = true);
    /// Fills the rectangle with a colour (times the current colour).
    static void DrawRect(const Rect& position, const Color& color);

    static void Label(const Rect& position, std::string_view text, const GuiStyle& style);
    static void Label(const Rect& position, std::string_view text);
    /// The style's background stretched into the rectangle, then the label inside its padding.
    static void Box(const Rect& position, std::string_view text, const GuiStyle& style);

    /// Size of the text on one line per explicit line break (no wrapping), padding included, in pixels.
    static Vec2 CalcSize(std::string_view text, const GuiStyle& style);
    /// Height of the text wrapped to the width (padding included), in pixels.
    static float CalcHeight(std::string_view text, const GuiStyle& style, float width);
    /// The text lies inside the rectangle's padding at the style's size (wrapped to its width when the
    /// style wraps): no line is wider, the lines are not taller and no word is split across lines.
    static bool Fits(std::string_view text, const GuiStyle& style, const Rect& area);
    /// The largest font size from the style's size down to `minSize` at which the text fits the rectangle;
    /// `minSize` when none does.
    static int FitFontSize(std::string_view text, GuiStyle style, const Rect& area, int minSize);

    /// The default label style (white, 14 px, upper left, no wrap).
    static const GuiStyle& DefaultStyle();

private:
    static GuiPass* Pass();
    /// A label's font size under the pass's text scale, fitted to its rectangle.
    static int ScaledFontSize(GuiPass& pass, const std::string& text, const GuiStyle& style, const Rect& area);
    /// Fits, or with `wordsOnly` just that no word is split.
    static bool FitsBox(std::string_view text, const GuiStyle& style, const Rect& area, bool wordsOnly);
    static int LargestFitting(std::string_view text, GuiStyle style, const Rect& area, int minSize, bool wordsOnly);
};

/// While alive, GUI calls go to the retained-UI layer at this canvas sort order (below all immediate calls).
class GuiCanvasScope {
public:
    explicit GuiCanvasScope(int sortOrder);
    ~GuiCanvasScope();
    GuiCanvasScope(const GuiCanvasScope&) = delete;
    GuiCanvasScope& operator=(const GuiCanvasScope&) = delete;

private:
    int previousLayer = 1;
    int previousOrder = 0;
};

} // namespace Engine
