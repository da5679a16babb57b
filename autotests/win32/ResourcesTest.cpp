// What each Windows program carries besides its code, read back from the
// built .exe as Explorer and Windows read it: the version information, the
// manifest and the icon in every size from 16 to 256 pixels; and no link
// time stamp, so that two builds of the same sources are the same bytes.
#include "TestRows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using px9test::PrintTo;

struct ProgramRow {
    std::string name;  // "px9tester9x"
};

// The programs lie in bin/ of the build, two folders up from this test.
std::filesystem::path programPath(const std::string& name)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path().parent_path().parent_path() / "bin" / (name + ".exe");
}

// The program's resources, loaded as data (nothing of it runs).
class ProgramResources : public testing::TestWithParam<ProgramRow> {
protected:
    void SetUp() override
    {
        path_ = programPath(GetParam().name);
        module_ = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << path_ << ": error " << GetLastError();
    }
    void TearDown() override
    {
        if (module_)
            FreeLibrary(module_);
    }
    std::string resource(const wchar_t* name, const wchar_t* type) const
    {
        HRSRC found = FindResourceW(module_, name, type);
        if (!found)
            return {};
        const char* bytes = static_cast<const char*>(LockResource(LoadResource(module_, found)));
        return std::string(bytes, SizeofResource(module_, found));
    }
    std::wstring versionString(const std::vector<BYTE>& info, const wchar_t* key) const
    {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + key;
        if (!VerQueryValueW(info.data(), path.c_str(), &value, &length))
            return {};
        return std::wstring(static_cast<const wchar_t*>(value));
    }

    std::filesystem::path path_;
    HMODULE module_ = nullptr;
};

TEST_P(ProgramResources, VersionInformationNamesTheBuild)
{
    const DWORD size = GetFileVersionInfoSizeW(path_.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path_.c_str(), 0, size, info.data()));
    const std::wstring name(GetParam().name.begin(), GetParam().name.end());
    const std::wstring version(PX9_PROJECT_VERSION, PX9_PROJECT_VERSION + sizeof PX9_PROJECT_VERSION - 1);
    EXPECT_EQ(versionString(info, L"CompanyName"), L"Kestrova");
    EXPECT_EQ(versionString(info, L"FileVersion"), version);
    EXPECT_EQ(versionString(info, L"ProductVersion"), version);
    EXPECT_EQ(versionString(info, L"OriginalFilename"), name + L".exe");
    EXPECT_NE(versionString(info, L"FileDescription").find(L"(" + name + L")"), std::wstring::npos);
    EXPECT_NE(versionString(info, L"LegalCopyright").find(L"Kestrova"), std::wstring::npos);

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, DWORD(PX9_VERSION_MS));
    EXPECT_EQ(fixed->dwProductVersionMS, DWORD(PX9_VERSION_MS));
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
}

TEST_P(ProgramResources, ManifestAsksForWhatTheWindowNeeds)
{
    const std::string manifest = resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", "PerMonitorV2",
                             "true/pm", "level=\"asInvoker\"", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
                             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"})
        EXPECT_NE(manifest.find(part), std::string::npos) << part << " not in:\n" << manifest;
}

// A group icon lists its images; a width of 0 stands for 256.
TEST_P(ProgramResources, IconComesInEverySizeFrom16To256)
{
#pragma pack(push, 2)
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
#pragma pack(pop)
    const std::string group = resource(L"APPICON", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    ASSERT_GE(group.size(), 6u);
    const WORD count = *reinterpret_cast<const WORD*>(group.data() + 4);
    ASSERT_EQ(group.size(), 6u + count * sizeof(GroupEntry));
    std::set<int> widths;
    for (WORD i = 0; i < count; ++i) {
        const auto* entry = reinterpret_cast<const GroupEntry*>(group.data() + 6 + i * sizeof(GroupEntry));
        widths.insert(entry->width == 0 ? 256 : entry->width);
    }
    for (const int size : {16, 20, 24, 32, 40, 48, 64, 96, 128, 256})
        EXPECT_TRUE(widths.count(size)) << size;
}

// The linker would write the time of the link into the file header; a
// program built again from the same sources must not differ by it.
TEST_P(ProgramResources, FileHeaderCarriesNoLinkTime)
{
    std::ifstream file(path_, std::ios::binary);
    IMAGE_DOS_HEADER dos{};
    ASSERT_TRUE(file.read(reinterpret_cast<char*>(&dos), sizeof dos));
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    IMAGE_NT_HEADERS64 nt{};
    ASSERT_TRUE(file.seekg(dos.e_lfanew).read(reinterpret_cast<char*>(&nt), sizeof nt));
    ASSERT_EQ(nt.Signature, DWORD(IMAGE_NT_SIGNATURE));
    EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
    EXPECT_EQ(nt.FileHeader.TimeDateStamp, 0u);
    EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources,
                         testing::Values(ProgramRow{"px9tester9x"}, ProgramRow{"px9tester"}), px9test::rowName);

} // namespace
