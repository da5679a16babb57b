// PrinterStreams: the bytes a printer receives from each printer test,
// written out independently of the program's own constants, so that a test
// compares against what the printer must see.
#pragma once

#include <string>

// The cash drawer test: ESC p 0 60 255 (kick the drawer), the confirmation
// "钱箱打开成功，欢迎使用Kestrova打印系列" in code page 936, two line feeds.
inline std::string drawerStream()
{
    return std::string("\x1B\x70\x00\x3C\xFF", 5)
        + "\xC7\xAE\xCF\xE4\xB4\xF2\xBF\xAA\xB3\xC9\xB9\xA6\xA3\xAC\xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3"
          "Kestrova\xB4\xF2\xD3\xA1\xCF\xB5\xC1\xD0\n\n";
}

// The print test: the line (already in the printer's encoding) count times,
// each with a line feed, then six line feeds that feed the paper on.
inline std::string printStream(const std::string& lineBytes, int count)
{
    std::string stream;
    for (int i = 0; i < count; ++i)
        stream += lineBytes + "\n";
    return stream + std::string(6, '\n');
}
