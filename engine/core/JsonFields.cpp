/*
 * Moves field values between JSON text and a visit function that names each field, using a reader
 * and a writer behind the same visitor interface. Both keep a stack of open objects and arrays: a
 * Begin call that returns true pushes an entry, the matching End call pops it, and the calls in
 * between act on the top. The reader keeps a target's old value when its field is missing or
 * rejected, logs rejections with the full path and carries on. Keys that were not asked for can be
 * reported when their object closes.
 */
#include "engine/core/detail/JsonFields.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Engine {
namespace Detail {

using nlohmann::json;

namespace {
// Supplies the words after "got " in error messages, so the article is part of the text and the
// three stored number forms read alike.
const char* KindName(const json& j)
{
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::number_float:
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "a number";
    default: return "something else";
    }
}

/// A JSON number as a float; false for other kinds and for finite values beyond the float range, whose
/// conversion would overflow.
bool ToFloat(const json& j, float& out)
{
    if (!j.is_number())
        return false;
    // Read as a double first, so the range is tested before narrowing: 1e39 is refused because the
    // largest float is about 3.4e38, while 1e-50 passes and becomes 0.
    double d = j.get<double>();
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}
} // namespace

// Failure comes back as a discarded value with the reason in why, so the caller tests
// is_discarded() and needs no exception handling. Text that parses but has an array at the top
// fails the same way, with "expected a JSON object, got an array".
json ParseJsonObject(std::string_view text, std::string& why)
{
    json j;
    try {
        j = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." without the library's tag.
        why = e.what();
        if (size_t tag = why.find("] "); !why.empty() && why[0] == '[' && tag != std::string::npos)
            why.erase(0, tag + 2);
        return json(json::value_t::discarded);
    }
    if (!j.is_object()) {
        why = std::string("expected a JSON object, got ") + KindName(j);
        return json(json::value_t::discarded);
    }
    return j;
}

// Keeps a pointer to root, not a copy, so the document must outlive the reader. A root of the
// wrong kind is reported once here; its frame then has a null node, Lookup finds nothing in it,
// and the visit can run to its end without changing a value.
JsonFieldReader::JsonFieldReader(const json& root, std::string l, std::string basePath, ObjectRefResolver* r, bool w)
    : label(std::move(l)), refs(r), warnUnknown(w)
{
    stack.push_back(Frame{&root, false, 0, std::move(basePath), {}});
    if (!root.is_object()) {
        Error(stack.back().path, std::string("expected an object, got ") + KindName(root));
        stack.back().node = nullptr;
    }
}

JsonFieldReader::~JsonFieldReader() = default;

std::string JsonFieldReader::CurrentPath(std::string_view name) const
{
    // Inside an array the name is ignored and the position of the next element is used, so after
    // two reads of "items" the path is "items[2]". At the root the path is empty and no dot is put
    // before the name.
    const Frame& f = stack.back();
    std::string p = f.path;
    if (f.isArray)
        return p + "[" + std::to_string(f.next) + "]";
    if (!name.empty())
        p += (p.empty() ? "" : ".") + std::string(name);
    return p;
}

void JsonFieldReader::Warn(const std::string& path, std::string_view message)
{
    Log::Warning(label + ": " + path + ": " + std::string(message));
}

void JsonFieldReader::Error(const std::string& path, std::string_view message)
{
    // Warnings leave this count alone; it grows only here.
    ++errors;
    Log::Error(label + ": " + path + ": " + std::string(message));
}

void JsonFieldReader::ReportError(std::string_view message) { Error(CurrentPath({}), message); }

void JsonFieldReader::ReportFieldWarning(std::string_view name, std::string_view message)
{
    const Frame& f = stack.back();
    Warn(f.path.empty() ? std::string(name) : f.path + "." + std::string(name), message);
}

void JsonFieldReader::ReportFieldError(std::string_view name, std::string_view message)
{
    const Frame& f = stack.back();
    Error(f.path.empty() ? std::string(name) : f.path + "." + std::string(name), message);
}

// Finds the field or element that the next read is about. It has side effects: it advances the
// array position or marks the name as visited, so call it once per read. Null means absent; path
// is filled in even then, unless the frame has no node.
const json* JsonFieldReader::Lookup(std::string_view name, std::string& path)
{
    Frame& f = stack.back();
    if (!f.node)
        return nullptr;
    if (f.isArray) {
        // Built before next moves on, so that an error names the element just read: the first read
        // gives "[0]" and leaves next at 1.
        path = f.path + "[" + std::to_string(f.next) + "]";
        // Reading past the end logs nothing; the position still advances and the target keeps its
        // value.
        if (f.next >= f.node->size()) {
            ++f.next;
            return nullptr;
        }
        return &(*f.node)[f.next++];
    }
    path = f.path.empty() ? std::string(name) : f.path + "." + std::string(name);
    // Recorded before the search and whatever its outcome, so a field whose value is rejected is
    // not reported a second time as unknown.
    f.visited.emplace_back(name);
    auto it = f.node->find(std::string(name));
    if (it == f.node->end())
        return nullptr;
    return &*it;
}

// Hands the number and its path to assign, so that range errors raised there can name the field. A
// missing field and a null both return false without a message. True says only that a number was
// handed over, since assign may still reject it.
template <class F>
bool JsonFieldReader::ReadNumber(std::string_view name, F&& assign)
{
    std::string path;
    const json* j = Lookup(name, path);
    if (!j || j->is_null())
        return false;
    if (!j->is_number()) {
        Error(path, std::string("expected a number, got ") + KindName(*j));
        return false;
    }
    assign(*j, path);
    return true;
}

// Besides true and false, the integers 0 and 1 are accepted. 2 is an error, and so is 1.0, which
// is stored in floating form.
void JsonFieldReader::Value(std::string_view name, bool& v)
{
    std::string path;
    const json* j = Lookup(name, path);
    if (!j || j->is_null())
        return;
    if (j->is_boolean())
        v = j->get<bool>();
    else if (j->is_number_integer() && (j->get<int64_t>() == 0 || j->get<int64_t>() == 1))
        v = j->get<int64_t>() == 1;
    else
        Error(path, std::string("expected a boolean, got ") + KindName(*j));
}

// Sets out only on success. The unsigned branch compares with hi alone, which is enough because
// the callers pass a negative lo and a positive hi.
bool JsonFieldReader::WholeNumber(const json& j, const std::string& path, int64_t lo, int64_t hi, int64_t& out)
{
    // The range is checked on the stored form before any conversion: casting an out-of-range double or
    // a large unsigned value would overflow.
    auto outOfRange = [&] {
        Error(path, "number out of range " + std::to_string(lo) + ".." + std::to_string(hi));
        return false;
    };
    // Unsigned has to be tested first, because is_number_integer() is true for it as well:
    // 18446744073709551615 read as int64_t would turn into -1 and pass the range check.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi))
            return outOfRange();
        out = static_cast<int64_t>(u);
        return true;
    }
    if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        if (i < lo || i > hi)
            return outOfRange();
        out = i;
        return true;
    }
    double d = j.get<double>();
    // 2^63 as a double; every double below it (and at least -2^63) fits in int64_t.
    constexpr double kTwo63 = 9223372036854775808.0;
    // The first test must come before the casts, which are defined only inside that range; NaN
    // fails it too. For an int target, 3e9 is out of range, 7.0 ends up as 7, and 7.5 passes here
    // but fails the whole-number test below.
    if (!(d >= -kTwo63 && d < kTwo63) || static_cast<int64_t>(d) < lo || static_cast<int64_t>(d) > hi)
        return outOfRange();
    if (d != std::trunc(d)) {
        Error(path, "expected a whole number");
        return false;
    }
    out = static_cast<int64_t>(d);
    return true;
}

void JsonFieldReader::Value(std::string_view name, int& v)
{
    ReadNumber(name, [&](const json& j, const std::string& path) {
        int64_t i = 0;
        if (WholeNumber(j, path, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i))
            v = static_cast<int>(i);
    });
}

void JsonFieldReader::Value(std::string_view name, int64_t& v)
{
    ReadNumber(name, [&](const json& j, const std::string& path) {
        int64_t i = 0;
        if (WholeNumber(j, path, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), i))
            v = i;
    });
}

// Takes a member name or a number. The value travels as an int whatever the enumeration's own
// type, so a number must fit an int before it is compared with the members.
void JsonFieldReader::EnumValue(std::string_view name, int& v, const EnumInfo& info)
{
    std::string path;
    const json* j = Lookup(name, path);
    if (!j || j->is_null())
        return;
    std::string type = info.typeName.empty() ? std::string("the enumeration") : std::string(info.typeName);
    if (j->is_string()) {
        int value = 0;
        if (info.ValueOf(j->get<std::string>(), value))
            v = value;
        else
            Error(path, "\"" + j->get<std::string>() + "\" is not a member of " + type + " (" + info.NameList() + ")");
        return;
    }
    if (!j->is_number()) {
        Error(path, std::string("expected a member name of ") + type + ", got " + KindName(*j));
        return;
    }
    int64_t i = 0;
    if (!WholeNumber(*j, path, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i))
        return;
    // Members outside the named range read as numbers unchecked; within it, only members are values.
    bool named = i >= Detail::enumNameMin && i <= Detail::enumNameMax;
    // An empty member list switches this check off; otherwise no number in the named range could
    // be accepted.
    if (named && !info.members.empty() && info.NameOf(static_cast<int>(i)).empty()) {
        Error(path, std::to_string(i) + " is not a value of " + type + " (" + info.NameList() + ")");
        return;
    }
    v = static_cast<int>(i);
}

void JsonFieldReader::Value(std::string_view name, float& v)
{
    ReadNumber(name, [&](const json& j, const std::string& path) {
        if (!ToFloat(j, v))
            Error(path, "number out of range for a float");
    });
}

void JsonFieldReader::Value(std::string_view name, double& v)
{
    // No range check is needed for a double, but integers beyond 2^53 may be rounded to a
    // neighbouring value.
    ReadNumber(name, [&](const json& j, const std::string&) { v = j.get<double>(); });
}

void JsonFieldReader::Value(std::string_view name, std::string& v)
{
    std::string path;
    const json* j = Lookup(name, path);
    if (!j || j->is_null())
        return;
    if (!j->is_string()) {
        Error(path, std::string("expected a string, got ") + KindName(*j));
        return;
    }
    v = j->get<std::string>();
}

// Collects the components in tmp and copies them only when all are good, so a failure halfway
// leaves out as it was. n may be at most 4, the size of tmp. An array needs exactly n numbers. An
// object may omit keys, which keep what out held on entry, so the caller must fill out beforehand;
// extra keys in it are ignored without a warning.
bool JsonFieldReader::ReadFloats(const json& j, float* out, int n, const char* const* keys)
{
    float tmp[4];
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n)
            return false;
        for (int i = 0; i < n; ++i) {
            if (!ToFloat(j[i], tmp[i]))
                return false;
        }
    } else if (j.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) {
                tmp[i] = out[i];
                continue;
            }
            if (!ToFloat(*it, tmp[i]))
                return false;
        }
    } else {
        return false;
    }
    std::copy(tmp, tmp + n, out);
    return true;
}

namespace {
const char* const kXyzw[] = {"x", "y", "z", "w"};
const char* const kRgba[] = {"r", "g", "b", "a"};
const char* const kRect[] = {"x", "y", "width", "height"};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

// Defines Value for a type made of N floats. The current value is copied into f first, so an
// object may change some components only: {"y": 5} turns the Vec3 (1, 2, 3) into (1, 5, 3). The
// memcpy calls rely on the type starting with N adjacent floats in the order of KEYS.
#define ENGINE_READ_FLOATS(Type, N, KEYS, WHAT)                                           \
    void JsonFieldReader::Value(std::string_view name, Type& v)                           \
    {                                                                                     \
        std::string path;                                                                 \
        const json* j = Lookup(name, path);                                               \
        if (!j || j->is_null())                                                           \
            return;                                                                       \
        float f[4] = {};                                                                  \
        std::memcpy(f, &v, sizeof(float) * N);                                            \
        if (ReadFloats(*j, f, N, KEYS))                                                   \
            std::memcpy(&v, f, sizeof(float) * N);                                        \
        else                                                                              \
            Error(path, std::string("expected ") + WHAT + ", got " + KindName(*j));       \
    }
ENGINE_READ_FLOATS(Vec2, 2, kXyzw, "[x, y]")
ENGINE_READ_FLOATS(Vec3, 3, kXyzw, "[x, y, z]")
ENGINE_READ_FLOATS(Vec4, 4, kXyzw, "[x, y, z, w]")
ENGINE_READ_FLOATS(Rect, 4, kRect, "[x, y, width, height]")
#undef ENGINE_READ_FLOATS

void JsonFieldReader::Value(std::string_view name, Quat& v)
{
    std::string path;
    const json* j = Lookup(name, path);
    if (!j || j->is_null())
        return;
    // Starts from the identity rotation, not from v, so an object with "w" but no "x" gets x = 0
    // whatever v held before.
    float f[4] = {0, 0, 0, 1};
    if (j->is_array() && j->size() == 3 && ReadFloats(*j, f, 3, kXyzw)) {
        // The element count picks the meaning: three numbers are angles, four are components. An
        // object is read as components and must contain "w", so {"x": 90} is an error and is not
        // taken for an angle.
        v = Quat::Euler(Vec3{f[0], f[1], f[2]}); // Euler degrees
    } else if (ReadFloats(*j, f, 4, kXyzw) && (j->is_array() || j->contains("w"))) {
        v = Quat{f[0], f[1], f[2], f[3]};
    } else {
        Error(path, std::string("expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got ") + KindName(*j));
    }
}

void JsonFieldReader::Value(std::string_view name, Color& v)
{
    std::string path;
    const json* j = Lookup(name, path);
    if (!j || j->is_null())
        return;
    if (j->is_string()) {
        std::string s = j->get<std::string>();
        if (!s.empty() && s[0] == '#')
            s.erase(0, 1);
        // Six digits leave alpha at 1. "#FF8000" gives r = 255/255 = 1, g = 128/255, about 0.5,
        // and b = 0. The leading # is optional.
        if (s.size() == 6 || s.size() == 8) {
            float c[4] = {0, 0, 0, 1};
            bool ok = true;
            for (size_t i = 0; i < s.size() / 2; ++i) {
                int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
                // A bad digit puts a meaningless number in c, but ok stays false and c never
                // reaches v.
                if (hi < 0 || lo < 0) ok = false;
                c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                v = Color{c[0], c[1], c[2], c[3]};
                return;
            }
        }
        Error(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    float f[4] = {v.r, v.g, v.b, v.a};
    // Three numbers mean an opaque colour, whatever alpha v had. An object changes only the
    // channels it names, so {"a": 0.5} keeps red, green and blue.
    if (j->is_array() && j->size() == 3) {
        if (ReadFloats(*j, f, 3, kRgba)) {
            v = Color{f[0], f[1], f[2], 1.0f};
            return;
        }
    } else if (ReadFloats(*j, f, 4, kRgba)) {
        v = Color{f[0], f[1], f[2], f[3]};
        return;
    }
    Error(path, std::string("expected a colour [r, g, b, a], got ") + KindName(*j));
}

// Null has a meaning here, unlike for plain values: it clears the reference, while a missing field
// keeps it.
void JsonFieldReader::ObjectRef(std::string_view name, Ref<Object>& v)
{
    std::string path;
    const json* j = Lookup(name, path);
    if (!j)
        return;
    if (j->is_null()) {
        v = nullptr;
        return;
    }
    if (!j->is_number_integer()) {
        Error(path, std::string("expected an object id (number), got ") + KindName(*j));
        return;
    }
    if (!refs) {
        Error(path, "object references are not allowed here");
        return;
    }
    // The id is looked up at once, so the resolver must already know the object when this field is
    // visited. An unknown id is an error and v keeps its target.
    Object* o = refs->FromId(j->get<int64_t>());
    if (!o) {
        Error(path, "no object with id " + std::to_string(j->get<int64_t>()) + " in this file");
        return;
    }
    v = Ref<Object>(o);
}

// Null or an empty string clears the reference; on any error v keeps its asset. A null accepts
// skips the test of the asset's kind.
void JsonFieldReader::AssetRef(std::string_view name, std::shared_ptr<Asset>& v, bool (*accepts)(const Asset&))
{
    std::string path;
    const json* j = Lookup(name, path);
    if (!j)
        return;
    if (j->is_null() || (j->is_string() && j->get<std::string>().empty())) {
        v = nullptr;
        return;
    }
    if (!j->is_string()) {
        Error(path, std::string("expected a resource name, got ") + KindName(*j));
        return;
    }
    std::string resource = j->get<std::string>();
    // The size test sends a lone "#" to the resource branch, since no id follows it.
    if (resource.size() > 1 && resource[0] == '#') {
        // An asset made in code, referred to by its session ID (clones of live objects).
        int64_t id = 0;
        std::shared_ptr<Asset> live;
        if (Text::ParseInt64(resource.substr(1), id))
            live = Asset::FindLive(id);
        if (!live) {
            Error(path, "no live asset with id " + resource.substr(1));
            return;
        }
        if (accepts && !accepts(*live)) {
            Error(path, "asset " + resource + " is not the expected kind");
            return;
        }
        v = live;
        return;
    }
    // Asked for only when a resource has to be loaded, so references to live assets can be read
    // with no current world.
    World* world = World::Current();
    if (!world) {
        Error(path, "no resources to load \"" + resource + "\" from");
        return;
    }
    std::shared_ptr<Asset> a = world->GetResources().LoadAsset(resource, false);
    if (!a) {
        Error(path, "missing resource \"" + resource + "\"");
        return;
    }
    if (accepts && !accepts(*a)) {
        Error(path, "resource \"" + resource + "\" is a " + std::string(a->TypeName()) + ", not the expected kind");
        return;
    }
    v = a;
}

// False means that no frame was pushed, so the caller must then skip both the fields and
// EndStruct, which would pop the parent's frame.
bool JsonFieldReader::BeginStruct(std::string_view name)
{
    std::string path;
    const json* j = Lookup(name, path);
    if (!j || j->is_null())
        return false;
    if (!j->is_object()) {
        Error(path, std::string("expected an object, got ") + KindName(*j));
        return false;
    }
    stack.push_back(Frame{j, false, 0, path, {}});
    return true;
}

// Compares the object's keys with the names looked up in this frame. Keys starting with '$' are
// exempt: BeginTyped reads "$type" without Lookup, so it is never marked as visited.
void JsonFieldReader::CloseFrame()
{
    Frame& f = stack.back();
    if (warnUnknown && f.node && f.node->is_object()) {
        for (auto it = f.node->begin(); it != f.node->end(); ++it) {
            const std::string& key = it.key();
            if (!key.empty() && key[0] == '$')
                continue;
            if (std::find(f.visited.begin(), f.visited.end(), key) == f.visited.end())
                Warn(f.path.empty() ? key : f.path + "." + key, "unknown field");
        }
    }
}

void JsonFieldReader::EndStruct()
{
    // Must run before the pop, since it works on the top frame.
    CloseFrame();
    stack.pop_back();
}

// To be called after the visit, because the root frame has no End call of its own. With a deeper
// stack some Begin lacks its End, and the root's keys are then not compared.
void JsonFieldReader::Finish()
{
    if (stack.size() == 1)
        CloseFrame();
}

bool JsonFieldReader::BeginArray(std::string_view name, size_t& count)
{
    std::string path;
    const json* j = Lookup(name, path);
    if (!j || j->is_null())
        return false;
    if (!j->is_array()) {
        Error(path, std::string("expected an array, got ") + KindName(*j));
        return false;
    }
    // Set only on success; when false is returned the caller's count is unchanged. Reads inside
    // the array go by position and ignore the names passed to them.
    count = j->size();
    stack.push_back(Frame{j, true, 0, path, {}});
    return true;
}

// Array elements have no keys, so there is nothing to compare before the pop.
void JsonFieldReader::EndArray() { stack.pop_back(); }

bool JsonFieldReader::BeginTyped(std::string_view name, std::string& typeName)
{
    std::string path;
    const json* j = Lookup(name, path);
    if (!j || j->is_null())
        return false;
    if (!j->is_object()) {
        Error(path, std::string("expected an object with \"$type\", got ") + KindName(*j));
        return false;
    }
    auto t = j->find("$type");
    if (t == j->end() || !t->is_string()) {
        Error(path, "missing \"$type\"");
        return false;
    }
    typeName = t->get<std::string>();
    // The type becomes part of the path, so an error inside reads like "shape(Box).size".
    stack.push_back(Frame{j, false, 0, path + "(" + typeName + ")", {}});
    return true;
}

void JsonFieldReader::EndTyped()
{
    // A value whose type could not be made visits nothing; its fields were already reported with the type.
    if (stack.back().visited.empty())
        stack.back().node = nullptr;
    // With a null node CloseFrame does nothing, and this call only pops the frame.
    EndStruct();
}

// ---- Writer ----

JsonFieldWriter::JsonFieldWriter(ObjectRefResolver* r) : refs(r) { stack.push_back(&root); }

// Returns the place for the next value: a new last element in an array, where the name is ignored,
// or the named member of an object. Adding to an array can move its elements, so an open child
// must be closed before its parent gets another entry; otherwise the pointer on the stack would
// dangle.
json& JsonFieldWriter::Slot(std::string_view name)
{
    json& top = *stack.back();
    if (top.is_array()) {
        top.push_back(nullptr);
        return top.back();
    }
    return top[std::string(name)];
}

void JsonFieldWriter::Value(std::string_view name, Vec2& v) { Slot(name) = json::array({v.x, v.y}); }
void JsonFieldWriter::Value(std::string_view name, Vec3& v) { Slot(name) = json::array({v.x, v.y, v.z}); }
void JsonFieldWriter::Value(std::string_view name, Vec4& v) { Slot(name) = json::array({v.x, v.y, v.z, v.w}); }
// Written with all four components, so the reader takes it for a quaternion and not for Euler
// angles.
void JsonFieldWriter::Value(std::string_view name, Quat& v) { Slot(name) = json::array({v.x, v.y, v.z, v.w}); }
void JsonFieldWriter::Value(std::string_view name, Color& v) { Slot(name) = json::array({v.r, v.g, v.b, v.a}); }
void JsonFieldWriter::Value(std::string_view name, Rect& v) { Slot(name) = json::array({v.x, v.y, v.width, v.height}); }

// A value without a member name, such as a combination of flags, is written as a plain number.
void JsonFieldWriter::EnumValue(std::string_view name, int& v, const EnumInfo& info)
{
    std::string_view member = info.NameOf(v);
    if (member.empty())
        Slot(name) = v;
    else
        Slot(name) = std::string(member);
}

void JsonFieldWriter::ObjectRef(std::string_view name, Ref<Object>& v)
{
    // A reference whose target has been destroyed tests false and is written as null, as is any
    // reference when there is no resolver to supply ids.
    if (!v || !refs)
        Slot(name) = nullptr;
    else
        Slot(name) = refs->ToId(v.Get());
}

void JsonFieldWriter::AssetRef(std::string_view name, std::shared_ptr<Asset>& v, bool (*)(const Asset&))
{
    // An unnamed asset with ID 12 becomes "#12", which the reader can resolve only while that
    // asset is still alive.
    if (!v) {
        Slot(name) = nullptr;
        return;
    }
    // Assets made in code have no name; keep the reference for clones through the ID index.
    Slot(name) = v->name.empty() ? json("#" + std::to_string(v->assetID)) : json(v->name);
}

bool JsonFieldWriter::BeginStruct(std::string_view name)
{
    json& s = Slot(name);
    // Set before any field is visited, so a struct without fields is written as {} and not as
    // null.
    s = json::object();
    stack.push_back(&s);
    return true;
}

void JsonFieldWriter::EndStruct() { stack.pop_back(); }

bool JsonFieldWriter::BeginArray(std::string_view name, size_t&)
{
    json& s = Slot(name);
    s = json::array();
    stack.push_back(&s);
    return true;
}

void JsonFieldWriter::EndArray() { stack.pop_back(); }

bool JsonFieldWriter::BeginTyped(std::string_view name, std::string& typeName)
{
    json& s = Slot(name);
    // An empty type name means that there is no value. Nothing is pushed, so the caller must not
    // call EndTyped; on reading, the null makes BeginTyped return false as well.
    if (typeName.empty()) {
        s = nullptr;
        return false;
    }
    s = json::object();
    s["$type"] = typeName;
    stack.push_back(&s);
    return true;
}

void JsonFieldWriter::EndTyped() { stack.pop_back(); }

} // namespace Detail

// Returns false only when the text is not a JSON object, and visit is then not called. Problems
// with single fields are logged and the result is still true, with those targets left at their old
// values.
bool ReadJsonFields(std::string_view text, std::string_view fileLabel, const std::function<void(FieldVisitor&)>& visit,
                    ObjectRefResolver* refs, bool warnUnknown)
{
    std::string why;
    nlohmann::json j = Detail::ParseJsonObject(text, why);
    if (j.is_discarded()) {
        Log::Error(std::string(fileLabel) + ": not valid JSON: " + why);
        return false;
    }
    Detail::JsonFieldReader reader(j, std::string(fileLabel), "", refs, warnUnknown);
    visit(reader);
    reader.Finish();
    return true;
}

std::string WriteJsonFields(const std::function<void(FieldVisitor&)>& visit, ObjectRefResolver* refs, int indent)
{
    Detail::JsonFieldWriter writer(refs);
    visit(writer);
    // The replace handler swaps invalid UTF-8 in strings for the replacement character; the
    // default one would throw.
    return writer.Result().dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace Engine
