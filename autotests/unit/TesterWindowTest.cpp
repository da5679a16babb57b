// The Qt window against the layout tables and the model, on the offscreen
// platform.
#include "Deliverable.h"
#include "RecordingPortGuide.h"
#include "TesterWindow.h"

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

// Lets gtest print a parameter that fails as the deliverable's name.
void PrintTo(const Deliverable& deliverable, std::ostream* out)
{
    *out << deliverable.name;
}

namespace {

// The exact Qt class each ControlKind must produce; Picture and Label both become QLabel. "?"
// matches no class name, so an unlisted kind fails the class check.
const char* widgetClassOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Picture:
    case ControlKind::Label:
        return "QLabel";
    case ControlKind::Frame:
        return "QGroupBox";
    case ControlKind::List:
        return "QComboBox";
    case ControlKind::Option:
        return "QRadioButton";
    case ControlKind::Button:
        return "QPushButton";
    }
    return "?";
}

// Builds the window for one deliverable over a model whose actions only count their runs. Members
// are initialized in declaration order, so model must stay declared before window, which is
// constructed from it.
class TesterWindowTest : public testing::TestWithParam<Deliverable> {
protected:
    // Callbacks and the guide are attached before load(), and endProgram records the status
    // instead of ending the process. The window is shown, activated and waited for, so focus and
    // visibility checks see a window that is really on screen.
    TesterWindowTest() : window(model, GetParam())
    {
        model.attachCashDrawerTest([this](WindowModel&) { ++drawerRuns; });
        model.attachPrintTest([this](WindowModel&) { ++printRuns; });
        window.endProgram = [this](int status) { endStatuses.push_back(status); };
        model.attachPortGuide(&guide);
        model.load();
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowExposed(&window);
    }

    // Returns the named control cast to Widget. A control that is missing, or of another class,
    // fails the test with its name but does not stop it.
    template <typename Widget>
    Widget* widget(const std::string& name)
    {
        auto* found = qobject_cast<Widget*>(window.control(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // QTest clicks at the control's centre when no position is given.
    void click(const std::string& name) { QTest::mouseClick(window.control(name), Qt::LeftButton); }

    // A control's tooltip as the operator reads it.
    std::string toolTipOf(const std::string& name)
    {
        // Port tooltips are HTML so that Qt wraps them; converting to plain text compares the
        // words without the markup.
        return QTextDocumentFragment::fromHtml(window.control(name)->toolTip()).toPlainText().toStdString();
    }

    // Stands in for the real guide, recording each connect call and answering describe with a
    // fixed pattern.
    RecordingPortGuide guide;
    WindowModel model;
    TesterWindow window;
    // How many times each attached action ran.
    int drawerRuns = 0, printRuns = 0;
    // Every status passed to endProgram, in order; a status of 1 marks a failure.
    std::vector<int> endStatuses;
};

// Layout values are in twips, and 15 twips make one pixel: a clientWidth of 4800 gives a window
// 320 pixels wide. A container of "Form1" means the window itself.
TEST_P(TesterWindowTest, EveryControlSitsWhereTheLayoutSays)
{
    const WindowLayout& layout = GetParam().layout;
    EXPECT_EQ(window.windowTitle().toStdString(), layout.caption);
    EXPECT_EQ(window.size(), QSize(layout.clientWidth / 15, layout.clientHeight / 15));
    for (const Placement& placement : layout.controls) {
        QWidget* control = window.control(placement.name);
        ASSERT_NE(control, nullptr) << placement.name;
        QWidget* container = placement.container == "Form1" ? &window : window.control(placement.container);
        EXPECT_EQ(control->parentWidget(), container) << placement.name;
        EXPECT_EQ(control->geometry(), QRect(placement.left / 15, placement.top / 15, placement.width / 15,
                                             placement.height / 15))
            << placement.name;
        // Only frames, buttons and labels have a caption; other controls are compared as an empty
        // one.
        QString caption;
        if (auto* frame = qobject_cast<QGroupBox*>(control))
            caption = frame->title();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            caption = button->text();
        else if (auto* label = qobject_cast<QLabel*>(control))
            caption = label->text();
        EXPECT_EQ(caption.toStdString(), placement.caption) << placement.name;
        EXPECT_FALSE(caption.contains('&')) << "no access keys: " << placement.name;
        // Compares the exact class name, so a subclass of the expected widget would fail.
        EXPECT_STREQ(control->metaObject()->className(), widgetClassOf(placement.kind)) << placement.name;
    }
}

// The banner keeps the layout's logical size, wider than the window, so the window shows only its
// left part.
TEST_P(TesterWindowTest, BannerIsWiderThanTheWindowAndCutAtTheRight)
{
    auto* banner = widget<QLabel>("Image1");
    const QPixmap picture = banner->pixmap();
    EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(GetParam().layout.bannerWidth, GetParam().layout.bannerHeight));
    // Twice the pixels on a high-density screen (the run with QT_SCALE_FACTOR=2).
    EXPECT_EQ(picture.devicePixelRatio(), window.devicePixelRatioF() > 1.0 ? 2.0 : 1.0);
    EXPECT_GT(banner->geometry().right(), window.width());
}

TEST_P(TesterWindowTest, OpensWithFocusInPrinAndNoPortTypeChosen)
{
    auto* prin = widget<QComboBox>("Prin");
    // An editable combo box may pass its focus to its inner line edit, so either one counts.
    EXPECT_TRUE(QApplication::focusWidget() == prin || QApplication::focusWidget() == prin->lineEdit());
    EXPECT_FALSE(widget<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(widget<QRadioButton>("Option2")->isChecked());
    EXPECT_TRUE(widget<QRadioButton>("Hand2")->isChecked());
    // Command1 and Command3 stay disabled until a port type is chosen.
    EXPECT_FALSE(window.control("Command1")->isEnabled());
    EXPECT_FALSE(window.control("Command3")->isEnabled());
}

// Option1 is clicked first so that the serial controls are shown and can take focus.
TEST_P(TesterWindowTest, TabVisitsTheControlsInTheirKeyboardOrder)
{
    click("Option1");
    widget<QComboBox>("Prin")->setFocus();
    std::vector<std::string> visited;
    for (int step = 0; step < 10; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // Focus can land on a combo box's unnamed inner line edit, so the walk climbs to the first
        // ancestor with a name.
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        visited.push_back(focus ? focus->objectName().toStdString() : "?");
    }
    // Ten Tabs from Prin run through the nine other controls and wrap round to Port.
    EXPECT_EQ(visited, (std::vector<std::string>{"Command1", "Turn", "Command3", "Command5", "Option1", "Option2",
                                                 "Speed", "Hand", "Hand2", "Port"}));
}

TEST_P(TesterWindowTest, PortTypeSwitchShowsTheRightLists)
{
    click("Option1");
    EXPECT_TRUE(window.control("Port")->isVisible());
    EXPECT_TRUE(window.control("Speed")->isVisible());
    EXPECT_FALSE(window.control("LPort")->isVisible());
    EXPECT_TRUE(window.control("Hand")->isEnabled());
    click("Hand");
    EXPECT_TRUE(model.Hand.selected);
    EXPECT_TRUE(widget<QRadioButton>("Hand")->isChecked());
    EXPECT_FALSE(widget<QRadioButton>("Hand2")->isChecked());
    click("Hand");  // a second click keeps the choice
    EXPECT_TRUE(widget<QRadioButton>("Hand")->isChecked());

    // Choosing parallel resets the handshake choice to Hand2 and disables Han.
    click("Option2");
    EXPECT_FALSE(window.control("Port")->isVisible());
    EXPECT_FALSE(window.control("Speed")->isVisible());
    EXPECT_TRUE(window.control("LPort")->isVisible());
    EXPECT_FALSE(widget<QRadioButton>("Option1")->isChecked());
    EXPECT_TRUE(widget<QRadioButton>("Hand2")->isChecked());
    EXPECT_FALSE(window.control("Han")->isEnabled());
}

// Closing the window unloads the model and ends the program exactly once, with status 0.
TEST_P(TesterWindowTest, TheCloseBoxEndsTheProgramNormally)
{
    window.close();
    EXPECT_TRUE(model.unloaded());
    EXPECT_EQ(endStatuses, std::vector<int>{0});
}

TEST_P(TesterWindowTest, ButtonsRaiseTheirEvents)
{
    // Option2 enables the action buttons. Command5 ends the program with status 0 and hides the
    // window.
    click("Option2");
    click("Command1");
    click("Command3");
    click("Command5");
    EXPECT_EQ(drawerRuns, 1);
    EXPECT_EQ(printRuns, 1);
    EXPECT_EQ(endStatuses, std::vector<int>{0});
    EXPECT_FALSE(window.isVisible());
}

// No button is a default or cancel button, so these keys start no action and do not close the
// window.
TEST_P(TesterWindowTest, EnterAndEscapeStartNothing)
{
    click("Option1");
    for (const char* name : {"Prin", "Port", "Turn", "Command1", "Command3", "Command5", "Option1"}) {
        window.control(name)->setFocus();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Enter);
        QTest::keyClick(focus, Qt::Key_Escape);
    }
    EXPECT_EQ(drawerRuns + printRuns, 0);
    EXPECT_TRUE(endStatuses.empty());
    EXPECT_TRUE(window.isVisible());
}

struct TypingCase {
    const char* list;
    const char* typed;
};

// Return must neither complete the typed text, turning "c" into "COM1", nor insert it as a new
// entry. The unchanged count shows that no entry was added.
TEST_P(TesterWindowTest, TypedTextStaysExactlyAsTyped)
{
    click("Option1");
    for (const TypingCase& c : {TypingCase{"Port", "com"}, TypingCase{"Port", "c"}, TypingCase{"Speed", "1"},
                                TypingCase{"Turn", "2"}, TypingCase{"Prin", "wel"}, TypingCase{"Port", "COM5"}}) {
        auto* list = widget<QComboBox>(c.list);
        const int entries = list->count();
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), c.typed);
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(list->currentText().toStdString(), c.typed) << c.list;
        EXPECT_EQ(list->count(), entries) << c.list;
    }
    // The model holds each list's last typed text; Port was typed last as COM5.
    EXPECT_EQ(model.Port.text, "COM5");
    EXPECT_EQ(model.Speed.text, "1");
    EXPECT_EQ(model.Turn.text, "2");
    EXPECT_EQ(model.Prin.text, "wel");
}

// Entries start at COM1, so index 2 is COM3.
TEST_P(TesterWindowTest, PickingAnEntryPutsItInTheText)
{
    click("Option1");
    widget<QComboBox>("Port")->setCurrentIndex(2);
    EXPECT_EQ(model.Port.text, "COM3");
}

// The drawer test is replaced by one that throws.
TEST_P(TesterWindowTest, AFailureShowsOneCriticalBoxTitledWithTheProgramName)
{
    model.attachCashDrawerTest([](WindowModel&) { throw std::runtime_error("Could not open com1 (/dev/ttyS0)."); });
    click("Option1");
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    const QCursor* cursorOverTheBox = nullptr;
    // click() blocks while the box runs its own event loop. This zero-delay timer fires inside
    // that loop, records the box and the cursor, and then presses OK.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // ASSERT inside the lambda only leaves the lambda; if no box appears, the values stay
        // empty and the checks below fail.
        ASSERT_NE(box, nullptr);
        cursorOverTheBox = QApplication::overrideCursor();
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    click("Command1");
    EXPECT_EQ(title.toStdString(), GetParam().name);
    // The box text is the action's failure line, a blank line, then the exception message.
    EXPECT_EQ(text.toStdString(), "Cash drawer test failed.\n\nCould not open com1 (/dev/ttyS0).");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(cursorOverTheBox, nullptr) << "the busy cursor ends before the failure shows";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(window.isVisible()) << "the program is ending";
    // A failure ends the program with status 1 after the box is closed.
    EXPECT_EQ(endStatuses, std::vector<int>{1});
}

// The recording guide describes a port as "<list> <text> after <connections> connections", so each
// tooltip shows which list and which text were asked about.
TEST_P(TesterWindowTest, PortControlsShowWhereTheirTextLeads)
{
    EXPECT_EQ(toolTipOf("Option1"), "serial COM1 after 0 connections");
    EXPECT_EQ(toolTipOf("LPort"), "parallel LPT1 after 0 connections");
    click("Option2");
    QTest::keyClick(widget<QComboBox>("LPort")->lineEdit(), Qt::Key_End);
    QTest::keyClick(widget<QComboBox>("LPort")->lineEdit(), Qt::Key_2);
    // Typing "2" after LPT1 makes the tooltip follow the new text, LPT12.
    EXPECT_EQ(toolTipOf("LPort"), "parallel LPT12 after 0 connections");
    // The option's tooltip describes the same list text as its list.
    EXPECT_EQ(toolTipOf("Option2"), "parallel LPT12 after 0 connections");
}

// A long tooltip (px9tester's runs to about 940 pixels on one line) wraps at
// a readable width, whatever the screen's width, and keeps its line breaks.
TEST_P(TesterWindowTest, LongToolTipsWrap)
{
    const std::string sentence = "COM1 \u2192 com5 \u2192 /dev/ttyS0 (serial port) and a long explanation of why";
    guide.description = sentence + " " + sentence + " " + sentence + "\nsecond line";
    // Changing the Port text makes the window ask the guide again; the guide answers with the long
    // description.
    model.editText(model.Port, "COM2");
    QWidget* port = window.control("Port");
    EXPECT_EQ(toolTipOf("Port"), guide.description);
    EXPECT_TRUE(Qt::mightBeRichText(port->toolTip())) << "Qt wraps only rich text at a readable width";
    QToolTip::showText(port->mapToGlobal(QPoint(2, 2)), port->toolTip(), port);
    QWidget* tip = nullptr;
    // Qt's tooltip window is found by its internal class name among the top-level widgets.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    ASSERT_NE(tip, nullptr);
    const int lineHeight = tip->fontMetrics().lineSpacing();
    EXPECT_LE(tip->width(), 600) << "one line would be " << tip->fontMetrics().horizontalAdvance(
                                        QString::fromStdString(guide.description)) << " pixels";
    // A height of several lines shows that the text was wrapped and that its line break was kept.
    EXPECT_GE(tip->height(), 3 * lineHeight);
    QToolTip::hideText();
}

// An action runs under the busy cursor, which is gone once it ends, also
// before a failure is shown.
TEST_P(TesterWindowTest, ActionsShowTheBusyCursorWhileTheyRun)
{
    std::optional<Qt::CursorShape> during;
    // Records the override cursor's shape from inside the action, while it runs.
    model.attachPrintTest([&](WindowModel&) {
        if (const QCursor* cursor = QApplication::overrideCursor())
            during = cursor->shape();
    });
    click("Option1");
    click("Command3");
    EXPECT_EQ(during, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The edit field's own menu, with the connect entries above Qt's: picking a
// device connects the name in the text to it.
TEST_P(TesterWindowTest, TheEditFieldMenuConnectsTheNameAboveQtsOwnEntries)
{
    click("Option1");
    QLineEdit* edit = widget<QComboBox>("Port")->lineEdit();
    QStringList entries, connectEntries;
    // The emitted signal opens the menu in its own event loop. This timer runs inside that loop,
    // reads both levels of the menu, triggers the first device and closes the menu.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            entries << action->text();
        // The first entry is the "Connect ... to" submenu, placed above Qt's standard entries.
        QMenu* connectTo = menu->actions().value(0)->menu();
        ASSERT_NE(connectTo, nullptr);
        for (QAction* action : connectTo->actions())
            connectEntries << action->text();
        connectTo->actions().value(0)->trigger();
        menu->close();
    });
    emit edit->customContextMenuRequested(QPoint(5, 5));
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first().toStdString(), "Connect COM1 to");
    EXPECT_TRUE(entries.last().contains("Select All")) << "Qt's own entries stay, below";
    // The recording guide's devices come first, then a separator whose text is empty, then the
    // fixed entries.
    EXPECT_EQ(connectEntries, (QStringList{"adapter (FT232R)", "printer", "", "Printer", "Other device...",
                                           "Network printer...", "Default device"}));
    ASSERT_EQ(guide.connections.size(), 1u);
    EXPECT_EQ(guide.connections[0].target, "/dev/ttyUSB0");
    // The connection count in the tooltip rises to 1, so the tooltip was worked out again after
    // connecting.
    EXPECT_EQ(toolTipOf("Port"), "serial COM1 after 1 connections");
}

// "Printer" lists the print server's queues; choosing one connects the name
// to it. Without queues it says there are none.
TEST_P(TesterWindowTest, ThePrinterSubmenuConnectsTheNameToAQueue)
{
    // The guide persists across both passes. The second pass empties its printers, and the
    // connection made in the first pass still counts.
    for (const bool withQueues : {true, false}) {
        if (!withQueues)
            guide.printers.clear();
        click("Option2");
        QStringList printers;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions().value(0)->menu()->actions())
                if (action->text() == "Printer" && action->menu()) {
                    for (QAction* queue : action->menu()->actions())
                        printers << queue->text() + (queue->isEnabled() ? "" : " [disabled]");
                    // Picks the first queue, which connects the name in the text to it.
                    action->menu()->actions().value(0)->trigger();
                }
            menu->close();
        });
        emit widget<QComboBox>("LPort")->lineEdit()->customContextMenuRequested(QPoint(5, 5));
        if (withQueues) {
            EXPECT_EQ(printers, QStringList{"POS-80 (usb://EPSON/TM-T20)"});
            ASSERT_EQ(guide.connections.size(), 1u);
            EXPECT_EQ(guide.connections[0],
                      (RecordingPortGuide::Connection{PortList::Parallel, "LPT1", "printer:POS-80"}));
        } else {
            EXPECT_EQ(printers, QStringList{"(no printer queue found) [disabled]"});
            // Without queues the menu shows one disabled placeholder, and no second connection is
            // made.
            EXPECT_EQ(guide.connections.size(), 1u);
        }
    }
}

// A right-click on the arrow of the list, not only on its text, opens the
// same menu.
TEST_P(TesterWindowTest, TheWholeListOffersTheConnectMenu)
{
    const struct {
        const char* list;
        const char* option;
        std::string title;
    } lists[] = {{"Port", "Option1", "Connect COM1 to"}, {"LPort", "Option2", "Connect LPT1 to"}};
    for (const auto& [name, option, expected] : lists) {
        click(option);
        auto* list = widget<QComboBox>(name);
        // A point 4 pixels inside the right edge, at half the height, falls on the drop-down
        // arrow.
        const QPoint arrow(list->width() - 4, list->height() / 2);
        ASSERT_EQ(list->childAt(arrow), nullptr) << "the arrow is the list's own, not its edit field's";
        QString title;
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                title = menu->actions().value(0)->text();
                menu->close();
            }
        });
        // The context event is sent straight to the combo box, not to its line edit. The title
        // stays empty if no menu opens, which fails the check.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, arrow, list->mapToGlobal(arrow));
        QApplication::sendEvent(list, &rightClick);
        QCoreApplication::processEvents();
        EXPECT_EQ(title.toStdString(), expected) << name;
    }
}

// Device labels are shown as they are: "&" is no shortcut mark, a tab no
// shortcut column, and a very long label is shortened in its middle.
TEST_P(TesterWindowTest, MenuLabelsAreShownAsTheyAreAndLongOnesShortened)
{
    // One label with "&" and a tab, and one 124 characters long whose end must survive shortening.
    guide.devices = {{"Tom & Jerry\tUSB", "/dev/a"}, {std::string(120, 'x') + "-end", "/dev/b"}};
    click("Option1");
    QStringList labels;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions().value(0)->menu()->actions())
            labels << action->text();
        menu->close();
    });
    emit widget<QComboBox>("Port")->lineEdit()->customContextMenuRequested(QPoint(5, 5));
    ASSERT_GE(labels.size(), 2);
    // The "&" is doubled so that Qt shows it as written, and the tab becomes a space.
    EXPECT_EQ(labels[0].toStdString(), "Tom && Jerry USB");
    EXPECT_LE(labels[1].size(), 80);
    EXPECT_TRUE(labels[1].endsWith("-end"));
    // Shortened to at most 80 characters, with an ellipsis in the middle and the end kept.
    EXPECT_TRUE(labels[1].contains(QChar(0x2026)));
}

// A tooltip is worked out when it is about to show, so a change made
// outside the program (a link, a folder's mode) is never shown stale.
TEST_P(TesterWindowTest, PortTooltipsAreWorkedOutWhenAboutToShow)
{
    click("Option1");
    for (const char* name : {"Port", "Option1"}) {
        // Changing the note before each help event shows whether the tooltip was worked out again
        // or an earlier text was kept.
        guide.note = std::string(", changed outside before the tooltip of ") + name;
        QWidget* control = window.control(name);
        // The ToolTip help event is what Qt sends just before showing a tooltip.
        QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(control, &event);
        EXPECT_EQ(toolTipOf(name), "serial COM1 after 0 connections" + guide.note);
        EXPECT_TRUE(Qt::mightBeRichText(control->toolTip())) << "worked out afresh, it still wraps";
    }
}

// Runs each fixture test for both builds; the deliverable's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(Builds, TesterWindowTest,
                         testing::Values(px9tester9xDeliverable(), px9testerDeliverable()),
                         [](const auto& info) { return info.param.name; });

} // namespace

int main(int argc, char** argv)
{
    // InitGoogleTest removes gtest's flags from argc and argv before Qt sees them.
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no screen; running them needs the platform the
    // test properties choose (offscreen).
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // The QApplication must exist before any fixture builds widgets, and it outlives every test
    // run below.
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
