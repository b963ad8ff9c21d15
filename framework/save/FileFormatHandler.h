#pragma once
// Exchangeable text forms of the save records. Every handler writes every record kind from the record's one
// VisitFields declaration; reading is strict and all-or-nothing: a text that is not exactly a record of the
// requested kind gives nothing.
#include "framework/save/LevelData.h"
#include "framework/save/RecordKind.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vask {

class iFileFormatHandler {
public:
    virtual ~iFileFormatHandler() = default;

    /// The format word put in front of saved texts ("Json", "Binary", "XML").
    virtual std::string GetSaveMethod() const = 0;
    /// File extension with its dot (".savj", ".save", ".savx").
    virtual std::string GetSaveExtension() const = 0;

    /// The record as text (no format word).
    template <class T>
    std::string SerializeObject(const T& record)
    {
        return SerializeRecord(RefOf(record));
    }
    /// The record read from text, or nothing when the text is not exactly a T.
    template <class T>
    std::optional<T> DeserializeObject(std::string_view text)
    {
        T record{};
        if (!DeserializeRecord(text, RefOf(record)))
            return std::nullopt;
        return record;
    }
    /// The whole room list as text.
    virtual std::string SerializeAllRoomData(const std::vector<SingleLevelData>& rooms) = 0;
    /// The room list, or nothing when any part of the text is unreadable. Empty pieces are dropped.
    virtual std::optional<std::vector<SingleLevelData>> DeserializeAllRoomData(std::string_view text) = 0;
    /// A remember record; nothing when the text holds another kind.
    template <class T>
    std::optional<T> LoadScriptData(std::string_view text)
    {
        return DeserializeObject<T>(text);
    }

    // Type-erased entry points behind the templates.
    virtual std::string SerializeRecord(RecordRef record) = 0;
    /// Fills the record (default-constructed by the caller); false, with LastError(), when the text is not one.
    virtual bool DeserializeRecord(std::string_view text, RecordRef record) = 0;
    /// Length of the record text that starts `text`, found from the format's structure; npos when unknown.
    virtual size_t RecordLength(std::string_view text) const = 0;

    /// Why the last read failed ("" after a success).
    const std::string& LastError() const { return lastError; }

protected:
    std::string lastError;
};

/// One JSON object per record; the room list is the records joined by "|ROOMDELIMITER|".
class FileFormatHandler_Json : public iFileFormatHandler {
public:
    std::string GetSaveMethod() const override { return "Json"; }
    std::string GetSaveExtension() const override { return ".savj"; }
    std::string SerializeAllRoomData(const std::vector<SingleLevelData>& rooms) override;
    std::optional<std::vector<SingleLevelData>> DeserializeAllRoomData(std::string_view text) override;
    std::string SerializeRecord(RecordRef record) override;
    bool DeserializeRecord(std::string_view text, RecordRef record) override;
    size_t RecordLength(std::string_view text) const override;

    static constexpr std::string_view roomDelimiter = "|ROOMDELIMITER|";
};

/// Our own fixed-schema byte stream, carried as Base64 text. It names no types: the reader is told which
/// record to expect and checks the stream's kind number, and every length is bounded by the bytes left.
class FileFormatHandler_Binary : public iFileFormatHandler {
public:
    std::string GetSaveMethod() const override { return "Binary"; }
    std::string GetSaveExtension() const override { return ".save"; }
    std::string SerializeAllRoomData(const std::vector<SingleLevelData>& rooms) override;
    std::optional<std::vector<SingleLevelData>> DeserializeAllRoomData(std::string_view text) override;
    std::string SerializeRecord(RecordRef record) override;
    bool DeserializeRecord(std::string_view text, RecordRef record) override;
    size_t RecordLength(std::string_view text) const override;
};

/// UTF-8 XML with a declaration, root element named after the record; no DTDs, no entities beyond XML's own.
class FileFormatHandler_Xml : public iFileFormatHandler {
public:
    std::string GetSaveMethod() const override { return "XML"; }
    std::string GetSaveExtension() const override { return ".savx"; }
    std::string SerializeAllRoomData(const std::vector<SingleLevelData>& rooms) override;
    std::optional<std::vector<SingleLevelData>> DeserializeAllRoomData(std::string_view text) override;
    std::string SerializeRecord(RecordRef record) override;
    bool DeserializeRecord(std::string_view text, RecordRef record) override;
    size_t RecordLength(std::string_view text) const override;

    /// True when the text, after white space, starts with the XML declaration.
    static bool LooksLikeXml(std::string_view text);
};

} // namespace Vask
