// WindowModel: the tester's one window without any toolkit. It holds every
// control the actions read and write, raises the window's seven events, runs
// the port-type switches, and is the one place where a failing action is
// reported (the failure rule). The Qt window only shows it and passes the
// operator's clicks and edits to it.
#pragma once

#include "Control.h"
#include "PortGuide.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

class WindowModel;

// One control of the window by its designer name: its state in the model and
// the model's event for a click on it. Views build their widgets from the
// layout and find each widget's state and click here.
struct ControlEntry {
    std::string_view name;
    Control WindowModel::*state = nullptr;   // nullptr: no state here (frames but Han, labels, the banner)
    void (WindowModel::*click)() = nullptr;  // nullptr: a click does nothing
};

class WindowModel {
public:
    using Action = std::function<void(WindowModel&)>;
    using ClickEvent = void (WindowModel::*)();  // e.g. &WindowModel::clickOption1

    WindowModel();

    // Controls, by their designer names.
    Control Option1, Option2;           // serial / parallel port, in Frame1
    Control Port, LPort, Speed;         // lists in Frame1
    Control Prin;                       // test print content, in Frame2
    Control Turn, Command3;             // repeat count and print test, in Frame4
    Control Command1;                   // open cash drawer, in Frame3
    Control Command5;                   // exit
    Control Han, Hand2, Hand;           // handshake frame and its two options

    // Where the other subsystems hook in. Until attached, an event does nothing.
    void attachLoad(Action action) { loadAction_ = std::move(action); }
    void attachCashDrawerTest(Action action) { cashDrawerAction_ = std::move(action); }
    void attachPrintTest(Action action) { printAction_ = std::move(action); }
    // The guide must outlive the model; its descriptions become the port
    // controls' tooltips from start-up on.
    void attachPortGuide(const PortGuide* guide) { portGuide_ = guide; }

    // The failure handler shows a failure and ends the program with status 1;
    // the exit handler ends it with status 0; the change observer redraws.
    void setFailureHandler(std::function<void(const std::string&)> handler) { onFailure_ = std::move(handler); }
    void setExitHandler(std::function<void()> handler) { onExit_ = std::move(handler); }
    void setChangeObserver(std::function<void()> observer) { onChange_ = std::move(observer); }
    // The notice handler shows a message and the program goes on: a port
    // name that could not be connected is the operator's to retry.
    void setNoticeHandler(std::function<void(const std::string&)> handler) { onNotice_ = std::move(handler); }

    // The seven events.
    void load();
    void clickOption1();
    void clickOption2();
    void clickCommand1();
    void clickCommand3();
    void clickCommand5();
    void changeSpeedText();

    // What the operator does besides raising events.
    void editText(Control& list, const std::string& text);
    void clickHand();     // RTS/CTS handshake
    void clickHand2();    // no handshake
    void closeWindow();   // the close box: as Command5
    // The pointer rests on a port control (Port, LPort, Option1, Option2):
    // where its name leads is worked out again for its tooltip, since a
    // port may have come or gone since the text last changed.
    void pointerRestsOn(const Control& control);

    // The context menu of Port (serial) or LPort, and what it does. A
    // network printer is given by host and port. A connection that fails is
    // reported to the notice handler, not by the failure rule.
    ConnectMenu connectMenu(const Control& list) const;
    void connectPort(const Control& list, const std::string& target);
    void connectNetworkPrinter(const Control& list, const std::string& host, int port);

    // Every control that holds state or takes clicks, once.
    static std::span<const ControlEntry> controls();
    // The entry of a designer name; nullptr for a name that is not in it.
    static const ControlEntry* entry(std::string_view name);
    // A control by its designer name; nullptr for a name that holds no state
    // here (frames other than Han, labels, the banner).
    Control* control(std::string_view name);

    bool unloaded() const { return unloaded_; }
    bool failed() const { return failed_; }

private:
    void switchToSerial();
    void switchToParallel();
    void pickHandshake(bool rtsCts);
    // failedTitle: the report's first line, such as "Print test failed.", in English.
    void runAction(const char* failedTitle, const Action& action);
    void unload();
    void changed();
    void describePort(PortList kind);  // the tooltips of Port and Option1, or of LPort and Option2
    PortList kindOf(const Control& list) const { return &list == &Port ? PortList::Serial : PortList::Parallel; }

    const PortGuide* portGuide_ = nullptr;
    Action loadAction_, cashDrawerAction_, printAction_;
    std::function<void(const std::string&)> onFailure_;
    std::function<void(const std::string&)> onNotice_;
    std::function<void()> onExit_;
    std::function<void()> onChange_;
    bool unloaded_ = false;
    bool failed_ = false;
};
