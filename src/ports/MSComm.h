// MSComm: a small serial communications control on a PortFile, with the
// properties the print test sets. Properties are set first; PortOpen = true
// then opens device "com" + CommPort through the DOS device names, applies
// the settings and the handshake, and reads them back.
//
//   setCommPort, setHandshaking  stored; take effect at the next open
//   setSettings(text)            "speed,parity,data,stop"; a refused text fails
//                                here, the rest takes effect at the next open
//   setOutBufferSize(bytes)      output goes to the driver in blocks this large
//   setPortOpen(true/false)      open and configure / send the rest, drain, close
//   setOutBufferCount(0)         discards output not yet sent
//   setInBufferCount(0)          discards input not yet read
//   setOutput(text)              sends text in code page 936 after earlier output
//   abandon()                    releases the port at once (after a failure)
#pragma once

#include "DosDevices.h"
#include "PortFile.h"
#include "SerialSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class MSComm {
public:
    explicit MSComm(DosDevices names, std::chrono::milliseconds stallLimit = kDefaultStallLimit);

    void setCommPort(std::int16_t port);
    void setHandshaking(Handshake handshake);
    void setOutBufferSize(std::int16_t bytes);
    void setSettings(std::string_view text);
    void setPortOpen(bool open);
    void setOutBufferCount(std::int16_t count);
    void setInBufferCount(std::int16_t count);
    void setOutput(std::string_view utf8);
    void abandon();

    bool PortOpen() const { return port_.has_value(); }

private:
    LineSettings lineSettings() const;
    void sendFullBuffers();

    DosDevices names_;
    std::chrono::milliseconds stallLimit_;
    std::int16_t commPort_ = 1;
    Handshake handshake_ = Handshake::None;
    std::int16_t inBufferSize_ = 1024;
    std::int16_t outBufferSize_ = 512;
    SerialSettings settings_;  // 9600,N,8,1 until set
    std::optional<PortFile> port_;
    std::string pending_;  // output not yet handed to the driver, below OutBufferSize
};
