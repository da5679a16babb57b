/*
 * Carries out Desktop's actions by running xdotool against the desktop's display and parsing its
 * text output for window ids, titles and geometry; any failed input action throws
 * std::runtime_error with xdotool's output. Two actions open their own Xlib connection and close
 * it again: bindKeys gives spare keycodes Unicode keysyms, and requestClose sends the close-box
 * message. bindKeys has to run before non-ASCII text is typed, so that the program already sees
 * the new key map.
 */
#include "Desktop.h"

#include <X11/Xlib.h>

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

using Clock = std::chrono::steady_clock;

// Puts a backslash before each extended-expression metacharacter and anchors both ends, so "a.b"
// becomes "^a\.b$". The c != '\0' test is needed because strchr also finds the terminating null.
std::string exactTitlePattern(const std::string& title)
{
    std::string pattern = "^";
    for (const char c : title) {
        if (std::strchr(".[]{}()\\*+?^$|", c) && c != '\0')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

CommandResult Desktop::xdotool(std::vector<std::string> arguments) const
{
    arguments.insert(arguments.begin(), "xdotool");
    // Every xdotool run is limited to 10 s and gets DISPLAY set to this desktop's display.
    return runCommand(arguments, {{"DISPLAY", display_}}, 10s);
}

std::optional<WindowId> Desktop::waitForWindow(ChildProcess& owner, const std::string& title,
                                               std::chrono::milliseconds timeout) const
{
    const auto deadline = Clock::now() + timeout;
    // Polls every 100 ms and gives up early once the owning process has ended.
    while (owner.running() && Clock::now() < deadline) {
        const CommandResult found = xdotool({"search", "--all", "--onlyvisible", "--pid", std::to_string(owner.pid()),
                                             "--name", exactTitlePattern(title)});
        std::istringstream lines(found.out);
        std::string line;
        // Takes the first line made only of digits as the window id and skips any other line; a
        // failed search reads nothing and polling goes on.
        while (found.succeeded() && std::getline(lines, line))
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                return std::stoul(line);
        std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
}

std::string Desktop::windowTitle(WindowId window) const
{
    // One trailing newline from xdotool's output is removed.
    std::string name = xdotool({"getwindowname", std::to_string(window)}).out;
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

std::pair<int, int> Desktop::windowSize(WindowId window) const
{
    const CommandResult geometry = xdotool({"getwindowgeometry", "--shell", std::to_string(window)});
    std::istringstream lines(geometry.out);
    std::string line;
    // A value stays -1 when its line is missing from the output, as after a failed xdotool run.
    int width = -1, height = -1;
    while (std::getline(lines, line)) {
        // The --shell output has lines such as "WIDTH=640", so the number starts right after the
        // prefix.
        if (line.starts_with("WIDTH="))
            width = std::stoi(line.substr(6));
        else if (line.starts_with("HEIGHT="))
            height = std::stoi(line.substr(7));
    }
    return {width, height};
}

void Desktop::click(WindowId window, int x, int y, int button) const
{
    const CommandResult done = xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x),
                                        std::to_string(y), "click", std::to_string(button)});
    if (!done.succeeded())
        throw std::runtime_error("xdotool could not click: " + done.out);
}

// Without a window manager nobody hands out the focus, so the test gives it
// to the window itself, in the same xdotool run as the keys that follow.
void Desktop::press(WindowId window, const std::vector<std::string>& keys) const
{
    std::vector<std::string> arguments{"windowfocus", std::to_string(window), "key", "--delay", "50"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    const CommandResult done = xdotool(arguments);
    if (!done.succeeded())
        throw std::runtime_error("xdotool could not press keys: " + done.out);
}

void Desktop::pressHere(const std::vector<std::string>& keys) const
{
    std::vector<std::string> arguments{"key", "--delay", "100"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    const CommandResult done = xdotool(arguments);
    if (!done.succeeded())
        throw std::runtime_error("xdotool could not press keys: " + done.out);
}

void Desktop::type(WindowId window, const std::string& text) const
{
    const CommandResult done = xdotool({"windowfocus", std::to_string(window), "type", "--delay", "20", text});
    if (!done.succeeded())
        throw std::runtime_error("xdotool could not type: " + done.out);
}

void Desktop::bindKeys(const std::string& text) const
{
    Display* connection = XOpenDisplay(display_.c_str());
    if (!connection)
        throw std::runtime_error("cannot connect to " + display_);
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(connection, &first, &last);
    // The map holds perKey keysyms for each keycode, one row per keycode starting at first.
    KeySym* map = XGetKeyboardMapping(connection, KeyCode(first), last - first + 1, &perKey);
    const auto spare = [&](int keycode) {
        for (int i = 0; i < perKey; ++i)
            if (map[(keycode - first) * perKey + i] != NoSymbol)
                return false;
        return true;
    };
    // Searches downward from the highest keycode, so successive characters take successive spare
    // keycodes below it.
    int keycode = last;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The sequence length comes from the lead byte: below 0x80 one byte, below 0xE0 two, below
        // 0xF0 three, else four. For lead 0xC3 the length is 2 and the mask is 0x3F >> 1 = 0x1F.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        unsigned long code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // A sequence cut short at the end of text is decoded from only the bytes present.
        for (int i = 1; i < length && at + std::size_t(i) < text.size(); ++i)
            code = code << 6 | (static_cast<unsigned char>(text[at + std::size_t(i)]) & 0x3F);
        at += std::size_t(length);
        // ASCII characters already have keys and are skipped.
        if (code < 0x80)
            continue;
        while (keycode >= first && !spare(keycode))
            --keycode;
        // With no spare keycode left, the remaining characters stay unbound and no error is
        // raised.
        if (keycode < first)
            break;
        KeySym symbol = 0x01000000 | code;  // a Unicode character's keysym
        XChangeKeyboardMapping(connection, keycode, 1, &symbol, 1);
        // Marks the keycode as taken, so the next search passes over it.
        map[(keycode - first) * perKey] = symbol;
    }
    XFree(map);
    // Flushes the mapping changes to the server before the connection closes.
    XSync(connection, False);
    XCloseDisplay(connection);
    // Time for the programs on the display to read the new key map.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// The client message a window manager sends on a click of the close box;
// xdotool's windowclose destroys the window instead, which skips the
// program's close handling altogether.
void Desktop::requestClose(WindowId window) const
{
    Display* connection = XOpenDisplay(display_.c_str());
    if (!connection)
        throw std::runtime_error("cannot connect to " + display_);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no propagation and an empty mask, the event goes to the client that created the window.
    const Status sent = XSendEvent(connection, window, False, NoEventMask, &event);
    XSync(connection, False);
    XCloseDisplay(connection);
    if (!sent)
        throw std::runtime_error("the close request could not be sent");
}
