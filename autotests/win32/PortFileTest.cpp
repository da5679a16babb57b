// The Windows port file over drivers of the test's own (CommDriver): what
// real drivers do to a write (short writes, time-out codes, writes that wait
// and are cancelled, a cancel that never ends, a failing wait or close),
// settings refused or changed, the lock that keeps a port to one program,
// and what a name may lead to; then the system's own DOS device namespace.
// Serial lines on pseudo-terminals and FIFOs are driven end to end
// (autotests/wine).
#include "AliasTable.h"
#include "DosDeviceState.h"
#include "DosDevices.h"
#include "FailureOf.h"
#include "PortFile.h"
#include "PortLock.h"
#include "TestRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <windows.h>

namespace {

using namespace std::chrono_literals;
using px9test::PrintTo;

const HANDLE kPort = reinterpret_cast<HANDLE>(0x4711);

// What the driver does with one WriteFile call.
struct Step {
    enum Kind {
        Takes,              // ends at once, taking count bytes (0: all)
        TakesAfterAWait,    // pending, then ends taking count bytes
        TakesPartOnCancel,  // pending past any wait; the cancel ends it with count bytes taken
        NeverEndsCancel,    // pending; neither waits nor the cancel end it
        FailsAtOnce,        // WriteFile fails with error
        WaitFails,          // pending; WaitForSingleObject fails with error
        EndsWithError,      // pending, then ends with error after count bytes
    } kind;
    DWORD count = 0;
    DWORD error = 0;
};

// A port as the test's driver plays it: every call counted, every byte taken kept.
class FakeDriver : public CommDriver {
public:
    std::function<Step(int call, DWORD size)> script = [](int, DWORD) { return Step{Step::Takes}; };
    bool serial = false;
    DWORD type = FILE_TYPE_CHAR;
    bool refusesSettings = false;
    DWORD actualBaudRate = 0;  // what the port reports after a SetCommState; 0: what it was given
    DWORD closeError = 0;

    mutable std::string received;
    mutable std::vector<DWORD> sizes;
    mutable int opens = 0;

    HANDLE open(const std::wstring&, DWORD) const override
    {
        ++opens;
        return kPort;
    }
    DWORD fileType(HANDLE) const override { return type; }
    bool getState(HANDLE, DCB& dcb) const override
    {
        if (!serial)
            return fail(ERROR_INVALID_FUNCTION);
        dcb = state_;
        return true;
    }
    bool setState(HANDLE, const DCB& dcb) const override
    {
        if (refusesSettings)
            return fail(ERROR_INVALID_PARAMETER);
        state_ = dcb;
        if (actualBaudRate)
            state_.BaudRate = actualBaudRate;
        return true;
    }
    bool getTimeouts(HANDLE, COMMTIMEOUTS& timeouts) const override
    {
        timeouts = {};
        return true;
    }
    bool setTimeouts(HANDLE, const COMMTIMEOUTS&) const override
    {
        // Called after a failing close too: it must not hide that error.
        SetLastError(ERROR_SUCCESS);
        return true;
    }
    bool setupComm(HANDLE, DWORD, DWORD) const override { return true; }
    bool purge(HANDLE, DWORD) const override { return true; }
    bool clearError(HANDLE, COMSTAT& status) const override
    {
        status = {};
        return true;
    }
    bool write(HANDLE, const void* bytes, DWORD size, OVERLAPPED&) const override
    {
        sizes.push_back(size);
        bytes_ = static_cast<const char*>(bytes);
        step_ = script(int(sizes.size()), size);
        size_ = size;
        cancelled_ = false;
        switch (step_.kind) {
        case Step::Takes:
            return true;
        case Step::FailsAtOnce:
            return fail(step_.error);
        default:
            return fail(ERROR_IO_PENDING);
        }
    }
    DWORD wait(HANDLE, DWORD) const override
    {
        switch (step_.kind) {
        case Step::NeverEndsCancel:
            return WAIT_TIMEOUT;
        case Step::TakesPartOnCancel:
            return cancelled_ ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
        case Step::WaitFails:
            SetLastError(step_.error);
            return WAIT_FAILED;
        default:
            return WAIT_OBJECT_0;
        }
    }
    bool cancel(HANDLE, OVERLAPPED&) const override
    {
        cancelled_ = true;
        return true;
    }
    bool result(HANDLE, OVERLAPPED&, DWORD& count) const override
    {
        count = std::min(size_, step_.count ? step_.count : size_);
        if (step_.kind == Step::TakesPartOnCancel || step_.kind == Step::EndsWithError)
            count = std::min(size_, step_.count);
        received.append(bytes_, count);
        if (step_.kind == Step::TakesPartOnCancel)
            return fail(ERROR_OPERATION_ABORTED);
        if (step_.kind == Step::EndsWithError)
            return fail(step_.error);
        return true;
    }
    bool close(HANDLE) const override { return closeError ? fail(closeError) : true; }

private:
    static bool fail(DWORD error)
    {
        SetLastError(error);
        return false;
    }
    mutable DCB state_ = [] {
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        return dcb;
    }();
    mutable Step step_{Step::Takes};
    mutable const char* bytes_ = nullptr;
    mutable DWORD size_ = 0;
    mutable bool cancelled_ = false;
};

// A DOS device namespace as Windows keeps it: each name's definitions,
// newest first; a definition goes on top, a removal takes the newest that
// matches.
class FakeNameSpace : public DosNameSpace {
public:
    mutable std::map<std::string, std::vector<std::string>> names;

    std::vector<std::string> targets(std::string_view name) const override
    {
        const auto found = names.find(std::string(name));
        return found == names.end() ? std::vector<std::string>() : found->second;
    }
    bool define(unsigned, std::string_view name, std::string_view target) const override
    {
        auto& list = names[std::string(name)];
        list.insert(list.begin(), std::string(target));
        return true;
    }
    bool remove(unsigned, std::string_view name, std::string_view target) const override
    {
        auto& list = names[std::string(name)];
        const auto found = std::find(list.begin(), list.end(), target);
        if (found == list.end())
            return false;
        list.erase(found);
        if (list.empty())
            names.erase(std::string(name));
        return true;
    }
};

DosDevices devicesOver(const FakeNameSpace& names, const FakeDriver& driver)
{
    return DosDevices(std::make_shared<const DosDevices::State>(DosDevices::State{&names, &driver}));
}

std::string job(std::size_t size)
{
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(char(i * 7 + i / 251));
    return bytes;
}

// --- Writes ---------------------------------------------------------------

struct WriteRow {
    std::string name;
    bool serial;
    std::function<Step(int call, DWORD size)> script;
    std::optional<FailureKind> failure;  // none: the whole job arrives
    DWORD error = 0;      // the system error the failure keeps
};

class DriverWrites : public testing::TestWithParam<WriteRow> {};

// A job of 20,000 bytes, with a stall limit of 200 ms: every row ends well
// within a second, whatever the driver does.
TEST_P(DriverWrites, WholeJobOrAFailureThatKeepsTheError)
{
    const WriteRow& row = GetParam();
    FakeNameSpace names;
    names.names["LPT1"] = {"\\Device\\Parallel0"};
    FakeDriver driver;
    driver.serial = row.serial;
    driver.script = row.script;
    const std::string bytes = job(20000);
    const auto started = std::chrono::steady_clock::now();
    if (!row.failure) {
        PortFile port = PortFile::open(devicesOver(names, driver), "lpt1:", PortFile::Access::WriteOnly, 200ms);
        port.writeAll(bytes);
        port.close();
        EXPECT_EQ(driver.received, bytes);
    } else {
        const Failure failure = caughtFailure([&] {
            PortFile port = PortFile::open(devicesOver(names, driver), "lpt1:", PortFile::Access::WriteOnly, 200ms);
            port.writeAll(bytes);
        });
        EXPECT_EQ(failure.kind(), *row.failure) << failure.what();
        EXPECT_EQ(DWORD(failure.systemError().value()), row.error) << failure.what();
        EXPECT_EQ(driver.received, bytes.substr(0, driver.received.size()));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, DriverWrites,
    testing::Values(
        WriteRow{"TakesEverythingAtOnce", false, [](int, DWORD) { return Step{Step::Takes}; }, std::nullopt},
        WriteRow{"ShortWrites", true, [](int, DWORD) { return Step{Step::Takes, 100}; }, std::nullopt},
        WriteRow{"TakesAfterWaiting", false, [](int, DWORD) { return Step{Step::TakesAfterAWait, 1000}; },
                 std::nullopt},
        // A serial driver's time-out code with nothing taken now and then
        // is no failure while bytes keep moving.
        WriteRow{"SemaphoreTimeOutsBetweenProgress", true,
                 [](int call, DWORD) {
                     return call % 2 ? Step{Step::FailsAtOnce, 0, ERROR_SEM_TIMEOUT} : Step{Step::Takes, 700};
                 },
                 std::nullopt},
        WriteRow{"TimeOutCodeWithPartOfTheWrite", true,
                 [](int, DWORD) { return Step{Step::EndsWithError, 300, ERROR_TIMEOUT}; }, std::nullopt},
        // A pipe that takes a small write but not a whole 4 KiB one.
        WriteRow{"WaitingWritesAreCancelledAndMadeSmaller", false,
                 [](int, DWORD size) {
                     return size > 256 ? Step{Step::TakesPartOnCancel, 0} : Step{Step::Takes};
                 },
                 std::nullopt},
        WriteRow{"CancelTakesPart", false, [](int, DWORD) { return Step{Step::TakesPartOnCancel, 10}; },
                 std::nullopt},
        WriteRow{"OnlyTimeOutCodesAreAStall", true,
                 [](int, DWORD) { return Step{Step::FailsAtOnce, 0, ERROR_SEM_TIMEOUT}; }, FailureKind::Stalled,
                 ERROR_TIMEOUT},
        WriteRow{"NothingTakenIsAStall", false, [](int, DWORD) { return Step{Step::TakesPartOnCancel, 0}; },
                 FailureKind::Stalled, ERROR_TIMEOUT},
        WriteRow{"CancelThatNeverEndsIsAFailureNotAHang", false,
                 [](int, DWORD) { return Step{Step::NeverEndsCancel}; }, FailureKind::Stalled, ERROR_TIMEOUT},
        WriteRow{"FailingWaitKeepsItsError", false,
                 [](int, DWORD) { return Step{Step::WaitFails, 0, ERROR_INVALID_HANDLE}; }, FailureKind::Other,
                 ERROR_INVALID_HANDLE},
        WriteRow{"UnpluggedMidJob", false,
                 [](int call, DWORD) {
                     return call < 3 ? Step{Step::Takes} : Step{Step::EndsWithError, 5, ERROR_DEVICE_NOT_CONNECTED};
                 },
                 FailureKind::DeviceGone, ERROR_DEVICE_NOT_CONNECTED}),
    px9test::rowName);

// After a write that had to be cancelled, the next ones are smaller, so that
// a slow printer's progress shows; once writes go through, they grow again.
TEST(DriverWriteSizes, ShrinkAfterAWaitAndGrowBack)
{
    FakeNameSpace names;
    FakeDriver driver;
    driver.script = [](int call, DWORD) { return call == 1 ? Step{Step::TakesPartOnCancel, 0} : Step{Step::Takes}; };
    PortFile port = PortFile::open(devicesOver(names, driver), "lpt1:", PortFile::Access::WriteOnly, 200ms);
    port.writeAll(job(10000));
    port.close();
    EXPECT_EQ(driver.sizes, (std::vector<DWORD>{4096, 1024, 2048, 4096, 2832}));
}

// --- Opening, settings and closing ----------------------------------------

// Line settings the port refuses, or takes as something else, fail before
// any byte; so does a name that leads to a file.
TEST(DriverSettings, RefusedOrChangedSettingsFail)
{
    FakeNameSpace names;
    FakeDriver refusing;
    refusing.serial = true;
    refusing.refusesSettings = true;
    FakeDriver changing;
    changing.serial = true;
    changing.actualBaudRate = 9600;
    for (const FakeDriver* driver : {&refusing, &changing}) {
        PortFile port = PortFile::open(devicesOver(names, *driver), "com1", PortFile::Access::ReadWrite, 200ms);
        const Failure failure = caughtFailure([&] { port.configureLine(LineSettings{19200}); });
        EXPECT_EQ(failure.kind(), FailureKind::SettingRefused) << failure.what();
        EXPECT_TRUE(driver->sizes.empty());
    }
    EXPECT_NE(failureOf([&] {
                  PortFile port = PortFile::open(devicesOver(names, changing), "com1", PortFile::Access::ReadWrite);
                  port.configureLine(LineSettings{19200});
              }).find("speed 19200 bits per second"),
              std::string::npos);
}

struct LeadsToRow {
    std::string name;
    std::string deviceName;
    std::string target;
    DWORD fileType;
    bool opens;
};

class WhatANameLeadsTo : public testing::TestWithParam<LeadsToRow> {};

TEST_P(WhatANameLeadsTo, OnlyDevicesAreWritten)
{
    const LeadsToRow& row = GetParam();
    FakeNameSpace names;
    names.names["LPT1"] = {row.target};
    names.names["COM1"] = {row.target};
    FakeDriver driver;
    driver.type = row.fileType;
    if (row.opens) {
        PortFile port = PortFile::open(devicesOver(names, driver), row.deviceName, PortFile::Access::WriteOnly);
        port.close();
        return;
    }
    const std::string text = failureOf(
        [&] { PortFile::open(devicesOver(names, driver), row.deviceName, PortFile::Access::WriteOnly); });
    EXPECT_NE(text.find("(" + row.target + "): the name leads to a file, not to a device."), std::string::npos)
        << text;
    EXPECT_TRUE(driver.sizes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, WhatANameLeadsTo,
    testing::Values(LeadsToRow{"SerialPort", "com1", "\\Device\\Serial0", FILE_TYPE_CHAR, true},
                    LeadsToRow{"Pipe", "lpt1:", "\\??\\pipe\\printer", FILE_TYPE_PIPE, true},
                    LeadsToRow{"PrinterShareConnectedWithNetUse", "lpt1:",
                               "\\Device\\LanmanRedirector\\;LPT1:000000000001a2b3\\shop\\receipts", FILE_TYPE_DISK,
                               true},
                    LeadsToRow{"FileOnAnLptName", "lpt1:", "\\??\\C:\\Users\\ann\\notes.txt", FILE_TYPE_DISK, false},
                    LeadsToRow{"FileOnAComName", "com1", "\\Device\\LanmanRedirector\\shop\\files\\a.txt",
                               FILE_TYPE_DISK, false}),
    px9test::rowName);

// The error of the close itself, not of a call made after it.
TEST(DriverClose, FailingCloseKeepsItsError)
{
    FakeNameSpace names;
    FakeDriver driver;
    driver.serial = true;
    driver.closeError = ERROR_GEN_FAILURE;
    PortFile port = PortFile::open(devicesOver(names, driver), "com1", PortFile::Access::ReadWrite, 200ms);
    port.writeAll("abc");
    const Failure failure = caughtFailure([&] { port.close(); });
    EXPECT_EQ(DWORD(failure.systemError().value()), DWORD(ERROR_GEN_FAILURE)) << failure.what();
}

// --- One program per port --------------------------------------------------

// While another holds the device's lock (another thread stands in for
// another program), the port is "in use" and not even opened; px9tester's
// COM5 and px9tester9x's COM1 lead to the same device and share the lock.
TEST(PortLockTest, HeldLockIsInUseBeforeOpening)
{
    FakeNameSpace names;
    names.names["COM1"] = {"\\Device\\Serial0"};
    names.names["COM5"] = {"\\Device\\Serial0"};
    FakeDriver driver;
    HANDLE holderHas = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE testIsDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread otherProgram([&] {
        const auto lock = PortLock::take("\\Device\\Serial0");
        SetEvent(holderHas);
        WaitForSingleObject(testIsDone, 10000);
    });
    WaitForSingleObject(holderHas, 10000);
    const Failure failure = caughtFailure(
        [&] { PortFile::open(devicesOver(names, driver), "com5", PortFile::Access::WriteOnly, 200ms); });
    SetEvent(testIsDone);
    otherProgram.join();
    EXPECT_EQ(failure.kind(), FailureKind::InUse) << failure.what();
    EXPECT_NE(std::string(failure.what()).find("Could not open COM1 (COM5 \u2192 \\Device\\Serial0): The port is in use"),
              std::string::npos)
        << failure.what();
    EXPECT_EQ(driver.opens, 0);
    // Let go of, the port opens again.
    PortFile port = PortFile::open(devicesOver(names, driver), "com1", PortFile::Access::WriteOnly, 200ms);
    EXPECT_EQ(driver.opens, 1);
    CloseHandle(holderHas);
    CloseHandle(testIsDone);
}

TEST(PortLockTest, NamedInTheSessionByTheDevice)
{
    EXPECT_EQ(portLockName("\\Device\\Serial0"), L"Local\\Kestrova.PX9.Port./DEVICE/SERIAL0");
    const std::wstring longName = portLockName(std::string(400, 'x'));
    EXPECT_LT(longName.size(), 240u);
    EXPECT_NE(longName, portLockName(std::string(399, 'x') + "y"));
}

// --- The aliases -------------------------------------------------------------

struct AliasRow {
    std::string name;
    std::vector<std::string> before;  // COM7's definitions, newest first
    std::vector<std::string> after;
    bool leadsToTheAlias;
};

class AliasDefinitions : public testing::TestWithParam<AliasRow> {};

// COM7 is px9tester's alias for \Device\Serial2.
TEST_P(AliasDefinitions, TakeNothingOverAndNeverStack)
{
    const AliasRow& row = GetParam();
    FakeNameSpace names;
    if (!row.before.empty())
        names.names["COM7"] = row.before;
    FakeDriver driver;
    const DosDevices devices = devicesOver(names, driver);
    EXPECT_EQ(devices.define(kRawTargetPath, "COM7", "\\Device\\Serial2"), row.leadsToTheAlias);
    EXPECT_EQ(devices.define(kRawTargetPath, "COM7", "\\Device\\Serial2"), row.leadsToTheAlias);
    EXPECT_EQ(names.targets("COM7"), row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Namespaces, AliasDefinitions,
    testing::Values(AliasRow{"Free", {}, {"\\Device\\Serial2"}, true},
                    AliasRow{"AlreadyTheAlias", {"\\Device\\Serial2"}, {"\\Device\\Serial2"}, true},
                    AliasRow{"TakenByAUsbAdapter", {"\\Device\\VCP0"}, {"\\Device\\VCP0"}, false},
                    AliasRow{"StackedByAnOlderVersion",
                             {"\\Device\\Serial2", "\\Device\\Serial2", "\\Device\\Serial2"},
                             {"\\Device\\Serial2"},
                             true},
                    AliasRow{"OlderVersionHidAnAdapter",
                             {"\\Device\\Serial2", "\\Device\\Serial2", "\\Device\\VCP0"},
                             {"\\Device\\VCP0"},
                             false}),
    px9test::rowName);

// The system's own namespace, under Wine: the aliases land as raw targets,
// once, and are read back in full whatever their length or script.
TEST(SystemDosNameSpace, AliasesStandForTheFirstFourSerialDevicesOnce)
{
    const DosDevices devices = DosDevices::forCurrentUser();
    defineAliases(devices);
    defineAliases(devices);
    for (const AliasEntry& alias : kAliasTable)
        EXPECT_EQ(systemDosNameSpace().targets(alias.name), std::vector<std::string>{std::string(alias.rawTargetPath)})
            << alias.name;
}

TEST(SystemDosNameSpace, ReadsTargetsInUnicodeAndInFull)
{
    const DosNameSpace& names = systemDosNameSpace();
    for (const std::string& target :
         {std::string("\\Device\\LanmanRedirector\\;LPT3:0000000000012345\\收银机\\热敏打印机"),
          "\\Device\\" + std::string(3000, 'L')}) {
        ASSERT_TRUE(names.targets("LPT3").empty());
        ASSERT_TRUE(names.define(DDD_RAW_TARGET_PATH, "LPT3", target));
        const std::vector<std::string> read = names.targets("LPT3");
        names.remove(DDD_RAW_TARGET_PATH, "LPT3", target);
        EXPECT_EQ(read, std::vector<std::string>{target});
    }
}

TEST(SystemDosNameSpace, DefineReportsFailure)
{
    EXPECT_FALSE(DosDevices::forCurrentUser().define(1, "", "\\Device\\Serial0"));
}

} // namespace
