#include "WinSpooler.h"

#include "DeviceError.h"
#include "WideText.h"

#include <algorithm>
#include <vector>

namespace {

DWORD lastError()
{
    const DWORD error = GetLastError();
    return error ? error : ERROR_GEN_FAILURE;
}

// The first trouble the job's or the queue's status bits report.
QueueProblem problemOf(DWORD jobStatus, DWORD printerStatus)
{
    if ((jobStatus & JOB_STATUS_PAPEROUT) || (printerStatus & (PRINTER_STATUS_PAPER_OUT | PRINTER_STATUS_PAPER_JAM)))
        return QueueProblem::PaperOut;
    if ((jobStatus & JOB_STATUS_OFFLINE) || (printerStatus & (PRINTER_STATUS_OFFLINE | PRINTER_STATUS_NOT_AVAILABLE)))
        return QueueProblem::Offline;
    if ((jobStatus & JOB_STATUS_USER_INTERVENTION) || (printerStatus & PRINTER_STATUS_USER_INTERVENTION))
        return QueueProblem::OperatorNeeded;
    if ((jobStatus & JOB_STATUS_PAUSED) || (printerStatus & PRINTER_STATUS_PAUSED))
        return QueueProblem::Paused;
    if ((jobStatus & (JOB_STATUS_ERROR | JOB_STATUS_BLOCKED_DEVQ | JOB_STATUS_RESTART))
        || (printerStatus & PRINTER_STATUS_ERROR))
        return QueueProblem::Error;
    return QueueProblem::None;
}

} // namespace

WinSpooler::~WinSpooler()
{
    if (documentOpen_)
        EndDocPrinter(printer_);
    if (printer_)
        ClosePrinter(printer_);
}

unsigned long WinSpooler::open(const std::string& queue)
{
    std::wstring name = toWide(queue);
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    if (!OpenPrinterW(name.data(), &printer_, &defaults)) {
        printer_ = nullptr;
        return lastError();
    }
    return 0;
}

unsigned long WinSpooler::startJob(const std::string& datatype, unsigned long& jobId)
{
    std::wstring document = L"Kestrova PX9 test";
    std::wstring type = toWide(datatype);
    DOC_INFO_1W info{document.data(), nullptr, type.data()};
    const DWORD job = StartDocPrinterW(printer_, 1, reinterpret_cast<BYTE*>(&info));
    if (job == 0)
        return lastError();
    documentOpen_ = true;
    jobId = job;
    return 0;
}

unsigned long WinSpooler::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD size = DWORD(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (!WritePrinter(printer_, const_cast<char*>(bytes.data()), size, &written))
            return lastError();
        if (written == 0)
            return ERROR_WRITE_FAULT;
        bytes.remove_prefix(written);
    }
    return 0;
}

unsigned long WinSpooler::endJob()
{
    documentOpen_ = false;
    return EndDocPrinter(printer_) ? 0 : lastError();
}

JobStatus WinSpooler::status(unsigned long jobId)
{
    JobStatus status;
    DWORD needed = 0;
    GetJobW(printer_, jobId, 1, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed ? needed : 1);
    if (!needed || !GetJobW(printer_, jobId, 1, buffer.data(), needed, &needed)) {
        // The queue no longer has the job: it has been passed on.
        status.held = false;
        return status;
    }
    const auto* job = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
    DWORD printerStatus = 0;
    needed = 0;
    GetPrinterW(printer_, 2, nullptr, 0, &needed);
    if (needed) {
        std::vector<BYTE> printerBuffer(needed);
        if (GetPrinterW(printer_, 2, printerBuffer.data(), needed, &needed))
            printerStatus = reinterpret_cast<const PRINTER_INFO_2W*>(printerBuffer.data())->Status;
    }
    status.passedOn = (job->Status & (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE)) != 0;
    status.problem = problemOf(job->Status, printerStatus);
    // Pages printed, and each new state the job reaches, count as progress.
    status.progress = (std::uint64_t(job->PagesPrinted) << 32) | job->Status;
    return status;
}

void WinSpooler::cancel(unsigned long jobId)
{
    if (!printer_)
        return;
    // A document still open is dropped whole, job and all.
    if (documentOpen_) {
        documentOpen_ = false;
        if (AbortPrinter(printer_))
            return;
    }
    if (jobId == 0)
        return;
    if (!SetJobW(printer_, jobId, 0, nullptr, JOB_CONTROL_DELETE))
        SetJobW(printer_, jobId, 0, nullptr, JOB_CONTROL_CANCEL);
}

std::string WinSpooler::reason(unsigned long error) const
{
    return systemReason(DWORD(error));
}
