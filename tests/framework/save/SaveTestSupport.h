#pragma once
// Helpers shared by the save tests: a visitor that gives every field of a record a distinct, awkward value,
// and a guard that makes one file-format handler the active one.
#include "framework/save/RecordTraits.h"
#include "framework/save/SaveSystem.h"
#include "framework/save/Serializer.h"

#include <memory>
#include <string>

namespace SaveTest {

/// Fills every field with a value that differs from its default and from every other field.
struct Filler {
    int n = 1;
    /// Free text that tries to break splitting and markup.
    static std::string Awkward(std::string_view name, int n)
    {
        return " " + std::string(name) + "||x|ROOMDELIMITER|<?xml version=\"1.0\"?></SaveData>&amp;\"\\ \xED\x95\x9C:" +
               std::to_string(n) + " ";
    }
    template <class T>
    void Field(std::string_view name, T& value)
    {
        namespace RT = Vask::RecordTraits;
        if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(1);
        } else if constexpr (std::is_same_v<T, bool>) {
            value = !value;
        } else if constexpr (std::is_same_v<T, int>) {
            value = n++ * 7919 - 50000;
        } else if constexpr (std::is_same_v<T, int64_t>) {
            value = (int64_t(n++) << 35) + 3;
        } else if constexpr (std::is_same_v<T, float>) {
            value = static_cast<float>(n++) * 0.37f - 1.0e-6f;
        } else if constexpr (std::is_same_v<T, double>) {
            value = n++ * 1.0e10 + 0.123456789;
        } else if constexpr (std::is_same_v<T, std::string>) {
            value = Awkward(name, n++);
        } else if constexpr (RT::IsVector<T>::value) {
            value.resize(2);
            for (auto& element : value)
                element.VisitFields(*this);
        } else {
            value.VisitFields(*this);
        }
    }
    template <class T>
    void OptionalField(std::string_view name, T& value)
    {
        Field(name, value);
    }
};

template <class T>
T Filled(int seed = 1)
{
    T record{};
    Filler f{seed};
    record.VisitFields(f);
    return record;
}

/// Makes a handler the active one for the guard's lifetime.
class ActiveHandler {
public:
    explicit ActiveHandler(std::shared_ptr<Vask::iFileFormatHandler> handler)
    {
        Vask::SaveSystem::fileFormatHandlerOverride = std::move(handler);
    }
    ~ActiveHandler() { Vask::SaveSystem::fileFormatHandlerOverride.reset(); }
};

enum class Format { Json = 0, Binary = 1, Xml = 2 };

inline std::shared_ptr<Vask::iFileFormatHandler> MakeHandler(Format format)
{
    switch (format) {
    case Format::Json:
        return std::make_shared<Vask::FileFormatHandler_Json>();
    case Format::Binary:
        return std::make_shared<Vask::FileFormatHandler_Binary>();
    default:
        return std::make_shared<Vask::FileFormatHandler_Xml>();
    }
}

inline std::string FormatName(Format format)
{
    return format == Format::Json ? "Json" : format == Format::Binary ? "Binary" : "Xml";
}

} // namespace SaveTest
