/*
 * Checks a settings text one field at a time. It throws a SettingRefused Failure that quotes the
 * text and the first rule it breaks; otherwise it returns the parsed numbers.
 */
#include "SerialSettings.h"

#include "Failure.h"
#include "Translation.h"

#include <string>
#include <vector>

namespace {

// Splits at every comma and keeps empty fields. "9600,N,8,1," gives five fields and an empty text
// gives one, so both fail the count check below.
std::vector<std::string_view> splitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const auto comma = text.find(',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            return fields;
        text.remove_prefix(comma + 1);
    }
}

// Joins the accepted speeds as "110, 150, 200, ..." for the speed error. A separator goes only
// before the second and later entries.
std::string speedList()
{
    std::string list;
    for (const int speed : kAcceptedSpeeds)
        list += (list.empty() ? "" : ", ") + std::to_string(speed);
    return list;
}

[[noreturn]] void refuse(std::string_view text, const std::string& why)
{
    throw Failure(FailureKind::SettingRefused, withArgs(translate("SerialSettings", "The serial settings \"%1\" cannot be used: %2"), {text, why}));
}

} // namespace

SerialSettings parseSerialSettings(std::string_view text)
{
    const std::vector<std::string_view> fields = splitFields(text);
    if (fields.size() != 4)
        refuse(text, translate("SerialSettings",
                               "they must be speed, parity, data bits and stop bits, such as 9600,N,8,1."));

    SerialSettings settings;
    const std::string_view speed = fields[0];
    bool found = false;
    for (const int accepted : kAcceptedSpeeds) {
        // Compares the text with each speed's decimal form. "09600" or " 9600" match nothing and
        // are refused.
        if (speed == std::to_string(accepted)) {
            settings.bitsPerSecond = accepted;
            found = true;
        }
    }
    if (!found)
        refuse(text, withArgs(translate("SerialSettings", "the speed \"%1\" is not one a serial port runs at. "
                                                          "Choose one of %2 bits per second."),
                              {speed, speedList()}));

    if (fields[1] != "N" && fields[1] != "E" && fields[1] != "O")
        refuse(text, translate("SerialSettings", "the parity must be N, E or O."));
    // The check above leaves fields[1] as exactly "N", "E" or "O", so its first character is the
    // whole parity.
    settings.parity = fields[1][0];
    // Only one digit from 5 to 8 passes. "08" fails the size check and "9" fails the range check.
    if (fields[2].size() != 1 || fields[2][0] < '5' || fields[2][0] > '8')
        refuse(text, translate("SerialSettings", "the data bits must be 5, 6, 7 or 8."));
    settings.dataBits = fields[2][0] - '0';
    if (fields[3] != "1" && fields[3] != "2")
        refuse(text, translate("SerialSettings", "the stop bits must be 1 or 2."));
    // fields[3] is "1" or "2" here, so subtracting '0' gives 1 or 2.
    settings.stopBits = fields[3][0] - '0';
    return settings;
}
