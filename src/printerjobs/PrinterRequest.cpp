/*
 * Takes a snapshot of the window's controls as a PrinterRequest when a test is clicked.
 */
#include "PrinterRequest.h"

PrinterRequest requestFrom(const WindowModel& window, int serialOffset)
{
    return PrinterRequest{
        resolveSerial(window.Port.text, window.Port.shown, serialOffset),
        resolveParallel(window.LPort.text, window.LPort.shown),
        window.Speed.text,
        handshakeChosen(window),
        window.Prin.text,
        window.Turn.text,
    };
}

Handshake handshakeChosen(const WindowModel& window)
{
    // RTS/CTS is chosen only when Hand is both enabled and selected; otherwise no handshake is
    // used.
    return window.Hand.enabled && window.Hand.selected ? Handshake::RtsCts : Handshake::None;
}
