#pragma once
// The platform session: the GUI application (Qt underneath), the text rasterizer and the
// desktop backend behind the window layer, alive for as long as the object lives. main() of
// the program and of every test program that needs a real desktop makes one.
// The application is named from the resource table's version block when one is set.

class PlatformSession {
public:
    PlatformSession(int& argc, char** argv);
    ~PlatformSession();
    PlatformSession(const PlatformSession&) = delete;
    PlatformSession& operator=(const PlatformSession&) = delete;

    // Handles pending window events (and, with a wait, those arriving within `waitMs`).
    static void ProcessEvents(int waitMs = 0);
};
