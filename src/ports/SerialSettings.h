// SerialSettings: the serial control's settings text ("9600,N,8,1": speed,
// parity, data bits, stop bits) checked and turned into plain numbers, and
// LineSettings, everything a serial line is set to: those and the handshake.
//
//   parseSerialSettings(text)  the settings, or a Failure naming the text
//   kAcceptedSpeeds            the speeds a link can run at
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct SerialSettings {
    int bitsPerSecond = 9600;
    char parity = 'N';  // 'N', 'E' or 'O'
    int dataBits = 8;   // 5 to 8
    int stopBits = 1;   // 1 or 2
};

enum class Handshake : std::int32_t { None = 0, XOnXOff = 1, RtsCts = 2, RtsCtsXOnXOff = 3 };

struct LineSettings {
    int bitsPerSecond = 9600;
    char parity = 'N';
    int dataBits = 8;
    int stopBits = 1;
    Handshake handshake = Handshake::None;
};

// Which halves a handshake has: CTS holding output back, XON/XOFF both ways.
constexpr bool usesRtsCts(Handshake handshake)
{
    return handshake == Handshake::RtsCts || handshake == Handshake::RtsCtsXOnXOff;
}

constexpr bool usesXOnXOff(Handshake handshake)
{
    return handshake == Handshake::XOnXOff || handshake == Handshake::RtsCtsXOnXOff;
}

// The standard rates from 110 to 115200 bits per second that serial drivers take.
inline constexpr std::array<int, 14> kAcceptedSpeeds{110,  150,  200,   300,   600,   1200,  1800,
                                                     2400, 4800, 9600, 19200, 38400, 57600, 115200};

SerialSettings parseSerialSettings(std::string_view text);
