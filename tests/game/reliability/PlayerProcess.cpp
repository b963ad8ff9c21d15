#include "tests/game/reliability/PlayerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <fstream>
#include <sstream>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Reliability {

namespace {

namespace fs = std::filesystem;

// The child's exit status when this system does not let it be traced.
constexpr int kCannotTrace = 78;

// The kernel's answer to PTRACE_GET_SYSCALL_INFO, declared here so the test does not depend on how new the C
// library's headers are.
constexpr int kGetSyscallInfo = 0x420e;
constexpr uint8_t kInfoEntry = 1;
constexpr uint8_t kInfoExit = 2;
constexpr uint8_t kInfoSeccomp = 3;
struct SyscallInfo {
    uint8_t op;
    uint8_t pad[3];
    uint32_t arch;
    uint64_t instructionPointer;
    uint64_t stackPointer;
    union {
        struct {
            uint64_t nr;
            uint64_t args[6];
        } entry;
        struct {
            int64_t rval;
            uint8_t isError;
        } exit;
    };
};

const uint64_t kFileCalls[] = {
    SYS_openat, SYS_write, SYS_fsync, SYS_fdatasync, SYS_close, SYS_unlinkat, SYS_ftruncate,
#ifdef SYS_renameat2
    SYS_renameat2,
#endif
#ifdef SYS_ftruncate64
    SYS_ftruncate64,
#endif
#ifdef SYS_open
    SYS_open,
#endif
#ifdef SYS_rename
    SYS_rename,
#endif
#ifdef SYS_renameat
    SYS_renameat,
#endif
#ifdef SYS_unlink
    SYS_unlink,
#endif
};

// The filter matches call numbers of this build's own system-call table only; on an architecture not named here
// (0) the child reports that it cannot be traced and the kill tests skip.
#if defined(__x86_64__) && !defined(__ILP32__)
constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
constexpr uint32_t kArch = AUDIT_ARCH_I386;
#elif defined(__aarch64__) && defined(__AARCH64EL__)
constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#elif defined(__arm__) && defined(__ARMEL__)
constexpr uint32_t kArch = AUDIT_ARCH_ARM;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr uint32_t kArch = AUDIT_ARCH_RISCV64;
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr uint32_t kArch = AUDIT_ARCH_PPC64LE;
#elif defined(__s390x__)
constexpr uint32_t kArch = AUDIT_ARCH_S390X;
#elif defined(__loongarch64) && defined(AUDIT_ARCH_LOONGARCH64)
constexpr uint32_t kArch = AUDIT_ARCH_LOONGARCH64;
#else
constexpr uint32_t kArch = 0;
#endif

/// In the child: only file-changing calls stop for the tracer; the thousands of reads and stats of loading the
/// content run at full speed.
void StopOnlyAtFileCalls()
{
    if (kArch == 0)
        std::_Exit(kCannotTrace);
    std::vector<sock_filter> program;
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (uint64_t nr : kFileCalls)
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(nr), 0, 1)),
            program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0)
        std::_Exit(kCannotTrace);
}

bool ChangesFiles(uint64_t nr)
{
    for (uint64_t call : kFileCalls)
        if (call == nr)
            return true;
    return false;
}

/// The path an open call names, read from the traced player's memory.
std::string OpenedPath(pid_t pid, const SyscallInfo& info)
{
    uint64_t address = info.entry.args[1];
#ifdef SYS_open
    if (info.entry.nr == SYS_open)
        address = info.entry.args[0];
#endif
    char buffer[4096] = {};
    iovec local{buffer, sizeof buffer - 1};
    iovec remote{reinterpret_cast<void*>(address), sizeof buffer - 1};
    if (process_vm_readv(pid, &local, 1, &remote, 1, 0) < 0)
        return {};
    return std::string(buffer, strnlen(buffer, sizeof buffer - 1));
}

/// An open call that may write (reading the save at a load does not arm the kill).
bool IsOpenForWriting(const SyscallInfo& info)
{
    uint64_t flags = info.entry.args[2];
#ifdef SYS_open
    if (info.entry.nr == SYS_open)
        flags = info.entry.args[1];
    else
#endif
    if (info.entry.nr != SYS_openat)
        return false;
    return (flags & (O_WRONLY | O_RDWR)) != 0;
}

std::vector<char*> Argv(const std::vector<std::string>& args, std::vector<std::string>& storage)
{
    storage.clear();
    storage.push_back(PlayerPath());
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    return argv;
}

/// Forks the player with its output into `output`; the child runs `inChild` and, when traced, stops at exec.
pid_t Spawn(const std::vector<std::string>& args, int output, bool traced, const std::function<void()>& inChild)
{
    std::vector<std::string> storage;
    std::vector<char*> argv = Argv(args, storage);
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (output >= 0) {
        dup2(output, 1);
        dup2(output, 2);
        close(output);
    }
    if (traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
        std::_Exit(kCannotTrace);
    if (inChild)
        inChild();
    execv(argv[0], argv.data());
    std::_Exit(127);
}

void Finish(int status, PlayerResult& result)
{
    if (WIFEXITED(status)) {
        result.exited = true;
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
}

std::string LogPath()
{
    static int runs = 0;
    return (fs::temp_directory_path() / ("storyloom-player-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".log")).string();
}

} // namespace

const std::string& PlayerPath()
{
    static const std::string path = STORYLOOM_PLAYER;
    return path;
}

const std::string& DemoContent()
{
    static const std::string path = std::string(STORYLOOM_SOURCE_DIR) + "/content/demo";
    return path;
}

TempFolder::TempFolder()
{
    std::string pattern = (fs::temp_directory_path() / "storyloom-reliability-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()))
        path = buffer.data();
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // Tests may leave it read-only.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

PlayerResult RunPlayer(const std::vector<std::string>& args, const std::function<void()>& inChild)
{
    PlayerResult result;
    // A pipe, not a file: a file-size limit set in the child must not cut its messages short.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return result;
    pid_t pid = Spawn(args, pipeEnds[1], false, [&] {
        close(pipeEnds[0]);
        if (inChild)
            inChild();
    });
    close(pipeEnds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            result.output.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    close(pipeEnds[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        Finish(status, result);
    return result;
}

PlayerResult RunPlayerKilledAt(const std::vector<std::string>& args, const KillPoint& point)
{
    PlayerResult result;
    std::string log = LogPath();
    int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = Spawn(args, output, true, StopOnlyAtFileCalls);
    close(output);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
        Finish(status, result);
        result.traceRefused = result.exited && result.exitCode == kCannotTrace;
        result.output = ReadText(log);
        return result;
    }
    // The player dies with the test; it stops at the file calls its filter names, and once more at the end of
    // the call it is to be killed after.
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACESECCOMP | PTRACE_O_EXITKILL);
    bool armed = false;
    int counted = -1;
    bool toExit = false;
    int deliver = 0;
    for (;;) {
        long request = toExit ? PTRACE_SYSCALL : PTRACE_CONT;
        if (ptrace(static_cast<__ptrace_request>(request), pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(deliver))) != 0)
            break;
        deliver = 0;
        if (waitpid(pid, &status, 0) != pid)
            break;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            Finish(status, result);
            break;
        }
        if (!WIFSTOPPED(status))
            continue;
        int signal = WSTOPSIG(status);
        bool seccompStop = signal == SIGTRAP && (status >> 16) == PTRACE_EVENT_SECCOMP;
        if (!seccompStop && signal != (SIGTRAP | 0x80)) {
            deliver = signal == SIGTRAP ? 0 : signal;
            continue;
        }
        SyscallInfo info{};
        if (ptrace(static_cast<__ptrace_request>(kGetSyscallInfo), pid, reinterpret_cast<void*>(sizeof info), &info) <= 0)
            continue;
        bool kill = false;
        if (info.op == kInfoSeccomp || info.op == kInfoEntry) {
            if (!armed && IsOpenForWriting(info) && OpenedPath(pid, info).rfind(point.armingPrefix, 0) == 0)
                armed = true;
            if (armed && ChangesFiles(info.entry.nr) && ++counted == point.index) {
                kill = !point.afterCall;
                toExit = point.afterCall;
            }
        } else if (info.op == kInfoExit && toExit) {
            kill = true;
        }
        if (kill) {
            ::kill(pid, SIGKILL);
            result.killedAtPoint = true;
            waitpid(pid, &status, 0);
            Finish(status, result);
            break;
        }
    }
    result.output = ReadText(log);
    std::remove(log.c_str());
    return result;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace Reliability
