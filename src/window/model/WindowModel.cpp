/*
 * Holds the toolkit-free window state and runs its events. The constructor sets each control's
 * designed start state. Clicks and edits change controls and then call changed() so the observer
 * can redraw. Actions go through runAction, which turns any std::exception into one failure report
 * and blocks every later action. The port tooltips come from the attached PortGuide and are
 * refreshed at load, on edits, on hover and after a connect, and exit goes through unload, which
 * fires the exit handler at most once.
 */
#include "WindowModel.h"

#include "Failure.h"
#include "Translation.h"

#include <exception>

namespace {

// A shown option button with the given enabled and selected flags, and empty text, entries and
// tooltip.
Control option(bool enabled, bool selected)
{
    return Control{{}, {}, true, enabled, selected};
}

Control list(std::string text, std::vector<std::string> entries, bool shown, bool enabled)
{
    return Control{std::move(text), std::move(entries), shown, enabled, false};
}

// Entries "1" to "20", ascending, for the Turn list.
std::vector<std::string> countEntries()
{
    std::vector<std::string> entries;
    for (int n = 1; n <= 20; ++n)
        entries.push_back(std::to_string(n));
    return entries;
}

} // namespace

// Both port options start unselected, the three port lists hidden and disabled, and the two test
// buttons and the handshake frame and options disabled, with no-handshake (Hand2) selected.
// Besides the port options, only Prin, Turn and Command5 are usable before a port type is picked.
WindowModel::WindowModel()
    : Option1(option(true, false)), Option2(option(true, false)),
      Port(list("COM1", {"COM1", "COM2", "COM3", "COM4"}, false, false)),
      LPort(list("LPT1", {"LPT1", "LPT2"}, false, false)),
      Speed(list("9600", {"9600", "19200"}, false, false)),
      Prin(list("Welcome for you to use our products",
                {"Welcom for you to use our product", "欢迎使用Kestrova有限公司打印机"}, true, true)),
      Turn(list("1", countEntries(), true, true)),
      Command3{{}, {}, true, false, false}, Command1{{}, {}, true, false, false},
      Command5{{}, {}, true, true, false}, Han{{}, {}, true, false, false},
      Hand2(option(false, true)), Hand(option(false, false))
{
}

void WindowModel::load()
{
    // The load action runs first, and Speed is enabled only after it returns. If it throws, the
    // rest is skipped, so Speed stays disabled and no tooltip is set.
    runAction(QT_TRANSLATE_NOOP("WindowModel", "Start-up failed."), [this](WindowModel& model) {
        if (loadAction_)
            loadAction_(model);
        Speed.enabled = true;
        // After the aliases, which the descriptions follow.
        describePort(PortList::Serial);
        describePort(PortList::Parallel);
    });
}

void WindowModel::clickOption1()
{
    // The other option is cleared by hand, since nothing else groups them; changed() comes after
    // the switch so the observer sees the final state.
    Option1.selected = true;
    Option2.selected = false;
    switchToSerial();
    changed();
}

void WindowModel::clickOption2()
{
    Option2.selected = true;
    Option1.selected = false;
    switchToParallel();
    changed();
}

// The steps keep the designed order; the handshake choice is left as it was.
void WindowModel::switchToSerial()
{
    Command3.enabled = true;
    Command1.enabled = true;
    Speed.shown = true;
    Speed.enabled = true;
    Port.shown = true;
    Port.enabled = true;
    LPort.shown = false;
    LPort.enabled = false;
    // All three handshake controls are enabled together, so pickHandshake accepts either option
    // again.
    Hand.enabled = true;
    Han.enabled = true;
    Hand2.enabled = true;
}

// A parallel port has no handshake: the choice falls back to none.
void WindowModel::switchToParallel()
{
    Port.shown = false;
    Port.enabled = false;
    Speed.enabled = false;
    Speed.shown = false;
    Command3.enabled = true;
    Command1.enabled = true;
    LPort.shown = true;
    LPort.enabled = true;
    // Disabling Hand and Hand2 also makes pickHandshake ignore their clicks until serial is chosen
    // again.
    Hand.enabled = false;
    Han.enabled = false;
    Hand.selected = false;
    Hand2.enabled = false;
    Hand2.selected = true;
}

void WindowModel::clickCommand1()
{
    // A click on a disabled button is ignored, so the tests cannot run before a port type is
    // picked; runAction adds its own guard for after a failure or exit.
    if (Command1.enabled)
        runAction(QT_TRANSLATE_NOOP("WindowModel", "Cash drawer test failed."), cashDrawerAction_);
}

void WindowModel::clickCommand3()
{
    if (Command3.enabled)
        runAction(QT_TRANSLATE_NOOP("WindowModel", "Print test failed."), printAction_);
}

// The exit button and the close box share unload, so a second exit does nothing.
void WindowModel::clickCommand5()
{
    unload();
}

void WindowModel::closeWindow()
{
    unload();
}

// Raised by editText when Speed's text changes; with an empty body, the new speed lives only in
// Speed.text.
void WindowModel::changeSpeedText()
{
}

void WindowModel::editText(Control& list, const std::string& text)
{
    // An unchanged text returns before any side effect, with no tooltip lookup and no change
    // notice.
    if (list.text == text)
        return;
    list.text = text;
    // Controls are told apart by address, so list must be one of this model's members; kindOf
    // treats every control other than Port as parallel.
    if (&list == &Speed)
        changeSpeedText();
    if (&list == &Port || &list == &LPort)
        describePort(kindOf(list));
    changed();
}

void WindowModel::pointerRestsOn(const Control& control)
{
    // Each option button refreshes the tooltips of its own list; any other control changes
    // nothing.
    if (&control == &Port || &control == &Option1)
        describePort(PortList::Serial);
    else if (&control == &LPort || &control == &Option2)
        describePort(PortList::Parallel);
}

ConnectMenu WindowModel::connectMenu(const Control& list) const
{
    // Without a guide the menu is default-built, with an empty title, so nothing is offered.
    return portGuide_ ? portGuide_->connectMenu(kindOf(list), list.text) : ConnectMenu{};
}

void WindowModel::connectPort(const Control& list, const std::string& target)
{
    if (!portGuide_)
        return;
    // Only a Failure is caught here, and it goes to the notice handler; any other exception leaves
    // this method. After a Failure or a success, the tooltips are refreshed so they show where the
    // name leads now.
    try {
        portGuide_->connect(kindOf(list), list.text, target);
    } catch (const Failure& failure) {
        if (onNotice_)
            onNotice_(failure.what());
    }
    describePort(kindOf(list));
    changed();
}

void WindowModel::connectNetworkPrinter(const Control& list, const std::string& host, int port)
{
    // A Failure from working out the target is thrown outside connectPort's try and leaves this
    // method; one from connecting goes to the notice handler.
    if (portGuide_)
        connectPort(list, portGuide_->networkPrinterTarget(host, port));
}

// The option button of a list tells where the list's text leads, as the
// list does. Only the list that changed is looked up again: a description
// checks the device-name folder and reads sysfs.
void WindowModel::describePort(PortList kind)
{
    if (!portGuide_)
        return;
    Control& list = kind == PortList::Serial ? Port : LPort;
    Control& option = kind == PortList::Serial ? Option1 : Option2;
    list.toolTip = option.toolTip = portGuide_->describe(kind, list.text);
}

void WindowModel::clickHand()
{
    pickHandshake(true);
}

void WindowModel::clickHand2()
{
    pickHandshake(false);
}

// The two options exclude each other; neither can be picked while disabled.
void WindowModel::pickHandshake(bool rtsCts)
{
    // Whether the click counts depends on the option clicked: clicking a disabled option returns
    // without a change notice.
    if (!(rtsCts ? Hand : Hand2).enabled)
        return;
    Hand.selected = rtsCts;
    Hand2.selected = !rtsCts;
    changed();
}

std::span<const ControlEntry> WindowModel::controls()
{
    using M = WindowModel;
    // Thirteen entries, one for each Control member. Frames other than Han, labels and the banner
    // are absent, so entry() returns nullptr for them. Static storage lets the returned span
    // outlive each call.
    static constexpr ControlEntry table[] = {
        {"Option1", &M::Option1, &M::clickOption1},   {"Option2", &M::Option2, &M::clickOption2},
        {"Port", &M::Port},                           {"LPort", &M::LPort},
        {"Speed", &M::Speed},                         {"Prin", &M::Prin},
        {"Turn", &M::Turn},                           {"Command3", &M::Command3, &M::clickCommand3},
        {"Command1", &M::Command1, &M::clickCommand1}, {"Command5", &M::Command5, &M::clickCommand5},
        {"Han", &M::Han},                             {"Hand2", &M::Hand2, &M::clickHand2},
        {"Hand", &M::Hand, &M::clickHand},
    };
    return table;
}

const ControlEntry* WindowModel::entry(std::string_view name)
{
    for (const ControlEntry& each : controls())
        if (each.name == name)
            return &each;
    return nullptr;
}

Control* WindowModel::control(std::string_view name)
{
    const ControlEntry* found = entry(name);
    // The member pointer is applied to this object; every entry in the table has a state pointer,
    // so nullptr comes only from an unknown name.
    return found && found->state ? &(this->*(found->state)) : nullptr;
}

// The failure rule: whatever fails inside an action stops it at that step and
// is reported once, naming the action and the failure; the program then ends.
void WindowModel::runAction(const char* failedTitle, const Action& action)
{
    // After a failure or after unload no action runs, load included.
    if (failed_ || unloaded_)
        return;
    try {
        if (action)
            action(*this);
    } catch (const std::exception& failure) {
        // failed_ is set before the observer and the handler run, so any action they trigger is
        // already blocked. The message is the translated title, a blank line, then what(), as in
        // "Print test failed.\n\nno port".
        failed_ = true;
        changed();
        if (onFailure_)
            onFailure_(translate("WindowModel", failedTitle) + "\n\n" + failure.what());
        return;
    }
    changed();
}

void WindowModel::unload()
{
    // unloaded_ is set before the handler runs, so a close raised from inside it does nothing.
    if (unloaded_)
        return;
    unloaded_ = true;
    if (onExit_)
        onExit_();
}

void WindowModel::changed()
{
    if (onChange_)
        onChange_();
}
