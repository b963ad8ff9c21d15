#pragma once
// Turns records into text and back through the active file-format handler, and builds and splits the
// save string: format word + SaveData + "||" + room list.
#include "framework/save/ConstantID.h"
#include "framework/save/FileFormatHandler.h"
#include "framework/save/OptionsData.h"
#include "framework/save/SaveData.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vask {

/// A save string read back: both parts parsed and checked.
struct SaveParts {
    SaveData saveData;
    std::vector<SingleLevelData> rooms;
};

class Serializer {
public:
    /// The handler records are written with (the save system's choice).
    static iFileFormatHandler& ActiveHandler();
    /// Shared instances of the three handlers.
    static iFileFormatHandler& JsonHandler();
    static iFileFormatHandler& BinaryHandler();
    static iFileFormatHandler& XmlHandler();

    /// The record as text; with addMethodName a non-empty text gets the handler's format word in front.
    template <class T>
    static std::string SerializeObject(const T& record, bool addMethodName)
    {
        return SerializeRecord(RefOf(record), addMethodName);
    }
    /// A record from text: XML when the text (after its format word) starts with the XML declaration, else
    /// the active handler after removing its format word. Nothing for empty or unreadable text.
    template <class T>
    static std::optional<T> DeserializeObject(std::string_view text)
    {
        T record{};
        if (!DeserializeRecord(text, RefOf(record)))
            return std::nullopt;
        return record;
    }
    /// A remember record as text, without format word.
    template <class T>
    static std::string SaveScriptData(const T& record)
    {
        return SerializeRecord(RefOf(record), false);
    }
    /// A remember record; nothing when the text holds another kind.
    template <class T>
    static std::optional<T> LoadScriptData(std::string_view text)
    {
        T record{};
        if (!LoadScriptRecord(text, RefOf(record)))
            return std::nullopt;
        return record;
    }
    /// Options text: read with the handler its format word names (or the active one without a word); nothing
    /// when unreadable, so the caller keeps what is stored and falls back to defaults.
    static std::optional<OptionsData> DeserializeOptionsData(std::string_view text);

    /// The whole save string.
    static std::string CreateSaveString(const SaveData& saveData, const std::vector<SingleLevelData>& rooms);
    /// Splits at the "||" that follows the main record (found by its structure) and parses both parts. Nothing,
    /// with the cause in *error, when either part is unreadable. A text without "||" has no room records.
    static std::optional<SaveParts> ParseSaveString(std::string_view text, std::string* error = nullptr);

    /// The object's constant ID; 0, with a warning naming the object, when it has none (0 for null, silently).
    static int GetConstantID(const Engine::Object* object);
    /// The first T whose object carries that constant ID, in the loaded scenes or under `under`; null for ID 0.
    template <class T>
    static T* returnComponent(int constantID, Engine::Object* under = nullptr)
    {
        if (constantID == 0)
            return nullptr;
        if (!under)
            return ConstantID::FindComponent<T>(constantID);
        for (T* t : under->GetComponentsInChildren<T>(true))
            if (ConstantID::Of(&t->GetObject()) == constantID)
                return t;
        return nullptr;
    }
    /// Every T under the object whose object carries that constant ID, each once.
    template <class T>
    static std::vector<T*> returnComponents(int constantID, Engine::Object* under)
    {
        std::vector<T*> out;
        if (constantID == 0 || !under)
            return out;
        for (T* t : under->GetComponentsInChildren<T>(true))
            if (ConstantID::Of(&t->GetObject()) == constantID && std::find(out.begin(), out.end(), t) == out.end())
                out.push_back(t);
        return out;
    }

    /// The whole text of a file in the engine's file system, or "" when it is missing.
    static std::string LoadFile(const std::string& fullFilename, bool doLog);

    // Type-erased forms behind the templates.
    static std::string SerializeRecord(RecordRef record, bool addMethodName);
    static bool DeserializeRecord(std::string_view text, RecordRef record, std::string* error = nullptr);
    static bool LoadScriptRecord(std::string_view text, RecordRef record);
};

} // namespace Vask
