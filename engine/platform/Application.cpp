/*
 * Keeps one process-wide record of opened addresses, quit requests, the platform and the backend's
 * handlers, and passes requests on to those handlers. An address is checked first, then recorded,
 * then given to the handler, so the record also holds addresses the handler failed to open. The
 * folder queries keep nothing here and ask the current world each time.
 */
#include "engine/platform/Application.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <cctype>

namespace Engine {

namespace {

struct ApplicationState {
    std::vector<std::string> openedUrls;
    int quitRequests = 0;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::function<bool(const std::string&)> urlHandler;
    std::function<void()> quitHandler;
};

// Made on first use and shared by all callers, whichever world is current.
ApplicationState& State()
{
    static ApplicationState state;
    return state;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    // Only the text is lowered, so the prefix must be given in lower case. The cast matters
    // because tolower is undefined for negative char values.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

bool Application::IsOpenableUrl(std::string_view url)
{
    size_t rest = 0;
    if (StartsWithIgnoreCase(url, "https://"))
        rest = 8;
    else if (StartsWithIgnoreCase(url, "http://"))
        rest = 7;
    else
        return false;
    for (char c : url) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Rejects space and the control characters below it, plus delete (0x7f). Bytes from 0x80
        // up pass, so UTF-8 text is accepted.
        if (u < 0x21 || u == 0x7f)
            return false;
    }
    // A host must follow the scheme.
    const std::string_view after = url.substr(rest);
    // A third slash, a query or a fragment right after the scheme means the host is empty.
    return !after.empty() && after[0] != '/' && after[0] != '?' && after[0] != '#';
}

bool Application::OpenURL(std::string_view url)
{
    if (!IsOpenableUrl(url)) {
        Log::Warning("Refusing to open '" + std::string(url) + "': only http and https addresses can be opened");
        return false;
    }
    ApplicationState& s = State();
    s.openedUrls.emplace_back(url);
    if (s.urlHandler)
        return s.urlHandler(std::string(url));
    // With no handler, an accepted address counts as opened.
    return true;
}

void Application::Quit()
{
    ApplicationState& s = State();
    // Counted before the handler runs, so the handler already sees QuitRequested as true.
    ++s.quitRequests;
    if (s.quitHandler)
        s.quitHandler();
}

std::string Application::PersistentDataPath()
{
    if (World* w = World::Current()) {
        const std::string path = w->GetFileSystem().PersistentDataPath();
        // An empty path from the world's file system falls through to the default folder, just as
        // having no world does.
        if (!path.empty())
            return path;
    }
    return DiskFileSystem::DefaultDataPath();
}

std::string Application::DataPath()
{
    World* w = World::Current();
    return w ? w->GetResources().ContentRoot() : std::string();
}

RuntimePlatform Application::Platform()
{
    return State().platform;
}

bool Application::IsMobilePlatform()
{
    const RuntimePlatform p = State().platform;
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhone;
}

void Application::SetPlatform(RuntimePlatform platform)
{
    State().platform = platform;
}

void Application::SetUrlHandler(std::function<bool(const std::string&)> handler)
{
    // An empty function removes the handler, which brings back record-only behaviour.
    State().urlHandler = std::move(handler);
}

void Application::SetQuitHandler(std::function<void()> handler)
{
    State().quitHandler = std::move(handler);
}

const std::vector<std::string>& Application::OpenedUrls()
{
    return State().openedUrls;
}

int Application::QuitRequestCount()
{
    return State().quitRequests;
}

void Application::Reset()
{
    // The state is assigned in place, so a reference from OpenedUrls stays valid but now sees an
    // empty list.
    State() = ApplicationState{};
}

} // namespace Engine
