#pragma once
// Fields declared once: every authored type lists its serialized fields in VisitFields(FieldVisitor&),
// and the scene loader, cloning, the content checker and save helpers all use that one declaration.
//
//   void VisitFields(Engine::FieldVisitor& v) override {
//       Base::VisitFields(v);
//       v.Field("hotspotName", hotspotName);
//       v.Field("lineID", lineID);
//   }
//
// A missing key keeps the C++ default; an unknown key warns with the file and path; a wrong type is an
// error that keeps the default. Nothing aborts.
#include "engine/core/EnumNames.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

struct Vec2;
struct Vec3;
struct Vec4;
struct Quat;
struct Color;
struct Rect;
class Object;
class Asset;
class FieldVisitor;

/// Anything with a registered type name and declared fields.
class Serializable {
public:
    virtual ~Serializable() = default;
    /// Registered type name, e.g. "SpriteRenderer".
    virtual std::string_view TypeName() const = 0;
    virtual void VisitFields(FieldVisitor& v) {}
};

/// Declares the type name of a registered class. Use inside the class body.
#define ENGINE_TYPE(Type)                                                             \
public:                                                                               \
    static constexpr std::string_view StaticTypeName() { return #Type; }              \
    std::string_view TypeName() const override { return StaticTypeName(); }

class FieldVisitor {
public:
    enum class Mode { Read, Write, Inspect };
    virtual ~FieldVisitor() = default;
    virtual Mode GetMode() const = 0;
    bool IsReading() const { return GetMode() == Mode::Read; }
    bool IsWriting() const { return GetMode() == Mode::Write; }

    // Leaves. In an array, the name is ignored and the next element is visited.
    virtual void Value(std::string_view name, bool& v) = 0;
    virtual void Value(std::string_view name, int& v) = 0;
    virtual void Value(std::string_view name, int64_t& v) = 0;
    virtual void Value(std::string_view name, float& v) = 0;
    virtual void Value(std::string_view name, double& v) = 0;
    virtual void Value(std::string_view name, std::string& v) = 0;
    virtual void Value(std::string_view name, Vec2& v) = 0;
    virtual void Value(std::string_view name, Vec3& v) = 0;
    virtual void Value(std::string_view name, Vec4& v) = 0;
    virtual void Value(std::string_view name, Quat& v) = 0;
    virtual void Value(std::string_view name, Color& v) = 0;
    virtual void Value(std::string_view name, Rect& v) = 0;
    /// An enumeration member: in data its name ("FadeIn") or, as older data has it, its number.
    virtual void EnumValue(std::string_view name, int& v, const EnumInfo& info) { Value(name, v); }
    /// A reference to a scene object (in data: the object's "id" within the same file).
    virtual void ObjectRef(std::string_view name, Ref<Object>& v) = 0;
    /// A reference to an asset by resource name; `accepts` checks the loaded asset's type.
    virtual void AssetRef(std::string_view name, std::shared_ptr<Asset>& v, bool (*accepts)(const Asset&)) = 0;

    // Structure. Begin* return false when the key is absent (or of the wrong kind, which is reported).
    virtual bool BeginStruct(std::string_view name) = 0;
    virtual void EndStruct() = 0;
    /// On reading, count receives the element count; on writing, it gives it.
    virtual bool BeginArray(std::string_view name, size_t& count) = 0;
    virtual void EndArray() = 0;
    /// A polymorphic value: on reading, typeName receives the stored type; on writing, it gives it.
    virtual bool BeginTyped(std::string_view name, std::string& typeName) = 0;
    virtual void EndTyped() = 0;
    /// Reports a content error at the current path (used by custom readers).
    virtual void ReportError(std::string_view message) = 0;
    /// Reports a content error about the field `name` of the current struct (checks after reading).
    virtual void ReportFieldError(std::string_view name, std::string_view message)
    {
        ReportError(std::string(name) + ": " + std::string(message));
    }
    /// Reports a content warning about the field `name` of the current struct, with the file where known.
    virtual void ReportFieldWarning(std::string_view name, std::string_view message);
    /// "file.json: objects[2].components[0].speed" style location of the field being visited.
    virtual std::string CurrentPath(std::string_view name) const = 0;

    // Dispatch for every supported field type.
    template <class T>
    void Field(std::string_view name, T& value);
};

namespace Detail {
template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) { t.VisitFields(v); };
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type { using Target = T; };
template <class T>
struct IsUnique : std::false_type {};
template <class T>
struct IsUnique<std::unique_ptr<T>> : std::true_type { using Target = T; };

/// Creates a registered type by name and casts it to Base; null when unknown or not a Base.
std::unique_ptr<Serializable> CreateRegistered(std::string_view typeName);
/// Finds the component T on an object (defined with the object model).
template <class T>
T* ComponentOf(Object* object);
template <class T>
Object* ObjectOf(T* component);
} // namespace Detail

template <class T>
void FieldVisitor::Field(std::string_view name, T& value)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
        Value(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int i = static_cast<int>(value);
        EnumValue(name, i, EnumInfoOf<T>());
        if (IsReading())
            value = static_cast<T>(i);
    } else if constexpr (Detail::IsVector<T>::value) {
        size_t count = value.size();
        if (BeginArray(name, count)) {
            // Inspecting a default value visits one element at its defaults to describe the elements.
            if (IsReading() || (GetMode() == Mode::Inspect && value.empty())) {
                value.clear();
                value.resize(count);
            }
            for (size_t i = 0; i < value.size(); ++i) {
                if constexpr (std::is_same_v<typename T::value_type, bool>) {
                    bool b = value[i];
                    Field({}, b);
                    value[i] = b;
                } else {
                    Field({}, value[i]);
                }
            }
            EndArray();
        }
    } else if constexpr (Detail::IsRef<T>::value) {
        using Target = typename Detail::IsRef<T>::Target;
        if constexpr (std::is_same_v<Target, Object>) {
            ObjectRef(name, value);
        } else {
            Ref<Object> o(value.Get() ? Detail::ObjectOf<Target>(value.Get()) : nullptr);
            ObjectRef(name, o);
            if (IsReading())
                value = Ref<Target>(o ? Detail::ComponentOf<Target>(o.Get()) : nullptr);
        }
    } else if constexpr (Detail::IsShared<T>::value) {
        using Target = typename Detail::IsShared<T>::Target;
        static_assert(std::is_base_of_v<Asset, Target>, "shared_ptr fields must hold assets");
        std::shared_ptr<Asset> a = value;
        // Any asset is an Asset: the cast would only test the reference against null.
        AssetRef(name, a, [](const Asset& x) {
            if constexpr (std::is_same_v<Target, Asset>)
                return true;
            else
                return dynamic_cast<const Target*>(&x) != nullptr;
        });
        if (IsReading())
            value = std::dynamic_pointer_cast<Target>(a);
    } else if constexpr (Detail::IsUnique<T>::value) {
        using Target = typename Detail::IsUnique<T>::Target;
        std::string typeName = value ? std::string(value->TypeName()) : std::string();
        if (BeginTyped(name, typeName)) {
            if (IsReading()) {
                value.reset();
                auto made = Detail::CreateRegistered(typeName);
                if (auto* cast = dynamic_cast<Target*>(made.get())) {
                    made.release();
                    value.reset(cast);
                } else if (!typeName.empty()) {
                    ReportError(made ? "type \"" + typeName + "\" is not of the expected kind" : "unknown type \"" + typeName + "\"");
                }
            }
            if (value)
                value->VisitFields(*this);
            EndTyped();
        }
    } else if constexpr (Detail::HasVisitFields<T>) {
        if (BeginStruct(name)) {
            value.VisitFields(*this);
            EndStruct();
        }
    } else {
        Value(name, value); // Vec2, Vec3, Vec4, Quat, Color, Rect
    }
}

/// Maps object references to numbers and back while reading or writing data.
class ObjectRefResolver {
public:
    virtual ~ObjectRefResolver() = default;
    virtual int64_t ToId(Object* object) = 0;
    virtual Object* FromId(int64_t id) = 0;
};

/// Reads fields from JSON text. Messages name `fileLabel` and the field path. Returns false only when the
/// text is not JSON at all; field errors are reported and the defaults kept.
bool ReadJsonFields(std::string_view jsonText, std::string_view fileLabel, const std::function<void(FieldVisitor&)>& visit,
                    ObjectRefResolver* refs = nullptr, bool warnUnknown = true);
/// Writes fields as JSON text (indent < 0: compact).
std::string WriteJsonFields(const std::function<void(FieldVisitor&)>& visit, ObjectRefResolver* refs = nullptr, int indent = -1);

template <class T>
bool ReadJson(std::string_view jsonText, std::string_view fileLabel, T& value)
{
    return ReadJsonFields(jsonText, fileLabel, [&](FieldVisitor& v) { value.VisitFields(v); });
}
template <class T>
std::string WriteJson(T& value, int indent = -1)
{
    return WriteJsonFields([&](FieldVisitor& v) { value.VisitFields(v); }, nullptr, indent);
}

class Component;

/// The callbacks a component type may declare, as bits: the frame's phases, and contacts (any trigger or
/// collision callback).
enum FrameCallback : uint8_t {
    CallsPhysicsStep = 1 << 0,
    CallsUpdate = 1 << 1,
    CallsLateUpdate = 1 << 2,
    CallsGui = 1 << 3,
    CallsContacts = 1 << 4,
    CallsEveryFrameCallback = 0xff,
};

namespace Detail {
template <class P>
struct MemberClass {
    using type = void;
};
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
/// The bit when the member that name lookup finds in T is one some class below Component declares: a type
/// that only inherits Component's empty callback has nothing to call.
template <class Pointer>
constexpr uint8_t BitIfDeclared(uint8_t bit)
{
    return std::is_same_v<typename MemberClass<Pointer>::type, Component> ? 0 : bit;
}
/// FrameCallback bits of T. A member that cannot be named from here (hidden, overloaded) counts as declared.
template <class T>
constexpr uint8_t FrameCallbacksOf()
{
    uint8_t bits = 0;
    if constexpr (requires { &T::PhysicsStep; })
        bits |= BitIfDeclared<decltype(&T::PhysicsStep)>(CallsPhysicsStep);
    else
        bits |= CallsPhysicsStep;
    if constexpr (requires { &T::Update; })
        bits |= BitIfDeclared<decltype(&T::Update)>(CallsUpdate);
    else
        bits |= CallsUpdate;
    if constexpr (requires { &T::LateUpdate; })
        bits |= BitIfDeclared<decltype(&T::LateUpdate)>(CallsLateUpdate);
    else
        bits |= CallsLateUpdate;
    if constexpr (requires { &T::Gui; })
        bits |= BitIfDeclared<decltype(&T::Gui)>(CallsGui);
    else
        bits |= CallsGui;
    if constexpr (requires { &T::OnTriggerEnter2D; &T::OnTriggerStay2D; &T::OnTriggerExit2D; })
        bits |= BitIfDeclared<decltype(&T::OnTriggerEnter2D)>(CallsContacts) | BitIfDeclared<decltype(&T::OnTriggerStay2D)>(CallsContacts) |
                BitIfDeclared<decltype(&T::OnTriggerExit2D)>(CallsContacts);
    else
        bits |= CallsContacts;
    if constexpr (requires { &T::OnCollisionEnter2D; &T::OnCollisionStay2D; &T::OnCollisionExit2D; })
        bits |= BitIfDeclared<decltype(&T::OnCollisionEnter2D)>(CallsContacts) |
                BitIfDeclared<decltype(&T::OnCollisionStay2D)>(CallsContacts) | BitIfDeclared<decltype(&T::OnCollisionExit2D)>(CallsContacts);
    else
        bits |= CallsContacts;
    return bits;
}
/// Tells a component made by the registry which frame callbacks its type declares (nothing for other types).
void NoteFrameCallbacks(Serializable& made, uint8_t callbacks);
} // namespace Detail

/// Registry of types creatable by name (components, assets, actions and any polymorphic data).
class TypeRegistry {
public:
    struct Info {
        std::string name;
        std::function<std::unique_ptr<Serializable>()> create;
    };
    static TypeRegistry& Instance();
    template <class T>
    void Register()
    {
        Add(std::string(T::StaticTypeName()), [] {
            auto made = std::unique_ptr<Serializable>(new T());
            Detail::NoteFrameCallbacks(*made, Detail::FrameCallbacksOf<T>());
            return made;
        });
    }
    void Add(std::string name, std::function<std::unique_ptr<Serializable>()> create);
    const Info* Find(std::string_view name) const;
    std::unique_ptr<Serializable> Create(std::string_view name) const;
    template <class Base>
    std::unique_ptr<Base> CreateAs(std::string_view name) const
    {
        auto made = Create(name);
        if (auto* cast = dynamic_cast<Base*>(made.get())) {
            made.release();
            return std::unique_ptr<Base>(cast);
        }
        return nullptr;
    }
    std::vector<std::string> Names() const;

private:
    std::vector<Info> infos;
};

} // namespace Engine
