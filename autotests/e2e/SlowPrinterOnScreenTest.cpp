// Printers that take data slowly, and targets that are no device, as the
// operator meets them: a slow printer gets the whole job however long it
// takes, one that stops taking data ends in the failure box within the
// stated bound, and a link to a regular file is refused with the file left
// as it was. These runs take real time (up to about 40 seconds each).
#include "LoopbackPrinter.h"
#include "OtherUser.h"
#include "TesterSession.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A print bridge's FIFO of one 4 KiB page whose reader takes 300 bytes a
// second, and may stop reading (keeping the FIFO open) after some bytes.
class SlowFifo {
public:
    SlowFifo(const fs::path& path, std::size_t stopAfter = SIZE_MAX) : path_(path), stopAfter_(stopAfter)
    {
        ::mkfifo(path.c_str(), 0600);
        reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        pipeSize_ = ::fcntl(reader_, F_SETPIPE_SZ, 4096);
        thread_ = std::thread([this] { read(); });
    }
    ~SlowFifo()
    {
        stop_ = true;
        thread_.join();
        ::close(reader_);
    }

    int pipeSize() const { return pipeSize_; }
    // What has arrived once size bytes have, or when timeout passes.
    std::string receivedAtLeast(std::size_t size, std::chrono::seconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            if (std::lock_guard lock(mutex_); received_.size() >= size)
                return received_;
            std::this_thread::sleep_for(100ms);
        }
        std::lock_guard lock(mutex_);
        return received_;
    }
    // When the reader read its last byte before stopping.
    std::optional<Clock::time_point> stoppedAt()
    {
        std::lock_guard lock(mutex_);
        return stoppedAt_;
    }

private:
    // 30 bytes every 100 ms: 300 bytes a second.
    void read()
    {
        char bite[30];
        while (!stop_) {
            std::this_thread::sleep_for(100ms);
            std::lock_guard lock(mutex_);
            const std::size_t want = std::min(sizeof bite, stopAfter_ - received_.size());
            if (want == 0) {
                if (!stoppedAt_)
                    stoppedAt_ = Clock::now();
                continue;
            }
            const ssize_t got = ::read(reader_, bite, want);
            if (got > 0)
                received_.append(bite, std::size_t(got));
        }
    }

    fs::path path_;
    std::size_t stopAfter_;
    int reader_ = -1;
    int pipeSize_ = 0;
    std::mutex mutex_;
    std::string received_;
    std::optional<Clock::time_point> stoppedAt_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class SlowPrinterOnScreenTest : public DesktopTest {
protected:
    // The print test on LPT1 or LPT2 with line and count, in px9tester9x.
    void startPrintTest(TesterSession& tester, const std::string& port, const std::string& line, int count)
    {
        ASSERT_TRUE(tester.showsWindow());
        tester.click("Option2");
        tester.typeInto("LPort", port);
        tester.typeInto("Turn", std::to_string(count));
        tester.typeInto("Prin", line);
        tester.click("Command3");
    }
};

// 1,667 lines of "x1234": 10,008 bytes through a 4 KiB pipe read at 300
// bytes a second, about 33 seconds, three times longer than the bound.
TEST_F(SlowPrinterOnScreenTest, AFifoReadAt300BytesASecondGetsTheWholeJob)
{
    SlowFifo printer(scratch_.path() / "bridge.fifo");
    ASSERT_EQ(printer.pipeSize(), 4096);
    scratch_.link("lpt1", scratch_.path() / "bridge.fifo");
    TesterSession tester(desktop(), px9tester9xBuild(), scratch_.path());
    startPrintTest(tester, "LPT1", "x1234", 1667);
    const std::string expected = printStream("x1234", 1667);
    ASSERT_EQ(expected.size(), 10008u);
    const std::string received = printer.receivedAtLeast(expected.size(), 45s);
    EXPECT_EQ(received.size(), expected.size()) << tester.errorOutput();
    EXPECT_TRUE(received == expected) << "the bytes differ";
    EXPECT_FALSE(tester.waitForMessageBox("px9tester9x", 500ms)) << tester.errorOutput();
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

// The same FIFO whose reader stops after 3,000 bytes: the failure box
// comes within the 10-second bound of the last byte read, not before it.
TEST_F(SlowPrinterOnScreenTest, AFifoWhoseReaderStopsEndsInTheFailureBox)
{
    SlowFifo printer(scratch_.path() / "bridge.fifo", 3000);
    scratch_.link("lpt1", scratch_.path() / "bridge.fifo");
    TesterSession tester(desktop(), px9tester9xBuild(), scratch_.path());
    startPrintTest(tester, "LPT1", "x1234", 1667);
    const auto box = tester.waitForMessageBox("px9tester9x", 40s);
    const auto shownAt = Clock::now();
    ASSERT_TRUE(box) << tester.errorOutput();
    const auto stoppedAt = printer.stoppedAt();
    ASSERT_TRUE(stoppedAt) << "the box came before the reader stopped";
    EXPECT_GE(shownAt - *stoppedAt, 9s);
    EXPECT_LE(shownAt - *stoppedAt, 13s);
    tester.dismissMessageBox(*box);
    EXPECT_TRUE(tester.exitsWith(1));
    EXPECT_NE(tester.errorOutput().find("accepted no data for 10 seconds"), std::string::npos)
        << tester.errorOutput();
}

// A network printer with an 8 KiB receive buffer reading 400 bytes a second
// keeps its window closed for seconds at a time while it reads: 1,001 lines
// of "PX9 slow 01" (12,018 bytes, about 30 seconds) arrive whole.
TEST_F(SlowPrinterOnScreenTest, ANetworkPrinterReadingSlowlyGetsTheWholeJob)
{
    LoopbackPrinter printer(LoopbackPrinter::SlowReading{40, 100ms, 8192});
    scratch_.link("lpt2", printer.address());
    TesterSession tester(desktop(), px9tester9xBuild(), scratch_.path());
    startPrintTest(tester, "LPT2", "PX9 slow 01", 1001);
    const std::string expected = printStream("PX9 slow 01", 1001);
    ASSERT_EQ(expected.size(), 12018u);
    const std::string received = printer.received(45s);
    EXPECT_EQ(received.size(), expected.size()) << tester.errorOutput();
    EXPECT_TRUE(received == expected) << "the bytes differ";
    EXPECT_FALSE(tester.waitForMessageBox("px9tester9x", 1s)) << tester.errorOutput();
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

// LPT1 linked to someone's regular file: refused before any byte, with a
// text that names the link and the file, and the file is left as it was.
TEST_F(SlowPrinterOnScreenTest, ALinkToARegularFileIsRefused)
{
    const fs::path victim = scratch_.path() / "victim.txt";
    { std::ofstream(victim) << "the victim's own text"; }
    scratch_.link("lpt1", victim);
    TesterSession tester(desktop(), px9tester9xBuild(), scratch_.path());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.typeInto("LPort", "LPT1");
    tester.click("Command1");
    const auto box = tester.waitForMessageBox("px9tester9x");
    ASSERT_TRUE(box) << tester.errorOutput();
    tester.dismissMessageBox(*box);
    EXPECT_TRUE(tester.exitsWith(1));
    const std::string link = (scratch_.deviceFolder() / "lpt1").string();
    EXPECT_NE(tester.errorOutput().find(link + " leads to " + victim.string() + ", which is a regular file"),
              std::string::npos)
        << tester.errorOutput();
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the victim's own text");
}

// An operator's own folder inside a folder of root's in the shared, sticky
// /tmp, as a site's setup script makes it: root is trusted there as
// anywhere on the way, so the program, run as that operator, uses the
// folder's link and the drawer opens.
TEST_F(SlowPrinterOnScreenTest, AUsersFolderUnderRootsFolderInTmpWorks)
{
    if (!runsAsRoot())
        GTEST_SKIP() << "a folder of root's with another user's folder inside needs root";
    char pattern[] = "/tmp/px9-site-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path site = pattern;  // root's, in sticky /tmp
    const std::shared_ptr<void> removeSite(nullptr, [&site](void*) { fs::remove_all(site); });
    ASSERT_EQ(::chmod(site.c_str(), 0755), 0);
    const fs::path own = site / "operator";
    const fs::path folder = own / "kestrova-px9" / "dosdevices";
    fs::create_directories(folder);
    fs::create_directory(own / "run");
    {
        Fifo printer(site / "lp.fifo");
        ASSERT_EQ(::chmod(printer.path().c_str(), 0666), 0);
        fs::create_symlink(printer.path(), folder / "lpt1");
        for (const fs::path& path : {own, own / "kestrova-px9", folder, folder / "lpt1", own / "run"})
            ASSERT_EQ(::lchown(path.c_str(), kNobody, kNobody), 0);
        for (const fs::path& path : {own, own / "kestrova-px9", folder, own / "run"})
            ASSERT_EQ(::chmod(path.c_str(), 0700), 0);
        // The program as that operator: root's test starts it through setpriv.
        const fs::path wrapper = site / "as-operator.sh";
        std::ofstream(wrapper) << "#!/bin/sh\nexec setpriv --reuid=" << kNobody << " --regid=" << kNobody
                               << " --clear-groups \"" << px9tester9xBuild().program << "\"\n";
        ASSERT_EQ(::chmod(wrapper.c_str(), 0755), 0);
        Build asOperator = px9tester9xBuild();
        asOperator.program = wrapper.string();
        const Environment operatorEnvironment{{"XDG_CONFIG_HOME", own.string()},
                                              {"XDG_RUNTIME_DIR", (own / "run").string()},
                                              {"HOME", own.string()}};
        TesterSession tester(desktop(), asOperator, scratch_.path(), std::string(), operatorEnvironment);
        ASSERT_TRUE(tester.showsWindow());
        tester.click("Option2");
        tester.typeInto("LPort", "LPT1");
        tester.click("Command1");
        EXPECT_EQ(hexBytes(receiveStream(printer, drawerStream().size())), hexBytes(drawerStream()))
            << tester.errorOutput();
        tester.click("Command5");
        EXPECT_TRUE(tester.exitsWith(0));
    }
}

} // namespace
