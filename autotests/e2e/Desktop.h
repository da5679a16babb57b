// Desktop: the mouse, the keyboard and the windows of an X display (the
// suite's VirtualDisplay), through xdotool; how an end-to-end test drives
// the real program.
#pragma once

#include "ChildProcess.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using WindowId = unsigned long;

// The mouse, the keyboard and the windows of one display.
class Desktop {
public:
    explicit Desktop(std::string display) : display_(std::move(display)) {}
    const std::string& display() const { return display_; }

    // The visible top-level window of pid whose title is exactly title.
    // Gives up when the process ends or timeout passes.
    std::optional<WindowId> waitForWindow(ChildProcess& owner, const std::string& title,
                                          std::chrono::milliseconds timeout) const;
    std::string windowTitle(WindowId window) const;
    // Width and height in pixels.
    std::pair<int, int> windowSize(WindowId window) const;

    // x, y: pixels from the window's top-left corner; button 3 is the right one.
    void click(WindowId window, int x, int y, int button = 1) const;
    // Gives window the keyboard focus, then presses each key (xdotool names,
    // e.g. "Return", "ctrl+a").
    void press(WindowId window, const std::vector<std::string>& keys) const;
    // Presses keys wherever the keyboard goes now, such as an open menu.
    void pressHere(const std::vector<std::string>& keys) const;
    void type(WindowId window, const std::string& text) const;
    // Gives each character of text beyond ASCII (UTF-8) a key of its own
    // for the rest of the session, before it is typed: xdotool binds such a
    // character only for the moment of its key press, and a program that
    // reads the changed key map after the press sees no character.
    void bindKeys(const std::string& text) const;
    // What a window manager sends when the close box is clicked.
    void requestClose(WindowId window) const;

private:
    CommandResult xdotool(std::vector<std::string> arguments) const;

    std::string display_;
};

// The title as an anchored POSIX extended expression that matches it alone.
std::string exactTitlePattern(const std::string& title);
