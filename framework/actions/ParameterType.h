#pragma once

namespace Vask {

/// Kind of value an action-list parameter holds. Values are stored in data.
enum class ParameterType {
    SceneObject = 0,
    InventoryItem = 1,
    GlobalVariable = 2,
    LocalVariable = 3,
    String = 4,
    Float = 5,
    Integer = 6,
    Boolean = 7,
    AssetObject = 8,
    Vector3 = 9,
};

/// Whether a SceneObject value names a template or an object in the scene.
enum class SceneObjectParameterReferences { ReferenceTemplate = 0, ReferenceSceneInstance = 1 };

enum class BoolValue { False = 0, True = 1 };

/// True for the types whose value lives in intValue.
inline bool IsIntegerBased(ParameterType t)
{
    return t == ParameterType::SceneObject || t == ParameterType::InventoryItem || t == ParameterType::GlobalVariable ||
           t == ParameterType::LocalVariable || t == ParameterType::Integer || t == ParameterType::Boolean;
}

} // namespace Vask
