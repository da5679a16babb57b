// PortFile on Linux: a DeviceFile (descriptor, lock, exclusive mode, whole
// writes) and the termios settings of a serial line, or a job on a printer
// queue (a RoutedPort, PrinterQueue.h), which has neither line settings nor
// a driver queue.
#include "PortFile.h"

#include "DeviceError.h"
#include "DeviceFile.h"
#include "DeviceFolder.h"
#include "CupsPrintSystem.h"
#include "PrinterQueue.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <termios.h>

struct PortFile::State {
    std::optional<DeviceFile> device;
    std::unique_ptr<RoutedPort> routed;
    HostDevice routedDevice;  // what the name leads to when it is routed
    DeviceFile& file() { return *device; }
    const HostDevice& place() const { return routed ? routedDevice : device->device(); }
};

namespace {

tcflag_t dataBitsFlag(int bits)
{
    switch (bits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

// The termios code of each speed the settings text accepts.
speed_t speedCode(int bitsPerSecond)
{
    struct Speed {
        int bitsPerSecond;
        speed_t code;
    };
    constexpr Speed speeds[] = {
        {110, B110}, {150, B150}, {200, B200}, {300, B300}, {600, B600}, {1200, B1200}, {1800, B1800},
        {2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600},
        {115200, B115200},
    };
    for (const Speed& speed : speeds)
        if (speed.bitsPerSecond == bitsPerSecond)
            return speed.code;
    return B0;
}

// Raw mode: every termios flag that could change, add or hold back a byte is
// cleared explicitly, then the chosen framing and handshake are set.
termios rawSettings(DeviceFile& port, const LineSettings& settings)
{
    termios wanted {};
    if (::tcgetattr(port.descriptor(), &wanted) != 0)
        port.fail(DeviceStep::Configure, errno);
    wanted.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY
                                | INPCK | IUCLC | IMAXBEL);
    wanted.c_oflag &= ~tcflag_t(OPOST);
    wanted.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    wanted.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    wanted.c_cflag |= dataBitsFlag(settings.dataBits) | CREAD | CLOCAL;
    if (settings.parity != 'N')
        wanted.c_cflag |= PARENB | (settings.parity == 'O' ? PARODD : 0);
    if (settings.stopBits == 2)
        wanted.c_cflag |= CSTOPB;
    if (usesRtsCts(settings.handshake))
        wanted.c_cflag |= CRTSCTS;
    if (usesXOnXOff(settings.handshake))
        wanted.c_iflag |= IXON | IXOFF;
    wanted.c_cc[VMIN] = 0;
    wanted.c_cc[VTIME] = 0;
    const speed_t speed = speedCode(settings.bitsPerSecond);
    if (::cfsetispeed(&wanted, speed) != 0 || ::cfsetospeed(&wanted, speed) != 0)
        port.fail(DeviceStep::Configure, errno);
    return wanted;
}

// The bits per second of a termios speed code; 0 for one outside the table.
int bitsPerSecondOf(speed_t code)
{
    for (const int bitsPerSecond : kAcceptedSpeeds)
        if (speedCode(bitsPerSecond) == code)
            return bitsPerSecond;
    return 0;
}

// What the port runs at, as termios tells it. tcsetattr succeeds when any
// one change is taken, so the port is asked.
LineReadBack readBack(DeviceFile& port)
{
    termios actual {};
    if (::tcgetattr(port.descriptor(), &actual) != 0)
        port.fail(DeviceStep::Configure, errno);
    const speed_t speed = ::cfgetospeed(&actual);
    LineReadBack line;
    line.bitsPerSecond = ::cfgetispeed(&actual) == speed ? bitsPerSecondOf(speed) : 0;
    const tcflag_t size = actual.c_cflag & CSIZE;
    line.dataBits = size == CS5 ? 5 : size == CS6 ? 6 : size == CS7 ? 7 : 8;
    if (actual.c_cflag & PARENB) {
        const bool odd = actual.c_cflag & PARODD;
        line.parity = (actual.c_cflag & CMSPAR) ? (odd ? 'M' : 'S') : (odd ? 'O' : 'E');
    }
    line.stopBits = (actual.c_cflag & CSTOPB) ? 2 : 1;
    line.ctsFlow = actual.c_cflag & CRTSCTS;
    line.xOffStopsOutput = actual.c_iflag & IXON;
    line.xOffSentWhenFull = actual.c_iflag & IXOFF;
    line.rawOutput = !(actual.c_oflag & OPOST);
    return line;
}

DeviceFile::Access deviceAccess(PortFile::Access access)
{
    return access == PortFile::Access::ReadWrite ? DeviceFile::Access::ReadWrite : DeviceFile::Access::WriteOnly;
}

} // namespace

PortFile PortFile::open(const DosDevices& names, std::string_view deviceName, Access access,
                        std::chrono::milliseconds stallLimit)
{
    const HostDevice device = names.state().folder.locate(deviceName);
    auto state = std::make_unique<State>();
    if (isPrinterQueue(device.hostPath) && !device.folderProblem) {
        state->routedDevice = device;
        state->routed = std::make_unique<PrinterQueueJob>(
            makeCupsPrintSystem(), QueuePlace{portName(device.name), queueNameOf(device.hostPath)}, stallLimit);
    } else {
        state->device.emplace(DeviceFile::open(device, deviceAccess(access), stallLimit));
    }
    return PortFile(std::move(state));
}

PortFile::PortFile(std::unique_ptr<State> state) : state_(std::move(state))
{
}

PortFile::~PortFile() = default;
PortFile::PortFile(PortFile&& other) noexcept = default;

bool PortFile::isSerialLine() const
{
    if (state_->routed)
        return false;
    return state_->file().isTerminal();
}

// A tty turns a line feed into carriage return plus line feed (and more)
// unless output processing is off; the printer must get our bytes only. The
// port is handed back as it was found, output processing included.
void PortFile::keepBytesAsWritten()
{
    if (state_->routed)
        return;
    DeviceFile& file = state_->file();
    if (!file.isTerminal())
        return;
    termios settings {};
    if (::tcgetattr(file.descriptor(), &settings) != 0)
        file.fail(DeviceStep::Configure, errno);
    if (!(settings.c_oflag & OPOST))
        return;
    file.restoreOnRelease(settings);
    settings.c_oflag &= ~tcflag_t(OPOST);
    if (::tcsetattr(file.descriptor(), TCSANOW, &settings) != 0)
        file.fail(DeviceStep::Configure, errno);
}

// A printer queue or network printer has no line settings: its bytes go
// out as they are. Anything else behind a serial name must be a tty.
std::optional<LineReadBack> PortFile::applyLine(const LineSettings& settings)
{
    if (state_->routed)
        return std::nullopt;
    DeviceFile& file = state_->file();
    if (file.isNetwork())
        return std::nullopt;
    if (!file.isTerminal())
        file.fail(DeviceStep::Configure, ENOTTY);
    const termios wanted = rawSettings(file, settings);
    if (::tcsetattr(file.descriptor(), TCSANOW, &wanted) != 0)
        file.fail(DeviceStep::Configure, errno);
    return readBack(file);
}

Failure PortFile::problem(DeviceStep step, FailureKind kind, const std::string& reason, const std::string& hint) const
{
    return deviceProblem(kind, step, state_->place(), reason, hint);
}

// The Linux tty layer sizes its queues itself.
void PortFile::setBufferSizes(int, int)
{
}

void PortFile::writeAll(std::string_view bytes)
{
    if (state_->routed)
        return state_->routed->write(bytes);
    state_->file().writeAll(bytes);
}

void PortFile::drain()
{
    if (state_->routed)
        return;
    state_->file().drain();
}

void PortFile::discardQueuedOutput()
{
    if (state_->routed)
        return;
    state_->file().discardQueuedOutput();
}

void PortFile::discardQueuedInput()
{
    if (state_->routed)
        return;
    if (state_->file().isTerminal())
        ::tcflush(state_->file().descriptor(), TCIFLUSH);
}

void PortFile::close()
{
    if (state_->routed)
        return state_->routed->finish();
    state_->file().close();
}

const std::string& PortFile::deviceName() const
{
    return state_->place().name;
}

const std::string& PortFile::hostPath() const
{
    return state_->place().hostPath;
}
