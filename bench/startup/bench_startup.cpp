// Start-up cost of the program against a minimal Qt Widgets program.
//
// Both run on the X server that DISPLAY names (a private Xvfb: start the benchmark
// through bench/run_with_xserver.py), under /usr/bin/time -v. They print
// nothing, so everything is measured from outside by watching the X server:
//   box   time from spawning the process to the mapping of its message box;
//   main  time from the Return key that closes the box to the mapping of the
//         main window. The key is pressed through the X server's test extension
//         on the bench's own connection, after the box has been shown for a dwell
//         time a reader needs at least; its time is taken just before the request
//         leaves, and the map's when its notification arrives, so the figure can
//         only come out too long, never too short (an outside key tool's end,
//         seen after the window, once made it negative);
//   peak  the maximum resident set size that /usr/bin/time reports once the
//         main window has been shown, idled briefly and been closed.
// "Mapped" is when the X server makes the window viewable, which is when the
// program shows it. Runs alternate between the two programs after one warm-up
// run of each; the figures are medians with minimum and maximum.
//
// Usage: bench_startup [--runs N] [--dwell MS] [--program PATH] [--baseline PATH]

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kStepTimeout = 30s;   // any one step of a run
constexpr auto kIdleAfterShow = 500ms;
constexpr int kDefaultDwellMs = 500;  // nobody reads a maxim and presses OK faster
constexpr int kDefaultRuns = 10;
constexpr char kBoxTitle[] = "今回の格言";
constexpr char kProgramMainTitle[] = "ぽるかな　－SORUVEKA当選番号予想ソフト－";
constexpr char kBaselineMainTitle[] = "startup baseline";

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), envp.data());
    if (failed != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

// The child's exit status once it has ended, without waiting.
std::optional<int> reaped(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
        return status;
    return std::nullopt;
}

void killAndReap(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

struct Mapped {
    xcb_window_t window = 0;
    std::string title;
    Clock::time_point at;
};

// One connection to the X server that records every top-level window mapped,
// with the moment its notification arrived.
class MapWatch {
public:
    explicit MapWatch(const std::string& display)
    {
        m_c = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_c))
            throw std::runtime_error("cannot connect to " + display);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        m_netWmName = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        m_protocols = atom("WM_PROTOCOLS");
        m_delete = atom("WM_DELETE_WINDOW");
        m_returnKey = keycodeOf(kReturnKeysym);
        xcb_test_get_version_reply_t* xtest =
            xcb_test_get_version_reply(m_c, xcb_test_get_version(m_c, 2, 2), nullptr);
        const bool haveTest = xtest != nullptr;
        std::free(xtest);
        if (!haveTest || m_returnKey == 0)
            throw std::runtime_error("the X server has no test extension or no Return key");
        xcb_flush(m_c);
    }
    ~MapWatch() { xcb_disconnect(m_c); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // Reads what the server has sent, waiting at most `timeout` for the first event.
    void pump(std::chrono::milliseconds timeout)
    {
        pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(timeout.count()));
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            const auto at = Clock::now();
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (map->event == m_root && !map->override_redirect)
                    m_seen.push_back(Mapped{map->window, title(map->window), at});
            }
            std::free(event);
        }
        if (xcb_connection_has_error(m_c))
            throw std::runtime_error("lost the X server");
    }

    // The first window titled `title` mapped since the last forget().
    std::optional<Mapped> find(const std::string& title) const
    {
        for (const Mapped& m : m_seen)
            if (m.title == title)
                return m;
        return std::nullopt;
    }

    void forget() { m_seen.clear(); }

    void focus(xcb_window_t window)
    {
        xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }

    // Presses and releases Return in the focused window, as a keyboard would, and
    // returns the moment just before the press left for the server.
    Clock::time_point pressReturn()
    {
        // The focus is the server's before the key: a round trip settles it.
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        const auto at = Clock::now();
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, m_returnKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, m_returnKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_c);
        return at;
    }

    // Asks the window to close, as a window manager's close box does.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_protocols;
        message.data.data32[0] = m_delete;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(m_c);
    }

private:
    static constexpr xcb_keysym_t kReturnKeysym = 0xff0d;

    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        const auto cookie = xcb_get_keyboard_mapping(m_c, setup->min_keycode, static_cast<uint8_t>(count));
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(m_c, cookie, nullptr);
        xcb_keycode_t found = 0;
        if (reply) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            const int perCode = reply->keysyms_per_keycode;
            for (int k = 0; k < count && found == 0; ++k)
                for (int j = 0; j < perCode; ++j)
                    if (syms[k * perCode + j] == keysym) {
                        found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
                        break;
                    }
            std::free(reply);
        }
        return found;
    }

    xcb_atom_t atom(const char* name)
    {
        const auto cookie = xcb_intern_atom(m_c, 0, static_cast<uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_c, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    std::string property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
    {
        const auto cookie = xcb_get_property(m_c, 0, window, property, type, 0, 1024);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_c, cookie, nullptr);
        std::string value;
        if (reply) {
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            std::free(reply);
        }
        return value;
    }

    std::string title(xcb_window_t window)
    {
        std::string title = property(window, m_netWmName, m_utf8);
        return title.empty() ? property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : title;
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_netWmName = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_delete = XCB_ATOM_NONE;
    xcb_keycode_t m_returnKey = 0;
    std::vector<Mapped> m_seen;
};

struct Program {
    std::string label;
    std::string exe;
    std::string mainTitle;
};

struct Sample {
    double boxMs = 0;
    double mainMs = 0;
    double peakMiB = 0;
};

class Bench {
public:
    Bench(std::string display, std::filesystem::path work)
        : m_display(std::move(display)), m_work(std::move(work)), m_watch(m_display)
    {
        const auto runtime = m_work / "runtime";
        std::filesystem::create_directories(runtime);
        chmod(runtime.c_str(), 0700);
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            if (name != "DISPLAY" && name != "QT_QPA_PLATFORM" && name != "XDG_RUNTIME_DIR" &&
                name != "XDG_DATA_HOME" && name != "XDG_CONFIG_HOME")
                m_env.push_back(entry);
        }
        m_env.push_back("DISPLAY=" + m_display);
        m_env.push_back("QT_QPA_PLATFORM=xcb");
        m_env.push_back("XDG_RUNTIME_DIR=" + runtime.string());
        m_env.push_back("XDG_DATA_HOME=" + (m_work / "data").string());
        m_env.push_back("XDG_CONFIG_HOME=" + (m_work / "config").string());
    }

    void setDwell(std::chrono::milliseconds dwell) { m_dwell = dwell; }

    Sample run(const Program& program)
    {
        const std::string timeLog = (m_work / "time.log").string();
        std::filesystem::remove(timeLog);
        m_watch.forget();

        const auto start = Clock::now();
        const pid_t pid = spawn({"/usr/bin/time", "-v", "-o", timeLog, program.exe}, m_env);
        try {
            const Mapped box = waitFor(kBoxTitle, pid);
            const auto pressAt = box.at + m_dwell;
            while (Clock::now() < pressAt)
                m_watch.pump(1ms);
            m_watch.focus(box.window);
            const Clock::time_point keySent = m_watch.pressReturn();
            std::optional<Mapped> main;
            const auto deadline = Clock::now() + kStepTimeout;
            while (!main) {
                if (Clock::now() > deadline)
                    throw std::runtime_error(program.label + ": no main window after the box's OK");
                m_watch.pump(1ms);
                main = m_watch.find(program.mainTitle);
                if (reaped(pid))
                    throw std::runtime_error(program.label + " ended early");
            }

            // Let it paint and settle, then close it as a user would.
            const auto idleUntil = Clock::now() + kIdleAfterShow;
            while (Clock::now() < idleUntil)
                m_watch.pump(10ms);
            m_watch.close(main->window);
            const auto exitDeadline = Clock::now() + kStepTimeout;
            std::optional<int> status;
            while (!(status = reaped(pid))) {
                if (Clock::now() > exitDeadline)
                    throw std::runtime_error(program.label + " did not end when its window was closed");
                m_watch.pump(5ms);
            }
            return Sample{ms(box.at - start), ms(main->at - keySent), peakMiB(timeLog)};
        } catch (...) {
            killAndReap(pid);
            throw;
        }
    }

private:
    Mapped waitFor(const std::string& title, pid_t pid)
    {
        const auto deadline = Clock::now() + kStepTimeout;
        for (;;) {
            m_watch.pump(1ms);
            if (auto found = m_watch.find(title))
                return *found;
            if (reaped(pid))
                throw std::runtime_error("the program ended before showing \"" + title + "\"");
            if (Clock::now() > deadline)
                throw std::runtime_error("no window \"" + title + "\"");
        }
    }

    static double peakMiB(const std::string& timeLog)
    {
        std::ifstream in(timeLog);
        std::string line;
        const std::string key = "Maximum resident set size (kbytes):";
        while (std::getline(in, line)) {
            const auto at = line.find(key);
            if (at != std::string::npos)
                return std::stod(line.substr(at + key.size())) / 1024.0;
        }
        throw std::runtime_error("no peak memory in " + timeLog);
    }

    std::string m_display;
    std::filesystem::path m_work;
    MapWatch m_watch;
    std::vector<std::string> m_env;
    std::chrono::milliseconds m_dwell{kDefaultDwellMs};
};

struct Stats {
    double median = 0, min = 0, max = 0;
};

Stats summarise(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return Stats{median, v.front(), v.back()};
}

std::string cell(const Stats& s, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f (%.*f-%.*f)", decimals, s.median, decimals, s.min, decimals, s.max);
    return text;
}

}  // namespace

int main(int argc, char* argv[])
{
    int runs = kDefaultRuns;
    int dwellMs = kDefaultDwellMs;
    Program program{"soruveka", SORUVEKA_EXE, kProgramMainTitle};
    Program baseline{"baseline", BASELINE_EXE, kBaselineMainTitle};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--dwell")
            dwellMs = std::max(0, std::atoi(argv[i + 1]));
        else if (option == "--program")
            program.exe = argv[i + 1];
        else if (option == "--baseline")
            baseline.exe = argv[i + 1];
    }

    const auto work = std::filesystem::temp_directory_path() / ("bench_startup." + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    int rc = 0;
    try {
        const char* displayVariable = std::getenv("DISPLAY");
        const std::string display = displayVariable ? displayVariable : "";
        if (display.empty())
            throw std::runtime_error("no X server: DISPLAY is not set (bench/run_with_xserver.py gives one)");
        Bench bench(display, work);
        bench.setDwell(std::chrono::milliseconds(dwellMs));
        bench.run(baseline);
        bench.run(program);
        std::vector<Sample> base, prog;
        for (int r = 0; r < runs; ++r) {
            base.push_back(bench.run(baseline));
            prog.push_back(bench.run(program));
        }

        auto column = [](const std::vector<Sample>& samples, double Sample::*field) {
            std::vector<double> v;
            for (const Sample& s : samples)
                v.push_back(s.*field);
            return summarise(v);
        };
        struct Row {
            const char* name;
            double Sample::*field;
            int decimals;
        };
        const Row rows[] = {
            {"start -> maxim box shown (ms)", &Sample::boxMs, 1},
            {"OK -> main window shown (ms)", &Sample::mainMs, 1},
            {"peak memory (MiB)", &Sample::peakMiB, 1},
        };
        std::printf("startup: %d runs each after one warm-up, on X server %s, OK pressed %d ms after the box showed;"
                    " median (min-max)\n",
                    runs, display.c_str(), dwellMs);
        std::printf("%-30s %-24s %-24s %6s  %s\n", "", "baseline", "soruveka", "ratio", "goal <= 1.20");
        for (const Row& row : rows) {
            const Stats b = column(base, row.field);
            const Stats p = column(prog, row.field);
            const double ratio = p.median / b.median;
            std::printf("%-30s %-24s %-24s %6.2f  %s\n", row.name, cell(b, row.decimals).c_str(),
                        cell(p, row.decimals).c_str(), ratio, ratio <= 1.2 ? "met" : "MISSED");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        rc = 1;
    }
    std::filesystem::remove_all(work);
    return rc;
}
