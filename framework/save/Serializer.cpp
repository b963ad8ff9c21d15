/*
 * Moves records between memory and text, and joins or splits the save string made of a main record
 * and a room list. Writing goes through the active handler, while reading first lets Choose pick a
 * handler from the start of the text, so XML stays readable when another format is active.
 * Remember records skip that choice and use the active handler alone. Failures come back as false
 * or nothing, with the handler's last error passed on where the caller asked for a cause.
 */
#include "framework/save/Serializer.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/SaveSystem.h"

namespace Vask {

namespace {

using Engine::Text::StartsWith;

/// The handler a text is read with, and where its record starts.
struct Reading {
    iFileFormatHandler* handler;
    // A view into the caller's text, not a copy: it is valid only as long as that text, and
    // ParseSaveString relies on it pointing into the same buffer.
    std::string_view body;
};

// XML is recognised only at the start (after its format word), never by a substring further in, so a JSON
// string holding "<?xml" or "xml version" stays JSON.
Reading Choose(std::string_view text)
{
    iFileFormatHandler& xml = Serializer::XmlHandler();
    std::string xmlWord = xml.GetSaveMethod();
    // Both the word and the XML start are required, so a text that merely begins with the same
    // letters is not taken for XML.
    if (StartsWith(text, xmlWord) && FileFormatHandler_Xml::LooksLikeXml(text.substr(xmlWord.size())))
        return {&xml, text.substr(xmlWord.size())};
    if (FileFormatHandler_Xml::LooksLikeXml(text))
        return {&xml, text};
    iFileFormatHandler& active = Serializer::ActiveHandler();
    std::string word = active.GetSaveMethod();
    // The word is optional here because records written with addMethodName false carry none.
    if (StartsWith(text, word))
        text.remove_prefix(word.size());
    return {&active, text};
}

} // namespace

iFileFormatHandler& Serializer::ActiveHandler()
{
    return SaveSystem::GetFileFormatHandler();
}

iFileFormatHandler& Serializer::JsonHandler()
{
    static FileFormatHandler_Json handler;
    return handler;
}

iFileFormatHandler& Serializer::BinaryHandler()
{
    static FileFormatHandler_Binary handler;
    return handler;
}

iFileFormatHandler& Serializer::XmlHandler()
{
    static FileFormatHandler_Xml handler;
    return handler;
}

std::string Serializer::SerializeRecord(RecordRef record, bool addMethodName)
{
    iFileFormatHandler& handler = ActiveHandler();
    std::string text = handler.SerializeRecord(record);
    // An empty result stays empty; with a word in front it would no longer be caught by the
    // empty-text checks on reading.
    if (addMethodName && !text.empty())
        return handler.GetSaveMethod() + text;
    return text;
}

bool Serializer::DeserializeRecord(std::string_view text, RecordRef record, std::string* error)
{
    if (text.empty()) {
        if (error)
            *error = "empty text";
        return false;
    }
    Reading reading = Choose(text);
    bool ok = reading.handler->DeserializeRecord(reading.body, record);
    // The error is taken from the handler that did the reading, which need not be the active one.
    if (!ok && error)
        *error = reading.handler->LastError();
    return ok;
}

bool Serializer::LoadScriptRecord(std::string_view text, RecordRef record)
{
    if (text.empty())
        return false;
    iFileFormatHandler& handler = ActiveHandler();
    std::string word = handler.GetSaveMethod();
    if (StartsWith(text, word))
        text.remove_prefix(word.size());
    return handler.DeserializeRecord(text, record);
}

std::optional<OptionsData> Serializer::DeserializeOptionsData(std::string_view text)
{
    // Options written under another format are read with the handler their word names, so switching the
    // format does not throw away every profile's options.
    for (iFileFormatHandler* handler : {&XmlHandler(), &JsonHandler(), &BinaryHandler()}) {
        std::string word = handler->GetSaveMethod();
        // Words are compared rather than handler addresses, because an override can be a different
        // object that uses the same word. Text under the active word falls through to the general
        // path below.
        if (StartsWith(text, word) && handler->GetSaveMethod() != ActiveHandler().GetSaveMethod()) {
            OptionsData options;
            if (handler->DeserializeRecord(text.substr(word.size()), RefOf(options)))
                return options;
            // Once another format's word has matched, a failed read is final; the active handler
            // is not tried on it.
            return std::nullopt;
        }
    }
    return DeserializeObject<OptionsData>(text);
}

std::string Serializer::CreateSaveString(const SaveData& saveData, const std::vector<SingleLevelData>& rooms)
{
    // Only the main record gets a format word, so the reader has to use one handler for both
    // parts.
    return SerializeObject(saveData, true) + "||" + ActiveHandler().SerializeAllRoomData(rooms);
}

std::optional<SaveParts> Serializer::ParseSaveString(std::string_view text, std::string* error)
{
    auto fail = [&](std::string why) -> std::optional<SaveParts> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (text.empty())
        return fail("empty save");

    Reading reading = Choose(text);
    // The distance between the two views is the length of the removed word: with a 4-character
    // word the body starts at 4, without one at 0.
    size_t bodyStart = static_cast<size_t>(reading.body.data() - text.data());
    size_t mainEnd = std::string_view::npos;
    size_t length = reading.handler->RecordLength(reading.body);
    if (length != std::string_view::npos) {
        size_t end = bodyStart + length;
        // The measured end counts only if "||" or nothing but whitespace follows it. A "||" inside
        // one of the record's own strings therefore does not split the save. The length must stay
        // within the body, as substr throws for a start past the end.
        if (text.substr(end, 2) == "||" || Engine::Text::Trim(text.substr(end)).empty())
            mainEnd = end;
    }
    // With no "||" at all, find gives npos and min turns it into the text's size, so everything
    // after the word is the main record.
    if (mainEnd == std::string_view::npos) // no structure to go by: the first "||", as older writers split
        mainEnd = std::min(text.find("||"), text.size());

    std::string_view mainPart = text.substr(bodyStart, mainEnd - bodyStart);
    // With a 4-character word and a 100-character record, mainEnd is 104 and the rooms start at
    // 106. A text that ends at mainEnd gives an empty room part.
    std::string_view roomPart = mainEnd + 2 <= text.size() && text.substr(mainEnd, 2) == "||" ? text.substr(mainEnd + 2)
                                                                                             : std::string_view();
    SaveParts parts;
    // Both parts are parsed into a local result, so a save with a good main record and bad rooms
    // hands nothing to the caller.
    if (!reading.handler->DeserializeRecord(mainPart, RefOf(parts.saveData)))
        return fail("main record: " + reading.handler->LastError());
    auto rooms = reading.handler->DeserializeAllRoomData(roomPart);
    if (!rooms)
        return fail("room records: " + reading.handler->LastError());
    parts.rooms = std::move(*rooms);
    return parts;
}

int Serializer::GetConstantID(const Engine::Object* object)
{
    if (!object)
        return 0;
    const ConstantID* c = object->GetComponent<ConstantID>();
    if (!c) {
        VaskDebug::LogWarning(object->name + " was not saved because it has no Constant ID component.", object);
        return 0;
    }
    // A component with number 0 counts as having no ID, since 0 is the value the lookups treat as
    // matching nothing.
    if (c->constantID == 0) {
        VaskDebug::LogWarning(object->name + " was not saved because it has no Constant ID number.", object);
        return 0;
    }
    return c->constantID;
}

std::string Serializer::LoadFile(const std::string& fullFilename, bool doLog)
{
    Engine::World* world = Engine::World::Current();
    if (!world)
        return "";
    std::string error;
    // The read is capped at the engine's data-file limit and fails with a reason instead of
    // returning text.
    std::optional<std::string> text = world->GetFileSystem().ReadAtMost(fullFilename, Engine::FileSystem::maxDataFileBytes, &error);
    if (!text) {
        // Only a file that exists but cannot be read is worth a warning; a missing one returns ""
        // silently. Callers cannot tell missing, unreadable and empty files apart by the result.
        if (world->GetFileSystem().Exists(fullFilename))
            VaskDebug::LogWarning("Could not read '" + fullFilename + "': " + error + ".");
        return "";
    }
    if (doLog && !text->empty())
        VaskDebug::Log("File Read: " + fullFilename);
    return *text;
}

} // namespace Vask
