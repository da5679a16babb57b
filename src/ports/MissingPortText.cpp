/*
 * Words the clause that a named port is missing, listing the ports that are present. sentenceStart
 * capitalises the clause when it opens a sentence.
 */
#include "MissingPortText.h"

#include "Translation.h"

std::string missingPortClause(const std::string& name, const std::vector<std::string>& present)
{
    // With no ports at all, the "LPT" prefix chooses between the LPT and the COM wording.
    if (present.empty())
        return name.starts_with("LPT") ? translate("MissingPort", "this computer has no LPT port")
                                       : translate("MissingPort", "this computer has no COM port");
    std::string ports;
    for (const std::string& port : present)
        //: Between the ports of a list: "COM3 (USB-SERIAL CH340), COM7".
        ports += (ports.empty() ? "" : translate("MissingPort", ", ")) + port;
    return withArgs(translate("MissingPort", "this computer has no %1; it has %2"), {name, ports});
}

std::string sentenceStart(std::string clause)
{
    // Only an ASCII lower-case first byte is capitalised; any other first character is left as it
    // is.
    if (!clause.empty() && clause.front() >= 'a' && clause.front() <= 'z')
        clause.front() = char(clause.front() - 'a' + 'A');
    return clause;
}
