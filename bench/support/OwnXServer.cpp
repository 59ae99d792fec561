#include "OwnXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The lock that x11_lib.sh takes around starting and stopping its servers.
constexpr const char* kLockPath = "/tmp/.soruveka-xvfb.lock";
// The descriptor on which Xvfb reports its display; high enough to be free.
constexpr int kDisplayFd = 3;
constexpr int kPipeFloor = 10;
constexpr auto kPollStep = std::chrono::milliseconds(20);

int msLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

// Holds the start lock for as long as it lives; holds nothing when the lock could
// not be had by the deadline (the server then starts all the same, as it would
// without the tests around).
class StartLock {
public:
    explicit StartLock(Clock::time_point deadline)
    {
        m_fd = open(kLockPath, O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return;
        while (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline) {
                close(m_fd);
                m_fd = -1;
                return;
            }
            std::this_thread::sleep_for(kPollStep);
        }
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;
    ~StartLock()
    {
        if (m_fd >= 0)
            close(m_fd);  // releases the lock
    }

private:
    int m_fd = -1;
};

}  // namespace

std::string OwnXServer::start()
{
    stop();
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStartMs);
    const StartLock lock(deadline);

    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const int readFd = fcntl(fds[0], F_DUPFD_CLOEXEC, kPipeFloor);
    const int writeFd = fcntl(fds[1], F_DUPFD_CLOEXEC, kPipeFloor);
    close(fds[0]);
    close(fds[1]);
    if (readFd < 0 || writeFd < 0) {
        if (readFd >= 0)
            close(readFd);
        if (writeFd >= 0)
            close(writeFd);
        return {};
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeFd, kDisplayFd);
    // It reports every display it finds taken.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> args{"Xvfb",   "-displayfd", std::to_string(kDisplayFd), "-noreset", "-screen", "0",
                                  "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(writeFd);
    if (spawned != 0) {
        m_pid = -1;
        close(readFd);
        return {};
    }

    std::string number;
    for (;;) {
        const int left = msLeft(deadline);
        if (left <= 0)
            break;
        pollfd p{readFd, POLLIN, 0};
        const int ready = poll(&p, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char c = 0;
        const ssize_t got = read(readFd, &c, 1);
        if (got <= 0 || c == '\n')
            break;
        number.push_back(c);
    }
    close(readFd);
    if (number.empty()) {
        stop();
        return {};
    }
    return ":" + number;
}

void OwnXServer::stop()
{
    if (m_pid <= 0)
        return;
    const StartLock lock(Clock::now() + std::chrono::milliseconds(kStopMs));
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStopMs);
    // A plain end lets it remove its socket and lock file.
    kill(m_pid, SIGTERM);
    while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    m_pid = -1;
}
