/*
 * Finds out whether a display answers by connecting to it: through xcb for X11, through a plain
 * socket for Wayland. The constructor takes the platform from its argument, else from
 * QT_QPA_PLATFORM, else tries both kinds, and stops at the first success. A working X11 connection
 * is kept in the object until the destructor closes it, while the Wayland socket is closed
 * straight after the test.
 */
#include "startup/DisplayCheck.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

constexpr char16_t kMissingMessage[] =
    u"ぽるかなを起動できません。このプログラムにはグラフィカルなディスプレイ（X11 または Wayland）が必要ですが、"
    u"接続できるディスプレイがありません。\n"
    u"Soruveka cannot start: it needs a graphical display (X11 or Wayland), and none could be opened.\n";
constexpr char16_t kDefaultWaylandDisplay[] = u"wayland-0";

bool isX11(const QString& platform) { return platform == QStringLiteral("xcb"); }
bool isWayland(const QString& platform) { return platform.startsWith(QStringLiteral("wayland")); }

// Whether the X server of `display` accepts a connection; the connection made is
// kept in `held`, and a second probe reuses it.
bool x11Reachable(const QString& display, void*& held)
{
    if (held != nullptr)
        return true;
    if (display.isEmpty())
        return false;
    // The same connection the platform makes, authorisation included.
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    // xcb_connect returns a connection object even on failure, never null, so the error has to be
    // asked for and the failed object still released.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    held = connection;
    return true;
}

bool waylandReachable(const QProcessEnvironment& environment)
{
    QString name = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (name.isEmpty())
        name = QString::fromUtf16(kDefaultWaylandDisplay);
    QString path = name;
    // An absolute name is used as it is; otherwise "wayland-0" with a runtime folder of
    // /run/user/1000 gives /run/user/1000/wayland-0.
    if (!QDir::isAbsolutePath(name)) {
        const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
        if (runtime.isEmpty())
            return false;
        path = QDir(runtime).filePath(name);
    }
    const QByteArray socketPath = QFile::encodeName(path);
    sockaddr_un address{};
    // A path that exactly fills sun_path is refused as well, since the zeroed address must keep
    // one byte to end the string.
    if (socketPath.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), static_cast<std::size_t>(socketPath.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reachable = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return reachable;
}

}  // namespace

DisplayCheck::DisplayCheck(const QString& platform, const QString& display, const QProcessEnvironment& environment)
{
    const QString x11Display = display.isEmpty() ? environment.value(QStringLiteral("DISPLAY")) : display;
    QString chosen = platform;
    if (chosen.isEmpty())
        chosen = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (chosen.isEmpty()) {
        m_result = x11Reachable(x11Display, m_connection) || waylandReachable(environment) ? Result::Reachable : Result::Missing;
        return;
    }
    // Qt tries the platforms of a list in turn and starts on the first that works.
    for (const QString& name : chosen.split(u';', Qt::SkipEmptyParts)) {
        const QString plugin = name.section(u':', 0, 0);  // "vnc:size=800x600"
        // A platform other than these two passes without a probe: with no X server,
        // "xcb;offscreen" fails on its first name and is reachable by its second. When no name
        // passes, m_result keeps its initial Missing.
        if (isX11(plugin) ? x11Reachable(x11Display, m_connection) : isWayland(plugin) ? waylandReachable(environment) : true) {
            m_result = Result::Reachable;
            return;
        }
    }
}

DisplayCheck::~DisplayCheck()
{
    if (m_connection != nullptr)
        xcb_disconnect(static_cast<xcb_connection_t*>(m_connection));
}

QString DisplayCheck::missingMessage()
{
    return QString::fromUtf16(kMissingMessage);
}
