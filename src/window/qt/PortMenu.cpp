#include "PortMenu.h"

#include "OtherDevicePicker.h"
#include "WindowModel.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <memory>

namespace {

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// A label as the menu shows it: "&" stays a character rather than marking
// a shortcut, a tab (which would start the shortcut column) or line break
// becomes a blank, and a long label keeps its start and end.
QString menuLabel(const std::string& label)
{
    constexpr int kLongest = 80;
    QString text = qt(label);
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    if (text.size() > kLongest)
        text = text.left(kLongest / 2 - 1) + QChar(0x2026) + text.right(kLongest / 2 - 1);
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Host and port of a printer on the network; most receipt printers take
// raw print jobs on port 9100.
void askForNetworkPrinter(WindowModel& model, const Control& list, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("PortMenu", "Network printer"));
    auto* host = new QLineEdit;
    host->setObjectName(QStringLiteral("host"));
    // A plain field, not a spin box, so that what was typed is checked and
    // refused as typed rather than quietly changed into another port.
    auto* port = new QLineEdit(QStringLiteral("9100"));
    port->setObjectName(QStringLiteral("port"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Only what the program can open is written; anything else is refused
    // through the window's notice, and the dialog stays open to be corrected.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (model.connectNetworkPrinter(list, host->text().trimmed().toStdString(),
                                        port->text().trimmed().toStdString()))
            dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QCoreApplication::translate("PortMenu", "Host:"), host);
    form->addRow(QCoreApplication::translate("PortMenu", "Port:"), port);
    form->addRow(buttons);
    host->setFocus();
    dialog.exec();
}

// The print server's queues, each "POS-80 (usb://...)": choosing one sends
// the tests' bytes to that queue as raw jobs.
void addPrinterEntries(WindowModel& model, const Control& list, const ConnectMenu& offer, QMenu* connectTo)
{
    QMenu* printers = connectTo->addMenu(QCoreApplication::translate("PortMenu", "Printer"));
    for (const ConnectChoice& choice : offer.printers)
        printers->addAction(menuLabel(choice.label), [&model, &list, target = choice.target] {
            model.connectPort(list, target);
        });
    if (offer.printers.empty())
        printers->addAction(QCoreApplication::translate("PortMenu", "(no printer queue found)"))->setEnabled(false);
}

// The devices present, "Printer", "Other device...", "Network printer..." and "Default device".
void addConnectEntries(WindowModel& model, const Control& list, QLineEdit* edit, const ConnectMenu& offer,
                       QMenu* connectTo)
{
    for (const ConnectChoice& choice : offer.devices)
        connectTo->addAction(menuLabel(choice.label), [&model, &list, target = choice.target] {
            model.connectPort(list, target);
        });
    if (offer.devices.empty())
        connectTo->addAction(QCoreApplication::translate("PortMenu", "(no device found)"))->setEnabled(false);
    connectTo->addSeparator();
    addPrinterEntries(model, list, offer, connectTo);
    connectTo->addAction(QCoreApplication::translate("PortMenu", "Other device..."),
                         [&model, &list, edit] { pickOtherDevice(model, list, edit->window()); });
    connectTo->addAction(QCoreApplication::translate("PortMenu", "Network printer..."),
                         [&model, &list, edit] { askForNetworkPrinter(model, list, edit->window()); });
    connectTo->addAction(QCoreApplication::translate("PortMenu", "Default device"),
                         [&model, &list, target = offer.defaultTarget] { model.connectPort(list, target); });
}

} // namespace

void showPortMenu(WindowModel& model, const Control& list, QLineEdit* edit, const QPoint& at)
{
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    const ConnectMenu offer = model.connectMenu(list);
    if (!offer.title.empty()) {
        QAction* qtEntries = menu->actions().value(0);
        auto* connectTo = new QMenu(qt(offer.title), menu.get());
        if (!offer.refusal.empty()) {
            // Nothing is offered; the reason stays readable as the entry's tooltip.
            connectTo->setToolTipsVisible(true);
            QAction* why = connectTo->addAction(
                QCoreApplication::translate("PortMenu", "(cannot connect: the device-name folder is not trusted)"));
            why->setEnabled(false);
            why->setToolTip(qt(offer.refusal));
        } else {
            addConnectEntries(model, list, edit, offer, connectTo);
        }
        menu->insertMenu(qtEntries, connectTo);
        menu->insertSeparator(qtEntries);
    }
    menu->exec(edit->mapToGlobal(at));
}
