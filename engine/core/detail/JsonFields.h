/*
 * Gives one field-by-field description of a type two opposite uses: the reader copies values out
 * of an nlohmann::json tree, and the writer builds such a tree from them. Both keep the nesting of
 * structs and arrays on a stack, so Begin and End calls must match and a named field belongs to
 * whatever container is open at that moment. The reader only borrows its tree, while the writer
 * owns the one it builds and hands it out through Result. Problems met while reading are collected
 * as a count, so the caller checks ErrorCount after Finish.
 */
#pragma once
// Field visitors over nlohmann::json. Internal to the engine's data code; never include from public headers.
#include "engine/core/Serialize.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Engine::Detail {

/// Parses authored JSON that must be an object. On failure returns a discarded value and sets `why` to the
/// cause: the parser's message with its line and column, or the kind of value found instead of an object.
nlohmann::json ParseJsonObject(std::string_view text, std::string& why);

/// Reads declared fields from a JSON value, reporting errors with the label and field path.
class JsonFieldReader : public FieldVisitor {
public:
    // The stack holds pointers to JSON nodes rather than copies, so `root` must outlive the reader
    // and stay unchanged meanwhile; a temporary would leave them dangling.
    JsonFieldReader(const nlohmann::json& root, std::string label, std::string basePath, ObjectRefResolver* refs, bool warnUnknown);
    ~JsonFieldReader() override;
    Mode GetMode() const override { return Mode::Read; }
    void Value(std::string_view name, bool& v) override;
    void Value(std::string_view name, int& v) override;
    void Value(std::string_view name, int64_t& v) override;
    void Value(std::string_view name, float& v) override;
    void Value(std::string_view name, double& v) override;
    void Value(std::string_view name, std::string& v) override;
    void Value(std::string_view name, Vec2& v) override;
    void Value(std::string_view name, Vec3& v) override;
    void Value(std::string_view name, Vec4& v) override;
    void Value(std::string_view name, Quat& v) override;
    void Value(std::string_view name, Color& v) override;
    void Value(std::string_view name, Rect& v) override;
    void EnumValue(std::string_view name, int& v, const EnumInfo& info) override;
    void ObjectRef(std::string_view name, Ref<Object>& v) override;
    // The field arrives as the base Asset type, so `accepts` carries the test for the field's real
    // type. It is a plain function pointer and can't hold captured state.
    void AssetRef(std::string_view name, std::shared_ptr<Asset>& v, bool (*accepts)(const Asset&)) override;
    bool BeginStruct(std::string_view name) override;
    void EndStruct() override;
    bool BeginArray(std::string_view name, size_t& count) override;
    void EndArray() override;
    bool BeginTyped(std::string_view name, std::string& typeName) override;
    void EndTyped() override;
    void ReportError(std::string_view message) override;
    void ReportFieldError(std::string_view name, std::string_view message) override;
    void ReportFieldWarning(std::string_view name, std::string_view message) override;
    std::string CurrentPath(std::string_view name) const override;
    /// Ends the root struct (reports unknown keys there).
    void Finish();
    int ErrorCount() const { return errors; }

private:
    // One open object or array on the way from the root to the current position.
    struct Frame {
        const nlohmann::json* node;
        bool isArray;
        // Array elements have no names to look up, so the position within the array has to be kept
        // here.
        size_t next = 0;
        std::string path;
        // Names already asked for in this object; a key absent from this list is what counts as
        // unknown.
        std::vector<std::string> visited;
    };
    const nlohmann::json* Lookup(std::string_view name, std::string& pathOut);
    template <class F>
    bool ReadNumber(std::string_view name, F&& assign);
    bool ReadFloats(const nlohmann::json& j, float* out, int n, const char* const* keys);
    /// A whole number in lo..hi; an error naming the path otherwise.
    bool WholeNumber(const nlohmann::json& j, const std::string& path, int64_t lo, int64_t hi, int64_t& out);
    void Warn(const std::string& path, std::string_view message);
    void Error(const std::string& path, std::string_view message);
    void CloseFrame();
    std::string label;
    ObjectRefResolver* refs;
    bool warnUnknown;
    // Pushing can move the frames, so don't hold a Frame reference across a push; the JSON nodes
    // they point to stay put.
    std::vector<Frame> stack;
    int errors = 0;
};

/// Writes declared fields into a JSON value.
class JsonFieldWriter : public FieldVisitor {
public:
    explicit JsonFieldWriter(ObjectRefResolver* refs);
    Mode GetMode() const override { return Mode::Write; }
    void Value(std::string_view name, bool& v) override { Put(name, v); }
    void Value(std::string_view name, int& v) override { Put(name, v); }
    void Value(std::string_view name, int64_t& v) override { Put(name, v); }
    // JSON numbers are stored as double, so 0.1f is widened and dumps as 0.10000000149011612.
    void Value(std::string_view name, float& v) override { Put(name, v); }
    void Value(std::string_view name, double& v) override { Put(name, v); }
    void Value(std::string_view name, std::string& v) override { Put(name, v); }
    void Value(std::string_view name, Vec2& v) override;
    void Value(std::string_view name, Vec3& v) override;
    void Value(std::string_view name, Vec4& v) override;
    void Value(std::string_view name, Quat& v) override;
    void Value(std::string_view name, Color& v) override;
    void Value(std::string_view name, Rect& v) override;
    void EnumValue(std::string_view name, int& v, const EnumInfo& info) override;
    void ObjectRef(std::string_view name, Ref<Object>& v) override;
    void AssetRef(std::string_view name, std::shared_ptr<Asset>& v, bool (*accepts)(const Asset&)) override;
    bool BeginStruct(std::string_view name) override;
    void EndStruct() override;
    bool BeginArray(std::string_view name, size_t& count) override;
    void EndArray() override;
    bool BeginTyped(std::string_view name, std::string& typeName) override;
    void EndTyped() override;
    // Messages are dropped and nothing is counted, so a caller can't learn of a problem from the
    // writer.
    void ReportError(std::string_view) override {}
    // Unlike the reader's path, this leaves out the enclosing structs: "x" inside "pos" gives just
    // "x".
    std::string CurrentPath(std::string_view name) const override { return std::string(name); }
    // A reference into the writer, so copy or move the value out before the writer goes away. With
    // no fields written it is an empty object, not null.
    nlohmann::json& Result() { return root; }

private:
    template <class T>
    void Put(std::string_view name, const T& v)
    {
        Slot(name) = v;
    }
    nlohmann::json& Slot(std::string_view name);
    nlohmann::json root = nlohmann::json::object();
    // Points into `root`. Array elements live in a std::vector and may move when the array grows,
    // so a pointer to an element must be popped before a sibling is appended.
    std::vector<nlohmann::json*> stack;
    ObjectRefResolver* refs;
};

} // namespace Engine::Detail
