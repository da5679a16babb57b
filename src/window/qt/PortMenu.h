// PortMenu: the context menu of the port lists' edit fields. Above Qt's own
// edit entries it offers "Connect COM1 to" (for the name in the text) with
// the devices present, "Printer" (the print server's queues), "Other
// device..." (OtherDevicePicker.h), "Network printer..." and "Default
// device", so that the operator can point a name at a device from the window.
#pragma once

class QLineEdit;
class QPoint;
struct Control;
class WindowModel;

// list: the model's Port or LPort, shown by edit.
void showPortMenu(WindowModel& model, const Control& list, QLineEdit* edit, const QPoint& at);
