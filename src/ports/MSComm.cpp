/*
 * A serial control on a PortFile whose properties are checked when set and applied at open. Text
 * passed to setOutput is encoded to code page 936 into a pending buffer. Only whole OutBufferSize
 * blocks go to the driver right away; the remainder is written when the port closes.
 */
#include "MSComm.h"

#include "Cp936.h"
#include "Failure.h"
#include "Translation.h"

namespace {

[[noreturn]] void invalidProperty(const std::string& what)
{
    throw Failure(FailureKind::SettingRefused, withArgs(translate("MSComm", "Serial port control: %1"), {what}));
}

} // namespace

MSComm::MSComm(DosDevices names, std::chrono::milliseconds stallLimit)
    : names_(std::move(names)), stallLimit_(stallLimit)
{
}

void MSComm::setCommPort(std::int16_t port)
{
    // Only numbers below 1 are refused here; the port is looked up as "com" plus the number when
    // it opens.
    if (port < 1)
        invalidProperty(withArgs(translate("MSComm", "there is no serial port number %1."), {std::to_string(port)}));
    commPort_ = port;
}

void MSComm::setHandshaking(Handshake handshake)
{
    // Only the four values 0 to 3 are accepted.
    if (std::int32_t(handshake) < 0 || std::int32_t(handshake) > 3)
        invalidProperty(
            withArgs(translate("MSComm", "unknown handshake %1."), {std::to_string(std::int32_t(handshake))}));
    handshake_ = handshake;
}

void MSComm::setOutBufferSize(std::int16_t bytes)
{
    if (bytes < 1)
        invalidProperty(translate("MSComm", "the output buffer must hold at least one byte."));
    outBufferSize_ = bytes;
}

void MSComm::setSettings(std::string_view text)
{
    settings_ = parseSerialSettings(text);
}

void MSComm::setPortOpen(bool open)
{
    // Setting the current state again does nothing.
    if (open == PortOpen())
        return;
    if (!open) {
        // Everything written leaves the host before the port is let go.
        port_->writeAll(pending_);
        pending_.clear();
        // The port leaves port_ before close, so PortOpen() already reads false if close throws.
        PortFile port = std::move(*port_);
        port_.reset();
        port.close();
        return;
    }
    // Buffer sizes and line settings are applied to a local PortFile. It is stored only after they
    // succeed, so a failed configure leaves PortOpen() false.
    PortFile port = PortFile::open(names_, "com" + std::to_string(commPort_), PortFile::Access::ReadWrite, stallLimit_);
    port.setBufferSizes(inBufferSize_, outBufferSize_);
    port.configureLine(lineSettings());
    port_.emplace(std::move(port));
}

LineSettings MSComm::lineSettings() const
{
    return LineSettings{settings_.bitsPerSecond, settings_.parity, settings_.dataBits, settings_.stopBits, handshake_};
}

void MSComm::setOutBufferCount(std::int16_t count)
{
    // Only a count of 0 on an open port has any effect.
    if (count != 0 || !port_)
        return;
    pending_.clear();
    port_->discardQueuedOutput();
}

void MSComm::setInBufferCount(std::int16_t count)
{
    if (count != 0 || !port_)
        return;
    port_->discardQueuedInput();
}

// Output is handed to the driver in blocks of OutBufferSize, so that a
// stream of short lines costs few system calls; what is left goes out when
// the port closes.
void MSComm::setOutput(std::string_view utf8)
{
    if (!port_)
        invalidProperty(translate("MSComm", "output was sent to a port that is not open."));
    appendCp936(pending_, utf8);
    sendFullBuffers();
}

void MSComm::sendFullBuffers()
{
    const std::size_t block = std::size_t(outBufferSize_);
    if (pending_.size() < block)
        return;
    // Rounds down to whole blocks. With blocks of 512 and 1300 bytes pending, 1024 are written and
    // 276 stay pending.
    const std::size_t whole = pending_.size() - pending_.size() % block;
    port_->writeAll(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
}

void MSComm::abandon()
{
    // Pending output is dropped, not written.
    pending_.clear();
    port_.reset();
}
