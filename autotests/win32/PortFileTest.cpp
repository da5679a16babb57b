// The Windows port file on what a test can own under Wine: a file for the
// write path, names that lead nowhere for the open failures, and the
// system's DOS device namespace for the aliases. Serial lines on
// pseudo-terminals are driven end to end (autotests/wine).
#include "AliasTable.h"
#include "DosDevices.h"
#include "FailureOf.h"
#include "PortFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <windows.h>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class ScratchFile : public testing::Test {
protected:
    void SetUp() override
    {
        path_ = fs::temp_directory_path() / ("px9-port-file-" + std::to_string(GetCurrentProcessId()) + ".bin");
        std::ofstream(path_).close();
    }
    void TearDown() override { fs::remove(path_); }
    std::string contents() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    PortFile open() const
    {
        return PortFile::open(DosDevices::forCurrentUser(), path_.string(), PortFile::Access::WriteOnly, 10s);
    }

    fs::path path_;
};

// Every byte, in order, across many write calls' worth.
TEST_F(ScratchFile, WritesEveryByteInOrder)
{
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes.push_back(char(i * 7));
    PortFile file = open();
    EXPECT_FALSE(file.isSerialLine());
    file.writeAll(bytes);
    file.writeAll("\n");
    file.close();
    EXPECT_EQ(contents(), bytes + "\n");
}

// Opened for this program alone: a second opening is "in use".
TEST_F(ScratchFile, SecondOpeningIsInUse)
{
    PortFile first = open();
    const Failure failure = caughtFailure([&] { open(); });
    EXPECT_EQ(failure.kind(), FailureKind::InUse) << failure.what();
}

// Line settings need a serial port; nothing is written before they fail.
TEST_F(ScratchFile, LineSettingsOnAFileAreRefused)
{
    PortFile file = open();
    const Failure failure = caughtFailure([&] { file.configureLine(LineSettings{}); });
    EXPECT_EQ(failure.kind(), FailureKind::NotASerialPort) << failure.what();
    file.close();
    EXPECT_EQ(contents(), "");
}

// A COM name this computer lacks fails at the open, naming the port.
TEST(PortFileOpen, MissingComNameIsNotFound)
{
    const Failure failure = caughtFailure(
        [] { PortFile::open(DosDevices::forCurrentUser(), "com9", PortFile::Access::WriteOnly, 10s); });
    EXPECT_EQ(failure.kind(), FailureKind::NotFound) << failure.what();
    EXPECT_NE(std::string(failure.what()).find("Could not open COM9"), std::string::npos) << failure.what();
}

std::string dosDeviceTarget(const char* name)
{
    char target[1024];
    return QueryDosDeviceA(name, target, sizeof target) ? target : "";
}

// The aliases land in the system's DOS device namespace as raw targets.
TEST(DosDeviceNames, AliasesStandForTheFirstFourSerialDevices)
{
    defineAliases(DosDevices::forCurrentUser());
    for (const AliasEntry& alias : kAliasTable)
        EXPECT_EQ(dosDeviceTarget(std::string(alias.name).c_str()), alias.rawTargetPath) << alias.name;
}

TEST(DosDeviceNames, DefineReportsFailure)
{
    EXPECT_FALSE(DosDevices::forCurrentUser().define(1, "", "\\Device\\Serial0"));
}

} // namespace
