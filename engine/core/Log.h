#pragma once
// Engine log: levels, sinks and a hook for game code. The engine adds nothing to the text.
#include <string>
#include <string_view>
#include <vector>
#include <functional>
#include <memory>
#include <cstdio>

namespace Engine {

class Object;

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    const Object* context = nullptr; ///< Valid only while the entry is delivered; sinks must not keep it.
    std::string contextName;         ///< Name of the context object at the time of logging ("" for none).
};

/// Receives every entry at or above its own minimum level.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

/// Writes to stdout (information) and stderr (warnings and errors).
class ConsoleLogSink : public LogSink {
public:
    void Write(const LogEntry& entry) override;
};

/// Appends to a file, one entry per line (with its level), flushed per entry so a crash keeps the log.
class FileLogSink : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    bool IsOpen() const { return file != nullptr; }
    void Write(const LogEntry& entry) override;
private:
    std::FILE* file = nullptr;
};

/// Keeps every entry in order, for tests.
class CaptureLogSink : public LogSink {
public:
    std::vector<LogEntry> entries;
    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    /// True when some entry of the given level contains the text.
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { entries.clear(); }
};

class Log {
public:
    static void Info(std::string_view text, const Object* context = nullptr) { Write(LogLevel::Info, text, context); }
    static void Warning(std::string_view text, const Object* context = nullptr) { Write(LogLevel::Warning, text, context); }
    static void Error(std::string_view text, const Object* context = nullptr) { Write(LogLevel::Error, text, context); }
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    /// Sinks are shared; a sink stays registered until removed. The console sink is on by default.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void SetConsoleEnabled(bool on);
    /// Entries below this level are dropped before any formatting.
    static void SetMinimumLevel(LogLevel level);
    /// While on, a warning or error with the text of one already written since it was switched on is dropped
    /// (a fault in shared data is told once, not once per place that reads it).
    static void SetDropRepeats(bool on);

    /// Game code's hook: (message, stack trace or "", "Log" / "Warning" / "Error").
    using Hook = std::function<void(const std::string&, const std::string&, const std::string&)>;
    static void SetHook(Hook hook);
};

/// Adds a capture sink for the lifetime of the guard; console output is muted meanwhile.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    CaptureLogSink& operator*() { return *sink; }
    CaptureLogSink* operator->() { return sink.get(); }
private:
    std::shared_ptr<CaptureLogSink> sink;
};

} // namespace Engine
