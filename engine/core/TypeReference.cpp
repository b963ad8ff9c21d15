/*
 * Builds a reference of the registered types by creating one instance of each and letting it visit
 * its own fields. Inspector takes the place of a loader or saver in that visit and turns each
 * field into a row of path, kind and default. DescribeRegisteredTypes collects these rows per
 * type, and FormatTypeReference groups the types and prints them as plain text or Markdown.
 * Because the rows come from a live instance, the defaults shown are those the constructors set.
 */
#include "engine/core/TypeReference.h"

#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/core/Text.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <algorithm>
#include <map>

namespace Engine {

namespace {

std::string Number(float f) { return Text::FormatFloat(f); }

std::string Floats(std::initializer_list<float> values)
{
    // The opening bracket makes the length 1, so a longer string means a value is already there
    // and needs a comma: two values of 0.1 give "[0.1, 0.1]".
    std::string out = "[";
    for (float f : values)
        out += (out.size() > 1 ? ", " : "") + Number(f);
    return out + "]";
}

/// Records each declared field of a default-made value instead of reading or writing it.
class Inspector : public FieldVisitor {
public:
    std::vector<FieldDescription> fields;

    Mode GetMode() const override { return Mode::Inspect; }
    void Value(std::string_view name, bool& v) override { Add(name, "bool", v ? "true" : "false"); }
    void Value(std::string_view name, int& v) override { Add(name, "int", std::to_string(v)); }
    void Value(std::string_view name, int64_t& v) override { Add(name, "int64", std::to_string(v)); }
    void Value(std::string_view name, float& v) override { Add(name, "float", Number(v)); }
    void Value(std::string_view name, double& v) override { Add(name, "double", Text::FormatDouble(v)); }
    void Value(std::string_view name, std::string& v) override { Add(name, "text", "\"" + v + "\""); }
    void Value(std::string_view name, Vec2& v) override { Add(name, "Vec2", Floats({v.x, v.y})); }
    void Value(std::string_view name, Vec3& v) override { Add(name, "Vec3", Floats({v.x, v.y, v.z})); }
    void Value(std::string_view name, Vec4& v) override { Add(name, "Vec4", Floats({v.x, v.y, v.z, v.w})); }
    void Value(std::string_view name, Quat& v) override { Add(name, "rotation", Floats({v.x, v.y, v.z, v.w})); }
    void Value(std::string_view name, Color& v) override { Add(name, "colour", Floats({v.r, v.g, v.b, v.a})); }
    void Value(std::string_view name, Rect& v) override { Add(name, "Rect", Floats({v.x, v.y, v.width, v.height})); }
    void EnumValue(std::string_view name, int& v, const EnumInfo& info) override
    {
        // A default that matches no member has an empty name and is shown as its number instead.
        std::string_view member = info.NameOf(v);
        Add(name, "enum " + std::string(info.typeName), member.empty() ? std::to_string(v) : "\"" + std::string(member) + "\"");
        std::string members;
        for (const auto& [value, memberName] : info.members)
            members += (members.empty() ? "" : ", ") + std::string(memberName) + " = " + std::to_string(value);
        // Add must run first, since this fills the row it leaves at the back. For a list of enums
        // Add creates no row, and the back is the list's own row from BeginArray.
        fields.back().members = members;
    }
    void ObjectRef(std::string_view name, Ref<Object>&) override { Add(name, "object id", "null"); }
    void AssetRef(std::string_view name, std::shared_ptr<Asset>& v, bool (*)(const Asset&)) override
    {
        // Only a named resource can be written as a name; one that is unset or unnamed shows as
        // null.
        Add(name, "resource name", v && !v->name.empty() ? "\"" + v->name + "\"" : "null");
    }
    bool BeginStruct(std::string_view name) override
    {
        // Add must come before the push, because both it and Path depend on the current depth. For
        // struct "sub" the row is "sub" and its field becomes "sub.field". In a list element the
        // prefix becomes "list[]." and its fields "list[].field".
        Add(name, "object", "");
        prefix.push_back(Path(name) + ".");
        return true;
    }
    void EndStruct() override { prefix.pop_back(); }
    bool BeginArray(std::string_view name, size_t& count) override
    {
        // One element at its defaults stands for every element.
        std::string path = Path(name) + "[]";
        // The row is added at the outer level, before the element prefix is pushed.
        Add(name, "array", "[]");
        prefix.push_back(path);
        // Remembers the depth at which a visited value is the element itself. A struct inside the
        // element pushes a deeper prefix, so its fields count as named again until EndStruct.
        arrays.push_back(prefix.size());
        // Asks the visited type for one element even when its default list is empty, so the
        // element's fields get described.
        count = 1;
        return true;
    }
    void EndArray() override
    {
        arrays.pop_back();
        prefix.pop_back();
    }
    bool BeginTyped(std::string_view name, std::string& typeName) override
    {
        Add(name, "typed value {\"$type\": ...}", "null");
        // The concrete type is chosen by the data, so there is nothing fixed to descend into.
        return false;
    }
    void EndTyped() override {}
    void ReportError(std::string_view) override {}
    std::string CurrentPath(std::string_view name) const override { return Path(name); }

private:
    std::vector<std::string> prefix;
    std::vector<size_t> arrays;

    /// Inside an array the element itself has no name: it is the array's path.
    bool InArrayElement() const { return !arrays.empty() && arrays.back() == prefix.size(); }
    std::string Path(std::string_view name) const
    {
        std::string base = prefix.empty() ? std::string() : prefix.back();
        if (InArrayElement())
            return base;
        return base + std::string(name);
    }
    void Add(std::string_view name, std::string kind, std::string value)
    {
        if (InArrayElement()) {
            // The array's own row says what its elements are.
            for (auto it = fields.rbegin(); it != fields.rend(); ++it)
                if (it->path + "[]" == prefix.back()) {
                    // For an int element with prefix "list[]", the search from the back finds row
                    // "list" and turns "array" into "array of int". The element's own value is
                    // dropped and the row keeps "[]".
                    it->kind = "array of " + kind;
                    break;
                }
            return;
        }
        fields.push_back({Path(name), std::move(kind), std::move(value), {}});
    }
};

} // namespace

std::vector<TypeDescription> DescribeRegisteredTypes(const std::function<std::string(const Serializable&)>& classify)
{
    std::vector<TypeDescription> out;
    std::vector<std::string> names = TypeRegistry::Instance().Names();
    std::sort(names.begin(), names.end());
    // unique removes only neighbouring duplicates, so the sort has to come first; it also fixes
    // the order of the output.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names) {
        std::unique_ptr<Serializable> made = TypeRegistry::Instance().Create(name);
        // A name that yields no instance is left out of the result.
        if (!made)
            continue;
        Inspector inspector;
        made->VisitFields(inspector);
        // The classifier is optional; without one the group stays empty and is printed as "Other".
        out.push_back({name, classify ? classify(*made) : std::string(), std::move(inspector.fields)});
    }
    return out;
}

std::string FormatTypeReference(const std::vector<TypeDescription>& types, bool markdown)
{
    // Groups come out sorted by name, while types inside a group keep their input order. The map
    // points into the caller's vector, which must not change meanwhile.
    std::map<std::string, std::vector<const TypeDescription*>> groups;
    for (const TypeDescription& t : types)
        groups[t.group.empty() ? "Other" : t.group].push_back(&t);
    std::string out;
    if (markdown)
        out += "# Type reference\n\nEvery type that data can name with \"$type\", with its fields, their kinds and defaults. "
               "A missing field keeps its default; enumerations are written by member name (numbers are still read).\n";
    for (const auto& [group, list] : groups) {
        out += markdown ? "\n## " + group + "\n" : "";
        for (const TypeDescription* t : list) {
            if (markdown) {
                out += "\n### " + t->name + "\n\n";
                if (t->fields.empty()) {
                    out += "No fields.\n";
                    continue;
                }
                out += "| field | kind | default |\n|---|---|---|\n";
                for (const FieldDescription& f : t->fields) {
                    std::string kind = f.members.empty() ? f.kind : f.kind + " (" + f.members + ")";
                    // An empty default, as a struct row has, leaves the cell blank instead of
                    // printing an empty pair of backticks.
                    out += "| `" + f.path + "` | " + Text::ReplaceAll(kind, "|", "\\|") + " | " +
                           (f.defaultValue.empty() ? "" : "`" + f.defaultValue + "`") + " |\n";
                }
            } else {
                out += t->name + " (" + group + ")\n";
                for (const FieldDescription& f : t->fields) {
                    out += "  " + f.path + ": " + f.kind;
                    if (!f.members.empty())
                        out += " (" + f.members + ")";
                    if (!f.defaultValue.empty())
                        out += " = " + f.defaultValue;
                    out += "\n";
                }
            }
        }
    }
    return out;
}

} // namespace Engine
