#pragma once
// One profile's options, stored as text in the key-value store.
#include "framework/save/RecordKind.h"

#include <string>

namespace Vask {

struct OptionsData {
    VASK_SAVE_RECORD(OptionsData)

    int language = 0;
    bool showSubtitles = false;
    float sfxVolume = 0.9f;
    float musicVolume = 0.6f;
    float speechVolume = 1.0f;
    std::string linkedVariables;
    std::string saveFileNames; ///< per slot: ID ":" escaped label, joined by "|"
    int lastSaveID = -1;
    std::string label = "Profile 1";
    int ID = 0;
    /// Read aloud what is pointed at, menus and unvoiced subtitles.
    bool selfVoicing = false;
    /// Text size of subtitles, hotspot labels and menus, in percent (100..200).
    int textSize = 100;
    /// Subtitles show whatever showSubtitles says.
    bool alwaysShowSubtitles = false;
    /// Seconds a line stays at least (0: only the speech settings' minimum).
    float minLineTime = 0.0f;

    /// Defaults for profile 0.
    OptionsData() = default;
    /// Defaults for the given profile.
    explicit OptionsData(int profileID) : label(DefaultLabel(profileID)), ID(profileID) {}
    /// The given language, subtitles and volumes (0..1) for a profile; other fields default.
    OptionsData(int language, bool showSubtitles, float sfxVolume, float musicVolume, float speechVolume, int profileID)
        : language(language), showSubtitles(showSubtitles), sfxVolume(sfxVolume), musicVolume(musicVolume),
          speechVolume(speechVolume), label(DefaultLabel(profileID)), ID(profileID)
    {
    }
    /// Another profile's language, subtitles, volumes, linked variables, save labels and reading aids under
    /// a new ID, with no last save and the default label.
    OptionsData(const OptionsData& from, int newID)
        : language(from.language), showSubtitles(from.showSubtitles), sfxVolume(from.sfxVolume),
          musicVolume(from.musicVolume), speechVolume(from.speechVolume), linkedVariables(from.linkedVariables),
          saveFileNames(from.saveFileNames), label(DefaultLabel(newID)), ID(newID), selfVoicing(from.selfVoicing),
          textSize(from.textSize), alwaysShowSubtitles(from.alwaysShowSubtitles), minLineTime(from.minLineTime)
    {
    }
    OptionsData(const OptionsData&) = default;
    OptionsData& operator=(const OptionsData&) = default;

    /// "Profile " followed by ID + 1.
    static std::string DefaultLabel(int profileID) { return "Profile " + std::to_string(profileID + 1); }

    template <class V>
    void VisitFields(V& v)
    {
        v.Field("language", language);
        v.Field("showSubtitles", showSubtitles);
        v.Field("sfxVolume", sfxVolume);
        v.Field("musicVolume", musicVolume);
        v.Field("speechVolume", speechVolume);
        v.Field("linkedVariables", linkedVariables);
        v.Field("saveFileNames", saveFileNames);
        v.Field("lastSaveID", lastSaveID);
        v.Field("label", label);
        v.Field("ID", ID);
        // Options stored before the reading aids existed lack them.
        v.OptionalField("selfVoicing", selfVoicing);
        v.OptionalField("textSize", textSize);
        v.OptionalField("alwaysShowSubtitles", alwaysShowSubtitles);
        v.OptionalField("minLineTime", minLineTime);
    }
    bool operator==(const OptionsData&) const = default;
};

} // namespace Vask
