/*
 * Places the subtitle panel at the top or bottom edge, fits its height to the text and gives the
 * speaker's name the line's colour. ChangeTop and ChangeBottom set the anchors and record the
 * edge; from then on Update places the panel again each frame while an active, non-empty line is
 * there. The height comes from measuring both speaker and line at the player's text size and
 * taking the larger result. With no edge recorded, Update leaves the rectangle alone.
 */
#include "game/shell/SpeechScreens.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/accessibility/ReadingAids.h"
#include "framework/core/KickStarter.h"
#include "framework/dialogue/Speech.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuLabel.h"
#include "framework/menus/PlayerMenus.h"

#include <algorithm>

void SubtitlesUI::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("speechPanel", speechPanel);
    v.Field("speakerText", speakerText);
    v.Field("lineText", lineText);
    v.Field("rt", rt);
}

void SubtitlesUI::Update()
{
    Engine::Object* panel = speechPanel.Get();
    Engine::UI::Image* image = panel ? panel->GetComponent<Engine::UI::Image>() : nullptr;
    Engine::UI::Text* line = lineText.Get();
    if (image)
        image->SetEnabled(line && line->GetObject().ActiveInHierarchy());
    if (line)
        if (Engine::UI::Text* speaker = speakerText.Get())
            speaker->color = line->color;
    // Repeated each frame, so the panel follows a new line, text size or screen width.
    if (edge != Edge::None && line && line->GetObject().ActiveInHierarchy() && !line->text.empty())
        PlaceAtEdge();
}

namespace {

// Heights of the panel at an edge, canvas units: the text's own height above the bottom edge, and below the top
// edge with the 25 units it reaches past it.
constexpr float kBottomHeight = 275;
constexpr float kTopHeight = 325;
constexpr float kEdgeGap = 25;
constexpr float kSideGap = 100;

// Panel height at which a text fits its own rectangle inside the panel, canvas units (0 for no text).
float PanelHeightFor(const Engine::UI::Text* text, const std::string& whole, float unitsPerPixel)
{
    if (!text || whole.empty())
        return 0;
    const Engine::UI::RectTransform* box = text->GetObject().GetComponent<Engine::UI::RectTransform>();
    // Vertical share of the panel that the text's rectangle spans; a share of zero or less cannot
    // be solved for a height.
    const float share = box ? box->anchorMax.y - box->anchorMin.y : 1;
    if (!box || share <= 0)
        return 0;
    Engine::GuiStyle style = text->Style();
    const Engine::Rect screen = box->GetScreenRect();
    // The label is drawn at the canvas's scale and the player's text size.
    const float pixelsPerUnit = unitsPerPixel > 0 ? 1 / unitsPerPixel : 1;
    // Example: 0.5 units per pixel gives 2 pixels per unit, and a text size of 150 makes the scale
    // 3, so font size 20 is measured at 60.
    const float scale = pixelsPerUnit * static_cast<float>(Vask::ReadingAids::TextSize()) / 100.0f;
    style.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)));
    style.sizeTagScale *= scale;
    const float needed = Engine::Gui::CalcHeight(whole, style, screen.width) * unitsPerPixel;
    // The rectangle is share * panel + sizeDelta.y tall, solved here for the panel: 60 units
    // needed, share 0.5 and sizeDelta.y -10 give 140, and 0.5 * 140 - 10 is 60 again.
    return (needed - box->sizeDelta.y) / share;
}

} // namespace

// Finds the menu whose canvas is this object and takes the full text of its first dialogue label
// with a live speech; failing that, the text currently on screen.
std::string SubtitlesUI::WholeLine() const
{
    // A line that scrolls in is measured whole, so the panel does not grow under it as it is revealed.
    if (Vask::PlayerMenus* menus = Vask::KickStarter::playerMenus())
        for (Vask::Menu* menu : menus->GetMenus(true))
            if (menu && menu->GetCanvasObject() == &GetObject())
                for (const auto& element : menu->elements)
                    if (auto* label = dynamic_cast<const Vask::MenuLabel*>(element.get());
                        label && label->labelType == Vask::Vask_LabelType::DialogueLine)
                        if (const Vask::Speech* line = label->LinkedLine(); line && line->isAlive)
                            return line->FullText();
    const Engine::UI::Text* line = lineText.Get();
    return line ? line->text : std::string();
}

float SubtitlesUI::EdgeHeight() const
{
    const float most = edge == Edge::Top ? kTopHeight : kBottomHeight;
    Engine::UI::RectTransform* panel = rt.Get();
    if (!panel)
        return most;
    const Engine::Rect screen = panel->GetScreenRect();
    const Engine::Rect units = panel->LocalRect();
    // Both heights belong to the same panel, so its current size cancels out and only the canvas
    // scale remains: 300 units over 600 pixels gives 0.5.
    const float unitsPerPixel = screen.height > 0 ? units.height / screen.height : 1;
    const Engine::UI::Text* speaker = speakerText.Get();
    const float needed = std::max(PanelHeightFor(speaker, speaker ? speaker->text : std::string(), unitsPerPixel),
                                  PanelHeightFor(lineText.Get(), WholeLine(), unitsPerPixel));
    // What reaches past the top edge holds no text.
    const float past = edge == Edge::Top ? kEdgeGap : 0;
    // At the top, 180 needed gives 205, while 320 is capped at 325. Nothing measurable gives the
    // full height.
    return needed > 0 ? std::min(most, needed + past) : most;
}

void SubtitlesUI::PlaceAtEdge()
{
    Engine::UI::RectTransform* panel = rt.Get();
    if (!panel)
        return;
    // The side gaps are the design screen's; a narrower screen keeps the same share of its width for text.
    float side = kSideGap;
    if (Engine::UI::RectTransform* parent = panel->ParentRect()) {
        const float width = parent->LocalRect().width;
        const float design = static_cast<float>(GetWorld().project.designWidth);
        // With a design width of 1920, a parent 960 wide gets side gaps of 50; a wider parent
        // keeps 100.
        if (design > 0 && width > 0)
            side = kSideGap * std::min(1.0f, width / design);
    }
    const float height = EdgeHeight();
    if (edge == Edge::Top) {
        // The upper side stays 25 units past the edge and the panel grows downwards: height 205
        // spans 25 to -180.
        panel->SetOffsetMin({side, kEdgeGap - height});
        panel->SetOffsetMax({-side, kEdgeGap});
    } else {
        // Here the lower side stays 25 units above the edge and the panel grows upwards.
        panel->SetOffsetMin({side, kEdgeGap});
        panel->SetOffsetMax({-side, kEdgeGap + height});
    }
}

namespace {

void Anchor(Engine::UI::RectTransform* rect, Engine::Vec2 anchorMin, Engine::Vec2 anchorMax, Engine::Vec2 offsetMin, Engine::Vec2 offsetMax)
{
    if (!rect)
        return;
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
}

} // namespace

void SubtitlesUI::ChangeTop()
{
    Anchor(rt.Get(), {0, 1}, {1, 1}, {kSideGap, kEdgeGap - kTopHeight}, {-kSideGap, kEdgeGap});
    // Must be set before PlaceAtEdge, which would otherwise use the previous edge's height and
    // offsets.
    edge = Edge::Top;
    PlaceAtEdge();
    if (Engine::Object* p = speechPanel.Get())
        p->SetActive(true);
}

void SubtitlesUI::ChangeBottom()
{
    Anchor(rt.Get(), {0, 0}, {1, 0}, {kSideGap, kEdgeGap}, {-kSideGap, kEdgeGap + kBottomHeight});
    edge = Edge::Bottom;
    PlaceAtEdge();
    if (Engine::Object* p = speechPanel.Get())
        p->SetActive(true);
}

void SubtitlesUI::TurnOff()
{
    // Stops Update from placing the panel until ChangeTop or ChangeBottom is called again.
    edge = Edge::None;
    if (Engine::Object* p = speechPanel.Get())
        p->SetActive(false);
}

void SubtitleUISpeaker::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("speechText", speechText);
    v.Field("speakerText", speakerText);
}

void SubtitleUISpeaker::Update()
{
    if (Engine::UI::Text* line = speechText.Get())
        if (Engine::UI::Text* speaker = speakerText.Get())
            speaker->color = line->color;
}
