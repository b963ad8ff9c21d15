#include "framework/save/FileFormatHandler.h"

#include "engine/core/Text.h"
#include "framework/save/RecordDispatch.h"
#include "framework/save/RecordTraits.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace Vask {

namespace {

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;
namespace RT = RecordTraits;

// Floats go through their shortest text so the file shows "0.1", not the double nearest to the float.
double FloatForJson(float value)
{
    if (!std::isfinite(value))
        return 0.0; // JSON has no NaN; a readable 0 beats a save that no longer loads
    if (value == 0.0f)
        return std::signbit(value) ? -0.0 : 0.0; // the shortest text drops the sign of -0
    double d = 0.0;
    Engine::Text::ParseDouble(Engine::Text::FormatFloat(value), d);
    return d;
}

struct JsonWriter {
    OrderedJson* target;

    template <class T>
    void Field(std::string_view name, T& value)
    {
        (*target)[std::string(name)] = ToJson(value);
    }

    template <class T>
    void OptionalField(std::string_view name, T& value)
    {
        Field(name, value);
    }

    template <class T>
    static OrderedJson ToJson(T& value)
    {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<int>(value);
        } else if constexpr (std::is_same_v<T, float>) {
            return FloatForJson(value);
        } else if constexpr (std::is_same_v<T, double>) {
            return std::isfinite(value) ? value : 0.0;
        } else if constexpr (RT::IsLeaf<T>) {
            return value;
        } else if constexpr (RT::IsVector<T>::value) {
            OrderedJson array = OrderedJson::array();
            for (auto& element : value)
                array.push_back(ToJson(element));
            return array;
        } else {
            static_assert(RT::IsRecord<T>);
            OrderedJson object = OrderedJson::object();
            JsonWriter inner{&object};
            value.VisitFields(inner);
            return object;
        }
    }
};

// Reads a record strictly: every declared field must be present with the right type and no other key may
// appear, so a record of another kind is never taken for this one.
struct JsonReader {
    const Json* source;
    std::string path;
    std::string* error;
    size_t matched = 0;

    bool Failed() const { return !error->empty(); }
    void Fail(std::string_view name, std::string_view why)
    {
        if (!Failed())
            *error = path + (path.empty() ? "" : ".") + std::string(name) + ": " + std::string(why);
    }

    template <class T>
    void Field(std::string_view name, T& value)
    {
        if (Failed())
            return;
        auto it = source->find(name);
        if (it == source->end()) {
            Fail(name, "missing");
            return;
        }
        ++matched;
        Read(*it, value, name);
    }

    template <class T>
    void OptionalField(std::string_view name, T& value)
    {
        if (!Failed() && source->contains(name))
            Field(name, value);
    }

    template <class T>
    void Read(const Json& j, T& value, std::string_view name)
    {
        if constexpr (std::is_enum_v<T>) {
            int i = 0;
            Read(j, i, name);
            value = static_cast<T>(i);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean())
                return Fail(name, "expected true or false");
            value = j.get<bool>();
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int64_t>) {
            if (j.is_number_unsigned()) {
                uint64_t u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                    return Fail(name, "integer out of range");
                value = static_cast<T>(u);
            } else if (j.is_number_integer()) {
                int64_t s = j.get<int64_t>();
                if (s < std::numeric_limits<T>::min() || s > std::numeric_limits<T>::max())
                    return Fail(name, "integer out of range");
                value = static_cast<T>(s);
            } else {
                return Fail(name, "expected an integer");
            }
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            if (j.is_null()) { // written for a non-finite number by other writers
                value = 0;
                return;
            }
            if (!j.is_number())
                return Fail(name, "expected a number");
            value = static_cast<T>(j.get<double>());
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string())
                return Fail(name, "expected a string");
            value = j.get_ref<const std::string&>();
        } else if constexpr (RT::IsVector<T>::value) {
            if (!j.is_array())
                return Fail(name, "expected an array");
            value.clear();
            value.reserve(j.size());
            size_t index = 0;
            for (const Json& element : j) {
                value.emplace_back();
                std::string path(name);
                path += "[" + std::to_string(index++) + "]";
                Read(element, value.back(), path);
                if (Failed())
                    return;
            }
        } else {
            static_assert(RT::IsRecord<T>);
            ReadRecord(j, value, path.empty() ? std::string(name) : path + "." + std::string(name), error);
        }
    }

    template <class T>
    static void ReadRecord(const Json& j, T& value, std::string objectPath, std::string* error)
    {
        if (!j.is_object()) {
            *error = (objectPath.empty() ? std::string(T::recordName) : objectPath) + ": expected an object";
            return;
        }
        JsonReader inner{&j, std::move(objectPath), error};
        value.VisitFields(inner);
        if (!inner.Failed() && inner.matched != j.size())
            *error = (inner.path.empty() ? std::string(T::recordName) : inner.path) + ": keys that are not fields of " +
                     std::string(T::recordName);
    }
};

// End of the JSON value starting at text[pos] (after white space), by structure: brackets outside strings.
size_t JsonValueEnd(std::string_view text, size_t pos)
{
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n'))
        ++pos;
    if (pos >= text.size() || (text[pos] != '{' && text[pos] != '['))
        return std::string_view::npos;
    int depth = 0;
    bool inString = false;
    for (size_t i = pos; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0)
                return i + 1;
        }
    }
    return std::string_view::npos;
}

template <class T>
bool ParseInto(std::string_view text, T& record, std::string& error)
{
    error.clear();
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        error = std::string(T::recordName) + ": not JSON";
        return false;
    }
    JsonReader::ReadRecord(j, record, std::string(), &error);
    return error.empty();
}

} // namespace

std::string FileFormatHandler_Json::SerializeRecord(RecordRef record)
{
    return DispatchRecord<std::string>(record, std::string(), [](auto& r) {
        OrderedJson j = JsonWriter::ToJson(r);
        return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    });
}

bool FileFormatHandler_Json::DeserializeRecord(std::string_view text, RecordRef record)
{
    if (Engine::Text::Trim(text).empty()) {
        lastError = "empty text";
        return false;
    }
    try {
        return DispatchRecord<bool>(record, false, [&](auto& r) { return ParseInto(text, r, lastError); });
    } catch (const std::exception& e) {
        lastError = std::string("JSON: ") + e.what();
        return false;
    }
}

size_t FileFormatHandler_Json::RecordLength(std::string_view text) const
{
    return JsonValueEnd(text, 0);
}

std::string FileFormatHandler_Json::SerializeAllRoomData(const std::vector<SingleLevelData>& rooms)
{
    std::string out;
    for (size_t i = 0; i < rooms.size(); ++i) {
        if (i > 0)
            out += roomDelimiter;
        out += SerializeObject(rooms[i]);
    }
    return out;
}

std::optional<std::vector<SingleLevelData>> FileFormatHandler_Json::DeserializeAllRoomData(std::string_view text)
{
    // Records are found by their structure, so a delimiter inside a string value cannot split one.
    std::vector<SingleLevelData> rooms;
    lastError.clear();
    size_t pos = 0;
    int piece = 0;
    while (true) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos >= text.size())
            break;
        if (text.substr(pos, roomDelimiter.size()) == roomDelimiter) { // an empty piece: nothing to restore
            pos += roomDelimiter.size();
            ++piece;
            continue;
        }
        size_t end = JsonValueEnd(text, pos);
        if (end == std::string_view::npos) {
            lastError = "room " + std::to_string(piece) + ": not a JSON object";
            return std::nullopt;
        }
        SingleLevelData room;
        std::string error;
        bool ok = false;
        try {
            ok = ParseInto(text.substr(pos, end - pos), room, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!ok) {
            lastError = "room " + std::to_string(piece) + ": " + error;
            return std::nullopt;
        }
        rooms.push_back(std::move(room));
        pos = end;
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos >= text.size())
            break;
        if (text.substr(pos, roomDelimiter.size()) != roomDelimiter) {
            lastError = "room " + std::to_string(piece) + ": unexpected text after the record";
            return std::nullopt;
        }
        pos += roomDelimiter.size();
        ++piece;
    }
    return rooms;
}

} // namespace Vask
