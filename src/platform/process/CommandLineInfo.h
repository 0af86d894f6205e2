#pragma once

#include <functional>
#include <span>
#include <string>

namespace platform {

// What the command line asks the program to do at start.
struct CommandLineInfo {
    enum class ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister };

    ShellCommand m_nShellCommand = ShellCommand::FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    bool m_bShowVersion = false;  // --version
    bool m_bShowHelp = false;     // --help
};

// Parses the parameters after the program's name. "/" or "-" starts a switch ("/" followed by
// a path with a further "/" is a path); "p", "pt" and "dde" match with case, "Unregister",
// "Unregserver", "Embedding" and "Automation" without.
// The first other parameter is the document; after /pt the next three are printer, driver and
// port. Everything else is ignored, except an unknown "/word" that isFile says is a file: that
// is a path.
CommandLineInfo ParseCommandLine(std::span<const std::string> parameters,
                                 const std::function<bool(const std::string&)>& isFile = {});

}  // namespace platform
