/*
 * Sorts the parameters in one pass into switches, which set the command or a flag, and other
 * parameters, which fill the file name and then the printer fields. The order matters, because
 * ParseOther looks at the command found so far: a printer name is kept only when "pt" came before
 * it. Where several switches set the command, the last one wins.
 */
#include "CommandLineInfo.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform {
namespace {

// The characters are taken as unsigned char because std::tolower is undefined for negative values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Returns whether the name is a switch the program knows.
bool ParseSwitch(std::string_view name, CommandLineInfo& info) {
    using Command = CommandLineInfo::ShellCommand;
    if (name == "pt") {
        info.m_nShellCommand = Command::FilePrintTo;
    } else if (name == "p") {
        info.m_nShellCommand = Command::FilePrint;
    } else if (EqualsIgnoringCase(name, "Unregister") || EqualsIgnoringCase(name, "Unregserver")) {
        info.m_nShellCommand = Command::AppUnregister;
    } else if (name == "dde") {
        info.m_nShellCommand = Command::FileDDE;
    } else if (EqualsIgnoringCase(name, "Embedding")) {
        info.m_bRunEmbedded = true;
    } else if (EqualsIgnoringCase(name, "Automation")) {
        info.m_bRunAutomated = true;
    } else {
        return false;
    }
    return true;
}

// The first field that is still empty takes the parameter, so an empty parameter uses up no place.
// Without the "pt" command everything after the file name is dropped.
void ParseOther(const std::string& parameter, CommandLineInfo& info) {
    if (info.m_strFileName.empty()) {
        info.m_strFileName = parameter;
    } else if (info.m_nShellCommand != CommandLineInfo::ShellCommand::FilePrintTo) {
        return;
    } else if (info.m_strPrinterName.empty()) {
        info.m_strPrinterName = parameter;
    } else if (info.m_strDriverName.empty()) {
        info.m_strDriverName = parameter;
    } else if (info.m_strPortName.empty()) {
        info.m_strPortName = parameter;
    }
}

// An absolute path also starts with "/": a switch's name is a single word without a slash.
bool IsSwitch(std::string_view parameter) {
    // Must come before parameter[0] is read. Of the rest, "/p" and "-p" are switches and "/home/a"
    // is not.
    if (parameter.empty()) {
        return false;
    }
    return parameter[0] == '-' ||
           (parameter[0] == '/' && parameter.find('/', 1) == std::string_view::npos);
}

}  // namespace

CommandLineInfo ParseCommandLine(std::span<const std::string> parameters,
                                 const std::function<bool(const std::string&)>& isFile) {
    CommandLineInfo info;
    for (const std::string& parameter : parameters) {
        // The two long options are tested before IsSwitch, which would take "--help" for a switch
        // named "-help" that ParseSwitch does not know.
        if (parameter == "--version") {
            info.m_bShowVersion = true;
        } else if (parameter == "--help") {
            info.m_bShowHelp = true;
        } else if (IsSwitch(parameter)) {
            // A file at the top of the file system looks like an unknown switch.
            if (!ParseSwitch(std::string_view(parameter).substr(1), info) && parameter[0] == '/' &&
                isFile && isFile(parameter)) {
                // ParseSwitch goes first, so "/p" means print even where a file of that path
                // exists.
                ParseOther(parameter, info);
            }
        } else {
            ParseOther(parameter, info);
        }
    }
    // Decided only after the last parameter, since a command switch may follow the file name:
    // "a.txt /p" still prints, while "a.txt" alone opens.
    if (info.m_nShellCommand == CommandLineInfo::ShellCommand::FileNew &&
        !info.m_strFileName.empty()) {
        info.m_nShellCommand = CommandLineInfo::ShellCommand::FileOpen;
    }
    return info;
}

}  // namespace platform
