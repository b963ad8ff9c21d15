#pragma once
// Spoken lines and subtitles (per scene, on the game engine object): starts lines, feeds them input and
// display updates each frame, and ends them.
#include "engine/core/Component.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/dialogue/SpeechTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioSource;
}

namespace Vask {

class Char;
class Sound;
class Speech;

class Dialog : public Engine::Component {
    ENGINE_TYPE(Dialog)
public:
    std::vector<std::shared_ptr<Speech>> speechList;
    Engine::Ref<Sound> narratorSound;
    float conversationDelay = 0.3f;
    std::vector<std::string> richTextTags = {"b", "i", "size=", "color="};
    Engine::Ref<Engine::AudioSource> defaultAudioSource;
    Engine::Ref<Engine::AudioSource> narratorAudioSource;
    std::vector<std::string> speechEventTokenKeys;

    void VisitFields(Engine::FieldVisitor& v) override;
    /// Takes the default sound's output.
    virtual void OnAwake();
    /// Skip input for every live line; the end-conversation button.
    virtual void _Update();
    /// Late pass: speech lines update their display; the first ended line is removed.
    virtual void _LateUpdate();

    /// Starts a line and returns it (narration when speaker is null).
    std::shared_ptr<Speech> StartDialog(Char* speaker, const std::string& text, bool isBackground = false, int lineID = -1,
                                        bool noAnimation = false, bool preventSkipping = false);
    /// Starts the authored line with this ID; null when there is none.
    std::shared_ptr<Speech> StartDialog(Char* speaker, int lineID, bool isBackground = false, bool noAnimation = false);
    /// Ends speech (all of it, or that of the given filters).
    virtual void KillDialog(bool stopCharacter, bool forceMenusOff, SpeechMenuLimit speechMenuLimit = SpeechMenuLimit::All,
                            SpeechMenuType speechMenuType = SpeechMenuType::All, const std::string& limitToCharacters = "");
    /// Ends one line.
    void KillDialog(const std::shared_ptr<Speech>& speech);
    /// Ends the character's first live line.
    void EndSpeechByCharacter(Char* character);
    /// The newest live line, or null.
    std::shared_ptr<Speech> GetLatestSpeech() const;
    std::shared_ptr<Speech> GetLiveSpeechWithID(int lineID) const;
    /// Any live line; with the flag only blocking lines count, and none during gameplay.
    bool IsAnySpeechPlaying(bool ignoreBackgroundSpeech = false) const;
    bool CharacterIsSpeaking(const Char* character) const;
    /// The speaker of the newest live line.
    Char* GetSpeakingCharacter() const;
    /// The newest live line's speaker name in a language; "" when none.
    std::string GetSpeaker(int languageNumber = 0) const;
    /// Some live line found and started a voice clip.
    bool FoundAudio() const;
    /// Some live line's voice clip is audible.
    bool AudioIsPlaying() const;
    void UpdateSpeechVolumes();
    /// One text-scroll click.
    void PlayScrollAudio(Char* speaker);
    /// The narration output, created on demand.
    Engine::AudioSource* GetNarratorAudioSource();
    /// Mouth shapes for a line: from its text by the phoneme groups ("B/M/P", one frame each); none for file modes
    /// whose file is missing and for outside systems.
    std::vector<LipSyncShape> GenerateLipSyncShapes(LipSyncMode mode, int lineID, Char* speaker, const std::string& language,
                                                    const std::string& text) const;
    /// Removes line i at once; with stopCharacter the speaker stops talking (narration: its voice stops).
    void EndSpeech(size_t i, bool stopCharacter);

private:
    /// Ends every line of the same speaker (narration counts as one speaker).
    void EndSpeechOfSpeaker(Char* speaker, bool isNarration);
    std::shared_ptr<Speech> Begin(Char* speaker, const std::string& text, bool isBackground, int lineID, bool noAnimation,
                                  bool preventSkipping);
    static void UpdateAllMaxVolumes();
};

} // namespace Vask
