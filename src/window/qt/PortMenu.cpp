#include "PortMenu.h"

#include "WindowModel.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <memory>

namespace {

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// Host and port of a printer on the network; most receipt printers take
// raw print jobs on port 9100.
void askForNetworkPrinter(WindowModel& model, const Control& list, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("PortMenu", "Network printer"));
    auto* host = new QLineEdit;
    host->setObjectName(QStringLiteral("host"));
    auto* port = new QSpinBox;
    port->setObjectName(QStringLiteral("port"));
    port->setRange(1, 65535);
    port->setValue(9100);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QCoreApplication::translate("PortMenu", "Host:"), host);
    form->addRow(QCoreApplication::translate("PortMenu", "Port:"), port);
    form->addRow(buttons);
    host->setFocus();
    if (dialog.exec() == QDialog::Accepted && !host->text().trimmed().isEmpty())
        model.connectNetworkPrinter(list, host->text().trimmed().toStdString(), port->value());
}

} // namespace

void showPortMenu(WindowModel& model, const Control& list, QLineEdit* edit, const QPoint& at)
{
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    const ConnectMenu offer = model.connectMenu(list);
    if (!offer.title.empty()) {
        QAction* qtEntries = menu->actions().value(0);
        auto* connectTo = new QMenu(qt(offer.title), menu.get());
        for (const ConnectChoice& choice : offer.devices)
            connectTo->addAction(qt(choice.label), [&model, &list, target = choice.target] {
                model.connectPort(list, target);
            });
        if (offer.devices.empty())
            connectTo->addAction(QCoreApplication::translate("PortMenu", "(no device found)"))->setEnabled(false);
        connectTo->addSeparator();
        connectTo->addAction(QCoreApplication::translate("PortMenu", "Network printer..."),
                             [&model, &list, edit] { askForNetworkPrinter(model, list, edit->window()); });
        connectTo->addAction(QCoreApplication::translate("PortMenu", "Default device"),
                             [&model, &list, target = offer.defaultTarget] { model.connectPort(list, target); });
        menu->insertMenu(qtEntries, connectTo);
        menu->insertSeparator(qtEntries);
    }
    menu->exec(edit->mapToGlobal(at));
}
