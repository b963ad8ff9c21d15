/*
 * Reads and changes the player's reading options, and passes the text size on to the GUI pass.
 * Setters go through Store, which changes the loaded options and saves them, and does nothing when
 * none are loaded.
 */
#include "framework/accessibility/ReadingAids.h"

#include "engine/render/GuiPass.h"
#include "engine/render/Renderer.h"
#include "framework/save/Options.h"

#include <algorithm>

namespace Vask {

int ReadingAids::TextSize()
{
    // Clamped on reading too, since the stored number may be out of range.
    return Options::optionsData ? std::clamp(Options::optionsData->textSize, MinTextSize, MaxTextSize) : MinTextSize;
}

void ReadingAids::SetTextSize(int percent)
{
    // Applied at once when stored, without waiting for the next frame's Update.
    if (Store([&](OptionsData& o) { o.textSize = std::clamp(percent, MinTextSize, MaxTextSize); }))
        Update();
}

bool ReadingAids::AlwaysShowSubtitles()
{
    return Options::optionsData && Options::optionsData->alwaysShowSubtitles;
}

void ReadingAids::SetAlwaysShowSubtitles(bool on)
{
    Store([&](OptionsData& o) { o.alwaysShowSubtitles = on; });
}

float ReadingAids::MinLineTime()
{
    return Options::optionsData ? std::clamp(Options::optionsData->minLineTime, 0.0f, 30.0f) : 0.0f;
}

void ReadingAids::SetMinLineTime(float seconds)
{
    Store([&](OptionsData& o) { o.minLineTime = std::clamp(seconds, 0.0f, 30.0f); });
}

bool ReadingAids::Store(const std::function<void(OptionsData&)>& change)
{
    if (!Options::optionsData)
        return false;
    change(*Options::optionsData);
    Options::SavePrefs(false);
    return true;
}

void ReadingAids::Update()
{
    // The percentage becomes a factor: 150 gives 1.5. Without a renderer nothing happens.
    if (Engine::Renderer* renderer = Engine::Renderer::Current())
        renderer->GetGuiPass().textScale = static_cast<float>(TextSize()) / 100.0f;
}

} // namespace Vask
