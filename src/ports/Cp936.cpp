#include "Cp936.h"

#include "Utf8.h"

std::string encodeCp936(std::string_view utf8)
{
    std::string out;
    appendCp936(out, utf8);
    return out;
}

void appendCp936(std::string& out, std::string_view utf8)
{
    // Most printed lines are ASCII, which needs no converter.
    if (isAscii(utf8)) {
        out.append(utf8);
        return;
    }
    appendConvertedCp936(out, utf8);
}
