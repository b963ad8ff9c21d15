#pragma once
#include <string>

namespace Vask {

/// Anything whose authored text can be translated by line ID (items, hotspots, options, entered texts).
class ITranslatable {
public:
    virtual ~ITranslatable() = default;
    /// The source-language text at a text index ("" when there is none).
    virtual std::string GetTranslatableString(int index) const = 0;
    /// The line ID of the text at a text index (-1 when it has none).
    virtual int GetTranslationID(int index) const = 0;
};

} // namespace Vask
