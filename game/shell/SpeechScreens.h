#pragma once
// Components on the subtitle and conversation menus' canvases.
#include "engine/core/Component.h"

#include <string>

namespace Engine {
class Object;
namespace UI {
class RectTransform;
class Text;
} // namespace UI
} // namespace Engine

/// The subtitle panel: shown while a line is shown, placed at the top or bottom edge by the story. At an edge
/// it is as tall as its speaker and line need (at most its full height), so the characters above or below it
/// stay in view.
class SubtitlesUI : public Engine::Component {
    ENGINE_TYPE(SubtitlesUI)
public:
    /// The panel object; its image shows exactly while the line text object is active.
    Engine::Ref<Engine::Object> speechPanel;
    Engine::Ref<Engine::UI::Text> speakerText;
    Engine::Ref<Engine::UI::Text> lineText;
    /// The panel's rectangle.
    Engine::Ref<Engine::UI::RectTransform> rt;

    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;
    /// Anchors the panel along the top edge and shows it.
    void ChangeTop();
    /// Anchors the panel along the bottom edge and shows it.
    void ChangeBottom();
    void TurnOff();
    /// Canvas units the panel is tall at an edge: the height its texts need, no more than the edge allows.
    float EdgeHeight() const;
    ENGINE_METHODS(Engine::Component, Engine::Method("ChangeTop", &SubtitlesUI::ChangeTop),
                   Engine::Method("ChangeBottom", &SubtitlesUI::ChangeBottom), Engine::Method("TurnOff", &SubtitlesUI::TurnOff))

private:
    enum class Edge { None, Top, Bottom };
    Edge edge = Edge::None;
    void PlaceAtEdge();
    /// The whole text of the line the panel shows, also while it is still being revealed.
    std::string WholeLine() const;
};

/// Gives the speaker's name the colour of the line.
class SubtitleUISpeaker : public Engine::Component {
    ENGINE_TYPE(SubtitleUISpeaker)
public:
    Engine::Ref<Engine::UI::Text> speechText;
    Engine::Ref<Engine::UI::Text> speakerText;

    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// On the conversation menu's canvas; its panel is kept for the layout.
class ConversationUI : public Engine::Component {
    ENGINE_TYPE(ConversationUI)
public:
    Engine::Ref<Engine::Object> panel;
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("panel", panel); }
};
