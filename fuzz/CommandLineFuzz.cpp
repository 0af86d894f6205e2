#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/process/CommandLineInfo.h"

namespace {

using platform::CommandLineInfo;
using Command = CommandLineInfo::ShellCommand;

// The parameters are the input's pieces between NUL bytes, as the kernel hands them over.
std::vector<std::string> Parameters(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parameters(1);
    for (std::size_t index = 0; index < size; ++index) {
        if (data[index] == 0) {
            parameters.emplace_back();
        } else {
            parameters.back().push_back(static_cast<char>(data[index]));
        }
    }
    return parameters;
}

// A document names itself: "/word" is a switch unless a file of that name exists.
bool LooksLikeADocument(const std::string& parameter) {
    if (parameter.empty() || parameter == "--version" || parameter == "--help" ||
        parameter[0] == '-') {
        return false;
    }
    return parameter[0] != '/' || parameter.find('/', 1) != std::string::npos;
}

bool Among(const std::vector<std::string>& parameters, const std::string& value) {
    return std::ranges::find(parameters, value) != parameters.end();
}

bool SameInfo(const CommandLineInfo& a, const CommandLineInfo& b) {
    return a.m_nShellCommand == b.m_nShellCommand && a.m_strFileName == b.m_strFileName &&
           a.m_strPrinterName == b.m_strPrinterName && a.m_strDriverName == b.m_strDriverName &&
           a.m_strPortName == b.m_strPortName && a.m_bRunEmbedded == b.m_bRunEmbedded &&
           a.m_bRunAutomated == b.m_bRunAutomated && a.m_bShowVersion == b.m_bShowVersion &&
           a.m_bShowHelp == b.m_bShowHelp;
}

}  // namespace

// Every name the parser keeps is one of the parameters, in the places the command allows, and
// a document on the command line is never lost.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parameters = Parameters(data, size);
    const auto isFile = [](const std::string& path) { return path.size() % 3 == 0; };
    const CommandLineInfo info = platform::ParseCommandLine(parameters, isFile);

    FUZZ_REQUIRE(info.m_bShowVersion == Among(parameters, "--version"));
    FUZZ_REQUIRE(info.m_bShowHelp == Among(parameters, "--help"));
    for (const std::string* name : {&info.m_strFileName, &info.m_strPrinterName,
                                    &info.m_strDriverName, &info.m_strPortName}) {
        FUZZ_REQUIRE(name->empty() || Among(parameters, *name));
    }
    // Printer, driver and port come only after a print-to switch.
    FUZZ_REQUIRE(info.m_strPrinterName.empty() || Among(parameters, "/pt") ||
                 Among(parameters, "-pt"));
    FUZZ_REQUIRE(info.m_strPortName.empty() || !info.m_strDriverName.empty());
    FUZZ_REQUIRE(info.m_strDriverName.empty() || !info.m_strPrinterName.empty());
    FUZZ_REQUIRE(info.m_strPrinterName.empty() || !info.m_strFileName.empty());
    FUZZ_REQUIRE(info.m_nShellCommand != Command::FileNew || info.m_strFileName.empty());
    FUZZ_REQUIRE(info.m_nShellCommand != Command::FileOpen || !info.m_strFileName.empty());
    if (std::ranges::any_of(parameters, LooksLikeADocument)) {
        FUZZ_REQUIRE(!info.m_strFileName.empty());
    }
    FUZZ_REQUIRE(SameInfo(info, platform::ParseCommandLine(parameters, isFile)));
    return 0;
}
