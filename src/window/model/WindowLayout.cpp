/*
 * Defines the two builds' window layouts in twips and looks a control's placement up by name. The
 * px9tester layout copies the px9tester9x one and then moves and resizes a few controls by name.
 * Both layouts therefore share the same control list, captions and tab order. Only the caption,
 * client height, banner size and the listed placements differ.
 */
#include "WindowLayout.h"

#include "ContactDetails.h"

#include <stdexcept>

const Placement& WindowLayout::at(std::string_view name) const
{
    // Linear search in containment order: the first placement with the name is returned, and an
    // unknown name throws out_of_range instead of yielding a null.
    for (const Placement& placement : controls)
        if (placement.name == name)
            return placement;
    throw std::out_of_range("no control named " + std::string(name));
}

WindowLayout px9tester9xLayout()
{
    WindowLayout layout;
    layout.caption = "KestrovaPX9打印机测试程序";
    layout.clientWidth = 6465;
    layout.clientHeight = 4635;
    layout.bannerWidth = 455;
    layout.bannerHeight = 65;
    // Coordinates are relative to the container, so Option1 at 120, 360 inside Frame1 sits at 240,
    // 1440 in the client area; Port and LPort share one column and overlap, and the model shows
    // only one of them at a time.
    layout.controls = {
        {"Image1", ControlKind::Picture, "Form1", 0, 0, 6825, 975, ""},
        {"Frame1", ControlKind::Frame, "Form1", 120, 1080, 3135, 1215, "打印机端口类型"},
        {"Option1", ControlKind::Option, "Frame1", 120, 360, 735, 255, "串口"},
        {"Option2", ControlKind::Option, "Frame1", 120, 840, 735, 255, "并口"},
        {"Port", ControlKind::List, "Frame1", 1920, 240, 1095, 300, ""},
        {"LPort", ControlKind::List, "Frame1", 1920, 480, 1095, 300, ""},
        {"Speed", ControlKind::List, "Frame1", 1920, 720, 1095, 300, ""},
        {"Frame2", ControlKind::Frame, "Form1", 120, 2400, 3135, 735, "测试打印内容"},
        {"Prin", ControlKind::List, "Frame2", 120, 240, 2895, 300, ""},
        {"Frame4", ControlKind::Frame, "Form1", 120, 3240, 3135, 1335, "多行连续打印控制"},
        {"Label4", ControlKind::Label, "Frame4", 120, 360, 1095, 375, "打印次数选择"},
        {"Turn", ControlKind::List, "Frame4", 1320, 480, 1575, 300, ""},
        {"Command3", ControlKind::Button, "Frame4", 1800, 840, 1095, 375, "打印测试"},
        {"Frame3", ControlKind::Frame, "Form1", 3360, 1080, 3015, 735, "钱箱测试"},
        {"Command1", ControlKind::Button, "Frame3", 1080, 240, 1095, 375, "开钱箱"},
        {"Han", ControlKind::Frame, "Form1", 3360, 1800, 3015, 1335, "握手协议"},
        {"Hand2", ControlKind::Option, "Han", 240, 240, 2655, 375, "comNONE(不握手)"},
        {"Hand", ControlKind::Option, "Han", 240, 840, 2655, 375, "RTS/CTS(硬件握手)"},
        {"Label1", ControlKind::Label, "Form1", 3360, 3240, 3015, 375, std::string("联系电话:") + kContactPhone},
        {"Label2", ControlKind::Label, "Form1", 3360, 3480, 3015, 495, std::string("传    真:") + kContactFax},
        {"Label3", ControlKind::Label, "Form1", 3360, 3720, 3015, 495, std::string("网    址:") + kContactWeb},
        {"Command5", ControlKind::Button, "Form1", 5400, 4200, 975, 375, "退出"},
    };
    // Each of the 22 controls appears once, except the banner Image1, which is not in the tab
    // order.
    layout.tabOrder = {"Frame1", "Port", "Frame2", "Prin", "Frame3", "Command1", "Frame4",
                       "Label4", "Turn", "Command3", "Command5", "Option1", "Option2", "Speed",
                       "LPort", "Han", "Hand", "Hand2", "Label1", "Label2", "Label3"};
    return layout;
}

WindowLayout px9testerLayout()
{
    // Starting from a copy keeps every placement, every caption and the tab order; clientWidth
    // stays 6465.
    WindowLayout layout = px9tester9xLayout();
    layout.caption = "KestrovaPX9系列打印测试程序(版本1.0)";
    layout.clientHeight = 5010;
    layout.bannerWidth = 451;
    layout.bannerHeight = 64;
    // Finds a placement by name, sets its left and top, and returns a pointer so that resize can
    // follow. The pointer stays valid because no placement is added or removed afterwards. An
    // unknown name throws out_of_range with the bare name.
    const auto move = [&](const char* name, int left, int top) {
        for (Placement& placement : layout.controls)
            if (placement.name == name) {
                placement.left = left;
                placement.top = top;
                return &placement;
            }
        throw std::out_of_range(name);
    };
    const auto resize = [](Placement* placement, int width, int height) {
        placement->width = width;
        placement->height = height;
    };
    // Frame2 and Frame4 move up by 120 twips (2400 to 2280, 3240 to 3120), while Han moves down by
    // 120 and grows from 1335 to 1455.
    resize(move("Image1", 0, 0), 6765, 960);
    move("Frame2", 120, 2280);
    move("Frame4", 120, 3120);
    resize(move("Han", 3360, 1920), 3015, 1455);
    // The contact labels spread out to tops 3480, 3840 and 4200 instead of 3240, 3480 and 3720;
    // Command5 at top 4560 with height 375 ends at 4935, inside the 5010-twip client height.
    resize(move("Label1", 3360, 3480), 3015, 255);
    resize(move("Label2", 3360, 3840), 3015, 255);
    resize(move("Label3", 3360, 4200), 3015, 375);
    move("Command5", 5280, 4560);
    return layout;
}
