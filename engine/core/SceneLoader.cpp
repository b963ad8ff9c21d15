// Building objects from data: scenes, templates and clones of live objects share one path.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/core/detail/JsonFields.h"

#include <map>

namespace Engine {

using nlohmann::json;

namespace {

/// Maps file ids to the objects built from them; ids beyond the file map to objects outside it (clones).
class BuildResolver : public ObjectRefResolver {
public:
    std::map<int64_t, Object*> byId;
    std::vector<Object*> external;
    static constexpr int64_t kExternalBase = 1000000000;
    // Searches the tree's own objects first. An outside object is appended on each call, so the
    // first gets 1000000000 and the next 1000000001; one object referenced twice takes two ids
    // that both lead back to it. The tree must be fully numbered before references are written, or
    // an inside object would be taken for an outside one.
    int64_t ToId(Object* o) override
    {
        for (auto& [id, obj] : byId)
            if (obj == o)
                return id;
        external.push_back(o);
        return kExternalBase + static_cast<int64_t>(external.size()) - 1;
    }
    // Ids from kExternalBase up index external, so 1000000001 gives external[1]; lower ids are
    // looked up in byId. An unknown id gives null.
    Object* FromId(int64_t id) override
    {
        if (id >= kExternalBase) {
            size_t i = static_cast<size_t>(id - kExternalBase);
            return i < external.size() ? external[i] : nullptr;
        }
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }
};

// A component whose fields are still to be read. Reading waits because a field may refer to an
// object built later. data points into the parsed JSON, which must outlive this entry.
struct PendingFields {
    Component* component;
    const json* data;
    std::string path;
};

const char* const kObjectKeys[] = {"id", "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "template"};

// Takes [x, y], [x, y, z] or an object with x, y and z. Missing parts become 0, not the old value:
// [3, 4] gives (3, 4, 0). On false, out is untouched.
bool ReadVec3(const json& j, Vec3& out)
{
    if (j.is_array() && j.size() >= 2 && j.size() <= 3) {
        for (auto& e : j)
            if (!e.is_number())
                return false;
        out = Vec3{j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
        return true;
    }
    if (j.is_object()) {
        out = Vec3{j.value("x", 0.0f), j.value("y", 0.0f), j.value("z", 0.0f)};
        return true;
    }
    return false;
}

// State of one build. Build creates objects, attaches components and queues their fields; the
// caller then passes the queue to ReadFields, and only after that may wake the tree.
struct Builder {
    World& world;
    std::string label;
    BuildResolver* resolver;
    std::vector<PendingFields> fields;
    std::vector<Object*>* created;
    std::vector<std::shared_ptr<ObjectTemplate>> keepAlive;

    Object* Build(const json& j, const std::string& path, Scene* scene, Object* parent, int depth);
};

// Builds one object and, by recursion, its template and children. Null comes back only for
// excessive depth or data that is not an object; a bad tag, layer or component is logged and
// skipped while the rest is still built.
Object* Builder::Build(const json& j, const std::string& path, Scene* scene, Object* parent, int depth)
{
    // Children and templates both add a level, so a template that includes itself stops at depth
    // 65, and the enclosing call falls back to a plain object.
    if (depth > 64) {
        Log::Error(label + ": " + path + ": objects nested too deeply (or a template includes itself)");
        return nullptr;
    }
    if (!j.is_object()) {
        Log::Error(label + ": " + path + ": expected an object");
        return nullptr;
    }
    // Unknown keys only warn, and keys starting with $ pass silently. A new key handled below
    // belongs in kObjectKeys too.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = it.key().size() && it.key()[0] == '$';
        for (const char* k : kObjectKeys)
            known = known || it.key() == k;
        if (!known)
            Log::Warning(label + ": " + path + "." + it.key() + ": unknown field");
    }
    Object* obj = nullptr;
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : std::string("Object");

    if (auto t = j.find("template"); t != j.end()) {
        if (!t->is_string()) {
            Log::Error(label + ": " + path + ".template: expected a template name");
        } else {
            auto tpl = world.GetResources().LoadTemplate(t->get<std::string>(), false);
            if (!tpl || !tpl->Json()) {
                Log::Error(label + ": " + path + ".template: missing template \"" + t->get<std::string>() + "\"");
            } else {
                keepAlive.push_back(tpl);
                // The template's own ids are local to it; references inside it resolve within it.
                BuildResolver* outer = resolver;
                // A fresh resolver lets two instances of one template use the same ids without
                // clashing. The label changes too, so messages name the template. Both are
                // restored before the rest of the outer object is handled.
                BuildResolver inner;
                resolver = &inner;
                std::string outerLabel = label;
                label = tpl->Label();
                obj = Build(*static_cast<const json*>(tpl->Json()), "", scene, parent, depth + 1);
                label = outerLabel;
                resolver = outer;
                if (obj) {
                    // Resolve template-internal references now, before the outer file's ids are known.
                    std::vector<PendingFields> mine;
                    std::vector<PendingFields> rest;
                    // The queue may already hold entries of outer objects built earlier. Entries
                    // on obj or below it came from the template and are read now, while inner
                    // exists; the others stay queued for the outer resolver.
                    for (auto& f : fields) {
                        Object* owner = &f.component->GetObject();
                        if (owner == obj || owner->IsChildOf(obj))
                            mine.push_back(f);
                        else
                            rest.push_back(f);
                    }
                    for (auto& f : mine) {
                        Detail::JsonFieldReader reader(*f.data, tpl->Label(), f.path, &inner, true);
                        f.component->VisitFields(reader);
                        reader.Finish();
                    }
                    fields.swap(rest);
                    if (j.contains("name"))
                        obj->name = name;
                }
            }
        }
    }
    // Reached without a template, and also when the template is missing or failed. The data below
    // is applied on top: with a template, absent keys keep its values, and components and children
    // are added to those it brought.
    if (!obj) {
        obj = world.CreateObject(name, scene);
        if (parent)
            obj->SetParent(parent, false);
    }
    if (created)
        created->push_back(obj);
    // For a template instance, this registers its root with the outer file. A duplicate keeps the
    // first owner: if two objects claim id 7, both are built, but references to 7 reach the first.
    if (auto id = j.find("id"); id != j.end()) {
        if (id->is_number_integer()) {
            int64_t v = id->get<int64_t>();
            if (resolver->byId.count(v))
                Log::Error(label + ": " + path + ".id: duplicate id " + std::to_string(v));
            else
                resolver->byId[v] = obj;
        } else {
            Log::Error(label + ": " + path + ".id: expected a number");
        }
    }
    if (auto v = j.find("tag"); v != j.end()) {
        if (v->is_string())
            obj->tag = v->get<std::string>();
        else
            Log::Error(label + ": " + path + ".tag: expected a string");
    }
    if (auto v = j.find("layer"); v != j.end()) {
        if (v->is_number_integer() && v->get<int>() >= 0 && v->get<int>() < 32)
            obj->layer = v->get<int>();
        else
            Log::Error(label + ": " + path + ".layer: expected a layer number 0..31");
    }
    if (auto v = j.find("active"); v != j.end()) {
        if (v->is_boolean())
            obj->SetActive(v->get<bool>());
        else
            Log::Error(label + ": " + path + ".active: expected a boolean");
    }
    auto readVec3 = [&](const char* key, Vec3 value, void (Transform::*set)(const Vec3&)) {
        auto v = j.find(key);
        if (v == j.end())
            return;
        if (ReadVec3(*v, value))
            (obj->transform.*set)(value);
        else
            Log::Error(label + ": " + path + "." + key + ": expected [x, y, z]");
    };
    readVec3("position", obj->transform.LocalPosition(), &Transform::SetLocalPosition);
    if (auto v = j.find("rotation"); v != j.end()) {
        Vec3 e{};
        // Four entries are a quaternion in x, y, z, w order, the form WriteTree writes, so clones
        // avoid a detour through Euler angles. Two or three are Euler degrees.
        if (v->is_array() && v->size() == 4 && (*v)[0].is_number())
            obj->transform.SetLocalRotation(Quat{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()});
        else if (ReadVec3(*v, e))
            obj->transform.SetLocalRotation(Quat::Euler(e));
        else
            Log::Error(label + ": " + path + ".rotation: expected Euler degrees [x, y, z]");
    }
    readVec3("scale", obj->transform.LocalScale(), &Transform::SetLocalScale);

    if (auto comps = j.find("components"); comps != j.end()) {
        if (!comps->is_array()) {
            Log::Error(label + ": " + path + ".components: expected an array");
        } else {
            for (size_t i = 0; i < comps->size(); ++i) {
                const json& c = (*comps)[i];
                std::string cpath = path + (path.empty() ? "" : ".") + "components[" + std::to_string(i) + "]";
                auto type = c.is_object() ? c.find("$type") : c.end();
                if (!c.is_object() || type == c.end() || !type->is_string()) {
                    Log::Error(label + ": " + cpath + ": a component needs \"$type\"");
                    continue;
                }
                std::string typeName = type->get<std::string>();
                auto made = TypeRegistry::Instance().CreateAs<Component>(typeName);
                if (!made) {
                    Log::Error(label + ": " + cpath + ": unknown component type \"" + typeName + "\"");
                    continue;
                }
                Component* raw = made.get();
                obj->AttachComponent(std::move(made));
                // The entry points at c inside j, not at a copy. Its path reads like
                // children[0].components[1](TypeName).
                fields.push_back(PendingFields{raw, &c, cpath + "(" + typeName + ")"});
            }
        }
    }
    if (auto kids = j.find("children"); kids != j.end()) {
        if (!kids->is_array()) {
            Log::Error(label + ": " + path + ".children: expected an array");
        } else {
            for (size_t i = 0; i < kids->size(); ++i)
                Build((*kids)[i], path + (path.empty() ? "" : ".") + "children[" + std::to_string(i) + "]", scene, obj, depth + 1);
        }
    }
    return obj;
}

// Second pass, run after the last Build call, when the resolver knows the ids. An object's own
// components are visited before those of its children.
void ReadFields(std::vector<PendingFields>& fields, const std::string& label, ObjectRefResolver* resolver)
{
    for (auto& f : fields) {
        Detail::JsonFieldReader reader(*f.data, label, f.path, resolver, true);
        f.component->VisitFields(reader);
        reader.Finish();
    }
}

/// Writes a live object tree as data with ids local to the tree.
json WriteTree(Object& o, BuildResolver& resolver, int64_t& nextId)
{
    json j = json::object();
    // Ids are given depth first, parent before children: with children A and B, where A has one
    // child, the root gets 1, A 2, A's child 3 and B 4.
    int64_t id = nextId++;
    resolver.byId[id] = &o;
    j["id"] = id;
    j["name"] = o.name;
    j["tag"] = o.tag;
    j["layer"] = o.layer;
    j["active"] = o.ActiveSelf();
    auto& t = o.transform;
    j["position"] = json::array({t.LocalPosition().x, t.LocalPosition().y, t.LocalPosition().z});
    j["rotation"] = json::array({t.LocalRotation().x, t.LocalRotation().y, t.LocalRotation().z, t.LocalRotation().w});
    j["scale"] = json::array({t.LocalScale().x, t.LocalScale().y, t.LocalScale().z});
    j["children"] = json::array();
    for (Object* c : o.Children())
        if (!c->IsDestroyed())
            j["children"].push_back(WriteTree(*c, resolver, nextId));
    return j;
}

// Runs after WriteTree has numbered the whole tree, so a reference to a live object inside it is
// written as a local id, even when that object comes later.
void WriteComponents(Object& o, json& j, BuildResolver& resolver)
{
    j["components"] = json::array();
    for (auto& c : o.Components()) {
        if (c->IsDestroyed())
            continue;
        Detail::JsonFieldWriter writer(&resolver);
        c->VisitFields(writer);
        json cj = writer.Result();
        cj["$type"] = std::string(c->TypeName());
        j["components"].push_back(std::move(cj));
    }
    // Counts live children only, matching the array WriteTree made: with the second of three
    // destroyed, the third pairs with children[1]. Both loops must skip the same children.
    size_t i = 0;
    for (Object* c : o.Children())
        if (!c->IsDestroyed())
            WriteComponents(*c, j["children"][i++], resolver);
}

} // namespace

// objectJson must point to an nlohmann json value, since the cast cannot check it, and must stay
// alive until the return. With wake false the caller has to wake the tree itself, as Instantiate
// does after placing it.
Object* World::BuildFromData(const void* objectJson, std::string_view label, Scene* scene, Object* parent, bool wake,
                             std::vector<Object*>* created)
{
    BuildResolver resolver;
    ++buildDepth;
    Builder b{*this, std::string(label), &resolver, {}, created, {}};
    Object* root = b.Build(*static_cast<const json*>(objectJson), "", scene, parent, 0);
    ReadFields(b.fields, b.label, &resolver);
    --buildDepth;
    if (root && wake)
        WakeObjectTree(*root);
    return root;
}

Scene* World::LoadSceneFromText(std::string_view text, std::string_view label, LoadSceneMode mode, std::string sceneName)
{
    std::string why;
    // Parsed before anything is destroyed, so a malformed file leaves the current scenes as they
    // were.
    json j = Detail::ParseJsonObject(text, why);
    if (j.is_discarded()) {
        Log::Error(std::string(label) + ": not a valid scene file: " + why);
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // Roots are gathered first, so destruction does not run inside the walk over objects.
        // Destroying one may end another, hence the second check.
        std::vector<Object*> roots;
        for (auto& o : objects)
            if (!o->IsDestroyed() && !o->persistent && !o->parent)
                roots.push_back(o.get());
        for (Object* r : roots)
            if (!r->IsDestroyed())
                DestroyNow(*r);
        for (auto& s : scenes)
            if (s->isLoaded)
                s->isLoaded = false;
        activeScene = nullptr;
    }
    Scene* scene = CreateScene(sceneName.empty() ? std::string(label) : sceneName);
    Scene* oldActive = activeScene;
    if (mode == LoadSceneMode::Single || !activeScene)
        activeScene = scene;

    // A name key is accepted but not read: the scene is called by sceneName, or by label when that
    // is empty.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "name" && (it.key().empty() || it.key()[0] != '$'))
            Log::Warning(std::string(label) + ": " + it.key() + ": unknown field");

    std::vector<Object*> roots;
    BuildResolver resolver;
    ++buildDepth;
    Builder b{*this, std::string(label), &resolver, {}, nullptr, {}};
    if (auto objs = j.find("objects"); objs != j.end()) {
        if (!objs->is_array()) {
            Log::Error(std::string(label) + ": objects: expected an array");
        } else {
            for (size_t i = 0; i < objs->size(); ++i)
                if (Object* o = b.Build((*objs)[i], "objects[" + std::to_string(i) + "]", scene, nullptr, 0))
                    roots.push_back(o);
        }
    }
    ReadFields(b.fields, b.label, &resolver);
    --buildDepth;

    if (activeScene != oldActive) {
        // Runs on a copy, so a callback that adds or removes callbacks does not upset the loop.
        auto cbs = callbacks;
        for (auto& cb : cbs)
            if (cb.activeChanged)
                cb.activeChanged(oldActive, activeScene);
    }
    // Waking starts once all roots are built and their fields read, so a component can reach
    // objects in other roots. A callback or an earlier wake may already have destroyed a root.
    for (Object* r : roots)
        if (!r->IsDestroyed())
            WakeObjectTree(*r);
    auto cbs = callbacks;
    for (auto& cb : cbs)
        if (cb.loaded)
            cb.loaded(*scene, mode);
    return scene;
}

// Dry run of a scene load: builds the objects and reads their fields so that problems get logged,
// then destroys them without waking them. True means the text parsed; errors in single objects do
// not change the result.
bool World::CheckSceneText(std::string_view text, std::string_view label)
{
    std::string why;
    json j = Detail::ParseJsonObject(text, why);
    if (j.is_discarded()) {
        Log::Error(std::string(label) + ": not a valid scene file: " + why);
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "name" && (it.key().empty() || it.key()[0] != '$'))
            Log::Warning(std::string(label) + ": " + it.key() + ": unknown field");
    Scene* scene = CreateScene("(check)");
    std::vector<Object*> roots;
    BuildResolver resolver;
    ++buildDepth;
    Builder b{*this, std::string(label), &resolver, {}, nullptr, {}};
    if (auto objs = j.find("objects"); objs != j.end()) {
        if (!objs->is_array())
            Log::Error(std::string(label) + ": objects: expected an array");
        else
            for (size_t i = 0; i < objs->size(); ++i)
                if (Object* o = b.Build((*objs)[i], "objects[" + std::to_string(i) + "]", scene, nullptr, 0))
                    roots.push_back(o);
    }
    ReadFields(b.fields, b.label, &resolver);
    --buildDepth;
    for (Object* r : roots)
        if (!r->IsDestroyed())
            DestroyNow(*r);
    scene->isLoaded = false;
    return true;
}

// The same dry run for one template, built in the active scene. False means an empty template or a
// root that could not be built; other problems show only in the log.
bool World::CheckTemplate(const ObjectTemplate& original)
{
    if (!original.Json())
        return false;
    ++buildDepth;
    BuildResolver resolver;
    Builder b{*this, original.Label(), &resolver, {}, nullptr, {}};
    Object* root = b.Build(*static_cast<const json*>(original.Json()), "", activeScene, nullptr, 0);
    ReadFields(b.fields, b.label, &resolver);
    --buildDepth;
    if (root)
        DestroyNow(*root);
    return root != nullptr;
}

// Tests the index, the presence of the text and its JSON syntax without building objects. With
// three scenes listed, 0 to 2 can pass and 3 fails.
bool World::CanLoadScene(int buildIndex, std::string* why) const
{
    auto fail = [&](std::string text) {
        if (why)
            *why = std::move(text);
        return false;
    };
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.size()))
        return fail("build number " + std::to_string(buildIndex) + " is not in the build list (project.json: scenes)");
    const std::string& name = buildList[static_cast<size_t>(buildIndex)];
    const std::string file = "scenes/" + name + ".scene.json";
    // A set sceneSource replaces resources, with no fallback between them. ApplyLoad chooses the
    // same way, so both consult the same source.
    std::optional<std::string> text = sceneSource ? sceneSource(name) : resources->LoadSceneText(name);
    if (!text)
        return fail(file + " is missing");
    std::string parseError;
    if (Detail::ParseJsonObject(*text, parseError).is_discarded())
        return fail(file + ": not a valid scene file: " + parseError);
    return true;
}

void World::ApplyLoad(PendingLoad& load)
{
    std::optional<std::string> text;
    if (sceneSource)
        text = sceneSource(load.name);
    else
        text = resources->LoadSceneText(load.name);
    if (!text) {
        Log::Error("Scene '" + load.name + "' has no data to load");
        // Failure also ends the operation with isDone and progress 1, so code polling it does not
        // wait forever; failed tells the outcomes apart.
        load.op->failed = true;
        load.op->isDone = true;
        load.op->progress = 1;
        return;
    }
    Scene* s = LoadSceneFromText(*text, "scenes/" + load.name + ".scene.json", load.mode, load.name);
    if (s)
        s->buildIndex = load.buildIndex;
    load.op->progress = 1;
    load.op->isDone = true;
    load.op->failed = s == nullptr;
}

Object* World::Instantiate(const ObjectTemplate& original, std::optional<Vec3> position, std::optional<Quat> rotation, Object* parent)
{
    if (!original.Json()) {
        Log::Error("Cannot instantiate an empty template");
        return nullptr;
    }
    // Built without waking, so the name and placement set below are in place when components wake.
    Object* root = BuildFromData(original.Json(), original.Label(), parent ? parent->GetScene() : activeScene, parent, false, nullptr);
    if (!root)
        return nullptr;
    root->name += "(Clone)";
    if (position)
        root->transform.SetPosition(*position);
    if (rotation)
        root->transform.SetRotation(*rotation);
    WakeObjectTree(*root);
    return root;
}

Object* World::InstantiateTemplate(std::string_view name, std::optional<Vec3> position, std::optional<Quat> rotation, Object* parent)
{
    auto tpl = resources->LoadTemplate(name, false);
    if (!tpl) {
        Log::Warning("No template named \"" + std::string(name) + "\" to instantiate");
        return nullptr;
    }
    return Instantiate(*tpl, position, rotation, parent);
}

Object* World::Instantiate(const Object& original, std::optional<Vec3> position, std::optional<Quat> rotation, Object* parent)
{
    if (original.IsDestroyed())
        return nullptr;
    Object& src = const_cast<Object&>(original);
    BuildResolver writeRefs;
    int64_t nextId = 1;
    json tree = WriteTree(src, writeRefs, nextId);
    WriteComponents(src, tree, writeRefs);
    // Rebuild with the same numbering; references outside the copied tree keep pointing at the originals.
    BuildResolver readRefs;
    // Index i must mean the same object in both resolvers, so a written 1000000000 reads back as
    // external[0]. byId is not copied: Build fills it with the new objects, so references inside
    // the tree lead to the clones.
    readRefs.external = writeRefs.external;
    ++buildDepth;
    Builder b{*this, "clone of " + original.name, &readRefs, {}, nullptr, {}};
    Object* root = b.Build(tree, "", parent ? parent->GetScene() : activeScene, parent, 0);
    // The queue points into tree, so tree must still be alive here.
    ReadFields(b.fields, b.label, &readRefs);
    --buildDepth;
    if (!root)
        return nullptr;
    root->name = original.name + "(Clone)";
    // Without a parent, the copied local position would lose the offset of the original's parent,
    // so the world pose is used: local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0)
    // gives a clone at (11, 0, 0). With a parent, the copied local values stay unless position or
    // rotation is given.
    if (!parent) {
        root->transform.SetLocalPosition(original.transform.GetPosition());
        root->transform.SetLocalRotation(original.transform.GetRotation());
    }
    if (position)
        root->transform.SetPosition(*position);
    if (rotation)
        root->transform.SetRotation(*rotation);
    WakeObjectTree(*root);
    return root;
}

} // namespace Engine
