// The spooler's status bits read as the shared queue states: what each job
// and printer bit makes of a job (passed on, still moving, or a failure
// naming the trouble in the same words as on Linux), and pages printed
// counting as progress.
#include "FailureOf.h"
#include "WinSpooler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace {

// Each row gives a job status word and a printer status word, and the job state and fault text
// expected for that pair.
TEST(WinSpooler, EachStatusBitReadsAsTheQueueStateItMeans)
{
    // A printer fault does not change the job state. For example, JOB_STATUS_PRINTING with
    // PRINTER_STATUS_PAPER_JAM stays Processing while queueFault still reports "paper jam
    // (media-jam-error)".
    const struct {
        DWORD job;
        DWORD printer;
        JobState state;
        std::string fault;  // queueFault's words, empty when nothing holds the job
    } rows[] = {
        {0, 0, JobState::Pending, ""},
        {JOB_STATUS_SPOOLING, 0, JobState::Processing, ""},
        {JOB_STATUS_PRINTING, PRINTER_STATUS_PRINTING, JobState::Processing, ""},
        {JOB_STATUS_PRINTED, 0, JobState::Completed, ""},
        {JOB_STATUS_COMPLETE, 0, JobState::Completed, ""},
        {JOB_STATUS_DELETING, 0, JobState::Canceled, "the job was cancelled at the print server"},
        {JOB_STATUS_PAUSED, 0, JobState::Held, "the job is held, waiting for the operator"},
        {JOB_STATUS_USER_INTERVENTION, 0, JobState::Held, "the job is held, waiting for the operator"},
        {JOB_STATUS_ERROR, 0, JobState::Stopped, "the job is stopped"},
        {JOB_STATUS_BLOCKED_DEVQ, 0, JobState::Stopped, "the job is stopped"},
        {JOB_STATUS_PAPEROUT, 0, JobState::Pending, "out of paper (media-empty-error)"},
        {JOB_STATUS_OFFLINE, 0, JobState::Pending, "offline (offline-report)"},
        {0, PRINTER_STATUS_PAUSED, JobState::Pending, "the queue is stopped; paused (paused)"},
        {JOB_STATUS_PRINTING, PRINTER_STATUS_PAPER_OUT, JobState::Processing, "out of paper (media-empty-error)"},
        {JOB_STATUS_PRINTING, PRINTER_STATUS_PAPER_JAM, JobState::Processing, "paper jam (media-jam-error)"},
        {JOB_STATUS_PRINTING, PRINTER_STATUS_DOOR_OPEN, JobState::Processing, "cover open (door-open-error)"},
        {0, PRINTER_STATUS_NOT_AVAILABLE, JobState::Pending, "offline (offline-report)"},
        {0, PRINTER_STATUS_USER_INTERVENTION, JobState::Pending,
         "waiting for the operator (user-intervention-error)"},
        {0, PRINTER_STATUS_ERROR, JobState::Pending, "other-error"},
    };
    for (const auto& row : rows) {
        // Prints both words in hexadecimal so a failing row can be found in the table.
        SCOPED_TRACE(testing::Message() << std::hex << row.job << " " << row.printer);
        // The middle argument stays 0 here; the next test varies it as the count of pages printed.
        const JobStatus status = spoolerStatus(row.job, 0, row.printer);
        EXPECT_EQ(status.job, row.state);
        EXPECT_EQ(queueFault(status), row.fault);
    }
}

// Progress is read from inequality of JobStatus: a status that differs from the last one counts as
// progress.
TEST(WinSpooler, PagesPrintedAndANewJobStateAreProgress)
{
    const JobStatus first = spoolerStatus(JOB_STATUS_PRINTING, 1, PRINTER_STATUS_PRINTING);
    // Going from 1 to 2 pages with the same bits must compare unequal.
    EXPECT_NE(spoolerStatus(JOB_STATUS_PRINTING, 2, PRINTER_STATUS_PRINTING), first);
    // Adding the JOB_STATUS_SPOOLING bit on the same page count also makes a different status.
    EXPECT_NE(spoolerStatus(JOB_STATUS_PRINTING | JOB_STATUS_SPOOLING, 1, PRINTER_STATUS_PRINTING), first);
    // The same inputs must compare equal, so a status read twice unchanged is not taken for
    // progress.
    EXPECT_EQ(spoolerStatus(JOB_STATUS_PRINTING, 1, PRINTER_STATUS_PRINTING), first);
}

} // namespace
