#pragma once
// Hooks for components that take part in saving: on the save system's object (ISave) or the options
// object (ISaveOptions).

namespace Vask {

class ISave {
public:
    virtual ~ISave() = default;
    /// At the start of each save.
    virtual void PreSave() = 0;
    /// After each load.
    virtual void PostLoad() = 0;
};

class ISaveOptions {
public:
    virtual ~ISaveOptions() = default;
    /// After each options write.
    virtual void PreSaveOptions() = 0;
    /// At the start of each options load.
    virtual void PostLoadOptions() = 0;
};

} // namespace Vask
