// The window model's port states, driven through its events alone.
#include "WindowLayout.h"
#include "WindowModel.h"
#include "RecordingPortGuide.h"
#include "TestRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using px9test::PrintTo;

// The pair of flags a control is expected to carry, compared one by one with the control's own
// shown and enabled fields.
struct Flags {
    bool shown, enabled;
};

// What the state table says the controls show in each port state.
struct ExpectedState {
    // port, speed and lport are checked against Port, Speed and LPort; commands holds one
    // expectation shared by Command1 and Command3.
    Flags port, speed, lport, commands;
    // One flag for all three handshake controls, the Han frame included, since they are enabled
    // and disabled together.
    bool handshakeEnabled;
    // Which of the two handshake options is selected; the rows always expect exactly one of them.
    bool hand2Selected, handSelected;
};

// A named sequence of events and the state it must end in; the name becomes the test's name
// through px9test::rowName.
struct StateCase {
    std::string name;
    // Each step drives the model through its public events only, in the order given.
    std::vector<std::function<void(WindowModel&)>> steps;
    ExpectedState expected;
};

// These wrappers let a row be written as a list of events, such as {load, serial, pickHand}.
void load(WindowModel& m) { m.load(); }
void serial(WindowModel& m) { m.clickOption1(); }
void parallel(WindowModel& m) { m.clickOption2(); }
void pickHand(WindowModel& m) { m.clickHand(); }

// No port type yet: everything hidden but the test buttons, which are shown and disabled; Speed is
// already enabled though still hidden; handshake is off with Hand2 selected.
constexpr ExpectedState kNone{{false, false}, {false, true}, {false, false}, {true, false}, false, true, false};
// Serial: Port and Speed shown and enabled, LPort hidden, test buttons enabled, handshake enabled
// with Hand2 selected.
constexpr ExpectedState kSerial{{true, true}, {true, true}, {false, false}, {true, true}, true, true, false};
// The same as kSerial except that Hand, not Hand2, is selected.
constexpr ExpectedState kSerialHand{{true, true}, {true, true}, {false, false}, {true, true}, true, false, true};
// Parallel: Port and Speed hidden and disabled (unlike kNone, where Speed stays enabled), LPort
// shown and enabled, handshake off with the selection back on Hand2.
constexpr ExpectedState kParallel{{false, false}, {false, false}, {true, true}, {true, true}, false, true, false};

// One instance per StateCase row; each row's steps run on a new WindowModel, so no state passes
// between rows.
class WindowStates : public testing::TestWithParam<StateCase> {};

TEST_P(WindowStates, ControlsShowTheState)
{
    // A new model per row, so each sequence starts from the design-time state, not from an earlier
    // row's clicks.
    WindowModel model;
    for (const auto& step : GetParam().steps)
        step(model);
    const ExpectedState& want = GetParam().expected;
    EXPECT_EQ(model.Port.shown, want.port.shown);
    EXPECT_EQ(model.Port.enabled, want.port.enabled);
    EXPECT_EQ(model.Speed.shown, want.speed.shown);
    EXPECT_EQ(model.Speed.enabled, want.speed.enabled);
    EXPECT_EQ(model.LPort.shown, want.lport.shown);
    EXPECT_EQ(model.LPort.enabled, want.lport.enabled);
    // Both test buttons are held to one expectation, so they must always change together.
    for (const Control* button : {&model.Command1, &model.Command3}) {
        EXPECT_EQ(button->shown, want.commands.shown);
        EXPECT_EQ(button->enabled, want.commands.enabled);
    }
    // Han is a frame, yet it is enabled and disabled with the two options it holds.
    for (const Control* control : {&model.Han, &model.Hand, &model.Hand2})
        EXPECT_EQ(control->enabled, want.handshakeEnabled);
    EXPECT_EQ(model.Hand2.selected, want.hand2Selected);
    EXPECT_EQ(model.Hand.selected, want.handSelected);
    // The exit button stays enabled in every state of the table.
    EXPECT_TRUE(model.Command5.enabled);
}

// Rows to read closely: a Hand choice survives a second serial click but not a trip through
// parallel, where the selection returns to Hand2; picking Hand before any port type leaves the
// model in kNone.
INSTANTIATE_TEST_SUITE_P(
    Sequences, WindowStates,
    testing::Values(
        StateCase{"AfterStartUp", {load}, kNone},
        StateCase{"Serial", {load, serial}, kSerial},
        StateCase{"SerialKeepsHandshakeChoice", {load, serial, pickHand}, kSerialHand},
        StateCase{"SerialAgainKeepsHand", {load, serial, pickHand, serial}, kSerialHand},
        StateCase{"Parallel", {load, parallel}, kParallel},
        StateCase{"ParallelDropsHandshake", {load, serial, pickHand, parallel}, kParallel},
        StateCase{"SerialAfterParallelHasNoHandshake", {load, serial, pickHand, parallel, serial}, kSerial},
        StateCase{"HandshakeCannotBePickedOutsideSerial", {load, pickHand}, kNone},
        StateCase{"ParallelTwice", {load, parallel, parallel}, kParallel}),
    px9test::rowName);

// Checks the values set at construction, before load runs; only the list sizes and ends are pinned
// for Turn.
TEST(WindowModel, ControlsAsDesigned)
{
    WindowModel model;
    EXPECT_EQ(model.Port.text, "COM1");
    EXPECT_EQ(model.Port.list, (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4"}));
    EXPECT_EQ(model.LPort.text, "LPT1");
    EXPECT_EQ(model.LPort.list, (std::vector<std::string>{"LPT1", "LPT2"}));
    EXPECT_EQ(model.Speed.text, "9600");
    EXPECT_EQ(model.Speed.list, (std::vector<std::string>{"9600", "19200"}));
    EXPECT_EQ(model.Prin.text, "Welcome for you to use our products");
    EXPECT_EQ(model.Prin.list,
              (std::vector<std::string>{"Welcom for you to use our product", "欢迎使用Kestrova有限公司打印机"}));
    // ASSERT, not EXPECT, so front() and back() below never run on an empty list.
    ASSERT_EQ(model.Turn.list.size(), 20u);
    EXPECT_EQ(model.Turn.text, "1");
    EXPECT_EQ(model.Turn.list.front(), "1");
    EXPECT_EQ(model.Turn.list.back(), "20");
    EXPECT_FALSE(model.Option1.selected);
    EXPECT_FALSE(model.Option2.selected);
    // Together with the start-up test below: construction leaves Speed disabled, and load enables
    // it.
    EXPECT_FALSE(model.Speed.enabled) << "Speed is enabled by start-up, not before";
}

// Option1 and Option2 behave as one group: selecting either clears the other.
TEST(WindowModel, OptionButtonsExcludeEachOther)
{
    WindowModel model;
    model.load();
    model.clickOption1();
    EXPECT_TRUE(model.Option1.selected);
    EXPECT_FALSE(model.Option2.selected);
    model.clickOption2();
    EXPECT_FALSE(model.Option1.selected);
    EXPECT_TRUE(model.Option2.selected);
}

TEST(WindowModel, StartUpRunsItsActionBeforeEnablingSpeed)
{
    WindowModel model;
    // Starts true so that an attached action that never runs leaves it true and the check below
    // fails.
    bool speedEnabledDuringLoad = true;
    model.attachLoad([&](WindowModel& m) { speedEnabledDuringLoad = m.Speed.enabled; });
    model.load();
    EXPECT_FALSE(speedEnabledDuringLoad);
    EXPECT_TRUE(model.Speed.enabled);
    // load enables Speed but does not show it; showing waits for a port type.
    EXPECT_FALSE(model.Speed.shown);
}

// Needs load and a serial click first, since Hand and Hand2 are enabled only in the serial state.
TEST(WindowModel, TheHandshakeOptionsExcludeEachOther)
{
    WindowModel model;
    model.load();
    model.clickOption1();
    model.clickHand();
    EXPECT_TRUE(model.Hand.selected);
    EXPECT_FALSE(model.Hand2.selected);
    model.clickHand2();
    EXPECT_FALSE(model.Hand.selected);
    EXPECT_TRUE(model.Hand2.selected);
}

// Every list, option and button the window lays out shows a control of the
// model; frames (but Han) and labels hold no state.
TEST(WindowModel, EveryInteractiveControlOfTheLayoutHasItsState)
{
    // Both layouts are checked against one model, so a control laid out in either build must be
    // known by name to the model.
    WindowModel model;
    for (const WindowLayout& layout : {px9tester9xLayout(), px9testerLayout()}) {
        for (const Placement& placement : layout.controls) {
            const bool interactive = placement.kind == ControlKind::List || placement.kind == ControlKind::Option
                                  || placement.kind == ControlKind::Button;
            // control(name) returns null for frames and labels; Han is the one frame it knows.
            EXPECT_EQ(model.control(placement.name) != nullptr, interactive || placement.name == "Han")
                << placement.name;
        }
    }
    // control() hands back the member itself, so a change made through it is a change to the
    // model.
    EXPECT_EQ(model.control("Hand"), &model.Hand);
    EXPECT_EQ(model.control("Turn"), &model.Turn);
}

// The control table is the one list of names: each entry is laid out in both
// builds, and exactly the options and buttons take a click.
TEST(WindowModel, EveryEntryOfTheControlTableIsLaidOutWithItsClick)
{
    for (const WindowLayout& layout : {px9tester9xLayout(), px9testerLayout()}) {
        // Every table entry must be found by layout.at in both builds, and its click is set
        // exactly when the placement is an option or a button.
        for (const ControlEntry& entry : WindowModel::controls()) {
            const Placement& placement = layout.at(entry.name);
            const bool clickable = placement.kind == ControlKind::Option || placement.kind == ControlKind::Button;
            EXPECT_EQ(entry.click != nullptr, clickable) << entry.name;
        }
    }
    WindowModel model;
    // Runs without load; after a parallel click Hand is disabled, so calling the Hand entry's
    // member-function click through .* leaves Hand2 selected.
    model.clickOption2();
    (model.*(WindowModel::entry("Hand")->click))();  // disabled for a parallel port: no change
    EXPECT_TRUE(model.Hand2.selected);
    // Frames have no table entry, so entry() returns null for them.
    EXPECT_EQ(WindowModel::entry("Frame1"), nullptr);
}

TEST(WindowModel, TypedTextStaysAsTyped)
{
    WindowModel model;
    model.load();
    model.clickOption1();
    // editText stores the string as given: no trimming, no case change, no numeric parse of Turn,
    // and the list is not extended.
    model.editText(model.Port, "com1 ");
    model.editText(model.Turn, " 2.5 ");
    EXPECT_EQ(model.Port.text, "com1 ");
    EXPECT_EQ(model.Port.list.size(), 4u) << "typing adds no entry";
    EXPECT_EQ(model.Turn.text, " 2.5 ");
}

TEST(WindowModel, TestButtonsDoNothingBeforeAPortTypeIsChosen)
{
    WindowModel model;
    int runs = 0;
    model.attachCashDrawerTest([&](WindowModel&) { ++runs; });
    model.attachPrintTest([&](WindowModel&) { ++runs; });
    model.load();
    // Before a port type is chosen the test buttons are disabled, so these clicks run neither
    // attached action.
    model.clickCommand1();
    model.clickCommand3();
    EXPECT_EQ(runs, 0);
    model.clickOption2();
    model.clickCommand1();
    model.clickCommand3();
    // After a parallel click each button runs its action once: one drawer test plus one print test
    // gives 2.
    EXPECT_EQ(runs, 2);
}

TEST(WindowModel, ExitByButtonOrCloseBoxEndsOnce)
{
    // Both ways out are member functions wrapped as std::function, so the same loop body tests
    // each of them.
    for (const auto& leave : {std::function<void(WindowModel&)>(&WindowModel::clickCommand5),
                              std::function<void(WindowModel&)>(&WindowModel::closeWindow)}) {
        WindowModel model;
        int exits = 0;
        model.setExitHandler([&] { ++exits; });
        model.load();
        leave(model);
        // The second exit call must not reach the exit handler again: one exit however many times
        // the window is left.
        leave(model);
        EXPECT_TRUE(model.unloaded());
        EXPECT_EQ(exits, 1);
    }
}

TEST(WindowModel, AFailingActionIsReportedOnceAndStopsEverything)
{
    WindowModel model;
    std::vector<std::string> reports;
    model.setFailureHandler([&](const std::string& message) { reports.push_back(message); });
    int runs = 0;
    model.attachCashDrawerTest([&](WindowModel&) {
        ++runs;
        // The exception's what() text becomes the second part of the report.
        throw std::runtime_error("Could not open com1 (/dev/ttyS0): No such file or directory.");
    });
    model.load();
    model.clickOption1();
    model.clickCommand1();
    // The failure has already ended the program, so this click runs nothing and reports nothing.
    model.clickCommand1();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(runs, 1) << "no action runs once the program is ending";
    // The report is a fixed heading for the action, a blank line, then the exception text
    // unchanged.
    EXPECT_EQ(reports[0], "Cash drawer test failed.\n\nCould not open com1 (/dev/ttyS0): No such file or directory.");
    EXPECT_TRUE(model.failed());
}

TEST(WindowModel, ChangesAreAnnouncedForTheScreen)
{
    WindowModel model;
    int changes = 0;
    // Only that changes are announced is pinned, not how many; load must announce at least one and
    // a serial click at least one more.
    model.setChangeObserver([&] { ++changes; });
    model.load();
    const int afterLoad = changes;
    EXPECT_GT(afterLoad, 0);
    model.clickOption1();
    EXPECT_GT(changes, afterLoad);
}

// The screen looks busy for as long as an action runs, and no longer: a
// failure's report comes after the busy time has ended.
TEST(WindowModel, ActionsRunBusyAndAFailureIsReportedAfterwards)
{
    WindowModel model;
    std::vector<std::string> events;
    model.setBusyHandler([&](bool running) { events.push_back(running ? "busy" : "idle"); });
    model.setFailureHandler([&](const std::string&) { events.push_back("failure report"); });
    model.attachLoad([&](WindowModel&) { events.push_back("load"); });
    model.attachPrintTest([&](WindowModel&) { events.push_back("print"); });
    model.attachCashDrawerTest([&](WindowModel&) {
        events.push_back("drawer");
        throw std::runtime_error("Could not open COM1 (/dev/ttyS0).");
    });
    model.load();
    model.clickOption1();
    model.clickCommand3();
    model.clickCommand1();
    model.clickCommand3();  // the program is ending: nothing runs, nothing looks busy
    // Each action is framed by busy and idle, load's own action included; the failure report
    // follows the drawer's idle, and the last click adds nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"busy", "load", "idle", "busy", "print", "idle", "busy", "drawer",
                                                "idle", "failure report"}));
}

// Each port control, and the option button that shows it, tells where its
// text leads, from start-up on and whenever the text changes.
TEST(WindowModel, PortControlsTellWhereTheirTextLeads)
{
    // RecordingPortGuide writes its tooltips as list, name and how many connections it has
    // recorded, so the count shows when the model asks again.
    RecordingPortGuide guide;
    WindowModel model;
    model.attachPortGuide(&guide);
    model.load();
    EXPECT_EQ(model.Port.toolTip, "serial COM1 after 0 connections");
    // The option buttons copy the tooltip of the list they show: Option1 follows Port, Option2
    // follows LPort.
    EXPECT_EQ(model.Option1.toolTip, model.Port.toolTip);
    EXPECT_EQ(model.LPort.toolTip, "parallel LPT1 after 0 connections");
    EXPECT_EQ(model.Option2.toolTip, model.LPort.toolTip);
    model.editText(model.Port, "COM3");
    // Editing a port list's text works its tooltip out again at once, and the matching option's
    // with it.
    model.editText(model.LPort, "LPT9");
    EXPECT_EQ(model.Option1.toolTip, "serial COM3 after 0 connections");
    EXPECT_EQ(model.Option2.toolTip, "parallel LPT9 after 0 connections");
    // Turn is not a port control and never gets a tooltip.
    EXPECT_EQ(model.Turn.toolTip, "");
}

// What a name leads to can change without the text changing (an adapter
// plugged in): the pointer resting on a port control works its list's
// tooltip out again, and only that list's.
TEST(WindowModel, PointerRestingOnAPortControlDescribesItAgain)
{
    RecordingPortGuide guide;
    WindowModel model;
    model.attachPortGuide(&guide);
    model.load();
    // The connection is pushed straight into the guide, so the model is not told; only
    // describeAboutToShow brings the new count into a tooltip.
    guide.connections.push_back({PortList::Parallel, "LPT1", "/dev/usb/lp0"});  // the machine changed
    model.describeAboutToShow(model.Option2);
    EXPECT_EQ(model.LPort.toolTip, "parallel LPT1 after 1 connections");
    EXPECT_EQ(model.Option2.toolTip, model.LPort.toolTip);
    // Only the parallel pair was described again, so Port keeps the count of 0.
    EXPECT_EQ(model.Port.toolTip, "serial COM1 after 0 connections");
    model.describeAboutToShow(model.Turn);
    EXPECT_EQ(model.Turn.toolTip, "");
    // Resting on Port, not on Option1, still refreshes Option1, since the pair share one tooltip.
    model.describeAboutToShow(model.Port);
    EXPECT_EQ(model.Option1.toolTip, "serial COM1 after 1 connections");
}

TEST(WindowModel, ConnectingGoesThroughTheGuideAndIsShownAtOnce)
{
    RecordingPortGuide guide;
    WindowModel model;
    model.attachPortGuide(&guide);
    model.load();
    int changes = 0;
    // The observer is attached after load, so the three connections below account for every change
    // counted.
    model.setChangeObserver([&] { ++changes; });
    model.connectPort(model.LPort, "/dev/usb/lp0");
    model.connectNetworkPrinter(model.Port, "192.168.1.50", "9100");
    model.connectNetworkPrinter(model.LPort, "fe80::1", "9101");  // brackets keep the port apart
    using C = RecordingPortGuide::Connection;
    EXPECT_EQ(guide.connections, (std::vector<C>{{PortList::Parallel, "LPT1", "/dev/usb/lp0"},
                                                 {PortList::Serial, "COM1", "socket://192.168.1.50:9100"},
                                                 {PortList::Parallel, "LPT1", "socket://[fe80::1]:9101"}}));
    // The tooltip is refreshed right after connecting, and the count now includes all three
    // connections.
    EXPECT_EQ(model.LPort.toolTip, "parallel LPT1 after 3 connections");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(model.connectMenu(model.Port).title, "Connect COM1 to");
}

// A name that cannot be connected is told to the operator, who may try
// again: the failure rule, which ends the program, is not for it.
TEST(WindowModel, AFailedConnectionIsANoticeAndTheWindowGoesOn)
{
    RecordingPortGuide guide;
    WindowModel model;
    model.attachPortGuide(&guide);
    model.load();
    std::vector<std::string> notices, failures;
    model.setNoticeHandler([&](const std::string& message) { notices.push_back(message); });
    model.setFailureHandler([&](const std::string& message) { failures.push_back(message); });
    // The guide's refusedTarget is the one target it refuses, so this connection fails.
    model.connectPort(model.Port, guide.refusedTarget);
    EXPECT_EQ(notices, std::vector<std::string>{"Could not connect COM1 to " + guide.refusedTarget});
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(model.failed());
    EXPECT_FALSE(model.unloaded());
    model.connectPort(model.Port, "/dev/ttyUSB0");
    // The refused attempt is not recorded; only the later good one is.
    EXPECT_EQ(guide.connections.size(), 1u);
}

// The network printer dialog's host and port go through the parser the
// open uses: IPv6 brackets are added or kept once, and anything the open
// would refuse is refused with a reason, as a notice, instead of written.
TEST(WindowModel, ANetworkPrinterIsConnectedOnlyAsTheOpenWouldTakeIt)
{
    RecordingPortGuide guide;
    WindowModel model;
    model.attachPortGuide(&guide);
    model.load();
    std::vector<std::string> notices;
    model.setNoticeHandler([&](const std::string& text) { notices.push_back(text); });
    // A bracketed and an unbracketed IPv6 address give the same target, and 65535 is accepted as a
    // port.
    EXPECT_TRUE(model.connectNetworkPrinter(model.Port, "[::1]", "9100"));
    EXPECT_TRUE(model.connectNetworkPrinter(model.Port, "::1", "9100"));
    EXPECT_TRUE(model.connectNetworkPrinter(model.Port, "printer-7.shop.example", "65535"));
    EXPECT_TRUE(notices.empty());
    // reason only needs to appear somewhere in the single notice each refused row produces.
    const struct {
        std::string host, port, reason;
    } refused[] = {
        {"my printer", "9100", "\"my printer\" is not a host name"},
        {"../../etc/passwd", "9100", "not a host name"},
        {"printer\nsocket://evil:1", "9100", "\"printer socket://evil:1\" is not a host name"},
        {"[[::1]]", "9100", "not a host name"},
        {std::string(300, 'h'), "9100", "hhh..."},
        // A pasted host of any length is refused for its length, not its letters.
        {std::string(5000, 'h'), "9100", "is too long: a host name or address has at most 253 characters"},
        {std::string(254, 'h'), "9100", "is too long"},
        {"printer", "65536", "\"65536\" is not a port"},
        {"printer", "0", "\"0\" is not a port"},
        {"printer", "-1", "\"-1\" is not a port"},
        {"printer", "", "\"\" is not a port"},
    };
    // Each refusal must return false, give exactly one notice and record nothing with the guide.
    for (const auto& r : refused) {
        notices.clear();
        EXPECT_FALSE(model.connectNetworkPrinter(model.Port, r.host, r.port)) << r.host << ":" << r.port;
        ASSERT_EQ(notices.size(), 1u) << r.host << ":" << r.port;
        EXPECT_THAT(notices[0], HasSubstr(r.reason)) << r.host << ":" << r.port;
    }
    // Eleven refusals, all of them notices: none is taken for a failure that ends the program.
    EXPECT_FALSE(model.failed());
    std::vector<std::string> targets;
    for (const auto& connection : guide.connections)
        targets.push_back(connection.target);
    // Only the three accepted calls reached the guide, in call order.
    EXPECT_EQ(targets, (std::vector<std::string>{"socket://[::1]:9100", "socket://[::1]:9100",
                                                 "socket://printer-7.shop.example:65535"}));
}

} // namespace
