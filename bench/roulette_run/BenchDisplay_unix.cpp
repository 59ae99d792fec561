/*
 * Settles the Qt platform from the environment and, on an X display without a window manager, can
 * run openbox for as long as the object needs it. The constructor probes the root window through
 * xprop, spawns openbox if nothing answers, and repeats the probe until openbox has taken the
 * screen. The process id it keeps decides whether stop(), also called by the destructor, has
 * anything to end.
 */
#include "BenchDisplay.h"

#include <QtGlobal>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWindowManagerStartMs = 10000;
constexpr int kWindowManagerStopMs = 5000;

// Whether a window manager names itself on the display's root window.
bool isManaged(const std::string& display)
{
    // The two-second limit keeps an unresponsive display from blocking the probe; a timeout or a
    // missing xprop prints no "window id" and so counts as unmanaged.
    const std::string probe = "timeout 2 xprop -display " + display + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null";
    FILE* out = popen(probe.c_str(), "r");
    if (out == nullptr)
        return false;
    char line[256] = {};
    const bool named = std::fgets(line, sizeof line, out) != nullptr && std::strstr(line, "window id") != nullptr;
    pclose(out);
    return named;
}

// Ends the process with SIGTERM, or with SIGKILL when it has not ended within
// kWindowManagerStopMs, and collects it.
void endProcess(pid_t pid)
{
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowManagerStopMs);
    int status = 0;
    // With WNOHANG, 0 means still running; the process id (now collected) or -1 for an error ends
    // the loop.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// openbox on the display; its process id once it has taken the screen (it names
// itself on the root window) within kWindowManagerStartMs, else -1.
pid_t startOpenbox(const std::string& display)
{
    const std::string displayEnv = "DISPLAY=" + display;
    std::vector<std::string> env{displayEnv, "PATH=/usr/bin:/bin"};
    if (const char* home = std::getenv("HOME"))
        env.push_back(std::string("HOME=") + home);
    // These pointers refer into the strings of env, so env must not change or go away before the
    // spawn.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char program[] = "openbox";
    char noSession[] = "--sm-disable";
    char* argv[] = {program, noSession, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The order matters: standard output already goes to /dev/null here, so standard error follows
    // it there.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowManagerStartMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (isManaged(display))
            return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Also reached when openbox exited early, since the loop watches only the display; this
    // collects it. A slow probe can carry the wait up to about two seconds past the deadline.
    endProcess(pid);
    return -1;
}

}  // namespace

// QT_QPA_PLATFORM, when set, chooses; otherwise the X server DISPLAY names (xcb),
// and offscreen without one.
BenchDisplay::BenchDisplay(Manager manager)
    : m_platformNote(QStringLiteral("as QT_QPA_PLATFORM says")), m_managerNote(QStringLiteral("none"))
{
    // A platform chosen from outside also means no window manager is started, even for
    // Manager::Own.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_platformNote = QStringLiteral("no DISPLAY: offscreen, which sends no pixels anywhere");
        return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    m_platformNote = QStringLiteral("X server %1").arg(display);
    if (manager != Manager::Own)
        return;
    const std::string name = display.toStdString();
    if (isManaged(name)) {
        m_managerNote = QStringLiteral("the display's own");
        return;
    }
    m_managerProcess = startOpenbox(name);
    m_managerNote = m_managerProcess > 0 ? QStringLiteral("openbox")
                                         : QStringLiteral("none (openbox missing or did not start)");
}

BenchDisplay::~BenchDisplay()
{
    stop();
}

void BenchDisplay::stop()
{
    if (m_managerProcess <= 0)
        return;
    endProcess(static_cast<pid_t>(m_managerProcess));
    // Makes a second call, such as the destructor's after an explicit stop(), do nothing instead
    // of signalling an id the system may have reused.
    m_managerProcess = -1;
}

QString BenchDisplay::tuningNote(bool tuned, bool sharedMemory)
{
    return QStringLiteral("%1; X shared memory %2")
        .arg(tuned ? QStringLiteral("as the program's") : QStringLiteral("none"),
             sharedMemory ? QStringLiteral("allowed") : QStringLiteral("not used"));
}
