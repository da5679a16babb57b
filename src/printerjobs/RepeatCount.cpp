/*
 * Turns the typed number of prints into a 16-bit count. Full-width characters become ASCII and
 * blanks are trimmed. Then an optional sign, a digit run, and an optional point with a second
 * digit run are taken off the front in turn. Rounding works on the digit strings, never on a
 * floating value. convertRepeatCount gives the count or why there is none, and parseRepeatCount
 * turns the latter into a Failure with translated text.
 */
#include "RepeatCount.h"

#include "Failure.h"
#include "Translation.h"

#include <string>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text with the full-width forms a Chinese input method types (digits
// U+FF10-U+FF19, plus U+FF0B, minus U+FF0D, point U+FF0E) and the
// ideographic space U+3000 replaced by their ASCII forms; every other byte
// stays as it is.
std::string asciiForms(std::string_view text)
{
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
        // The at + 2 bound makes sure three bytes are there; a sequence cut off at the end, or any
        // other EF BC byte, is copied byte by byte.
        if (at + 2 < text.size() && byte(0) == 0xEF && byte(1) == 0xBC
            && ((byte(2) >= 0x90 && byte(2) <= 0x99) || byte(2) == 0x8B || byte(2) == 0x8D || byte(2) == 0x8E)) {
            // U+FF01-U+FF3F are ASCII 0x21-0x3F moved up by 0xFEE0: encoded
            // EF BC xx, where xx is the ASCII code plus 0x60.
            ascii += char(byte(2) - 0x60);
            at += 3;
        } else if (at + 2 < text.size() && byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) {
            ascii += ' ';
            at += 3;
        } else {
            ascii += text[at++];
        }
    }
    return ascii;
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Splits off the leading digit run, possibly empty, and leaves text just after it.
std::string_view takeDigits(std::string_view& text)
{
    std::size_t length = 0;
    while (length < text.size() && isDigit(text[length]))
        ++length;
    const std::string_view digits = text.substr(0, length);
    text.remove_prefix(length);
    return digits;
}

} // namespace

RepeatCountResult convertRepeatCount(std::string_view typed)
{
    const std::string ascii = asciiForms(typed);
    // Trimming comes after asciiForms, so an ideographic space around the number is already a
    // plain space and is trimmed too.
    std::string_view text = trimBlanks(ascii);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::string_view whole = takeDigits(text);
    std::string_view fraction;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        fraction = takeDigits(text);
    }
    // Anything left over means no number ("1e3" stops at 'e', "1,000" at the comma), and so does a
    // bare sign or point with no digits on either side.
    if (!text.empty() || (whole.empty() && fraction.empty()))
        return {std::nullopt, RepeatCountError::NotANumber};

    // Work on the digits themselves, so that rounding is exact however many
    // digits were typed.
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    // Past the leading zeros, seven or more digits is at least 1000000, outside any 16-bit count,
    // so the sign alone says which side; the limit also keeps value well inside long.
    if (whole.size() > 6)
        return {std::nullopt, RepeatCountError::OutOfRange, negative};
    long value = 0;
    for (char digit : whole)
        value = value * 10 + (digit - '0');
    if (!fraction.empty()) {
        const int first = fraction.front() - '0';
        const bool restNonZero = fraction.substr(1).find_first_not_of('0') != std::string_view::npos;
        // Halves go to the even neighbour on the magnitude: "2.5" has first 5, nothing after and 2
        // even, so it stays 2; "3.5" becomes 4; "2.501" becomes 3 because a later digit is
        // non-zero.
        if (first > 5 || (first == 5 && (restNonZero || value % 2 == 1)))
            ++value;
    }
    if (negative)
        value = -value;
    // With the sign applied, "-32768" fits and "32768" does not; value < INT16_MIN tells which
    // side failed.
    if (value < INT16_MIN || value > INT16_MAX)
        return {std::nullopt, RepeatCountError::OutOfRange, value < INT16_MIN};
    return {std::int16_t(value), RepeatCountError::NotANumber};
}

std::int16_t parseRepeatCount(std::string_view text)
{
    const RepeatCountResult result = convertRepeatCount(text);
    if (result.count)
        return *result.count;
    // Both out-of-range cases carry the same error, so belowRange is tested first to pick the
    // too-small text.
    if (result.error == RepeatCountError::OutOfRange && result.belowRange)
        throw Failure(FailureKind::OutOfRange, withArgs(translate("RepeatCount", "The number of prints \"%1\" is too small: it must lie "
                                                        "between -32768 and 32767. Type or pick a larger number."),
                               {typedText(text)}));
    if (result.error == RepeatCountError::OutOfRange)
        throw Failure(FailureKind::OutOfRange, withArgs(translate("RepeatCount", "The number of prints \"%1\" is out of range: it must lie "
                                                        "between -32768 and 32767. Type or pick a smaller number."),
                               {typedText(text)}));
    throw Failure(FailureKind::NotANumber, withArgs(translate("RepeatCount", "The number of prints \"%1\" is not a number. Type or pick a "
                                                    "whole number of lines, such as 1 or 20."),
                           {typedText(text)}));
}
