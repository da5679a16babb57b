/*
 * Drives one print job at a time through the Windows spooler on a single printer handle. startJob
 * opens the queue on its first call and starts a document, write feeds it bytes, endJob closes it,
 * and status reads the job and printer bits back and turns them into IPP states through
 * spoolerStatus. printer_, documentOpen_ and error_ are shared by every method: each failing call
 * stores its Windows error through failed(), and lastError and lastErrorText read it back.
 */
#include "WinSpooler.h"

#include "PortChoices.h"
#include "DeviceError.h"
#include "WideText.h"

#include <algorithm>
#include <vector>

namespace {

// The spooler's job bits as an IPP job state.
JobState jobStateOf(DWORD status)
{
    // The checks run in order and the first bit that matches wins, so a job that is both printing
    // and paused reads as Held, and a printed job that is also being deleted reads as Completed.
    if (status & (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE))
        return JobState::Completed;
    if (status & (JOB_STATUS_DELETING | JOB_STATUS_DELETED))
        return JobState::Canceled;
    if (status & (JOB_STATUS_ERROR | JOB_STATUS_BLOCKED_DEVQ | JOB_STATUS_RESTART))
        return JobState::Stopped;
    if (status & (JOB_STATUS_PAUSED | JOB_STATUS_USER_INTERVENTION))
        return JobState::Held;
    if (status & (JOB_STATUS_PRINTING | JOB_STATUS_SPOOLING))
        return JobState::Processing;
    return JobState::Pending;
}

// The job's and the printer's trouble bits as IPP printer-state-reasons, so
// that the texts read the same as CUPS's on Linux.
std::vector<std::string> reasonsOf(DWORD job, DWORD printer)
{
    std::vector<std::string> reasons;
    // Each reason is appended only when its bits are set, and always in this fixed order, so equal
    // bits give an equal list.
    const auto add = [&](bool present, const char* keyword) {
        if (present)
            reasons.emplace_back(keyword);
    };
    add(printer & PRINTER_STATUS_PAUSED, "paused");
    add((job & JOB_STATUS_PAPEROUT) || (printer & PRINTER_STATUS_PAPER_OUT), "media-empty-error");
    add(printer & PRINTER_STATUS_PAPER_JAM, "media-jam-error");
    add(printer & PRINTER_STATUS_DOOR_OPEN, "door-open-error");
    add((job & JOB_STATUS_OFFLINE) || (printer & (PRINTER_STATUS_OFFLINE | PRINTER_STATUS_NOT_AVAILABLE)),
        "offline-report");
    add(printer & PRINTER_STATUS_USER_INTERVENTION, "user-intervention-error");
    add(printer & PRINTER_STATUS_ERROR, "other-error");
    return reasons;
}

} // namespace

JobStatus spoolerStatus(DWORD jobStatus, DWORD pagesPrinted, DWORD printerStatus)
{
    JobStatus status;
    status.job = jobStateOf(jobStatus);
    // A paused printer counts as Stopped even while it is still printing, because the paused test
    // comes first.
    status.queue = (printerStatus & PRINTER_STATUS_PAUSED) ? QueueState::Stopped
        : (printerStatus & (PRINTER_STATUS_PRINTING | PRINTER_STATUS_PROCESSING)) ? QueueState::Processing
                                                                                    : QueueState::Idle;
    status.queueReasons = reasonsOf(jobStatus, printerStatus);
    // Pages printed fill the high 32 bits and the job bits the low 32, so a change in either
    // changes the value; 3 pages with bits 0x10 give 0x0000000300000010.
    status.progress = (std::uint64_t(pagesPrinted) << 32) | jobStatus;
    return status;
}

WinSpooler::~WinSpooler()
{
    // The open document is ended before the handle is closed, since EndDocPrinter needs the
    // handle.
    if (documentOpen_)
        EndDocPrinter(printer_);
    if (printer_)
        ClosePrinter(printer_);
}

bool WinSpooler::failed()
{
    // A failing call may leave the last error at 0; ERROR_GEN_FAILURE keeps error_ nonzero, so
    // lastError never reports None after a failure.
    error_ = GetLastError();
    if (!error_)
        error_ = ERROR_GEN_FAILURE;
    return false;
}

std::vector<PrinterQueueInfo> WinSpooler::queues()
{
    std::vector<PrinterQueueInfo> list;
    for (const InstalledPrinter& printer : installedPrinters())
        list.push_back({printer.name, printer.port});
    // Sorted by name, so the list does not follow the order in which installedPrinters returns
    // them.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return list;
}

int WinSpooler::startJob(const std::string& queue, const std::string& title, const std::string& datatype)
{
    // The handle is opened only once; later calls reuse it whatever queue they name.
    if (!printer_) {
        std::wstring name = toWide(queue);
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
        if (!OpenPrinterW(name.data(), &printer_, &defaults)) {
            // Cleared so that neither the destructor nor the next startJob uses a handle that was
            // never opened.
            printer_ = nullptr;
            return failed();
        }
    }
    // The wide strings must outlive StartDocPrinterW, because info points into their buffers.
    std::wstring document = toWide(title);
    std::wstring type = toWide(datatype);
    DOC_INFO_1W info{document.data(), nullptr, type.data()};
    const DWORD job = StartDocPrinterW(printer_, 1, reinterpret_cast<BYTE*>(&info));
    // failed() returns false, which becomes 0 here, so a caller sees job id 0 when the start
    // fails.
    if (job == 0)
        return failed();
    documentOpen_ = true;
    // Clears any earlier error, so lastError reports None after a good start.
    error_ = 0;
    return int(job);
}

bool WinSpooler::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        // Each call sends at most 1 MiB (1 << 20 bytes), so the size fits a DWORD; 3.5 MiB takes
        // at least four calls.
        const DWORD size = DWORD(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (!WritePrinter(printer_, const_cast<char*>(bytes.data()), size, &written))
            return failed();
        // A call that succeeds but writes nothing would loop forever, so it counts as a write
        // fault.
        if (written == 0) {
            error_ = ERROR_WRITE_FAULT;
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool WinSpooler::endJob()
{
    // Cleared before the call, so the destructor does not end the document a second time even if
    // this call fails.
    documentOpen_ = false;
    return EndDocPrinter(printer_) || failed();
}

std::optional<JobStatus> WinSpooler::status(int jobId)
{
    DWORD needed = 0;
    // This first call, with no buffer, only learns the size needed; a size of 0 means the queue
    // has no such job.
    GetJobW(printer_, DWORD(jobId), 1, nullptr, 0, &needed);
    // The buffer holds at least one byte, so data() is never null.
    std::vector<BYTE> buffer(needed ? needed : 1);
    if (!needed || !GetJobW(printer_, DWORD(jobId), 1, buffer.data(), needed, &needed)) {
        // The queue no longer has the job: it has been passed on.
        JobStatus gone;
        gone.job = JobState::Completed;
        return gone;
    }
    const auto* job = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
    DWORD printerStatus = 0;
    needed = 0;
    // Printer bits are best effort: if either call fails, printerStatus stays 0 and the queue
    // reads Idle with no reasons.
    GetPrinterW(printer_, 2, nullptr, 0, &needed);
    if (needed) {
        std::vector<BYTE> printerBuffer(needed);
        if (GetPrinterW(printer_, 2, printerBuffer.data(), needed, &needed))
            printerStatus = reinterpret_cast<const PRINTER_INFO_2W*>(printerBuffer.data())->Status;
    }
    return spoolerStatus(job->Status, job->PagesPrinted, printerStatus);
}

bool WinSpooler::cancelJob(int jobId)
{
    // Without a handle no job was ever started, so there is nothing to cancel.
    if (!printer_)
        return true;
    // A document still open is dropped whole, job and all.
    if (documentOpen_) {
        documentOpen_ = false;
        // If the abort fails, the code goes on to delete the job by its id.
        if (AbortPrinter(printer_))
            return true;
    }
    // Job id 0 is what a failed startJob returns, so there is no queued job to delete.
    if (jobId == 0)
        return true;
    // Delete is tried first, and cancel only if the delete is refused.
    if (SetJobW(printer_, DWORD(jobId), 0, nullptr, JOB_CONTROL_DELETE)
        || SetJobW(printer_, DWORD(jobId), 0, nullptr, JOB_CONTROL_CANCEL))
        return true;
    return failed();
}

PrintSystem::Error WinSpooler::lastError() const
{
    switch (error_) {
    case 0:
        return Error::None;
    case ERROR_INVALID_PRINTER_NAME:
    case ERROR_PRINTER_DELETED:
        return Error::NoSuchQueue;
    case ERROR_INVALID_DATATYPE:
        return Error::DatatypeRefused;
    case RPC_S_SERVER_UNAVAILABLE:
        return Error::Unreachable;
    default:
        return Error::Other;
    }
}

std::string WinSpooler::lastErrorText() const
{
    // Gives an empty text when no error is stored.
    return error_ ? systemReason(error_) : std::string();
}
