// The folder of device-name links: where it is, when it is trusted, what a
// name reaches, and the serial aliases.
#include "AliasTable.h"
#include "DeviceChannel.h"
#include "DeviceError.h"
#include "DeviceFile.h"
#include "DeviceFolder.h"
#include "FailureOf.h"
#include "OtherUser.h"
#include "TestDevices.h"
#include "TestRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

using px9test::PrintTo;

std::string linkTarget(const fs::path& entry)
{
    return fs::read_symlink(entry).string();
}

// Mappings are kept with the user's settings, so they outlive the session.
TEST(DeviceFolder, LivesUnderTheConfigHomeThenTheHomeThenTmp)
{
    ScratchConfigHome scratch;
    const fs::path ours = fs::path("kestrova-px9") / "dosdevices";
    const fs::path home = scratch.path() / "home";
    fs::create_directory(home);
    const std::string previousHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    const fs::path tmp = "/tmp/kestrova-px9-" + std::to_string(::geteuid()) + "/dosdevices";
    const struct {
        std::optional<std::string> config;  // XDG_CONFIG_HOME; unset when empty
        std::string home;                   // HOME
        fs::path expected;
    } cases[] = {
        {scratch.path().string(), home.string(), scratch.path() / ours},
        {"relative/config", home.string(), home / ".config" / ours},
        {std::nullopt, home.string(), home / ".config" / ours},
        {std::nullopt, (scratch.path() / "no-such-home").string(), tmp},
    };
    for (const auto& c : cases) {
        if (c.config)
            ::setenv("XDG_CONFIG_HOME", c.config->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("HOME", c.home.c_str(), 1);
        EXPECT_EQ(DeviceFolder::forCurrentUser().path(), c.expected) << c.config.value_or("unset") << ", " << c.home;
    }
    ::setenv("HOME", previousHome.c_str(), 1);
}

TEST(DeviceFolder, CreatesWhatIsMissingPrivately)
{
    ScratchConfigHome scratch;
    fs::remove_all(scratch.path() / "kestrova-px9");
    EXPECT_EQ(DeviceFolder::forCurrentUser().ensureTrusted(), std::nullopt);
    for (const fs::path& dir : {scratch.path() / "kestrova-px9", scratch.deviceFolder()}) {
        struct stat info {};
        ASSERT_EQ(::stat(dir.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << dir;
    }
}

// A folder the user reaches through a link of their own is still theirs.
TEST(DeviceFolder, AFolderReachedThroughTheUsersOwnLinkIsTrusted)
{
    ScratchConfigHome scratch;
    const fs::path elsewhere = scratch.path() / "elsewhere";
    fs::rename(scratch.path() / "kestrova-px9", elsewhere);
    fs::create_directory_symlink(elsewhere, scratch.path() / "kestrova-px9");
    EXPECT_EQ(DeviceFolder::forCurrentUser().ensureTrusted(), std::nullopt);
}

// How someone else could take over the folder, and what the program must
// then do: follow nothing in it, create nothing in it, and reach no device,
// neither through an entry nor by a default path.
struct UntrustedCase {
    std::string name;
    FolderProblem::Kind kind;
    bool needsRoot;  // to give something to another user
    // Takes the folder over; returns the path the failure text must name.
    std::function<fs::path(const ScratchConfigHome&)> takeOver;
};

class UntrustedFolder : public testing::TestWithParam<UntrustedCase> {};

TEST_P(UntrustedFolder, ReachesNoDeviceAndTouchesNothing)
{
    const UntrustedCase& c = GetParam();
    if (c.needsRoot && !runsAsRoot())
        GTEST_SKIP() << "giving a folder or link to another user needs root";
    ScratchConfigHome scratch;
    const fs::path victim = scratch.path() / "victim-file";
    { std::ofstream(victim.string()) << "precious"; }
    scratch.link("com5", victim);
    scratch.link("com1", victim);
    const fs::path culprit = c.takeOver(scratch);
    const DeviceFolder folder = DeviceFolder::forCurrentUser();

    const auto problem = folder.ensureTrusted();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, c.kind);
    EXPECT_EQ(problem->path, culprit.string());

    defineAliases(folder);
    for (const char* name : {"com1", "com5", "lpt1:"}) {
        const HostDevice device = folder.locate(name);
        EXPECT_TRUE(device.folderProblem.has_value()) << name;
        EXPECT_THAT(device.hostPath, testing::StartsWith(scratch.deviceFolder().string())) << "no default for " << name;
        const Failure failure = caughtFailure([&] { DeviceChannel::open(folder, name); });
        EXPECT_EQ(failure.kind(), FailureKind::FolderUntrusted) << name;
        const std::string text = failure.what();
        EXPECT_THAT(text, HasSubstr(scratch.deviceFolder().string()));
        EXPECT_THAT(text, HasSubstr(culprit.string()));
    }
    std::ifstream in(victim.string());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    EXPECT_EQ(linkTarget(scratch.deviceFolder() / "com5"), victim.string()) << "the alias was not redefined";
    EXPECT_FALSE(fs::exists(fs::symlink_status(scratch.deviceFolder() / "com6"))) << "nothing created";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UntrustedFolder,
    testing::Values(
        UntrustedCase{"WritableByOthers", FolderProblem::Kind::WritableByOthers, false,
                      [](const ScratchConfigHome& scratch) {
                          fs::permissions(scratch.deviceFolder(), fs::perms::all);
                          return scratch.deviceFolder();
                      }},
        UntrustedCase{"ParentWritableByGroup", FolderProblem::Kind::WritableByOthers, false,
                      [](const ScratchConfigHome& scratch) {
                          fs::permissions(scratch.path() / "kestrova-px9", fs::perms::group_write, fs::perm_options::add);
                          return scratch.path() / "kestrova-px9";
                      }},
        UntrustedCase{"OwnedByAnotherUser", FolderProblem::Kind::NotOwned, true,
                      [](const ScratchConfigHome& scratch) {
                          EXPECT_EQ(::chown(scratch.deviceFolder().c_str(), kNobody, kNobody), 0);
                          return scratch.deviceFolder();
                      }},
        // Every folder on the way counts, not only the program's own: whoever
        // may write into one can swap what lies below it.
        UntrustedCase{"BaseWritableByAll", FolderProblem::Kind::OnTheWayWritable, false,
                      [](const ScratchConfigHome& scratch) {
                          fs::permissions(scratch.path(), fs::perms::all);
                          return scratch.path();
                      }},
        UntrustedCase{"BaseOfAnotherUserInASharedFolder", FolderProblem::Kind::OnTheWayNotOwned, true,
                      [](const ScratchConfigHome& scratch) {
                          EXPECT_EQ(::chown(scratch.path().c_str(), kNobody, kNobody), 0);
                          return scratch.path();
                      }},
        // The user's own link leads through a link someone else made.
        UntrustedCase{"ForeignLinkInsideTheTargetOfTheUsersLink", FolderProblem::Kind::ForeignLink, true,
                      [](const ScratchConfigHome& scratch) {
                          const fs::path ours = scratch.path() / "kestrova-px9";
                          const fs::path foreign = scratch.path() / "foreign";
                          fs::rename(ours, scratch.path() / "moved");
                          fs::create_directory_symlink(scratch.path() / ".", foreign);
                          EXPECT_EQ(::lchown(foreign.c_str(), kNobody, kNobody), 0);
                          fs::create_directory_symlink(foreign / "moved", ours);
                          return foreign;
                      }},
        // Another user plants a link where the folder belongs, pointing at a
        // folder of the victim's that has the right owner and mode.
        UntrustedCase{"PlantedLinkToTheUsersOwnFiles", FolderProblem::Kind::ForeignLink, true,
                      [](const ScratchConfigHome& scratch) {
                          const fs::path planted = scratch.path() / "kestrova-px9";
                          fs::rename(planted, scratch.path() / "victims-own-folder");
                          fs::create_directory_symlink(scratch.path() / "victims-own-folder", planted);
                          EXPECT_EQ(::lchown(planted.c_str(), kNobody, kNobody), 0);
                          return planted;
                      }}),
    px9test::rowName);

struct LocateCase {
    std::string name;
    std::string deviceName;
    std::string expectedPath;  // "<missing>": the entry itself; "<lpt1 default>": the host default
    PortKind kind;
};

class Locate : public testing::TestWithParam<LocateCase> {};

TEST_P(Locate, FindsTheHostPath)
{
    ScratchConfigHome scratch;
    scratch.link("com2", "/dev/ttyUSB7");
    scratch.link("lpt2", "/dev/usb/lp3");
    const HostDevice device = DeviceFolder::forCurrentUser().locate(GetParam().deviceName);
    // LPT1 is the parallel port where the machine has one, else the USB printer.
    const std::string parallelDefault = fs::exists("/dev/lp0") ? "/dev/lp0" : "/dev/usb/lp0";
    const std::string expected = GetParam().expectedPath == "<missing>" ? (scratch.deviceFolder() / GetParam().deviceName).string()
        : GetParam().expectedPath == "<lpt1 default>"                  ? parallelDefault
                                                                       : GetParam().expectedPath;
    EXPECT_EQ(device.hostPath, expected);
    EXPECT_EQ(device.name, GetParam().deviceName);
    EXPECT_EQ(device.kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Locate,
    testing::Values(LocateCase{"LinkedSerial", "com2", "/dev/ttyUSB7", PortKind::Serial},
                    LocateCase{"LinkedAnyCase", "COM2", "/dev/ttyUSB7", PortKind::Serial},
                    LocateCase{"LinkedParallelWithColon", "lpt2:", "/dev/usb/lp3", PortKind::Parallel},
                    LocateCase{"HostSerialName", "com1", "/dev/ttyS0", PortKind::Serial},
                    LocateCase{"HostSerialName4", "com4", "/dev/ttyS3", PortKind::Serial},
                    LocateCase{"HostParallelName", "lpt1:", "<lpt1 default>", PortKind::Parallel},
                    LocateCase{"AliasWithoutEntry", "com6", "<missing>", PortKind::Serial}),
    px9test::rowName);

// Whatever the user puts in the folder under a name is what the name
// reaches, for the serial, alias and parallel names alike.
TEST(DeviceFolder, AnEntryThatIsNotALinkIsUsedAsItIsForEveryName)
{
    ScratchConfigHome scratch;
    for (const char* entry : {"com1", "com5", "lpt2"})
        ASSERT_EQ(::mkfifo((scratch.deviceFolder() / entry).c_str(), 0600), 0);
    const DeviceFolder folder = DeviceFolder::forCurrentUser();
    for (const char* name : {"COM1", "com5", "lpt2:"}) {
        const HostDevice device = folder.locate(name);
        EXPECT_EQ(device.hostPath, (scratch.deviceFolder() / entryName(name)).string()) << name;
        EXPECT_FALSE(device.folderProblem.has_value());
    }
}

// A shared sticky folder such as /tmp is safe for the user's own entries,
// which no one else may rename or remove.
TEST(DeviceFolder, AStickySharedFolderOnTheWayIsTrustedForTheUsersOwnEntries)
{
    ScratchConfigHome scratch;
    ASSERT_EQ(::chmod(scratch.path().c_str(), 01777), 0);
    EXPECT_EQ(DeviceFolder::forCurrentUser().ensureTrusted(), std::nullopt);
}

// Root is trusted wherever it stands on the way, sticky /tmp included: no
// one else may replace root's entry of a sticky folder. A folder of another
// user's in the same place still is not.
TEST(DeviceFolder, RootsFolderInsideASharedStickyFolderIsTrusted)
{
    if (!runsAsRoot())
        GTEST_SKIP() << "a folder of root's with a user's folder inside needs root";
    ScratchConfigHome scratch;
    ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
    const fs::path shared = scratch.path() / "tmp";  // as /tmp is
    const fs::path roots = shared / "site";
    const fs::path foreign = shared / "someone-elses";
    for (const fs::path& dir : {shared, roots, foreign})
        fs::create_directory(dir);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(roots.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(foreign.c_str(), 0755), 0);
    ASSERT_EQ(::chown(foreign.c_str(), 4242, 4242), 0);
    for (const fs::path& config : {roots / "config", foreign / "config"}) {
        fs::create_directory(config);
        ASSERT_EQ(::chown(config.c_str(), kNobody, kNobody), 0);
    }
    const auto trust = [](const fs::path& config) {
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        return runUnprivileged([] {
            const auto problem = DeviceFolder::forCurrentUser().ensureTrusted();
            return problem ? "refused for " + problem->path : std::string("trusted");
        });
    };
    EXPECT_EQ(trust(roots / "config"), "trusted");
    EXPECT_EQ(trust(foreign / "config"), "refused for " + foreign.string());
    // A link of root's in the program's own place leads on as the user's would.
    const fs::path linked = roots / "linked-config";
    const fs::path real = roots / "real-kestrova-px9";
    for (const fs::path& dir : {linked, real}) {
        fs::create_directory(dir);
        ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
    }
    fs::create_directory_symlink(real, linked / "kestrova-px9");
    EXPECT_EQ(trust(linked), "trusted");
}

// What is opened is the entry of the folder that was checked: a folder put
// in its place after the check, by path, is not what the bytes reach.
TEST(DeviceFolder, TheEntryIsOpenedInTheFolderThatWasChecked)
{
    ScratchConfigHome scratch;
    Fifo checked(scratch.path() / "checked-fifo");
    Fifo swappedIn(scratch.path() / "swapped-in-fifo");
    scratch.link("com3", checked.path());
    const HostDevice device = DeviceFolder::forCurrentUser().locate("com3");
    ASSERT_FALSE(device.folderProblem.has_value());

    const fs::path ours = scratch.path() / "kestrova-px9";
    fs::rename(ours, scratch.path() / "renamed-away");
    fs::create_directories(ours / "dosdevices");
    fs::create_symlink(swappedIn.path(), ours / "dosdevices" / "com3");

    DeviceFile file = DeviceFile::open(device, DeviceFile::Access::WriteOnly);
    file.writeAll("bytes");
    file.close();
    EXPECT_EQ(checked.readAvailable(), "bytes");
    EXPECT_EQ(swappedIn.readAvailable(), "");
}

// Where the folder belongs: made when missing, as ~/.config is on a fresh
// login; when it cannot be, the text must say what is wrong with that place
// rather than blame a device.
TEST(DeviceFolder, TheBaseFolderIsMadeOrNamedWithItsVariable)
{
    ScratchConfigHome scratch;
    const fs::path fresh = scratch.path() / "fresh-config";
    ::setenv("XDG_CONFIG_HOME", fresh.c_str(), 1);
    EXPECT_EQ(DeviceFolder::forCurrentUser().ensureTrusted(), std::nullopt);
    EXPECT_TRUE(fs::is_directory(fresh / "kestrova-px9" / "dosdevices"));

    const fs::path file = scratch.path() / "a-file";
    { std::ofstream(file.string()); }
    const fs::path orphan = scratch.path() / "missing" / "config";
    const struct {
        fs::path base;
        FolderProblem::Kind kind;
    } cases[] = {{file, FolderProblem::Kind::BaseNotAFolder}, {orphan, FolderProblem::Kind::BaseParentMissing}};
    for (const auto& c : cases) {
        ::setenv("XDG_CONFIG_HOME", c.base.c_str(), 1);
        const HostDevice device = DeviceFolder::forCurrentUser().locate("com1");
        ASSERT_TRUE(device.folderProblem.has_value()) << c.base;
        EXPECT_EQ(device.folderProblem->kind, c.kind);
        EXPECT_EQ(device.folderProblem->path, c.base.string());
        EXPECT_EQ(device.folderProblem->baseVariable, "XDG_CONFIG_HOME");
    }
    EXPECT_FALSE(fs::exists(orphan.parent_path())) << "nothing made above the base";

    // What is in the base's place is named by its type: a FIFO is no file.
    const fs::path fifo = scratch.path() / "a-fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::setenv("XDG_CONFIG_HOME", fifo.c_str(), 1);
    const std::string text = describeFolderProblem(DeviceFolder::forCurrentUser().locate("com1"));
    EXPECT_THAT(text, HasSubstr(fifo.string() + ", which is not a folder (a FIFO)"));
    EXPECT_THAT(text, testing::Not(HasSubstr("file")));
}

// A folder the user has shut (mode 0) is theirs and private, but cannot be
// read; it must be reported as such, not passed over for a default device.
TEST(DeviceFolder, AFolderTheUserCannotReadIsReportedNotPassedOver)
{
    ScratchConfigHome scratch;
    const DeviceFolder folder = DeviceFolder::forCurrentUser();
    const fs::path path = folder.path();
    ::chmod(path.c_str(), 0);
    if (runsAsRoot()) {
        for (const fs::path& dir : {scratch.path(), scratch.path() / "kestrova-px9", path})
            ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    }
    const std::string text = runUnprivileged([&] {
        const HostDevice device = folder.locate("com1");
        return device.folderProblem ? describeFolderProblem(device) : "reached " + device.hostPath;
    });
    EXPECT_THAT(text, HasSubstr("The device-name folder " + path.string() + " cannot be used"));
    EXPECT_THAT(text, HasSubstr("Permission denied"));
    EXPECT_THAT(text, HasSubstr("chmod 700"));
    EXPECT_THAT(text, testing::Not(HasSubstr("dialout")));
}

TEST(AliasTable, DefinesCom5ToCom8OnTheFirstFourSerialDevices)
{
    ScratchConfigHome scratch;
    scratch.link("com6", "/dev/ttyUSB0");  // replaced, not kept
    defineAliases(DeviceFolder::forCurrentUser());
    for (int k = 0; k < 4; ++k) {
        const fs::path entry = scratch.deviceFolder() / ("com" + std::to_string(5 + k));
        ASSERT_TRUE(fs::is_symlink(entry)) << entry;
        EXPECT_EQ(linkTarget(entry), "/dev/ttyS" + std::to_string(k));
    }
    // Only the links themselves are left behind, no staging files.
    int entries = 0;
    for ([[maybe_unused]] const auto& item : fs::directory_iterator(scratch.deviceFolder()))
        ++entries;
    EXPECT_EQ(entries, 4);
}

// A connect cut short leaves its staging link; the next one removes those
// of programs that no longer run, and keeps a running one's.
TEST(AliasTable, StagingLinksOfProgramsThatEndedAreRemoved)
{
    ScratchConfigHome scratch;
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const fs::path stale = scratch.deviceFolder() / (".com5." + std::to_string(ended) + ".new");
    const fs::path running = scratch.deviceFolder() / (".com6." + std::to_string(::getppid()) + ".new");
    fs::create_symlink("/dev/ttyS0", stale);
    fs::create_symlink("/dev/ttyS1", running);
    defineAliases(DeviceFolder::forCurrentUser());
    EXPECT_FALSE(fs::exists(fs::symlink_status(stale)));
    EXPECT_TRUE(fs::exists(fs::symlink_status(running)));
}

// Connecting a name says why it could not, and leaves the entry as it was.
TEST(DeviceFolder, ALinkThatCannotBeMadeSaysWhyAndKeepsTheEntry)
{
    ScratchConfigHome scratch;
    fs::create_directory(scratch.deviceFolder() / "com2");
    const DeviceFolder folder = DeviceFolder::forCurrentUser();
    const auto refusal = folder.link("com2", "/dev/ttyUSB0");
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->kind(), FailureKind::Other);
    EXPECT_THAT(refusal->what(), HasSubstr("Could not connect COM2 to /dev/ttyUSB0"));
    EXPECT_THAT(refusal->what(), HasSubstr("is a folder, not a link"));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(scratch.deviceFolder() / "com2")));

    scratch.link("com1", "/dev/ttyUSB1");
    const auto tooLong = folder.link("com1", "socket://" + std::string(5000, 'h') + ":9100");
    ASSERT_TRUE(tooLong.has_value());
    EXPECT_THAT(tooLong->what(), HasSubstr("File name too long"));
    EXPECT_EQ(tooLong->systemError(), std::errc::filename_too_long);
    EXPECT_EQ(linkTarget(scratch.deviceFolder() / "com1"), "/dev/ttyUSB1");
    int entries = 0;
    for ([[maybe_unused]] const auto& item : fs::directory_iterator(scratch.deviceFolder()))
        ++entries;
    EXPECT_EQ(entries, 2) << "no staging link left";
}

TEST(AliasTable, UnknownTargetsAndFlagsAreRefused)
{
    ScratchConfigHome scratch;
    const DosDevices names = DosDevices::forCurrentUser();
    EXPECT_FALSE(names.define(kRawTargetPath, "COM5", "\\Device\\Serial4"));
    EXPECT_FALSE(names.define(kRawTargetPath, "COM5", "/dev/ttyS0"));
    EXPECT_FALSE(names.define(0, "COM5", "\\Device\\Serial0"));
    EXPECT_TRUE(names.define(kRawTargetPath, "COM5", "\\Device\\Serial2"));
    EXPECT_EQ(linkTarget(scratch.deviceFolder() / "com5"), "/dev/ttyS2");
}

} // namespace

namespace {

// The link text "printer:QUEUE" is read as a queue, not as a path beside the
// folder's entries.
TEST(DeviceFolder, AnEntryLinkedToAPrinterQueueLeadsToIt)
{
    ScratchConfigHome scratch;
    scratch.link("lpt2", "printer:收据打印机");
    const HostDevice device = DeviceFolder::forCurrentUser().locate("lpt2:");
    EXPECT_EQ(device.hostPath, "printer:收据打印机");
    EXPECT_TRUE(device.openPath.empty());
}

} // namespace
