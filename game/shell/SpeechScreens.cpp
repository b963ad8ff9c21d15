#include "game/shell/SpeechScreens.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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
    Anchor(rt.Get(), {0, 1}, {1, 1}, {100, -300}, {-100, 25});
    if (Engine::Object* p = speechPanel.Get())
        p->SetActive(true);
}

void SubtitlesUI::ChangeBottom()
{
    Anchor(rt.Get(), {0, 0}, {1, 0}, {100, 25}, {-100, 300});
    if (Engine::Object* p = speechPanel.Get())
        p->SetActive(true);
}

void SubtitlesUI::TurnOff()
{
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
