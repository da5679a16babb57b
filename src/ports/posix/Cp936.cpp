#include "Cp936.h"

#include "Utf8.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

class Converter {
public:
    Converter() : handle_(iconv_open("CP936", "UTF-8"))
    {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("code page 936 is not available on this system");
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // glibc's converter takes the Unicode tag characters (U+E0000 to
    // U+E007F) and writes nothing for them. The code page has no such
    // characters, so they are cut out here and sent as "?" like any other.
    void convert(std::string& out, std::string_view text)
    {
        std::size_t runStart = 0;
        for (std::size_t at = 0; at + 4 <= text.size();) {
            if (!isTagCharacter(text.substr(at, 4))) {
                ++at;
                continue;
            }
            convertRun(out, text.substr(runStart, at - runStart));
            out.push_back('?');
            at += 4;
            runStart = at;
        }
        convertRun(out, text.substr(runStart));
    }

private:
    // F3 A0 80 80 to F3 A0 81 BF. F3 is never a continuation byte, so a match
    // is a character of its own wherever it stands.
    static bool isTagCharacter(std::string_view bytes)
    {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
        return byte(0) == 0xF3 && byte(1) == 0xA0 && (byte(2) == 0x80 || byte(2) == 0x81) && (byte(3) & 0xC0) == 0x80;
    }

    void convertRun(std::string& out, std::string_view text)
    {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char buffer[4096];
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        while (inLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t result = iconv(handle_, &in, &inLeft, &dst, &dstLeft);
            out.append(buffer, std::size_t(dst - buffer));
            if (result != std::size_t(-1) || errno == E2BIG)
                continue;
            // Not representable or not well-formed: one "?" for the character
            // (or for the one stray byte), then carry on after it.
            const std::size_t skip = leadingCharacter(std::string_view(in, inLeft)).length;
            out.push_back('?');
            in += skip == 0 ? 1 : skip;
            inLeft -= skip == 0 ? 1 : skip;
        }
    }

    iconv_t handle_;
};

} // namespace

void appendConvertedCp936(std::string& out, std::string_view utf8)
{
    thread_local Converter converter;
    converter.convert(out, utf8);
}
