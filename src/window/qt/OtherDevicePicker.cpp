#include "OtherDevicePicker.h"

#include "WindowModel.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Qt's own dialog, not the desktop's: only it can be told which files to show
// and asked about a choice before it closes.
class DeviceDialog : public QFileDialog {
public:
    DeviceDialog(const WindowModel& model, QWidget* parent, const QString& title, const QString& folder)
        : QFileDialog(parent, title, folder), model_(model)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setFileMode(QFileDialog::ExistingFile);
        // Folders and device nodes, FIFOs included; no plain files.
        setFilter(QDir::AllDirs | QDir::System | QDir::NoDotAndDotDot);
    }

    void accept() override
    {
        const QString chosen = selectedFiles().value(0);
        // A folder is entered, as the dialog does by itself.
        if (chosen.isEmpty() || QFileInfo(chosen).isDir()) {
            QFileDialog::accept();
            return;
        }
        const std::string reason = model_.notADeviceReason(chosen.toStdString());
        if (reason.empty())
            QFileDialog::accept();
        else
            QMessageBox::warning(this, windowTitle(), QString::fromStdString(reason));
    }

private:
    const WindowModel& model_;
};

} // namespace

void pickOtherDevice(WindowModel& model, const Control& list, QWidget* parent, const QString& startFolder)
{
    const QString title =
        QCoreApplication::translate("OtherDevicePicker", "Device for %1").arg(QString::fromStdString(list.text));
    DeviceDialog dialog(model, parent, title, startFolder);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        model.connectPort(list, dialog.selectedFiles().constFirst().toStdString());
}
