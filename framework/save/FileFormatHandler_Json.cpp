/*
 * Writes save records as compact JSON and reads them back strictly. Writing appends text directly
 * while a record's VisitFields walks its fields; reading first parses the text into a document,
 * then lets the same VisitFields pull each field out of it. The first error stops the reading and
 * is kept with the path of the field concerned. A room list is cut into records by a bracket scan,
 * and each record is then parsed on its own, so one bad room fails the whole list.
 */
#include "framework/save/FileFormatHandler.h"

#include "engine/core/Text.h"
#include "framework/save/RecordDispatch.h"
#include "framework/save/RecordTraits.h"

#include <nlohmann/json.hpp>

#include <charconv>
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
    // A plain cast of 0.1f would be written as 0.10000000149011612; the detour through text gives
    // the double 0.1. Reading narrows it to the same float again.
    double d = 0.0;
    Engine::Text::ParseDouble(Engine::Text::FormatFloat(value), d);
    return d;
}

// Writes a record straight to text, byte for byte what the compact dump of the same ordered document gives
// (UTF-8 kept, invalid UTF-8 replaced), without building the document first: saving is most of its cost.
struct JsonTextWriter {
    std::string* out;
    // True until this record's first field is written. A nested record gets its own writer and so
    // its own flag, which keeps the commas right at each level.
    bool first = true;

    template <class T>
    void Field(std::string_view name, T& value)
    {
        if (!first)
            out->push_back(',');
        first = false;
        WriteString(*out, name);
        out->push_back(':');
        Write(*out, value);
    }

    template <class T>
    void OptionalField(std::string_view name, T& value)
    {
        Field(name, value);
    }

    template <class T>
    static void Write(std::string& out, T& value)
    {
        if constexpr (std::is_enum_v<T>) {
            WriteInteger(out, static_cast<int>(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            out += value ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int64_t>) {
            WriteInteger(out, value);
        } else if constexpr (std::is_same_v<T, float>) {
            WriteDouble(out, FloatForJson(value));
        } else if constexpr (std::is_same_v<T, double>) {
            WriteDouble(out, std::isfinite(value) ? value : 0.0);
        } else if constexpr (std::is_same_v<T, std::string>) {
            WriteString(out, value);
        } else if constexpr (RT::IsVector<T>::value) {
            out.push_back('[');
            bool firstElement = true;
            for (auto& element : value) {
                if (!firstElement)
                    out.push_back(',');
                firstElement = false;
                Write(out, element);
            }
            out.push_back(']');
        } else {
            static_assert(RT::IsRecord<T>);
            out.push_back('{');
            JsonTextWriter inner{&out};
            value.VisitFields(inner);
            out.push_back('}');
        }
    }

    static void WriteInteger(std::string& out, int64_t value)
    {
        // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot
        // run out of room.
        char digits[24];
        auto result = std::to_chars(digits, digits + sizeof digits, value);
        out.append(digits, result.ptr);
    }

    static void WriteDouble(std::string& out, double value)
    {
        char digits[64];
        // The library function expects a finite number, which both callers ensure by replacing NaN
        // and infinities with 0. It lives in the library's internal namespace, so check this call
        // when the library is updated.
        char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value); // the dump's own number form
        out.append(digits, end);
    }

    // Checks whether the text can be copied as it is. The lead byte decides how many bytes follow
    // and narrows the range of the second one; a stray continuation byte, 0xC0, 0xC1 or anything
    // above 0xF4 cannot lead and is refused.
    static bool ValidUtf8(std::string_view s)
    {
        for (size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            size_t extra = 0;
            unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
            if (c < 0x80) {
                ++i;
                continue;
            } else if (c >= 0xC2 && c <= 0xDF) {
                extra = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                extra = 2;
                if (c == 0xE0)
                    lo = 0xA0; // no overlong forms
                if (c == 0xED)
                    hi = 0x9F; // no surrogates
            } else if (c >= 0xF0 && c <= 0xF4) {
                extra = 3;
                if (c == 0xF0)
                    lo = 0x90;
                if (c == 0xF4)
                    hi = 0x8F; // nothing above U+10FFFF
            } else {
                return false;
            }
            // i + extra is the index of the sequence's last byte, so it has to be below the size:
            // a lone C3 at the end gives 0 + 1 >= 1 and counts as cut off.
            if (i + extra >= s.size())
                return false;
            for (size_t k = 1; k <= extra; ++k) {
                const auto b = static_cast<unsigned char>(s[i + k]);
                // Only the second byte has the narrowed range. ED A0 80, a surrogate, fails here
                // because A0 is above 9F.
                if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF))
                    return false;
            }
            i += extra + 1;
        }
        return true;
    }

    static void WriteString(std::string& out, std::string_view s)
    {
        // This test comes before the opening quote is written because dump adds its own quotes.
        if (!ValidUtf8(s)) {
            // Rare: let the dump itself decide how each broken sequence is replaced.
            out += OrderedJson(std::string(s)).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
            return;
        }
        out.push_back('"');
        for (char ch : s) {
            switch (ch) {
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (static_cast<unsigned char>(ch) <= 0x1F) {
                    static const char hex[] = "0123456789abcdef";
                    const auto u = static_cast<unsigned char>(ch);
                    const char code[6] = {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 0xF]};
                    out.append(code, 6);
                } else {
                    out.push_back(ch);
                }
            }
        }
        out.push_back('"');
    }
};

// Reads a record strictly: every declared field must be present with the right type and no other key may
// appear, so a record of another kind is never taken for this one.
// Paths for messages ("rooms.allScriptData[3].data") are put together only when something fails: a save
// holds thousands of fields.
struct PathPiece {
    // The pieces form a chain from the innermost place outwards. They live on the stack of the
    // running read and only point at their parents and names, so a piece must not be kept after
    // the call that made it; the error therefore stores finished text.
    const PathPiece* parent = nullptr;
    std::string_view name;
    size_t index = std::string_view::npos; ///< an element of the array `name`
    std::string Text() const
    {
        // An element of a nested list has no name of its own, so its index is added straight to
        // the parent's text, as in "grid[2][3]", without a dot.
        if (name.empty() && parent && index != std::string_view::npos) // an element of an element
            return parent->Text() + "[" + std::to_string(index) + "]";
        std::string own = std::string(name) + (index != std::string_view::npos ? "[" + std::to_string(index) + "]" : "");
        if (!parent)
            return own;
        std::string above = parent->Text();
        return above.empty() ? own : above + "." + own;
    }
};

struct JsonReader {
    const Json* source;
    const PathPiece* path; ///< this record's place (empty text at the top)
    std::string* error;
    // Number of declared fields found in the object. ReadRecord compares it with the object's size
    // to detect foreign keys, so a field has to be counted exactly once.
    size_t matched = 0;

    bool Failed() const { return !error->empty(); }
    void Fail(const PathPiece& at, std::string_view why)
    {
        if (!Failed())
            *error = at.Text() + ": " + std::string(why);
    }

    template <class T>
    void Field(std::string_view name, T& value)
    {
        if (Failed())
            return;
        const PathPiece at{path, name};
        auto it = source->find(name);
        if (it == source->end()) {
            Fail(at, "missing");
            return;
        }
        ++matched;
        Read(*it, value, at);
    }

    template <class T>
    void OptionalField(std::string_view name, T& value)
    {
        // An absent optional field is no error and leaves the value the record was constructed
        // with.
        if (!Failed() && source->contains(name))
            Field(name, value);
    }

    template <class T>
    void Read(const Json& j, T& value, const PathPiece& name)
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
            // Unsigned has to be tested first because the library also reports unsigned numbers as
            // integers, and one above the int64_t range would wrap if fetched as signed. For an
            // int field, 3000000000 exceeds 2147483647 and is refused. A number with a fraction
            // part, even 5.0, is not accepted as an integer.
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
                // The first list level reuses the field's own name and adds the index. If the
                // place already has an index, this is a list inside a list, and a nameless piece
                // is hung below it instead.
                const PathPiece at = name.index == std::string_view::npos ? PathPiece{name.parent, name.name, index} : PathPiece{&name, {}, index};
                ++index;
                Read(element, value.back(), at);
                if (Failed())
                    return;
            }
        } else {
            static_assert(RT::IsRecord<T>);
            ReadRecord(j, value, name, error);
        }
    }

    template <class T>
    static void ReadRecord(const Json& j, T& value, const PathPiece& at, std::string* error)
    {
        // The top record has an empty path, so messages about it use the record's name.
        auto place = [&] {
            std::string text = at.Text();
            return text.empty() ? std::string(T::recordName) : text;
        };
        if (!j.is_object()) {
            *error = place() + ": expected an object";
            return;
        }
        JsonReader inner{&j, &at, error};
        value.VisitFields(inner);
        // Missing required fields have already failed by now, so a difference can only mean extra
        // keys: five keys with four matched fields is refused.
        if (!inner.Failed() && inner.matched != j.size())
            *error = place() + ": keys that are not fields of " + std::string(T::recordName);
    }
};

// End of the JSON value starting at text[pos] (after white space), by structure: brackets outside strings.
size_t JsonValueEnd(std::string_view text, size_t pos)
{
    // Only an object or array counts as a value here; anything else gives npos. Bracket kinds are
    // not compared, as the parser checks the piece afterwards. For {"a":"}"} the brace inside the
    // string is skipped and the result is 9, one past the last brace.
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n'))
        ++pos;
    if (pos >= text.size() || (text[pos] != '{' && text[pos] != '['))
        return std::string_view::npos;
    int depth = 0;
    bool inString = false;
    for (size_t i = pos; i < text.size(); ++i) {
        char c = text[i];
        // A backslash skips the next character, so an escaped quote does not end the string and an
        // escaped backslash does not hide the quote after it.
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
    // The last argument turns parse exceptions off; a syntax error gives a discarded value, which
    // is tested next.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        error = std::string(T::recordName) + ": not JSON";
        return false;
    }
    JsonReader::ReadRecord(j, record, PathPiece{}, &error);
    return error.empty();
}

} // namespace

std::string FileFormatHandler_Json::SerializeRecord(RecordRef record)
{
    return DispatchRecord<std::string>(record, std::string(), [](auto& r) {
        std::string text;
        JsonTextWriter::Write(text, r);
        return text;
    });
}

bool FileFormatHandler_Json::DeserializeRecord(std::string_view text, RecordRef record)
{
    if (Engine::Text::Trim(text).empty()) {
        lastError = "empty text";
        return false;
    }
    // An exception thrown while reading becomes an ordinary failed read with a message. On success
    // lastError is empty, because ParseInto clears it first.
    try {
        return DispatchRecord<bool>(record, false, [&](auto& r) { return ParseInto(text, r, lastError); });
    } catch (const std::exception& e) {
        lastError = std::string("JSON: ") + e.what();
        return false;
    }
}

size_t FileFormatHandler_Json::RecordLength(std::string_view text) const
{
    // The length includes white space before the record, since it is counted from the start of the
    // text.
    return JsonValueEnd(text, 0);
}

std::string FileFormatHandler_Json::SerializeAllRoomData(const std::vector<SingleLevelData>& rooms)
{
    std::string out;
    // Delimiters go only between records, so an empty list gives empty text, which reads back as
    // an empty list.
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
    // Counts the delimiters passed, not the rooms kept, so the number in a message is the position
    // in the text even after empty pieces.
    int piece = 0;
    while (true) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos >= text.size())
            break;
        // The delimiter after a record is consumed at the end of the loop, so one found here has
        // nothing before it: the text starts with it or two stand in a row.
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
            // Rooms read so far are dropped too, so the caller never gets part of a list.
            return std::nullopt;
        }
        rooms.push_back(std::move(room));
        pos = end;
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos >= text.size())
            break;
        // After a record only a delimiter or the end of the text may follow; two objects side by
        // side are refused. A delimiter at the very end is accepted, because the next round finds
        // no more text and stops.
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
