// The print server through libcups: the server CUPS_SERVER names, else the
// client configuration's (normally this computer's own cupsd). Only IPP
// requests to that server; no printer discovery on the network.
#include "CupsPrintSystem.h"

#include <cups/cups.h>

#include <algorithm>
#include <string>

namespace {

// The first value of an attribute as text, or "" when libcups returns no string for it.
std::string attributeText(ipp_attribute_t* attribute)
{
    const char* text = ippGetString(attribute, 0, nullptr);
    return text ? text : "";
}

// All values of a keyword attribute, but only when it sits in the given group. The job answer
// reads IPP_TAG_JOB and the printer answer IPP_TAG_PRINTER; a missing attribute or one in another
// group gives an empty list.
std::vector<std::string> keywords(ipp_t* response, const char* name, ipp_tag_t group)
{
    std::vector<std::string> list;
    if (ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_KEYWORD);
        attribute && ippGetGroupTag(attribute) == group)
        for (int i = 0; i < ippGetCount(attribute); ++i)
            list.emplace_back(ippGetString(attribute, i, nullptr));
    return list;
}

// The first value of an enum-tagged attribute, or otherwise when there is none. status passes
// Pending and Idle as the fallbacks.
int integer(ipp_t* response, const char* name, int otherwise)
{
    ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ENUM);
    return attribute ? ippGetInteger(attribute, 0) : otherwise;
}

// A queue's URI on the server; a name in Chinese is percent-encoded.
std::string printerUri(const std::string& queue)
{
    // Built for host localhost on ippPort(), with the name placed in "/printers/%s" and encoded by
    // HTTP_URI_CODING_ALL.
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.c_str());
    return uri;
}

// An IPP request with the target URI, the current user as requesting-user-name and the requested
// attributes. Each caller passes it straight into cupsDoRequest.
ipp_t* request(ipp_op_t operation, const char* uriName, const std::string& uri,
               std::initializer_list<const char*> wanted)
{
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    std::vector<const char*> names(wanted);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(names.size()), nullptr,
                  names.data());
    return request;
}

// Keeps the last call's error and text, and the queue of the job begun. Most calls run noteError
// right after their library call, so lastError describes the latest request.
class CupsPrintSystem : public PrintSystem {
public:
    std::vector<PrinterQueueInfo> queues() override
    {
        ipp_t* ask = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        const char* wanted[] = {"printer-name", "device-uri"};
        ippAddStrings(ask, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
        // CUPS-Get-Printers returns every printer in one response. Each printer's attributes form
        // a group, and a nameless attribute separates one group from the next.
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, ask, "/");
        noteError();
        std::vector<PrinterQueueInfo> list;
        PrinterQueueInfo queue;
        // Keeps the gathered queue only if it got a printer-name, then clears it for the next
        // group.
        const auto keep = [&] {
            if (!queue.name.empty())
                list.push_back(queue);
            queue = {};
        };
        for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute;
             attribute = ippNextAttribute(response)) {
            const char* name = ippGetName(attribute);
            if (!name) {
                keep();  // the separator between two printers
                continue;
            }
            if (ippGetGroupTag(attribute) != IPP_TAG_PRINTER)
                continue;
            if (std::string_view(name) == "printer-name")
                queue.name = attributeText(attribute);
            else if (std::string_view(name) == "device-uri")
                queue.deviceUri = attributeText(attribute);
        }
        // The last printer's group has no separator after it, so it is kept here.
        keep();
        ippDelete(response);
        // Sorted by name, comparing bytes, so the order does not depend on the server.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return list;
    }

    Tools tools() const override { return Tools::Cups; }

    // cupsCreateJob, then the document as raw bytes (CUPS_FORMAT_RAW: the
    // queue passes them on unchanged; CUPS takes any datatype that way).
    int startJob(const std::string& queue, const std::string& title, const std::string&) override
    {
        // The datatype is ignored: the document is always sent as CUPS_FORMAT_RAW.
        const int job = createJob(queue, title);
        if (job == 0)
            return 0;
        // The final argument 1 marks this as the job's only document. HTTP_STATUS_CONTINUE means
        // the server is waiting for the bytes.
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, "bytes", CUPS_FORMAT_RAW, 1)
            != HTTP_STATUS_CONTINUE) {
            // The failed start's error and text are saved, then restored after the cancel. Mapping
            // None to Other makes a returned 0 always come with an error.
            noteError();
            const Error error = error_;
            const std::string text = errorText_;
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
            error_ = error == Error::None ? Error::Other : error;
            errorText_ = text;
            return 0;
        }
        // On success this clears any error left from createJob.
        noteError();
        // endJob, status and cancelJob take no queue and use this one.
        queue_ = queue;
        return job;
    }

    bool write(std::string_view bytes) override
    {
        const bool written =
            cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
        noteError();
        return written;
    }

    bool endJob() override
    {
        // Only IPP_STATUS_OK counts as a finished document.
        const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue_.c_str()) == IPP_STATUS_OK;
        noteError();
        return finished;
    }

    std::optional<JobStatus> status(int job) override
    {
        // Two requests follow, job attributes first and then the queue's attributes. If either
        // fails, the whole status is nullopt.
        ipp_t* jobAnswer = cupsDoRequest(
            CUPS_HTTP_DEFAULT,
            request(IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", "ipp://localhost/jobs/" + std::to_string(job),
                    {"job-state", "job-state-reasons"}),
            "/");
        noteError();
        // Statuses above IPP_STATUS_OK_EVENTS_COMPLETE are errors, the same bound noteError uses.
        if (!jobAnswer || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
            ippDelete(jobAnswer);
            return std::nullopt;
        }
        JobStatus status;
        // The IPP number is cast straight into JobState, whose values are the IPP job states 3 to
        // 9.
        status.job = JobState(integer(jobAnswer, "job-state", int(JobState::Pending)));
        status.jobReasons = keywords(jobAnswer, "job-state-reasons", IPP_TAG_JOB);
        ippDelete(jobAnswer);

        ipp_t* queueAnswer = cupsDoRequest(
            CUPS_HTTP_DEFAULT,
            request(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printerUri(queue_),
                    {"printer-state", "printer-state-reasons", "printer-state-message"}),
            "/");
        noteError();
        if (!queueAnswer || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
            ippDelete(queueAnswer);
            return std::nullopt;
        }
        status.queue = QueueState(integer(queueAnswer, "printer-state", int(QueueState::Idle)));
        status.queueReasons = keywords(queueAnswer, "printer-state-reasons", IPP_TAG_PRINTER);
        // printer-state-message is optional; without it queueMessage stays empty.
        if (ipp_attribute_t* message = ippFindAttribute(queueAnswer, "printer-state-message", IPP_TAG_TEXT))
            status.queueMessage = attributeText(message);
        ippDelete(queueAnswer);
        return status;
    }

    bool cancelJob(int job) override
    {
        // The purge argument 0 cancels the job without purging it. The queue is the one from the
        // last startJob.
        const bool cancelled = cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_.c_str(), job, 0) == IPP_STATUS_OK;
        noteError();
        return cancelled;
    }

    Error lastError() const override { return error_; }
    std::string lastErrorText() const override { return errorText_; }

private:
    int createJob(const std::string& queue, const std::string& title)
    {
        const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), 0, nullptr);
        noteError();
        // queues() overwrites error_, so the job's error and text are saved first. If the server
        // lists its queues without error and the name is not among them, the error becomes
        // NoSuchQueue; otherwise the original error stays. For example, a server listing "Office"
        // and "POS-58" makes a failed "POS-80" NoSuchQueue.
        if (job == 0 && error_ != Error::None) {
            // libcups looks the queue up first and may say no more than
            // that a file is missing: a server that lists its queues and not
            // this one has no such queue.
            const Error error = error_;
            const std::string text = errorText_;
            const std::vector<PrinterQueueInfo> listed = queues();
            const bool listedFine = error_ == Error::None;
            const bool known =
                std::any_of(listed.begin(), listed.end(), [&](const auto& each) { return each.name == queue; });
            error_ = listedFine && !known ? Error::NoSuchQueue : error;
            errorText_ = text;
        }
        // A job id of 0 with nothing noted still counts as a failure.
        if (job == 0 && error_ == Error::None)
            error_ = Error::Other;
        return job;
    }

    void noteError()
    {
        // Statuses up to IPP_STATUS_OK_EVENTS_COMPLETE are the IPP success codes. Not-found,
        // not-accepting, unavailable and internal statuses map to their own Errors, and all others
        // map to Other.
        const ipp_status_t status = cupsLastError();
        errorText_ = cupsLastErrorString() ? cupsLastErrorString() : "";
        if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
            error_ = Error::None;
        else if (status == IPP_STATUS_ERROR_NOT_FOUND)
            error_ = Error::NoSuchQueue;
        else if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
            error_ = Error::NotAccepting;
        else if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL)
            error_ = Error::Unreachable;
        else
            error_ = Error::Other;
    }

    Error error_ = Error::None;
    std::string errorText_;
    std::string queue_;  // the queue of the job begun
};

} // namespace

// Each call returns a fresh object with no error and no job begun.
std::unique_ptr<PrintSystem> makeCupsPrintSystem()
{
    return std::make_unique<CupsPrintSystem>();
}
