/*
 * Helpers for the minigame scripts: one plays a clip through a Sound's audio source, the other
 * resolves a local variable by label and logs a miss.
 */
#include "game/minigames/MinigameSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "framework/audio/Sound.h"
#include "framework/core/VaskDebug.h"
#include "framework/variables/LocalVariables.h"

void PlayClipOnce(Vask::Sound* sound, const std::shared_ptr<Engine::AudioClip>& clip)
{
    if (!sound || !clip)
        return;
    // The Sound's own source reference comes first; the component lookup covers a Sound whose
    // reference is empty.
    Engine::AudioSource* source = sound->audioSource.Get();
    if (!source)
        source = sound->GetObject().GetComponent<Engine::AudioSource>();
    if (source)
        source->PlayOneShot(clip);
}

Vask::GVar* FindLocalVariable(const std::string& label, const Engine::Component& owner, const char* field)
{
    // An empty label skips the lookup but is still logged, so an unfilled field can be traced by
    // its name.
    Vask::GVar* v = label.empty() ? nullptr : Vask::LocalVariables::GetVariableByLabel(label);
    if (!v)
        Vask::VaskDebug::LogError(std::string(owner.TypeName()) + " on \"" + owner.GetObject().name + "\": no local variable labelled \"" +
                                      label + "\" (" + field + "); it stays idle",
                                  &owner.GetObject());
    return v;
}
