// DisplayCheck: a program started where it cannot reach a graphical desktop
// (a text console, a remote shell without X forwarding, a service) says so in
// one plain line on stderr, in the operator's language, and ends with status
// 1, instead of the toolkit's warnings and its abort with advice to reinstall.
//
//   expectDisplay(name);                 // before the QApplication
//   QApplication application(argc, argv);
//   displayReached();                    // once it stands
#pragma once

#include <string>

// Ends the program at once when no display is set for it (neither DISPLAY
// nor WAYLAND_DISPLAY, and no platform chosen in QT_QPA_PLATFORM); otherwise
// holds the toolkit's messages until displayReached(), and ends the program
// the same way if the toolkit finds no display to open.
void expectDisplay(const std::string& programName);

// Passes the toolkit's held messages on, as they would have been shown.
void displayReached();
