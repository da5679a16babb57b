// WinSpooler: the PrintSystem of PrinterQueue on Windows' print spooler, with
// the "W" calls throughout so that a queue named in Chinese is reached:
// OpenPrinterW, StartDocPrinterW, WritePrinter, EndDocPrinter, GetJobW and
// GetPrinterW for the job's and the queue's status (read as IPP states and
// reasons), SetJobW to cancel, EnumPrintersW for the list of queues.
#pragma once

#include "PrinterQueue.h"

#include <windows.h>

// The spooler's job bits (JOB_STATUS_*), pages printed and printer bits
// (PRINTER_STATUS_*) read as IPP states and reasons, so that the rules and
// texts are those of CUPS; pages printed and each new job state count as
// progress.
JobStatus spoolerStatus(DWORD jobStatus, DWORD pagesPrinted, DWORD printerStatus);

class WinSpooler : public PrintSystem {
public:
    WinSpooler() = default;
    ~WinSpooler() override;
    WinSpooler(const WinSpooler&) = delete;
    WinSpooler& operator=(const WinSpooler&) = delete;

    Tools tools() const override { return Tools::WindowsSpooler; }
    std::vector<PrinterQueueInfo> queues() override;
    int startJob(const std::string& queue, const std::string& title, const std::string& datatype) override;
    bool write(std::string_view bytes) override;
    bool endJob() override;
    std::optional<JobStatus> status(int job) override;
    bool cancelJob(int job) override;
    Error lastError() const override;
    std::string lastErrorText() const override;

private:
    bool failed();  // notes GetLastError(); always false

    HANDLE printer_ = nullptr;
    bool documentOpen_ = false;
    DWORD error_ = 0;
};
