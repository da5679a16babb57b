#include "TesterWindow.h"

#include "Banner.h"
#include "BusyCursor.h"
#include "PortMenu.h"
#include "ViewContract.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <stdexcept>

namespace {

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// As rich text, which Qt wraps at a readable width; plain text runs on in
// one line up to half the screen's width.
QString wrappingToolTip(const std::string& text)
{
    return text.empty() ? QString() : Qt::convertFromPlainText(qt(text), Qt::WhiteSpaceNormal);
}

// The model's event for a click on an option or button of the layout.
WindowModel::ClickEvent clickEventOf(const std::string& name)
{
    const ControlEntry* entry = WindowModel::entry(name);
    if (!entry || !entry->click)
        throw std::out_of_range("no click event for " + name);
    return entry->click;
}

} // namespace

TesterWindow::TesterWindow(WindowModel& model, const Deliverable& deliverable)
    : model_(model), deliverable_(deliverable)
{
    const WindowLayout& layout = deliverable_.layout;
    setWindowTitle(qt(layout.caption));
    setFixedSize(twipsToPixels(layout.clientWidth), twipsToPixels(layout.clientHeight));
    buildControls();
    setTabOrder();
    tieLabelsToLists();

    model_.setChangeObserver([this] { refresh(); });
    model_.setExitHandler([this] {
        hide();
        endProgram(0);
    });
    model_.setFailureHandler([this](const std::string& message) { showFailure(message); });
    model_.setNoticeHandler([this](const std::string& message) { showNotice(message); });
    model_.setBusyHandler(showBusyCursor);
    refresh();
    control(std::string(kFirstFocus))->setFocus();
}

QWidget* TesterWindow::control(const std::string& name) const
{
    const auto found = widgets_.find(name);
    return found == widgets_.end() ? nullptr : found->second;
}

QWidget* TesterWindow::containerOf(const Placement& placement) const
{
    return placement.container == "Form1" ? const_cast<TesterWindow*>(this) : control(placement.container);
}

void TesterWindow::place(QWidget* widget, const Placement& placement)
{
    widget->setParent(containerOf(placement));
    widget->setGeometry(twipsToPixels(placement.left), twipsToPixels(placement.top),
                        twipsToPixels(placement.width), twipsToPixels(placement.height));
    widget->setObjectName(qt(placement.name));
    const AccessibleText accessible = accessibleTextOf(placement);
    widget->setAccessibleName(qt(accessible.name));
    widget->setAccessibleDescription(qt(accessible.description));
    widgets_[placement.name] = widget;
}

// Builds every control in containment order, so that a later control lies
// above an earlier one where they overlap (the contact labels do).
void TesterWindow::buildControls()
{
    for (const Placement& placement : deliverable_.layout.controls) {
        Control* state = model_.control(placement.name);
        QWidget* widget = nullptr;
        switch (placement.kind) {
        case ControlKind::Picture: {
            auto* banner = new QLabel;
            banner->setPixmap(bannerPicture(deliverable_.layout.bannerWidth, deliverable_.layout.bannerHeight,
                                            devicePixelRatioF()));
            banner->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = banner;
            break;
        }
        case ControlKind::Frame:
            widget = new QGroupBox(qt(placement.caption));
            break;
        case ControlKind::Label: {
            auto* label = new QLabel(qt(placement.caption));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setTextFormat(Qt::PlainText);
            widget = label;
            break;
        }
        case ControlKind::List:
            widget = addList(*state);
            break;
        case ControlKind::Option:
            widget = addOption(placement, clickEventOf(placement.name));
            break;
        case ControlKind::Button:
            widget = addButton(placement, clickEventOf(placement.name));
            break;
        }
        place(widget, placement);
        if (state)
            shown_.emplace_back(widget, state);
        // A port control's tooltip is worked out when it is about to show.
        if (state && carriesPortToolTip(placement.name)) {
            widget->installEventFilter(this);
            if (auto* list = qobject_cast<QComboBox*>(widget))
                list->lineEdit()->installEventFilter(this);
        }
    }
}

// An editable list only ever changes its text: no completion from the
// entries, no new entry on Enter, no change of case.
QComboBox* TesterWindow::addList(Control& state)
{
    auto* list = new QComboBox;
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
    for (const std::string& entry : state.list)
        list->addItem(qt(entry));
    list->setEditText(qt(state.text));
    list->lineEdit()->setCursorPosition(0);  // show a long text from its start
    connect(list, &QComboBox::editTextChanged, this, [this, &state](const QString& text) {
        if (!refreshing_)
            model_.editText(state, text.toStdString());
    });
    if (&state == &model_.Port || &state == &model_.LPort) {
        // Wherever the operator right-clicks on the control, its arrow included.
        QLineEdit* edit = list->lineEdit();
        for (QWidget* area : {static_cast<QWidget*>(edit), static_cast<QWidget*>(list)}) {
            area->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(area, &QWidget::customContextMenuRequested, this, [this, &state, edit, area](const QPoint& at) {
                showPortMenu(model_, state, edit, edit->mapFromGlobal(area->mapToGlobal(at)));
            });
        }
    }
    return list;
}

// Selection is the model's: a click is passed on, and the refresh that
// follows shows what the model selected.
QRadioButton* TesterWindow::addOption(const Placement& placement, WindowModel::ClickEvent click)
{
    auto* option = new QRadioButton(qt(placement.caption));
    option->setAutoExclusive(false);
    connect(option, &QRadioButton::clicked, this, [this, click] {
        (model_.*click)();
        refresh();
    });
    return option;
}

// Plain buttons: neither default nor auto-default, so Enter starts nothing.
QPushButton* TesterWindow::addButton(const Placement& placement, WindowModel::ClickEvent click)
{
    auto* button = new QPushButton(qt(placement.caption));
    button->setAutoDefault(false);
    button->setDefault(false);
    connect(button, &QPushButton::clicked, this, [this, click] { (model_.*click)(); });
    return button;
}

// Frames and labels take no focus, so only the controls that can are chained.
void TesterWindow::setTabOrder()
{
    QWidget* previous = nullptr;
    for (const std::string& name : deliverable_.layout.tabOrder) {
        const ControlKind kind = deliverable_.layout.at(name).kind;
        if (kind == ControlKind::Frame || kind == ControlKind::Label)
            continue;
        QWidget* widget = control(name);
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// A list's label names it to assistive tools.
void TesterWindow::tieLabelsToLists()
{
    for (const Placement& placement : deliverable_.layout.controls)
        if (placement.kind == ControlKind::List)
            if (auto* label = qobject_cast<QLabel*>(control(std::string(labelOf(placement.name)))))
                label->setBuddy(control(placement.name));
}

void TesterWindow::refresh()
{
    refreshing_ = true;
    for (const auto& [widget, state] : shown_) {
        widget->setVisible(state->shown);
        widget->setEnabled(state->enabled);
        widget->setToolTip(wrappingToolTip(state->toolTip));
        if (auto* option = qobject_cast<QRadioButton*>(widget))
            option->setChecked(state->selected);
        if (auto* list = qobject_cast<QComboBox*>(widget); list && list->currentText() != qt(state->text))
            list->setEditText(qt(state->text));
    }
    refreshing_ = false;
}

bool TesterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        QObject* control = qobject_cast<QLineEdit*>(watched) ? watched->parent() : watched;
        for (const auto& [widget, state] : shown_)
            if (widget == control) {
                model_.describeAboutToShow(*state);
                widget->setToolTip(wrappingToolTip(state->toolTip));
            }
    }
    return QWidget::eventFilter(watched, event);
}

void TesterWindow::closeEvent(QCloseEvent* event)
{
    model_.closeWindow();
    event->accept();
}

// A message the operator dismisses, after which the window goes on.
void TesterWindow::showNotice(const std::string& message)
{
    QMessageBox::warning(this, qt(deliverable_.name), qt(message));
}

// The failure rule on screen: one critical box titled with the program's
// name; once it is dismissed the program ends with status 1.
void TesterWindow::showFailure(const std::string& message)
{
    const FailureReport report = reportFailure(deliverable_, message);
    QMessageBox box(QMessageBox::Critical, qt(report.boxTitle), qt(report.boxText), QMessageBox::Ok, this);
    box.exec();
    hide();
    endProgram(report.exitStatus);
}
