/*
 * Delivers each log entry to the console, the registered sinks and one optional hook, all kept in
 * a single process-wide state. Log::Write settles under the mutex whether an entry is a dropped
 * repeat and who receives it, then releases the mutex and delivers in the order console, sinks,
 * hook. ScopedLogCapture builds on the same state: it registers a sink of its own and raises a
 * mute count until it is destroyed.
 */
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    std::shared_ptr<ConsoleLogSink> console = std::make_shared<ConsoleLogSink>();
    bool consoleEnabled = true;
    // A count, not a flag, so captures can nest: with two live guards it is 2, and the console
    // speaks again only at 0. It is separate from consoleEnabled, so an ending capture does not
    // turn on a console that was switched off.
    int consoleMutes = 0;
    LogLevel minimum = LogLevel::Info;
    Log::Hook hook;
    bool inHook = false;
    /// While dropping repeats: the warnings and errors already written.
    bool dropRepeats = false;
    std::set<std::string> written;
};

LogState& State()
{
    // Built on first use, so logging from another file's static initialiser finds it ready.
    static LogState state;
    return state;
}

const char* LevelWord(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "Log";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    }
    return "Log";
}

} // namespace

void ConsoleLogSink::Write(const LogEntry& entry)
{
    std::FILE* out = entry.level == LogLevel::Info ? stdout : stderr;
    const char* prefix = entry.level == LogLevel::Info ? "" : (entry.level == LogLevel::Warning ? "warning: " : "error: ");
    std::fprintf(out, "%s%s\n", prefix, entry.text.c_str());
    std::fflush(out);
}

FileLogSink::FileLogSink(const std::string& path) : file(std::fopen(path.c_str(), "a")) {}
FileLogSink::~FileLogSink()
{
    if (file)
        std::fclose(file);
}
void FileLogSink::Write(const LogEntry& entry)
{
    // A path that could not be opened leaves a null file, and entries are then dropped silently.
    if (!file)
        return;
    std::fprintf(file, "[%s] %s\n", LevelWord(entry.level), entry.text.c_str());
    std::fflush(file);
}

bool CaptureLogSink::Contains(std::string_view text, LogLevel level) const
{
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(text) != std::string::npos;
    });
}
bool CaptureLogSink::Contains(std::string_view text) const
{
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; });
}
size_t CaptureLogSink::Count(LogLevel level) const
{
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void Log::Write(LogLevel level, std::string_view text, const Object* context)
{
    LogState& s = State();
    if (level < s.minimum)
        return;
    // The context's name is copied, so a sink that stores the entry can still tell the object's
    // name after the object is gone.
    LogEntry entry{level, std::string(text), context, context ? context->name : std::string()};
    std::vector<std::shared_ptr<LogSink>> sinks;
    Hook hook;
    bool console;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // The insert is itself the test: a text already in the set stops here. The level is not
        // part of the key, so an error worded like an earlier warning is dropped too.
        if (s.dropRepeats && level != LogLevel::Info && !s.written.insert(entry.text).second)
            return;
        // The copied pointers keep a sink alive through delivery even if it is removed meanwhile.
        // Delivering without the lock also lets a receiver call back into Log, which would
        // deadlock on this non-recursive mutex.
        sinks = s.sinks;
        hook = s.hook;
        console = s.consoleEnabled && s.consoleMutes == 0;
    }
    if (console)
        s.console->Write(entry);
    for (auto& sink : sinks)
        sink->Write(entry);
    if (hook && !s.inHook) {
        // A hook that logs must not recurse into itself.
        s.inHook = true;
        hook(entry.text, "", LevelWord(level));
        s.inHook = false;
    }
}

void Log::SetDropRepeats(bool on)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().dropRepeats = on;
    State().written.clear();
}

void Log::AddSink(std::shared_ptr<LogSink> sink)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    auto& v = State().sinks;
    // Erases each registration of the sink, so one added twice is gone after one call.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::SetConsoleEnabled(bool on)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().consoleEnabled = on;
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }

void Log::SetHook(Hook hook)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().hook = std::move(hook);
}

ScopedLogCapture::ScopedLogCapture() : sink(std::make_shared<CaptureLogSink>())
{
    // AddSink takes the same mutex, so it must return before the lock below is taken.
    Log::AddSink(sink);
    std::lock_guard<std::mutex> lock(State().mutex);
    ++State().consoleMutes;
}

ScopedLogCapture::~ScopedLogCapture()
{
    Log::RemoveSink(sink);
    std::lock_guard<std::mutex> lock(State().mutex);
    --State().consoleMutes;
}

} // namespace Engine
