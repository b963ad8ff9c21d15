#pragma once
// The project's sorting layers, in drawing order (first drawn first). "Default" always exists.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SortingLayers {
public:
    SortingLayers();
    /// Replaces the table; "Default" is put first when the list lacks it; duplicates and empty names are dropped.
    void SetLayers(std::vector<std::string> namesInDrawOrder);
    /// Reads "sortingLayers": [names...] from project JSON text; false (table unchanged) when absent or unreadable.
    bool LoadProjectJson(std::string_view jsonText);
    /// Position of the layer in drawing order; an unknown name counts as "Default" (warned once per name).
    int ValueOf(std::string_view name) const;
    bool Has(std::string_view name) const;
    const std::vector<std::string>& Names() const { return names; }
    /// Grows whenever the table is replaced, so a layer's value read earlier can be kept until then.
    uint64_t Version() const { return version; }

private:
    std::vector<std::string> names;
    mutable std::vector<std::string> warned;
    uint64_t version = 1;
};

} // namespace Engine
