// Devices that a test owns: a pseudo-terminal, a FIFO, and a private
// device-name folder, so that no test ever opens the machine's own ports.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

// A scratch folder that stands in for $XDG_CONFIG_HOME (and
// $XDG_RUNTIME_DIR) while it lives, so the device-name folder is the test's.
class ScratchConfigHome {
public:
    ScratchConfigHome();
    ~ScratchConfigHome();
    ScratchConfigHome(const ScratchConfigHome&) = delete;
    ScratchConfigHome& operator=(const ScratchConfigHome&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path deviceFolder() const { return path_ / "kestrova-px9" / "dosdevices"; }
    // Points the entry for name (e.g. "com1", "lpt2") at target.
    void link(const std::string& name, const std::filesystem::path& target) const;

private:
    std::filesystem::path path_;
    std::map<std::string, std::string> previous_;  // the variables as they were
};

// A pseudo-terminal: the program writes to the slave side (slavePath), the
// test reads what arrives at the master side.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    int master() const { return master_; }
    int slave() const { return slave_; }   // held open so the pty stays up between opens
    // Everything that has arrived, and whatever follows within quiet of the
    // last byte. With no quiet (the default) it takes what is there and
    // returns: right for a writer that has already finished.
    std::string readAvailable(std::chrono::milliseconds quiet = {});
    // Reads until exactly count bytes have arrived or the timeout passes.
    std::string readExactly(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    void closeMaster();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// A FIFO with the test's read end open.
class Fifo {
public:
    explicit Fifo(const std::filesystem::path& path);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string readAvailable(std::chrono::milliseconds quiet = {});  // as PseudoTerminal's
    std::string readExactly(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    void closeReader();

private:
    std::filesystem::path path_;
    int reader_ = -1;
};

// A pseudo-terminal's master sees a byte the slave's writer has handed over
// at once: poll waits for the kernel's pending buffer work.
std::string readAvailableFrom(int fd, std::chrono::milliseconds quiet);
std::string readExactlyFrom(int fd, std::size_t count, std::chrono::milliseconds timeout);
