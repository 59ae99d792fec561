#pragma once

#include <QString>

// Where the benchmark shows its window and what manages it there. Made before the
// application object: it names the windowing platform (QT_QPA_PLATFORM) where the
// choice is the benchmark's, and starts a window manager when asked to and none
// runs there yet. What it started ends with it, or with stop().
class BenchDisplay {
public:
    // Own: a window manager around the window, as on a desktop (openbox on X11, where
    // the display has none of its own); None: no window manager is started.
    enum class Manager { Own, None };

    explicit BenchDisplay(Manager manager);
    ~BenchDisplay();
    BenchDisplay(const BenchDisplay&) = delete;
    BenchDisplay& operator=(const BenchDisplay&) = delete;

    // Ends the window manager this object started, if it did.
    void stop();

    // For the output: where the window goes, and what manages it.
    QString platformNote() const { return m_platformNote; }
    QString managerNote() const { return m_managerNote; }

    // For the output: the platform tuning in force (the program's or none) and what
    // it changes on this platform.
    static QString tuningNote(bool tuned, bool sharedMemory);

private:
    QString m_platformNote;
    QString m_managerNote;
    long long m_managerProcess = -1;  // the process id of the window manager started here
};
