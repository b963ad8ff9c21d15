#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// A set of dialogue options; opening it sets the state DialogOptions.
class Conversation : public Engine::Component {
    ENGINE_TYPE(Conversation)
public:
    /// Opens the conversation.
    virtual void Interact();
    int TimesOpened() const { return timesOpened; }

private:
    int timesOpened = 0;
};

} // namespace Vask
