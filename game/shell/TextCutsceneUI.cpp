/*
 * Shows a list of text keys as lines that pop up in turn, then loads the next scene. Start creates
 * one object per key, spaces them around the parent's centre and stores them in lines; the Play
 * routine then walks that list, raising and lowering each animator's "Popup" flag.
 */
#include "game/shell/TextCutsceneUI.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/CustomLanguageText.h"

void TextCutsceneUI::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("textKeyList", textKeyList);
    v.Field("textDelay", textDelay);
    v.Field("sceneChangeDelay", sceneChangeDelay);
    v.Field("parent", parent);
    v.Field("textCutsceneUITemplate", textCutsceneUITemplate);
    v.Field("nextSceneName", nextSceneName);
    v.Field("lineSpacing", lineSpacing);
}

void TextCutsceneUI::Start()
{
    if (!textCutsceneUITemplate)
        Engine::Log::Warning("TextCutsceneUI on " + GetObject().name + " has no line template; no text is shown", &GetObject());
    // Index of the middle line: three keys give 1, so a spacing of 40 shifts the lines by 40, 0
    // and -40. An empty list never uses the value.
    const float middle = 0.5f * static_cast<float>(textKeyList.size() - 1);
    for (size_t i = 0; i < textKeyList.size(); ++i) {
        Engine::Object* line = textCutsceneUITemplate ? GetWorld().Instantiate(*textCutsceneUITemplate, std::nullopt, std::nullopt, parent.Get())
                                                      : nullptr;
        if (line) {
            if (CustomLanguageText* text = line->GetComponentInChildren<CustomLanguageText>(true))
                text->key = textKeyList[i];
            if (auto* rect = line->GetComponent<Engine::UI::RectTransform>())
                rect->anchoredPosition.y -= (static_cast<float>(i) - middle) * lineSpacing;
        }
        // Null entries are stored too, so Play keeps its timing without a template: three keys at
        // the default delays take 6 seconds.
        lines.emplace_back(line);
    }
    StartRoutine(Play(), "TextCutscene");
}

Engine::Routine TextCutsceneUI::Play()
{
    for (auto& line : lines) {
        Engine::Animator* anim = line ? line->GetComponentInChildren<Engine::Animator>(true) : nullptr;
        if (anim)
            anim->SetBool("Popup", true);
        co_await Engine::WaitSeconds{textDelay};
        // Looked up again because the line or its animator may have gone during the wait.
        if ((anim = line ? line->GetComponentInChildren<Engine::Animator>(true) : nullptr))
            anim->SetBool("Popup", false);
    }
    co_await Engine::WaitSeconds{sceneChangeDelay};
    if (nextSceneName.empty())
        Engine::Log::Warning("TextCutsceneUI on " + GetObject().name + " names no next scene", &GetObject());
    else
        GetWorld().LoadSceneAsync(nextSceneName);
}
