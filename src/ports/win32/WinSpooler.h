// WinSpooler: the Spooler of PrinterQueue on Windows' print spooler, with the
// "W" calls throughout so that a queue named in Chinese is reached:
// OpenPrinterW, StartDocPrinterW, WritePrinter, EndDocPrinter, GetJobW and
// GetPrinterW for the job's and the queue's status, SetJobW to cancel.
#pragma once

#include "SpoolerJob.h"

#include <windows.h>

class WinSpooler : public Spooler {
public:
    WinSpooler() = default;
    ~WinSpooler() override;
    WinSpooler(const WinSpooler&) = delete;
    WinSpooler& operator=(const WinSpooler&) = delete;

    unsigned long open(const std::string& queue) override;
    unsigned long startJob(const std::string& datatype, unsigned long& jobId) override;
    unsigned long write(std::string_view bytes) override;
    unsigned long endJob() override;
    JobStatus status(unsigned long jobId) override;
    void cancel(unsigned long jobId) override;
    std::string reason(unsigned long error) const override;

private:
    HANDLE printer_ = nullptr;
    bool documentOpen_ = false;
};
