// StallWatch: the rule that tells a slow printer from one that has stopped.
// A job is stalled once no byte has been taken for the stall limit; while
// the receiver says it is there but has no room (a network printer
// answering the probes of its closed window), only once none has been taken
// for the longer, patient limit.
//
//   note(sign)         what the receiver did: took bytes, or is there
//   tookBytes()        a byte was taken
//   stalled()          whether the job counts as stalled now
//   nextLook(interval) how long a wait may last before the next look
//
// The clock is an interface, so that the rule can be tried in fake time.
#pragma once

#include <chrono>
#include <optional>

using WriterClockTime = std::chrono::steady_clock::time_point;

class WriterClock {
public:
    virtual ~WriterClock() = default;
    virtual WriterClockTime now() const = 0;
};

// The machine's steady clock.
class SteadyWriterClock : public WriterClock {
public:
    WriterClockTime now() const override { return std::chrono::steady_clock::now(); }
};

// What the receiver did since it was last looked at, other than take a write.
enum class ReceiverSign {
    None,   // nothing seen
    Took,   // it took bytes: the queue shrank, its window opened
    Alive,  // it is there but has no room yet (closed window, probes answered)
};

class StallWatch {
public:
    StallWatch(const WriterClock& clock, std::chrono::milliseconds stallLimit,
               std::chrono::milliseconds patientLimit);

    void note(ReceiverSign sign);
    void tookBytes() { note(ReceiverSign::Took); }
    bool stalled() const;
    // How long a wait may last before the watch must look again.
    std::chrono::milliseconds nextLook(std::chrono::milliseconds interval) const;

private:
    const WriterClock& clock_;
    std::chrono::milliseconds stallLimit_;
    std::chrono::milliseconds patientLimit_;
    WriterClockTime lastTaken_;
    std::optional<WriterClockTime> lastAlive_;
};
