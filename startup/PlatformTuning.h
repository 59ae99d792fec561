#pragma once

// Settings of Qt's windowing platform chosen for this program's windows, in
// force while the application object connects to the display and taken back
// afterwards, so that programs started from this one inherit none of them. A
// setting the user made in the environment is left as it is.
//
// On X11 the program's windows send their pixels through the connection to the
// X server instead of through shared memory. The windows are small, and the main
// window redraws a few discs many times a second; through shared memory each of
// those frames first waits for a round trip to the server (Qt may not draw into
// memory the server could still be reading), through the connection it does not.
class PlatformTuning {
public:
    PlatformTuning();
    ~PlatformTuning();
    PlatformTuning(const PlatformTuning&) = delete;
    PlatformTuning& operator=(const PlatformTuning&) = delete;

    static constexpr char kNoSharedMemory[] = "QT_XCB_NO_MITSHM";

private:
    bool m_setNoSharedMemory = false;  // set by this object, so taken back by it
};
