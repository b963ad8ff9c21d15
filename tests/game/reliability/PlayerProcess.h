#pragma once
// Runs the real storyloom player as a child process: plainly, under limits set in the child before it starts,
// or traced so that it can be killed with SIGKILL at an exact system call of a save.
#include <functional>
#include <string>
#include <vector>

namespace Reliability {

/// The storyloom player built with these tests.
const std::string& PlayerPath();
/// The shipped demo content.
const std::string& DemoContent();

/// A fresh empty folder under the temp folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path; }
    /// Path + "/" + name.
    std::string operator/(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

struct PlayerResult {
    bool exited = false;     ///< ended by itself (not by a signal)
    int exitCode = -1;       ///< when exited
    int signal = 0;          ///< the signal that ended it, when not exited
    std::string output;      ///< stdout and stderr together
    bool killedAtPoint = false; ///< traced runs: the kill point was reached and SIGKILL sent
    bool traceRefused = false;  ///< traced runs: the system does not let a test trace its child
};

/// Runs `storyloom ARGS` to its end. `inChild` runs in the child just before exec (limits, dropped rights).
PlayerResult RunPlayer(const std::vector<std::string>& args, const std::function<void()>& inChild = {});

/// Where a traced run is killed: at the entry (before it runs) or the exit (after it ran) of the `index`-th
/// file-changing system call (open, write, flush, close, rename, unlink, truncate) counted from the first open
/// for writing of a path that starts with `armingPrefix`.
struct KillPoint {
    std::string armingPrefix;
    int index = 0;
    bool afterCall = false;
};

/// Runs `storyloom ARGS` traced and sends SIGKILL at the kill point; when the player ends before it,
/// killedAtPoint is false.
PlayerResult RunPlayerKilledAt(const std::vector<std::string>& args, const KillPoint& point);

/// The whole text of a file, or "" when there is none.
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

} // namespace Reliability
