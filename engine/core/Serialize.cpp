/*
 * Keeps the program-wide table of types that can be built by name and the table of assets now
 * alive, and hashes text to 32 bits. Factories enter through Add, and polymorphic reads reach them
 * through CreateRegistered and Create. Asset constructors and the destructor keep the live table
 * in step, and FindLive turns an ID back into shared ownership.
 */
#include "engine/core/Asset.h"
#include "engine/core/Serialize.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <unordered_map>

namespace Engine {

void FieldVisitor::ReportFieldWarning(std::string_view name, std::string_view message)
{
    Log::Warning(CurrentPath(name) + ": " + std::string(message));
}

TypeRegistry& TypeRegistry::Instance()
{
    // Built on the first call, so code running during static initialization can already register
    // types.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(std::string name, std::function<std::unique_ptr<Serializable>()> create)
{
    // Names stay unique: adding one again swaps its factory in place.
    for (auto& i : infos)
        if (i.name == name) {
            i.create = std::move(create);
            return;
        }
    infos.push_back(Info{std::move(name), std::move(create)});
}

// The result points into the infos vector, so a later Add that grows the vector leaves it
// dangling.
const TypeRegistry::Info* TypeRegistry::Find(std::string_view name) const
{
    for (auto& i : infos)
        if (i.name == name)
            return &i;
    return nullptr;
}

std::unique_ptr<Serializable> TypeRegistry::Create(std::string_view name) const
{
    const Info* i = Find(name);
    return i ? i->create() : nullptr;
}

std::vector<std::string> TypeRegistry::Names() const
{
    std::vector<std::string> out;
    for (auto& i : infos)
        out.push_back(i.name);
    std::sort(out.begin(), out.end());
    return out;
}

namespace {
std::unordered_map<const Asset*, bool>& LiveAssets()
{
    static std::unordered_map<const Asset*, bool> live;
    return live;
}
int64_t g_nextUnnamedId = int64_t(1) << 40; // beyond every 32-bit name hash
} // namespace

Asset::Asset() : assetID(g_nextUnnamedId++) { LiveAssets()[this] = true; }
Asset::Asset(const Asset& other) : Serializable(other), std::enable_shared_from_this<Asset>(other), name(other.name), assetID(g_nextUnnamedId++)
{
    LiveAssets()[this] = true;
}
Asset& Asset::operator=(const Asset& other)
{
    // assetID is left alone: it identifies this object, not its content.
    name = other.name;
    return *this;
}
Asset::~Asset() { LiveAssets().erase(this); }

std::shared_ptr<Asset> Asset::FindLive(int64_t id)
{
    for (auto& [a, _] : LiveAssets())
        if (a->assetID == id) {
            // lock gives null when no shared_ptr owns the asset any more, so the scan goes on.
            auto shared = const_cast<Asset*>(a)->weak_from_this().lock();
            if (shared)
                return shared;
        }
    return nullptr;
}

namespace Detail {
std::unique_ptr<Serializable> CreateRegistered(std::string_view typeName) { return TypeRegistry::Instance().Create(typeName); }
} // namespace Detail

uint32_t Fnv1a(std::string_view text)
{
    uint32_t h = 2166136261u;
    // Unsigned, so bytes from 0x80 up are not sign-extended into the high bits of the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

} // namespace Engine
