/*
 * Spawns a copy of the game controller's text template, gives it the line for the current language
 * and tells the action list how long to hold. The isRunning flag separates the two calls: the
 * first spawns the text and returns the wait, the next clears the flag and returns 0.
 */
#include "game/actions/TextPopupAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/save/Options.h"
#include "game/shell/CustomGameController.h"
#include "game/shell/CustomText.h"

TextPopupAnimation::TextPopupAnimation()
{
    title = "TextPopupAnimation";
    description = "Shows a floating text in the current language";
}

void TextPopupAnimation::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("text", text);
    v.Field("korText", korText);
    v.Field("duration", duration);
}

float TextPopupAnimation::Run()
{
    // A set flag means the text was already spawned by the previous call; without this branch it
    // would be spawned again.
    if (isRunning) {
        isRunning = false;
        return 0;
    }
    isRunning = true;
    Engine::Log::Info("텍스트팝업");
    CustomGameController* controller = CustomGameController::instance;
    Engine::World* world = Engine::World::Current();
    if (!controller || !controller->textAnimationTemplate || !world) {
        // The list still waits as authored, so timing does not depend on the HUD being present.
        Engine::Log::Warning("TextPopupAnimation: no game controller with a text template; the text is not shown");
    } else if (Engine::Object* copy = world->Instantiate(*controller->textAnimationTemplate)) {
        if (CustomText* ct = copy->GetComponentInChildren<CustomText>(true)) {
            // A language other than 0 or 1 leaves the copy's textString as it was instantiated.
            int language = Vask::Options::GetLanguage();
            if (language == 0)
                ct->textString = text;
            else if (language == 1)
                ct->textString = korText;
            ct->duration = duration;
        } else {
            Engine::Log::Warning("TextPopupAnimation: the text template has no CustomText");
        }
    }
    // Values from -1 up pass unchanged, so 2 returns 2; anything lower, such as -5, returns
    // exactly -1.
    return duration + 1 >= 0 ? duration : -1.0f;
}
