// Which candidates this Windows can run: the machine read from a program's PE header,
// the machines a system runs natively and through emulation, and the target choice that
// passes over a program for another machine as if it were absent.

#include "rules/program_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/launch_sequence.h"
#include "tests/support/pe_image_bytes.h"
#include "tests/support/recording_host.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the host reads of a file: the DOS header, then the bytes at the offset it names.
std::optional<ImageHeader> HeaderOfFile(const std::string& file) {
    const std::optional<std::uint32_t> offset = PeHeaderOffset(file.substr(0, kDosHeaderSize));
    if (!offset) {
        return std::nullopt;
    }
    const std::size_t at = *offset < file.size() ? *offset : file.size();  // a read past the end
    return ImageHeaderOf(std::string_view(file).substr(at, kPeHeaderReadSize));
}

struct HeaderCase {
    std::string name;
    std::string file;
    std::optional<ImageHeader> expected;  // none: no readable PE header
};

std::string WithByte(std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

std::vector<HeaderCase> HeaderCases() {
    const std::string i386 = PeImageBytes({});
    // A CLR directory with an address and a size of zero: no CLR runtime header.
    std::string clrAddressOnly = i386;
    PutLittleEndian(clrAddressOnly, 0x80 + 24 + 96 + 14 * 8, 0x2008, 4);
    return {
        {"a 32-bit x86 program", i386, ImageHeader{kMachineI386, false}},
        {"a 64-bit x64 program", PeImageBytes({.machine = kMachineAmd64, .optionalMagic = 0x020B}),
         ImageHeader{kMachineAmd64, false}},
        {"a PE header far into the file",
         PeImageBytes({.machine = kMachineArm64, .headerOffset = 0x4000}),
         ImageHeader{kMachineArm64, false}},
        {"a .NET program", PeImageBytes({.clrRuntimeHeader = true}), ImageHeader{kMachineI386, true}},
        {"a CLR directory with an address and no size is none", clrAddressOnly,
         ImageHeader{kMachineI386, false}},
        {"a CLR directory past the directory count is none",
         PeImageBytes({.directoryCount = 14, .clrRuntimeHeader = true}),
         ImageHeader{kMachineI386, false}},
        {"a 64-bit .NET program is bound to its machine",
         PeImageBytes(
             {.machine = kMachineAmd64, .optionalMagic = 0x020B, .clrRuntimeHeader = true}),
         ImageHeader{kMachineAmd64, false}},
        {"an optional header cut short still names the machine", i386.substr(0, 0x80 + 24),
         ImageHeader{kMachineI386, false}},
        {"a file header cut short", i386.substr(0, 0x80 + 23), std::nullopt},
        {"a DOS header cut short", i386.substr(0, 63), std::nullopt},
        {"no MZ", WithByte(i386, 1, 'X'), std::nullopt},
        {"a damaged signature", WithByte(i386, 0x81, 'X'), std::nullopt},
        {"a signature damaged in its third byte", WithByte(i386, 0x82, 'X'), std::nullopt},
        {"a signature damaged in its fourth byte", WithByte(i386, 0x83, 'X'), std::nullopt},
        {"an offset past the end", WithByte(i386, 0x3D, 0x7F), std::nullopt},
        {"an empty file", "", std::nullopt},
        {"a text file", "This file is no program.\r\n" + std::string(100, 'x'), std::nullopt},
    };
}

TEST(ProgramImageTest, ReadsTheMachineFromThePeHeader) {
    for (const HeaderCase& row : HeaderCases()) {
        SCOPED_TRACE(row.name);
        const std::optional<ImageHeader> header = HeaderOfFile(row.file);
        ASSERT_EQ(header.has_value(), row.expected.has_value());
        if (header) {
            EXPECT_EQ(header->machine, row.expected->machine);
            EXPECT_EQ(header->managed, row.expected->managed);
        }
    }
}

struct RunsCase {
    std::string name;
    SystemMachines system;
    std::vector<std::uint16_t> runs;     // images of these machines run
    std::vector<std::uint16_t> refused;  // these do not
};

TEST(ProgramImageTest, ASystemRunsItsNativeAndEmulatedMachines) {
    const std::vector<RunsCase> rows = {
        {"64-bit x64 Windows with WOW64", {kMachineAmd64, {kMachineI386}},
         {kMachineAmd64, kMachineI386}, {kMachineArm64, kMachineArmNt, kMachineIa64, 0}},
        {"64-bit x64 Windows without its 32-bit subsystem", {kMachineAmd64, {}}, {kMachineAmd64},
         {kMachineI386}},
        {"32-bit Windows", {kMachineI386, {}}, {kMachineI386}, {kMachineAmd64, kMachineArm64}},
        {"ARM64 Windows 11", {kMachineArm64, {kMachineI386, kMachineAmd64, kMachineArmNt}},
         {kMachineArm64, kMachineAmd64, kMachineI386, kMachineArmNt}, {kMachineIa64}},
        {"ARM64 Windows 10", {kMachineArm64, {kMachineI386, kMachineArmNt}},
         {kMachineArm64, kMachineI386}, {kMachineAmd64}},
        {"a system whose machine is unknown refuses nothing", {0, {}},
         {kMachineAmd64, kMachineI386, kMachineArm64, 0x1234}, {}},
    };
    for (const RunsCase& row : rows) {
        SCOPED_TRACE(row.name);
        for (std::uint16_t machine : row.runs) {
            EXPECT_TRUE(ImageRunsOn(ImageHeader{machine, false}, row.system)) << machine;
        }
        for (std::uint16_t machine : row.refused) {
            EXPECT_FALSE(ImageRunsOn(ImageHeader{machine, false}, row.system)) << machine;
        }
    }
    // A .NET program marked 32-bit x86 may run as a 64-bit one: the start decides.
    EXPECT_TRUE(ImageRunsOn(ImageHeader{kMachineI386, true}, {kMachineAmd64, {}}));
    EXPECT_FALSE(ImageRunsOn(ImageHeader{kMachineAmd64, true}, {kMachineI386, {}}));
}

TEST(ProgramImageTest, AWindowsThatCannotBeAskedRunsX86ProgramsWhereItIs64Bit) {
    for (std::uint16_t native : {kMachineAmd64, kMachineIa64, kMachineArm64}) {
        SCOPED_TRACE(native);
        const SystemMachines assumed = AssumedSystemMachines(native);
        EXPECT_EQ(assumed.native, native);
        EXPECT_THAT(assumed.emulated, ElementsAre(kMachineI386, 0, 0, 0));
    }
    for (std::uint16_t native : {kMachineI386, kMachineArmNt, std::uint16_t{0}}) {
        SCOPED_TRACE(native);
        EXPECT_THAT(AssumedSystemMachines(native).emulated, ElementsAre(0, 0, 0, 0));
    }
}

// ---- The choice passes over a program this Windows cannot run --------------------------

struct ChoiceCase {
    std::string name;
    std::vector<std::string> files;    // besides the marker
    std::vector<std::string> foreign;  // of those, the images for a machine this Windows lacks
    std::vector<std::string> environment;
    std::string started;  // empty: the second message
};

TEST(ProgramImageTest, AProgramForAnotherMachineIsPassedOverAsIfAbsent) {
    const std::vector<ChoiceCase> rows = {
        {"both builds: the one that runs starts", {"KXMain64.exe", "KXMain.exe"},
         {"KXMain64.exe"}, {}, "KXMain.exe"},
        {"only the build for another machine: the second message", {"KXMain64.exe"},
         {"KXMain64.exe"}, {}, ""},
        {"names do not decide: a 32-bit KXServer64.exe starts", {"KXServer64.exe", "KXMain.exe"},
         {}, {}, "KXServer64.exe"},
        {"every regular one foreign: the developer domain is asked",
         {"KXServer64.exe", "KXMain.exe", "KXMainD.exe"}, {"KXServer64.exe", "KXMain.exe"},
         {"USERDOMAIN=qrVan"}, "KXMainD.exe"},
        {"a foreign developer candidate is passed over too", {"KXMainD64.exe", "KXMainD.exe"},
         {"KXMainD64.exe"}, {"USERDOMAIN=qrVan"}, "KXMainD.exe"},
    };
    for (const ChoiceCase& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedMachine machine;
        machine.currentDirectory = "C:\\App";
        machine.regularFiles.insert("C:\\App\\ImpTrusk.hrb");
        for (const std::string& file : row.files) {
            machine.regularFiles.insert("C:\\App\\" + file);
        }
        for (const std::string& file : row.foreign) {
            machine.foreignImages.insert("C:\\App\\" + file);
        }
        machine.environmentBlock = EnvironmentBlock(row.environment);
        RecordingHost host(machine);
        RunLaunchSequence(host.Operations());
        if (row.started.empty()) {
            EXPECT_THAT(host.starts, IsEmpty());
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, "Kann die KXMain.EXE nicht finden !");
        } else {
            EXPECT_THAT(host.boxes, IsEmpty());
            ASSERT_EQ(host.starts.size(), 1u);
            EXPECT_EQ(host.starts[0].path, "C:\\App\\" + row.started);
        }
    }
}

// The image is asked about only for a candidate that exists, right after its test, and
// never for the marker.
TEST(ProgramImageTest, TheImageIsAskedAboutOnlyForCandidatesThatExist) {
    ScriptedMachine machine;
    machine.currentDirectory = "C:\\App";
    machine.regularFiles = {"C:\\App\\ImpTrusk.hrb", "C:\\App\\KXMain64.exe",
                            "C:\\App\\KXMain.exe"};
    machine.foreignImages = {"C:\\App\\KXMain64.exe"};
    RecordingHost host(machine);
    RunLaunchSequence(host.Operations());
    EXPECT_THAT(host.calls,
                ElementsAre("CurrentDirectory", "RegularFileExists C:\\App\\ImpTrusk.hrb",
                            "RegularFileExists C:\\App\\KXServer64.exe",
                            "RegularFileExists C:\\App\\KXMain64.exe",
                            "ImageRunnable C:\\App\\KXMain64.exe",
                            "RegularFileExists C:\\App\\KXClient64.exe",
                            "RegularFileExists C:\\App\\KXMain.exe",
                            "ImageRunnable C:\\App\\KXMain.exe", "ParameterCount",
                            "RunAndWait C:\\App\\KXMain.exe"));
}

}  // namespace
