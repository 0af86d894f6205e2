/*
 * Checks how the parameters, passed without the program's own name, become a CommandLineInfo. A
 * table covers the shell command, the file and the names for printing to a given printer; single
 * tests cover the flags for embedding, automation, version and help. The last test hands the
 * parser a predicate that tells files from switches, for a document whose path has its only slash
 * at the start.
 */
#include "platform/process/CommandLineInfo.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::CommandLineInfo;
using Command = CommandLineInfo::ShellCommand;

struct Case {
    std::vector<std::string> parameters;
    Command command;
    std::string file;
    // Rows that leave this default also check that no printer, driver or port is picked up.
    std::vector<std::string> printTo = {"", "", ""};  // printer, driver, port
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// The brackets keep an empty parameter visible, as in [/][][a.tsn].
void PrintTo(const Case& c, std::ostream* out) {
    for (const std::string& parameter : c.parameters) {
        *out << '[' << parameter << ']';
    }
}

class CommandLineTable : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTable, ParsesAsTheSwitchesSay) {
    const Case& c = GetParam();
    const CommandLineInfo info = platform::ParseCommandLine(c.parameters);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, c.file);
    EXPECT_EQ(
        (std::vector<std::string>{info.m_strPrinterName, info.m_strDriverName, info.m_strPortName}),
        c.printTo);
}

// Case matters for p, pt and dde but not for unregister, and the first plain name is the file. An
// unknown switch is dropped: /P leaves only a.tsn, which is opened. Names after /pt fill file,
// printer, driver and port in turn, and a fifth is dropped; with /pt last, Office was read before
// the switch and isn't taken as the printer. A further slash, as in /home/me/a.tsn, makes a path
// of what would otherwise be a switch.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTable,
    ::testing::Values(Case{{}, Command::FileNew, ""}, Case{{"a.tsn"}, Command::FileOpen, "a.tsn"},
                      Case{{"/home/me/Sea Horse.tsn"}, Command::FileOpen, "/home/me/Sea Horse.tsn"},
                      Case{{"a.tsn", "b.tsn"}, Command::FileOpen, "a.tsn"},
                      Case{{"/p", "a.tsn"}, Command::FilePrint, "a.tsn"},
                      Case{{"a.tsn", "-p"}, Command::FilePrint, "a.tsn"},
                      Case{{"/P", "a.tsn"}, Command::FileOpen, "a.tsn"},
                      Case{{"/p"}, Command::FilePrint, ""},
                      Case{{"/pt", "a.tsn", "Office", "drv", "port"},
                           Command::FilePrintTo,
                           "a.tsn",
                           {"Office", "drv", "port"}},
                      Case{{"/pt", "a.tsn", "Office", "drv", "port", "more"},
                           Command::FilePrintTo,
                           "a.tsn",
                           {"Office", "drv", "port"}},
                      Case{{"a.tsn", "Office", "/pt"}, Command::FilePrintTo, "a.tsn"},
                      Case{{"/PT", "a.tsn", "Office"}, Command::FileOpen, "a.tsn"},
                      Case{{"/Unregister"}, Command::AppUnregister, ""},
                      Case{{"-UNREGSERVER"}, Command::AppUnregister, ""},
                      Case{{"/unregister", "a.tsn"}, Command::AppUnregister, "a.tsn"},
                      Case{{"/dde"}, Command::FileDDE, ""}, Case{{"/DDE"}, Command::FileNew, ""},
                      Case{{"/dde", "/home/me/a.tsn"}, Command::FileDDE, "/home/me/a.tsn"},
                      Case{{"/Embedding", "a.tsn"}, Command::FileOpen, "a.tsn"},
                      Case{{"/xyz", "-", "/", "", "a.tsn"}, Command::FileOpen, "a.tsn"}));

TEST(CommandLine, EmbeddingAndAutomationAreRecognisedInAnyCase) {
    const std::vector<std::string> parameters{"/embedding", "-AUTOMATION"};
    const CommandLineInfo info = platform::ParseCommandLine(parameters);
    EXPECT_TRUE(info.m_bRunEmbedded);
    EXPECT_TRUE(info.m_bRunAutomated);
    EXPECT_EQ(info.m_nShellCommand, Command::FileNew);
}

TEST(CommandLine, VersionAndHelpAreTheirOwnRequests) {
    const std::vector<std::string> parameters{"--version"};
    EXPECT_TRUE(platform::ParseCommandLine(parameters).m_bShowVersion);
    // One dash is not enough here, though the other switches accept it.
    EXPECT_FALSE(platform::ParseCommandLine(std::vector<std::string>{"-version"}).m_bShowVersion);
    const CommandLineInfo help = platform::ParseCommandLine(std::vector<std::string>{"--help"});
    EXPECT_TRUE(help.m_bShowHelp);
    EXPECT_FALSE(help.m_bShowVersion);
    EXPECT_FALSE(platform::ParseCommandLine(std::vector<std::string>{"-help"}).m_bShowHelp);
}

}  // namespace

namespace {

TEST(CommandLine, AnUnknownSwitchThatNamesAFileAtTheTopIsTheDocument) {
    // It also claims that /p is a file, which shows below that a known switch wins over the
    // predicate.
    const auto isFile = [](const std::string& path) { return path == "/top.tsn" || path == "/p"; };
    const std::vector<std::string> top{"/top.tsn"};
    EXPECT_EQ(platform::ParseCommandLine(top, isFile).m_strFileName, "/top.tsn");
    // Without a predicate the same parameter is dropped as an unknown switch.
    EXPECT_EQ(platform::ParseCommandLine(top).m_strFileName, "");
    // A known switch stays a switch, and "-" never starts a path.
    const std::vector<std::string> print{"/p", "a.tsn", "-top.tsn"};
    const platform::CommandLineInfo info = platform::ParseCommandLine(print, isFile);
    EXPECT_EQ(info.m_nShellCommand, Command::FilePrint);
    EXPECT_EQ(info.m_strFileName, "a.tsn");
}

}  // namespace
