#pragma once
#include "engine/core/Serialize.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

/// Base of loadable, shared, read-only data (manager assets, textures, clips, fonts, templates, ...).
class Asset : public Serializable, public std::enable_shared_from_this<Asset> {
public:
    Asset();
    ~Asset() override;
    /// A copy is a new asset: same name, its own session ID.
    Asset(const Asset& other);
    Asset& operator=(const Asset& other);
    /// A live asset by ID (named or not) while something holds it; null otherwise.
    static std::shared_ptr<Asset> FindLive(int64_t assetID);
    /// Resource name it was loaded under ("" for assets made in code).
    std::string name;
    /// Stable per name (FNV-1a of the resource name), unique per session for unnamed assets.
    int64_t assetID = 0;
    std::string_view TypeName() const override { return "Asset"; }
};

/// A text resource (.txt, .xml, .csv, plain .json).
class TextAsset : public Asset {
    ENGINE_TYPE(TextAsset)
public:
    std::string text;
};

/// FNV-1a 32-bit hash, used for stable IDs and state hashes.
uint32_t Fnv1a(std::string_view text);

} // namespace Engine
