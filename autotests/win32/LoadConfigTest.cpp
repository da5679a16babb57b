// Each program's load configuration, read back from the .exe as the loader
// reads it: the PE's load configuration directory points at a table whose
// DependentLoadFlags say LOAD_LIBRARY_SEARCH_SYSTEM32, so that no DLL is
// loaded from the program's own folder.
#include "TestRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <windows.h>

namespace {

using px9test::PrintTo;

struct ProgramRow {
    std::string name;
};

std::filesystem::path programPath(const std::string& name)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path().parent_path().parent_path() / "bin" / (name + ".exe");
}

template <typename T>
T at(const std::string& file, std::size_t offset)
{
    T value{};
    if (offset + sizeof value <= file.size())
        std::memcpy(&value, file.data() + offset, sizeof value);
    return value;
}

class LoadConfiguration : public testing::TestWithParam<ProgramRow> {};

TEST_P(LoadConfiguration, DependentDllsFromSystem32Only)
{
    std::ifstream in(programPath(GetParam().name), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(file.size(), 4096u);
    const auto pe = at<LONG>(file, offsetof(IMAGE_DOS_HEADER, e_lfanew));
    const auto headers = at<IMAGE_NT_HEADERS64>(file, std::size_t(pe));
    ASSERT_EQ(headers.Signature, DWORD(IMAGE_NT_SIGNATURE));
    ASSERT_EQ(headers.OptionalHeader.Magic, WORD(IMAGE_NT_OPTIONAL_HDR64_MAGIC));
    const IMAGE_DATA_DIRECTORY directory =
        headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG];
    ASSERT_NE(directory.VirtualAddress, 0u) << "no load configuration directory";

    // The section that holds the table, and the table's place in the file.
    const std::size_t sections = std::size_t(pe) + offsetof(IMAGE_NT_HEADERS64, OptionalHeader)
        + headers.FileHeader.SizeOfOptionalHeader;
    std::size_t offset = 0;
    for (WORD i = 0; i < headers.FileHeader.NumberOfSections; ++i) {
        const auto section = at<IMAGE_SECTION_HEADER>(file, sections + i * sizeof(IMAGE_SECTION_HEADER));
        if (directory.VirtualAddress >= section.VirtualAddress
            && directory.VirtualAddress < section.VirtualAddress + section.SizeOfRawData)
            offset = section.PointerToRawData + (directory.VirtualAddress - section.VirtualAddress);
    }
    ASSERT_NE(offset, 0u) << "the load configuration lies in no section";
    const auto config = at<IMAGE_LOAD_CONFIG_DIRECTORY64>(file, offset);
    EXPECT_EQ(config.Size, directory.Size);
    EXPECT_GE(config.Size, offsetof(IMAGE_LOAD_CONFIG_DIRECTORY64, Reserved1) + sizeof(WORD));
    // DependentLoadFlags, which MinGW's winnt.h calls Reserved1.
    EXPECT_EQ(config.Reserved1, WORD(LOAD_LIBRARY_SEARCH_SYSTEM32));
    EXPECT_EQ(config.SecurityCookie, 0u);
}

INSTANTIATE_TEST_SUITE_P(Programs, LoadConfiguration,
                         testing::Values(ProgramRow{"px9tester9x"}, ProgramRow{"px9tester"}), px9test::rowName);

} // namespace
