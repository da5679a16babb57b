<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AccessibleTexts</name>
    <message>
        <source>Banner</source>
        <translation>横幅</translation>
    </message>
    <message>
        <source>The maker&apos;s banner picture.</source>
        <translation>厂商的横幅图片。</translation>
    </message>
    <message>
        <source>Printer port type</source>
        <translation>打印机端口类型</translation>
    </message>
    <message>
        <source>How the printer is attached: a serial or a parallel port.</source>
        <translation>打印机的连接方式：串口或并口。</translation>
    </message>
    <message>
        <source>Serial port</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>The tests use the serial port named in the list beside it.</source>
        <translation>测试使用旁边列表中所选的串口。</translation>
    </message>
    <message>
        <source>Parallel port</source>
        <translation>并口</translation>
    </message>
    <message>
        <source>The tests use the parallel port named in the list beside it.</source>
        <translation>测试使用旁边列表中所选的并口。</translation>
    </message>
    <message>
        <source>Serial port name</source>
        <translation>串口名称</translation>
    </message>
    <message>
        <source>COM1 to COM4. The tooltip says where the name leads; the context menu connects it to a device.</source>
        <translation>COM1 至 COM4。工具提示说明该名称指向何处；右键菜单可将其连接到设备。</translation>
    </message>
    <message>
        <source>Parallel port name</source>
        <translation>并口名称</translation>
    </message>
    <message>
        <source>LPT1 or LPT2. The tooltip says where the name leads; the context menu connects it to a device.</source>
        <translation>LPT1 或 LPT2。工具提示说明该名称指向何处；右键菜单可将其连接到设备。</translation>
    </message>
    <message>
        <source>Serial speed</source>
        <translation>串口速率</translation>
    </message>
    <message>
        <source>Bits per second of the serial port in the print test.</source>
        <translation>打印测试时串口的波特率（位/秒）。</translation>
    </message>
    <message>
        <source>Test print content</source>
        <translation>测试打印内容</translation>
    </message>
    <message>
        <source>The line the print test prints.</source>
        <translation>打印测试所打印的文字行。</translation>
    </message>
    <message>
        <source>Text to print</source>
        <translation>要打印的文字</translation>
    </message>
    <message>
        <source>The line the print test prints: choose one or type your own.</source>
        <translation>打印测试所打印的文字行：可选择一项，也可自行输入。</translation>
    </message>
    <message>
        <source>Multi-line continuous print control</source>
        <translation>多行连续打印控制</translation>
    </message>
    <message>
        <source>How many times the print test prints the line.</source>
        <translation>打印测试打印该行的次数。</translation>
    </message>
    <message>
        <source>Number of prints</source>
        <translation>打印次数</translation>
    </message>
    <message>
        <source>Caption of the list beside it.</source>
        <translation>旁边列表的标题。</translation>
    </message>
    <message>
        <source>Print test</source>
        <translation>打印测试</translation>
    </message>
    <message>
        <source>Prints the line the chosen number of times, then feeds the paper.</source>
        <translation>按所选次数打印该行，然后走纸。</translation>
    </message>
    <message>
        <source>Cash drawer test</source>
        <translation>钱箱测试</translation>
    </message>
    <message>
        <source>Opens the cash drawer through the printer.</source>
        <translation>通过打印机打开钱箱。</translation>
    </message>
    <message>
        <source>Open cash drawer</source>
        <translation>开钱箱</translation>
    </message>
    <message>
        <source>Makes the printer open its cash drawer and print a confirmation line.</source>
        <translation>让打印机打开钱箱并打印一行确认文字。</translation>
    </message>
    <message>
        <source>Handshake protocol</source>
        <translation>握手协议</translation>
    </message>
    <message>
        <source>How the printer may hold back data on the serial port.</source>
        <translation>打印机在串口上暂停数据的方式。</translation>
    </message>
    <message>
        <source>No handshake</source>
        <translation>不握手</translation>
    </message>
    <message>
        <source>Data is sent without waiting for the printer.</source>
        <translation>发送数据时不等待打印机。</translation>
    </message>
    <message>
        <source>RTS/CTS hardware handshake</source>
        <translation>RTS/CTS 硬件握手</translation>
    </message>
    <message>
        <source>The printer holds back data through the CTS line.</source>
        <translation>打印机通过 CTS 线暂停数据。</translation>
    </message>
    <message>
        <source>Telephone: %1</source>
        <translation>联系电话：%1</translation>
    </message>
    <message>
        <source>The maker&apos;s telephone number.</source>
        <translation>厂商的电话号码。</translation>
    </message>
    <message>
        <source>Fax: %1</source>
        <translation>传真：%1</translation>
    </message>
    <message>
        <source>The maker&apos;s fax number.</source>
        <translation>厂商的传真号码。</translation>
    </message>
    <message>
        <source>Web address: %1</source>
        <translation>网址：%1</translation>
    </message>
    <message>
        <source>The maker&apos;s web address.</source>
        <translation>厂商的网址。</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Ends the program.</source>
        <translation>结束本程序。</translation>
    </message>
</context>
<context>
    <name>AliasHolder</name>
    <message>
        <source>%1 already leads to %2, a port of this computer, not to %3. This program leaves the name to that port: defining it again would take the port away from every program of your session.</source>
        <translation>%1 已指向本计算机的端口 %2，而不是 %3。本程序把这个名称留给该端口：重新定义它会使您会话中的所有程序失去该端口。</translation>
    </message>
    <message>
        <source>To free %1, give that port another number in Device Manager (Ports (COM &amp; LPT), the port&apos;s Properties, Port Settings, Advanced, COM Port Number), then start a print test again; or use px9tester9x, which reaches any port numbered COM1 to COM4.</source>
        <translation>要释放 %1，请在设备管理器中给该端口另一个编号（端口 (COM 和 LPT)、该端口的属性、端口设置、高级、COM 端口号），然后重新进行打印测试；或者使用 px9tester9x，它可以访问编号为 COM1 到 COM4 的任何端口。</translation>
    </message>
</context>
<context>
    <name>DeviceDiscovery</name>
    <message>
        <source>serial port</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>USB serial adapter</source>
        <translation>USB 转串口适配器</translation>
    </message>
    <message>
        <source>parallel port</source>
        <translation>并口</translation>
    </message>
    <message>
        <source>USB printer</source>
        <translation>USB 打印机</translation>
    </message>
    <message>
        <source>not present</source>
        <translation>不存在</translation>
    </message>
    <message>
        <source>no serial hardware</source>
        <translation>没有串口硬件</translation>
    </message>
    <message>
        <source>file</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>a folder, not a device</source>
        <translation>是文件夹，不是设备</translation>
    </message>
    <message>
        <source>terminal</source>
        <translation>终端</translation>
    </message>
    <message>
        <source>character device</source>
        <translation>字符设备</translation>
    </message>
    <message>
        <source>special file</source>
        <translation>特殊文件</translation>
    </message>
    <message>
        <source>network printer</source>
        <translation>网络打印机</translation>
    </message>
    <message>
        <source>No serial device is present on this machine.</source>
        <translation>本机没有任何串口设备。</translation>
    </message>
    <message>
        <source>No printer is present on this machine.</source>
        <translation>本机没有任何打印机。</translation>
    </message>
    <message>
        <source>Serial devices present: %1.</source>
        <translation>本机现有的串口设备：%1。</translation>
    </message>
    <message>
        <source>Printers present: %1.</source>
        <translation>本机现有的打印机：%1。</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two devices of a list.</extracomment>
        <translation>、</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A device&apos;s path and what it is: &quot;/dev/ttyS0 (serial port)&quot;.</extracomment>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>board serial port</source>
        <translation>板载串口</translation>
    </message>
    <message>
        <source>Bluetooth serial port</source>
        <translation>蓝牙串口</translation>
    </message>
</context>
<context>
    <name>DeviceError</name>
    <message>
        <source>Could not open %1 (%2): </source>
        <translation>无法打开 %1（%2）：</translation>
    </message>
    <message>
        <source>Could not connect to %1 (%2): </source>
        <translation>无法连接 %1（%2）：</translation>
    </message>
    <message>
        <source>Could not set up %1 (%2): </source>
        <translation>无法设置 %1（%2）：</translation>
    </message>
    <message>
        <source>Could not write to %1 (%2): </source>
        <translation>无法写入 %1（%2）：</translation>
    </message>
    <message>
        <source>Could not finish sending to %1 (%2): </source>
        <translation>无法完成向 %1（%2）发送数据：</translation>
    </message>
    <message>
        <source>Could not use %1 (%2): </source>
        <translation>无法使用 %1（%2）：</translation>
    </message>
    <message>
        <source>%1.</source>
        <extracomment>The end of a reason&apos;s sentence, such as the system&apos;s &quot;No such file or directory&quot;.</extracomment>
        <translation>%1。</translation>
    </message>
    <message>
        <source>user %1 (uid %2)</source>
        <translation>用户 %1（uid %2）</translation>
    </message>
    <message>
        <source>user uid %1</source>
        <translation>用户 uid %1</translation>
    </message>
    <message>
        <source>A folder on the way to %1 may not be searched by you.</source>
        <translation>您无权访问通往 %1 的路径上的某个文件夹。</translation>
    </message>
    <message>
        <source>The device belongs to the group &quot;%1&quot;, which may write to it. Your user must be a member of it: sudo usermod -aG %1 $USER, then log out and in again.</source>
        <translation>该设备属于用户组“%1”，该组可以写入它。您的用户必须是该组的成员：执行 sudo usermod -aG %1 $USER，然后注销并重新登录。</translation>
    </message>
    <message>
        <source>Only root may write to it; a udev rule or the device&apos;s owner must grant access.</source>
        <translation>只有 root 可以写入该设备；需要通过 udev 规则或由设备的所有者授予访问权限。</translation>
    </message>
    <message>
        <source>Only its owner, %1, may write to it; a udev rule or the device&apos;s owner must grant access.</source>
        <translation>只有其所有者%1可以写入该设备；需要通过 udev 规则或由设备的所有者授予访问权限。</translation>
    </message>
    <message>
        <source>The printer accepted no data for %1 seconds. Check that it is switched on, has paper and that the cable is in.</source>
        <translation>打印机在 %1 秒内未接收任何数据。请检查打印机是否已开机、是否有纸，以及线缆是否已插好。</translation>
    </message>
    <message>
        <source>The printer accepted no data for %1 seconds. Check that it is switched on, has paper, that the cable is in, and that the handshake setting matches the printer.</source>
        <translation>打印机在 %1 秒内未接收任何数据。请检查打印机是否已开机、是否有纸、线缆是否已插好，以及握手协议设置是否与打印机一致。</translation>
    </message>
    <message>
        <source>There is no serial hardware behind %1. If the printer hangs on a USB serial adapter or elsewhere, connect %2 to the device the printer is attached to: right-click the port list in the window and choose &quot;Connect %2 to&quot;.</source>
        <translation>%1 后面没有串口硬件。如果打印机接在 USB 转串口适配器或其他设备上，请将 %2 连接到打印机所接的设备：在窗口中右键单击端口列表，选择“将 %2 连接到”。</translation>
    </message>
    <message>
        <source>The device is gone or nothing is attached to it: check that it is plugged in and switched on.</source>
        <translation>设备已不存在，或没有连接任何设备：请检查设备是否已插好并已开机。</translation>
    </message>
    <message>
        <source>Nothing takes print jobs at that address and port: check that the printer is switched on and that the port is right (9100 on most receipt printers).</source>
        <translation>该地址和端口上没有接收打印任务的服务：请检查打印机是否已开机，以及端口是否正确（大多数小票打印机使用 9100）。</translation>
    </message>
    <message>
        <source>Plug the printer in, or connect %2 to the device the printer is attached to: right-click the port list in the window and choose &quot;Connect %2 to&quot;.</source>
        <translation>请接上打印机，或将 %2 连接到打印机所接的设备：在窗口中右键单击端口列表，选择“将 %2 连接到”。</translation>
    </message>
    <message>
        <source>This is not a serial port; link the name to a serial device.</source>
        <translation>这不是串口；请将该名称链接到串口设备。</translation>
    </message>
    <message>
        <source>The printer is out of paper: load paper and try again.</source>
        <translation>打印机缺纸：请装纸后重试。</translation>
    </message>
    <message>
        <source>The device-name folder %1 cannot be made: the folder %2 has no parent folder %3. Create that folder.</source>
        <translation>无法创建设备名文件夹 %1：文件夹 %2 的上级文件夹 %3 不存在。请创建该文件夹。</translation>
    </message>
    <message>
        <source>The device-name folder %1 cannot be made: %4 names %2, which has no parent folder %3. Create that folder, or set %4 to a folder of yours.</source>
        <translation>无法创建设备名文件夹 %1：%4 指向 %2，而它的上级文件夹 %3 不存在。请创建该文件夹，或将 %4 设为您自己的文件夹。</translation>
    </message>
    <message>
        <source>The device-name folder %1 is not trusted: it is reached through the symbolic link %2, which belongs to %3. Nothing in it is used and no port is opened. Remove that link as its owner or as root (rm %4); the program then makes the folder afresh.</source>
        <translation>设备名文件夹 %1 不可信：它经由符号链接 %2 访问，而该链接属于%3。其中的内容均不会被使用，也不会打开任何端口。请以该链接所有者或 root 的身份删除该链接（rm %4）；程序随后会重新创建该文件夹。</translation>
    </message>
    <message>
        <source>The device-name folder %1 cannot be used: %2 is not a folder. Move it out of the way (mv %3 %4); the program then makes the folder afresh.</source>
        <translation>无法使用设备名文件夹 %1：%2 不是文件夹。请将其移走（mv %3 %4）；程序随后会重新创建该文件夹。</translation>
    </message>
    <message>
        <source>The device-name folder %1 is not trusted: %2 belongs to %3, not to you. Nothing in it is used and no port is opened. Remove it as its owner or as root (rm -r %4); the program then makes the folder afresh.</source>
        <translation>设备名文件夹 %1 不可信：%2 属于%3，而不属于您。其中的内容均不会被使用，也不会打开任何端口。请以其所有者或 root 的身份删除它（rm -r %4）；程序随后会重新创建该文件夹。</translation>
    </message>
    <message>
        <source>The device-name folder %1 is not trusted: group or others may write into %2 (mode %3). Nothing in it is used and no port is opened. Make it writable by you alone: chmod go-w %4</source>
        <translation>设备名文件夹 %1 不可信：用户组或其他用户可以写入 %2（权限 %3）。其中的内容均不会被使用，也不会打开任何端口。请将其设为仅您可写：chmod go-w %4</translation>
    </message>
    <message>
        <source>The device-name folder %1 cannot be used: %2: %3. It must be yours, readable and writable by you: chmod 700 %4</source>
        <translation>无法使用设备名文件夹 %1：%2：%3。它必须属于您，并且您可以读写：chmod 700 %4</translation>
    </message>
    <message>
        <source>The port is in use by another program. Close the other program (a terminal, a modem manager or a print spooler) and try again.</source>
        <translation>该端口正被其他程序占用。请关闭该程序（终端、调制解调器管理程序或打印后台程序）后重试。</translation>
    </message>
    <message>
        <source>The printer did not answer within %1 seconds: check the address, that the printer is switched on and that it is on the network.</source>
        <translation>打印机在 %1 秒内没有响应：请检查地址、打印机是否已开机以及是否已接入网络。</translation>
    </message>
    <message>
        <source>Ask its owner or root to mend it, or keep the device names in a folder of your own: start the program with %1 set to a folder of yours.</source>
        <translation>请其所有者或 root 修正，或把设备名放在您自己的文件夹里：启动程序时把 %1 设为您自己的文件夹。</translation>
    </message>
    <message>
        <source>The device-name folder %1 cannot be used: %2: %3.</source>
        <translation>设备名文件夹 %1 无法使用：%2：%3。</translation>
    </message>
    <message>
        <source>The device-name folder %1 cannot be made: %2 could not be created: %3.</source>
        <translation>无法建立设备名文件夹 %1：无法创建 %2：%3。</translation>
    </message>
    <message>
        <source>The device-name folder %1 is not trusted: the folder %2 on the way to it belongs to %3, who could put anything in its place. Nothing in it is used and no port is opened.</source>
        <translation>设备名文件夹 %1 不受信任：通往它的文件夹 %2 属于 %3，此人可以把任何东西换到它的位置上。其中的内容一概不用，也不打开任何端口。</translation>
    </message>
    <message>
        <source>The device-name folder %1 is not trusted: group or others may write into %2 (mode %3), a folder on the way to it, and so could put anything in its place. Nothing in it is used and no port is opened.</source>
        <translation>设备名文件夹 %1 不受信任：组或其他用户可以写入通往它的文件夹 %2（权限 %3），因而可以把任何东西换到它的位置上。其中的内容一概不用，也不打开任何端口。</translation>
    </message>
    <message>
        <source>Make it writable by you alone: chmod go-w %1</source>
        <translation>请使其只有您可写：chmod go-w %1</translation>
    </message>
    <message>
        <source>It belongs to %1, who may make it writable by its owner alone (chmod go-w %2) or sticky (chmod +t %2).</source>
        <translation>它属于 %1，此人可以使其只有所有者可写（chmod go-w %2）或设置粘滞位（chmod +t %2）。</translation>
    </message>
    <message>
        <source>Could not connect %1 to %2: </source>
        <translation>无法把 %1 连接到 %2：</translation>
    </message>
    <message>
        <source>%1 is a folder, not a link. Move it out of the way (mv %2 %3) and connect again.</source>
        <translation>%1 是文件夹，不是链接。请把它移开（mv %2 %3）后再连接。</translation>
    </message>
    <message>
        <source>The network cannot reach that address: check the address and the network settings.</source>
        <translation>网络无法到达该地址：请检查地址和网络设置。</translation>
    </message>
    <message>
        <source>The printer closed the connection before it had read the whole job: check that it is ready and has paper, and try again.</source>
        <translation>打印机在读完整个作业之前关闭了连接：请检查打印机是否就绪、是否有纸，然后重试。</translation>
    </message>
    <message>
        <source>The printer took no data for %1 seconds, or did not confirm the end of the job within that time: check that it is ready and has paper, and that it is still on the network.</source>
        <translation>打印机 %1 秒内没有接收数据，或在这段时间内没有确认作业结束：请检查打印机是否就绪、是否有纸，以及是否仍在网络上。</translation>
    </message>
    <message>
        <source>nothing readable</source>
        <translation>无法读取的内容</translation>
    </message>
    <message>
        <source>a file</source>
        <translation>一个文件</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>一个 FIFO</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>一个符号链接</translation>
    </message>
    <message>
        <source>a device or other special file</source>
        <translation>一个设备或其他特殊文件</translation>
    </message>
    <message>
        <source>The device-name folder %1 cannot be made: %2 is not a folder (%3). Move it out of the way.</source>
        <translation>无法建立设备名文件夹 %1：%2 不是文件夹（%3）。请把它移开。</translation>
    </message>
    <message>
        <source>The device-name folder %1 cannot be made: %3 names %2, which is not a folder (%4). Move it out of the way, or set %3 to a folder of yours.</source>
        <translation>无法建立设备名文件夹 %1：%3 指定的 %2 不是文件夹（%4）。请把它移开，或把 %3 设为您自己的文件夹。</translation>
    </message>
    <message>
        <source>There is no serial port %1 on this machine (COM%2 in this program). This program reaches only the machine&apos;s first four serial ports, /dev/ttyS0 to /dev/ttyS3; for a printer on a USB adapter or another device, use &quot;Kestrova PX9 Printer Tester&quot; (px9tester9x).</source>
        <translation>本机没有串口 %1（即本程序中的 COM%2）。本程序只能使用本机的前四个串口 /dev/ttyS0 至 /dev/ttyS3；打印机接在 USB 适配器或其他设备上时，请使用“KestrovaPX9打印机测试程序”（px9tester9x）。</translation>
    </message>
    <message>
        <source>You may not write to this device. %1</source>
        <extracomment>%1: who may write to the device and how to join them.</extracomment>
        <translation>您无权写入该设备。%1</translation>
    </message>
    <message>
        <source>a regular file</source>
        <translation>普通文件</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>a disk</source>
        <translation>磁盘</translation>
    </message>
    <message>
        <source>a special file of another kind</source>
        <translation>其他类型的特殊文件</translation>
    </message>
    <message>
        <source>%1 is %2, not a device; nothing was written to it</source>
        <translation>%1 是%2，不是设备；未向其写入任何内容</translation>
    </message>
    <message>
        <source>%1 leads to %2, which is %3, not a device; nothing was written to it</source>
        <translation>%1 指向 %2，它是%3，不是设备；未向其写入任何内容</translation>
    </message>
    <message>
        <source>Connect %1 to the printer&apos;s device: right-click the port list in the window and choose &quot;Connect %1 to&quot;.</source>
        <translation>请将 %1 连接到打印机的设备：在窗口中右键单击端口列表，选择“将 %1 连接到”。</translation>
    </message>
</context>
<context>
    <name>DeviceNode</name>
    <message>
        <source>%1: %2.</source>
        <extracomment>A path and the system&apos;s reason, such as &quot;No such file or directory&quot;.</extracomment>
        <translation>%1：%2。</translation>
    </message>
    <message>
        <source>%1 is not a device a printer can be reached through. Choose a character device, such as /dev/rfcomm0 or /dev/ttyAMA0, or a FIFO.</source>
        <translation>%1 不是可以连接打印机的设备。请选择字符设备（例如 /dev/rfcomm0 或 /dev/ttyAMA0）或 FIFO。</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <source>neither DISPLAY nor WAYLAND_DISPLAY is set</source>
        <translation>DISPLAY 和 WAYLAND_DISPLAY 均未设置</translation>
    </message>
    <message>
        <source>%1 needs a graphical desktop and cannot reach one (%2). Start it from a desktop session.</source>
        <translation>%1 需要图形桌面，但无法连接到图形桌面（%2）。请在桌面会话中启动它。</translation>
    </message>
</context>
<context>
    <name>MSComm</name>
    <message>
        <source>Serial port control: %1</source>
        <translation>串口控件：%1</translation>
    </message>
    <message>
        <source>there is no serial port number %1.</source>
        <translation>没有编号为 %1 的串口。</translation>
    </message>
    <message>
        <source>unknown handshake %1.</source>
        <translation>未知的握手协议 %1。</translation>
    </message>
    <message>
        <source>the output buffer must hold at least one byte.</source>
        <translation>输出缓冲区至少要能容纳一个字节。</translation>
    </message>
    <message>
        <source>speed %1 bits per second</source>
        <translation>速率 %1 位/秒</translation>
    </message>
    <message>
        <source>%1 data bits</source>
        <translation>%1 位数据位</translation>
    </message>
    <message>
        <source>parity %1</source>
        <translation>校验 %1</translation>
    </message>
    <message>
        <source>%1 stop bits</source>
        <translation>%1 位停止位</translation>
    </message>
    <message>
        <source>RTS/CTS handshake on</source>
        <translation>开启 RTS/CTS 握手</translation>
    </message>
    <message>
        <source>RTS/CTS handshake off</source>
        <translation>关闭 RTS/CTS 握手</translation>
    </message>
    <message>
        <source>XON/XOFF on</source>
        <translation>开启 XON/XOFF</translation>
    </message>
    <message>
        <source>XON/XOFF off</source>
        <translation>关闭 XON/XOFF</translation>
    </message>
    <message>
        <source>raw output</source>
        <translation>原始输出</translation>
    </message>
    <message>
        <source>the port did not take %1</source>
        <translation>端口未接受以下设置：%1</translation>
    </message>
    <message>
        <source>The serial port or its driver does not support these settings; choose another speed or handshake.</source>
        <translation>该串口或其驱动程序不支持这些设置；请选择其他速率或握手协议。</translation>
    </message>
    <message>
        <source>output was sent to a port that is not open.</source>
        <translation>向未打开的端口发送了输出。</translation>
    </message>
</context>
<context>
    <name>MissingPort</name>
    <message>
        <source>this computer has no LPT port</source>
        <translation>本机没有任何 LPT 端口</translation>
    </message>
    <message>
        <source>this computer has no COM port</source>
        <translation>本机没有任何 COM 端口</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between the ports of a list: &quot;COM3 (USB-SERIAL CH340), COM7&quot;.</extracomment>
        <translation>、</translation>
    </message>
    <message>
        <source>this computer has no %1; it has %2</source>
        <translation>本机没有 %1；本机有 %2</translation>
    </message>
</context>
<context>
    <name>NetworkPrinter</name>
    <message>
        <source>the link is not of the form socket://HOST:PORT</source>
        <translation>链接的格式不是 socket://HOST:PORT</translation>
    </message>
    <message>
        <source>Connect the name to the printer again from the window (right-click the port list, Network printer...).</source>
        <translation>请在窗口中重新将该名称连接到打印机（右键单击端口列表，选择“网络打印机...”）。</translation>
    </message>
    <message>
        <source>the host &quot;%1&quot; is not known (%2)</source>
        <translation>未知的主机“%1”（%2）</translation>
    </message>
    <message>
        <source>Check the printer&apos;s name or use its IP address, and check the network.</source>
        <translation>请检查打印机名称或改用其 IP 地址，并检查网络。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a host name or IP address. Type the printer&apos;s name (letters, digits, dots and hyphens) or its address, such as 192.168.1.50 or fe80::1.</source>
        <translation>“%1”不是主机名或 IP 地址。请输入打印机的名称（字母、数字、点和连字符）或其地址，例如 192.168.1.50 或 fe80::1。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a port. Type a number from 1 to 65535 (9100 on most receipt printers).</source>
        <translation>“%1”不是端口。请输入 1 到 65535 之间的数字（大多数小票打印机为 9100）。</translation>
    </message>
    <message>
        <source>The host &quot;%1&quot; is too long: a host name or address has at most %2 characters. Type the printer&apos;s name or its address, such as 192.168.1.50.</source>
        <translation>主机“%1”太长：主机名或地址最多 %2 个字符。请输入打印机的名称或其地址，例如 192.168.1.50。</translation>
    </message>
</context>
<context>
    <name>OtherDevicePicker</name>
    <message>
        <source>Device for %1</source>
        <translation>%1 的设备</translation>
    </message>
</context>
<context>
    <name>PortChoices</name>
    <message>
        <source>Could not keep what %1 is connected to: %2.</source>
        <translation>无法保存 %1 的连接：%2。</translation>
    </message>
    <message>
        <source>what the name is connected to is not understood</source>
        <translation>无法识别该名称所连接的目标</translation>
    </message>
    <message>
        <source>Connect the name again from the window (right-click the port list).</source>
        <translation>请在窗口中重新连接该名称（右键单击端口列表）。</translation>
    </message>
</context>
<context>
    <name>PortDirections</name>
    <message>
        <source>not a port name: the tests send nothing</source>
        <translation>不是端口名：测试不会发送任何数据</translation>
    </message>
    <message>
        <source>This program sets COM5 to COM8 back to /dev/ttyS0 to /dev/ttyS3 at start-up and at every print test, so it reaches only the machine&apos;s first four serial ports.</source>
        <translation>本程序在启动时和每次打印测试时都会把 COM5 至 COM8 重新设为 /dev/ttyS0 至 /dev/ttyS3，因此只能使用本机的前四个串口。</translation>
    </message>
    <message>
        <source>Connect %1 to</source>
        <translation>将 %1 连接到</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A path and what is there: &quot;/dev/ttyS0 (serial port)&quot;.</extracomment>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A path and what is wrong with it: &quot;/dev/ttyS9: not present&quot;.</extracomment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>the print server has no such printer queue</source>
        <translation>打印服务器上没有这个打印队列</translation>
    </message>
</context>
<context>
    <name>PortError</name>
    <message>
        <source>There is no serial port %1 on this computer (COM%2 in this program). This program reaches only the computer&apos;s first four serial ports, \Device\Serial0 to \Device\Serial3; for a printer on a USB serial adapter or another COM port, use px9tester9x.</source>
        <translation>本计算机没有串口 %1（即本程序中的 COM%2）。本程序只能使用本计算机的前四个串口 \Device\Serial0 至 \Device\Serial3；打印机接在 USB 转串口适配器或其他 COM 端口上时，请使用 px9tester9x。</translation>
    </message>
    <message>
        <source>This computer has no %1.</source>
        <translation>本计算机没有 %1。</translation>
    </message>
    <message>
        <source>error %1</source>
        <translation>错误 %1</translation>
    </message>
    <message>
        <source>%1 (error %2)</source>
        <translation>%1（错误 %2）</translation>
    </message>
    <message>
        <source>it is not a serial port, so no speed or handshake can be set</source>
        <translation>它不是串口，无法设置速度或握手方式</translation>
    </message>
    <message>
        <source>the name leads to a file, not to a device</source>
        <translation>该名称指向一个文件，而不是设备</translation>
    </message>
    <message>
        <source>the name leads to something that is not a device</source>
        <translation>该名称指向的不是设备</translation>
    </message>
    <message>
        <source>Nothing was written. A printer port is a serial, parallel or USB port, or a printer shared on the network.</source>
        <translation>未写入任何内容。打印机端口是串口、并口或 USB 端口，或网络上共享的打印机。</translation>
    </message>
    <message>
        <source>%1: connect the printer&apos;s serial cable or USB serial adapter and install its driver.</source>
        <translation>%1：请连接打印机的串口线或 USB 转串口适配器，并安装其驱动程序。</translation>
    </message>
    <message>
        <source>%1. Device Manager can give a port the number COM1, COM2, COM3 or COM4: Ports (COM &amp; LPT), the port&apos;s Properties, Port Settings, Advanced, COM Port Number.</source>
        <translation>%1。可以在设备管理器中为端口指定 COM1、COM2、COM3 或 COM4 的编号：端口 (COM 和 LPT)，该端口的属性，端口设置，高级，COM 端口号。</translation>
    </message>
</context>
<context>
    <name>PortMenu</name>
    <message>
        <source>Network printer</source>
        <translation>网络打印机</translation>
    </message>
    <message>
        <source>Host:</source>
        <translation>主机：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>(no device found)</source>
        <translation>（未找到设备）</translation>
    </message>
    <message>
        <source>Network printer...</source>
        <translation>网络打印机...</translation>
    </message>
    <message>
        <source>Default device</source>
        <translation>默认设备</translation>
    </message>
    <message>
        <source>(cannot connect: the device-name folder is not trusted)</source>
        <translation>（无法连接：设备名文件夹不受信任）</translation>
    </message>
    <message>
        <source>Other device...</source>
        <translation>其他设备...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>(no printer installed)</source>
        <translation>（未安装打印机）</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>打印机</translation>
    </message>
    <message>
        <source>(no printer queue found)</source>
        <translation>(未找到打印队列)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤消(&amp;U)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>全选(&amp;A)</translation>
    </message>
</context>
<context>
    <name>PrinterQueue</name>
    <message>
        <source>out of paper</source>
        <translation>缺纸</translation>
    </message>
    <message>
        <source>paper jam</source>
        <translation>卡纸</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>脱机</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>cover open</source>
        <translation>机盖打开</translation>
    </message>
    <message>
        <source>switched off</source>
        <translation>已关机</translation>
    </message>
    <message>
        <source>not answering</source>
        <translation>无应答</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A printer&apos;s problem and the print server&apos;s keyword for it: &quot;out of paper (media-empty-error)&quot;.</extracomment>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>the job is waiting</source>
        <translation>作业正在等待</translation>
    </message>
    <message>
        <source>the job is held, waiting for the operator</source>
        <translation>作业被挂起，等待操作员处理</translation>
    </message>
    <message>
        <source>the job is being printed</source>
        <translation>作业正在打印</translation>
    </message>
    <message>
        <source>the job is stopped</source>
        <translation>作业已停止</translation>
    </message>
    <message>
        <source>the job was cancelled at the print server</source>
        <translation>作业已在打印服务器上被取消</translation>
    </message>
    <message>
        <source>the print server gave the job up</source>
        <translation>打印服务器放弃了该作业</translation>
    </message>
    <message>
        <source>the job was printed</source>
        <translation>作业已打印</translation>
    </message>
    <message>
        <source>; </source>
        <extracomment>Between two states of a printer queue.</extracomment>
        <translation>；</translation>
    </message>
    <message>
        <source>the queue is stopped</source>
        <translation>队列已停止</translation>
    </message>
    <message>
        <source>the printer queue %1 made no progress with the job for %2 seconds (%3)</source>
        <translation>打印队列 %1 在 %2 秒内没有处理该作业（%3）</translation>
    </message>
    <message>
        <source>the printer queue %1 cannot print the job: %2</source>
        <translation>打印队列 %1 无法打印该作业：%2</translation>
    </message>
    <message>
        <source>; the job was cancelled</source>
        <translation>；作业已取消</translation>
    </message>
    <message>
        <source>; the job could not be cancelled (%1): remove it from the queue before it prints</source>
        <translation>；无法取消作业（%1）：请在打印之前将其从队列中删除</translation>
    </message>
    <message>
        <source>Check the printer (switched on, paper, cover, cable), then let the queue print again (cupsenable %1) and try again.</source>
        <translation>请检查打印机（电源、纸张、机盖、连线），然后让队列恢复打印（cupsenable %1）并重试。</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between two printer queues of a list.</extracomment>
        <translation>、</translation>
    </message>
    <message>
        <source>there is no printer queue %1</source>
        <translation>没有名为 %1 的打印队列</translation>
    </message>
    <message>
        <source>This computer has no printer queue.</source>
        <translation>本机没有打印队列。</translation>
    </message>
    <message>
        <source>Printer queues: %1.</source>
        <translation>打印队列：%1。</translation>
    </message>
    <message>
        <source>Connect %1 to a printer: right-click the port list in the window and choose &quot;Connect %1 to&quot;.</source>
        <translation>请将 %1 连接到一台打印机：在窗口中右键单击端口列表，选择“将 %1 连接到”。</translation>
    </message>
    <message>
        <source>the printer queue %1 does not accept jobs</source>
        <translation>打印队列 %1 不接受作业</translation>
    </message>
    <message>
        <source>Let it accept jobs again (cupsaccept %1).</source>
        <translation>请让它重新接受作业（cupsaccept %1）。</translation>
    </message>
    <message>
        <source>Check that CUPS runs on this computer (systemctl status cups).</source>
        <translation>请检查本机的 CUPS 是否在运行（systemctl status cups）。</translation>
    </message>
    <message>
        <source>the print server refused the job for %1: %2</source>
        <translation>打印服务器拒绝了发往 %1 的作业：%2</translation>
    </message>
    <message>
        <source>Resume the printer in Settings &gt; Printers (or Devices and Printers) and try again.</source>
        <translation>请在“设置 &gt; 打印机”（或“设备和打印机”）中恢复该打印机，然后重试。</translation>
    </message>
    <message>
        <source>printer %1</source>
        <translation>打印机 %1</translation>
    </message>
    <message>
        <source>waiting for the operator</source>
        <translation>等待操作员处理</translation>
    </message>
    <message>
        <source>Check the printer (switched on, paper, cover, cable), then resume it in Settings &gt; Printers (or Devices and Printers) and try again.</source>
        <translation>请检查打印机（电源、纸张、机盖、线缆），然后在“设置 &gt; 打印机”（或“设备和打印机”）中恢复该打印机，再重试。</translation>
    </message>
    <message>
        <source>the print server cannot be reached: %1</source>
        <translation>无法连接打印服务器：%1</translation>
    </message>
    <message>
        <source>Check that the Print Spooler service runs on this computer (services.msc).</source>
        <translation>请检查本机的 Print Spooler 服务是否在运行（services.msc）。</translation>
    </message>
</context>
<context>
    <name>RepeatCount</name>
    <message>
        <source>The number of prints &quot;%1&quot; is out of range: it must lie between -32768 and 32767. Type or pick a smaller number.</source>
        <translation>打印次数“%1”超出范围：必须在 -32768 到 32767 之间。请输入或选择一个较小的数。</translation>
    </message>
    <message>
        <source>The number of prints &quot;%1&quot; is not a number. Type or pick a whole number of lines, such as 1 or 20.</source>
        <translation>打印次数“%1”不是数字。请输入或选择一个整数行数，例如 1 或 20。</translation>
    </message>
    <message>
        <source>The number of prints &quot;%1&quot; is too small: it must lie between -32768 and 32767. Type or pick a larger number.</source>
        <translation>打印次数“%1”太小：必须在 -32768 到 32767 之间。请输入或选择一个较大的数。</translation>
    </message>
</context>
<context>
    <name>SerialSettings</name>
    <message>
        <source>The serial settings &quot;%1&quot; cannot be used: %2</source>
        <translation>串口设置“%1”无法使用：%2</translation>
    </message>
    <message>
        <source>they must be speed, parity, data bits and stop bits, such as 9600,N,8,1.</source>
        <translation>设置必须依次为速率、校验、数据位和停止位，例如 9600,N,8,1。</translation>
    </message>
    <message>
        <source>the speed &quot;%1&quot; is not one a serial port runs at. Choose one of %2 bits per second.</source>
        <translation>速率“%1”不是串口可用的速率。请从 %2 位/秒中选择一个。</translation>
    </message>
    <message>
        <source>the parity must be N, E or O.</source>
        <translation>校验必须为 N、E 或 O。</translation>
    </message>
    <message>
        <source>the data bits must be 5, 6, 7 or 8.</source>
        <translation>数据位必须为 5、6、7 或 8。</translation>
    </message>
    <message>
        <source>the stop bits must be 1 or 2.</source>
        <translation>停止位必须为 1 或 2。</translation>
    </message>
</context>
<context>
    <name>TesterWindow</name>
    <message>
        <source>Windows could not create the window (%1): %2</source>
        <translation>Windows 无法创建窗口（%1）：%2</translation>
    </message>
</context>
<context>
    <name>WindowModel</name>
    <message>
        <source>Start-up failed.</source>
        <translation>启动失败。</translation>
    </message>
    <message>
        <source>Cash drawer test failed.</source>
        <translation>钱箱测试失败。</translation>
    </message>
    <message>
        <source>Print test failed.</source>
        <translation>打印测试失败。</translation>
    </message>
</context>
<context>
    <name>WindowsPortDirections</name>
    <message>
        <source>This program points COM5 to COM8 at \Device\Serial0 to \Device\Serial3 at start-up and at every print test, so it reaches only the computer&apos;s first four serial ports; px9tester9x reaches any port numbered COM1 to COM4.</source>
        <translation>本程序在启动时和每次打印测试时都会把 COM5 至 COM8 指向 \Device\Serial0 至 \Device\Serial3，因此只能使用本机的前四个串口；px9tester9x 可以使用任何编号为 COM1 至 COM4 的端口。</translation>
    </message>
    <message>
        <source>no serial port of this computer is there</source>
        <translation>本机没有这个串口</translation>
    </message>
    <message>
        <source>%1 is not defined now; every print test defines it again</source>
        <translation>%1 目前未定义；每次打印测试都会重新定义它</translation>
    </message>
    <message>
        <source>A USB or network printer answers to %1 once it is shared and connected: net use %1 \\%COMPUTERNAME%\&lt;share name&gt; /persistent:yes</source>
        <translation>USB 打印机或网络打印机在共享并连接后即可通过 %1 使用：net use %1 \\%COMPUTERNAME%\&lt;共享名&gt; /persistent:yes</translation>
    </message>
    <message>
        <source>Device Manager gives a port another number: Ports (COM &amp; LPT), the port&apos;s Properties, Port Settings, Advanced, COM Port Number (one of COM1 to COM4).</source>
        <translation>可在设备管理器中更改端口号：端口 (COM 和 LPT)，端口的属性，端口设置，高级，COM 端口号（选择 COM1 至 COM4 之一）。</translation>
    </message>
    <message>
        <source>Right-click the port list to connect %1 to a serial port, an installed printer or a network printer.</source>
        <translation>右键单击端口列表，可将 %1 连接到串口、已安装的打印机或网络打印机。</translation>
    </message>
    <message>
        <source>this computer has no %1 now</source>
        <translation>本计算机现在没有 %1</translation>
    </message>
    <message>
        <source>no printer of this name is installed now</source>
        <translation>现在未安装此名称的打印机</translation>
    </message>
    <message>
        <source>not understood; connect the name again (right-click the port list)</source>
        <translation>无法识别；请重新连接该名称（右键单击端口列表）</translation>
    </message>
</context>
</TS>
