/*
 * Raises token events for gaps in a line and builds rich-text tag strings.
 */
#include "framework/dialogue/SpeechTypes.h"

#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"

namespace Vask {

void SpeechGap::CallEvent(Char* speaker, int lineID) const
{
    if (tokenKey.empty())
        return;
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnSpeechToken(speaker, lineID, tokenKey, tokenValue);
}

// A name with '=' must end in it: "size=" gives "<size=", left open for the value, and "</size>".
RichTextTag::RichTextTag(const std::string& name)
{
    usesParameters = name.find('=') != std::string::npos;
    if (usesParameters) {
        openTag = "<" + name;
        closeTag = "</" + name.substr(0, name.size() - 1) + ">";
    } else {
        openTag = "<" + name + ">";
        closeTag = "</" + name + ">";
    }
}

} // namespace Vask
