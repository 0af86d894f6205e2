#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/requests/RequestClient.h"
#include "support/TestSupport.h"

namespace {

using namespace std::chrono_literals;

constexpr int kPatienceMs = 30000;

// Handles Qt's events until the condition holds, with the patience a program's start needs.
template <class Condition>
bool Eventually(Condition condition) {
    return QTest::qWaitFor(condition, kPatienceMs);
}

// The program on Qt's offscreen platform with a home, XDG folders and a runtime folder of its
// own, as a user's desktop session would start it.
class ProgramRun : public ::testing::Test {
protected:
    ProgramRun() { ::chmod(Runtime().c_str(), 0700); }

    std::string Folder(const std::string& name) const {
        const std::string path = home.File(name);
        std::filesystem::create_directories(path);
        return path;
    }
    std::string Runtime() const { return Folder("runtime"); }
    std::string Config() const { return configHome.empty() ? Folder("config") : configHome; }
    std::string SettingsFile() const { return Config() + "/Orvanta/Tessaron.conf"; }
    std::string Socket() const { return Runtime() + "/tessaron.system"; }

    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.Path().string()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(Config()));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(Folder("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(Runtime()));
        return environment;
    }

    QProcess& Start(const QStringList& arguments) {
        programs.push_back(std::make_unique<QProcess>());
        QProcess& program = *programs.back();
        program.setProcessEnvironment(Environment());
        program.start(QStringLiteral(TESSARON_PROGRAM), arguments);
        return program;
    }

    // Its event loop runs once it answers a request, with the signals caught.
    bool Answers() const { return platform::SendRequest(Socket(), "hello", 2s).has_value(); }

    static bool Ended(QProcess& program) {
        return program.state() == QProcess::NotRunning || program.waitForFinished(kPatienceMs) ||
               program.state() == QProcess::NotRunning;
    }

    std::string Document(const std::string& name) const {
        const std::string path = home.File(name);
        testsupport::WriteBytes(path, {0x2c, 1, 0, 0, 1, 0, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0xc0,
                                       0,    0, 0, 0, 0, 0, 0xf4, 0xbf, 0, 0, 0, 0, 0, 0, 4, 0x40});
        return path;
    }

    ~ProgramRun() override {
        for (const std::unique_ptr<QProcess>& program : programs) {
            program->kill();
            program->waitForFinished();
        }
    }

    testsupport::TempDir home;
    std::string configHome;
    std::vector<std::unique_ptr<QProcess>> programs;
};

// TERM upon TERM while the program ends, as timeout and a logout send them: each comes at some
// point of the exit, and none ends the program before its settings are written.
TEST_F(ProgramRun, SignalsThatComeWhileTheProgramEndsWaitForItsSettingsToBeWritten) {
    const std::string document = Document("Sea Horse.tsn");
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        std::filesystem::remove(SettingsFile());
        QProcess& program = Start({QString::fromStdString(document)});
        ASSERT_TRUE(Eventually([&] { return Answers(); }));
        const pid_t pid = static_cast<pid_t>(program.processId());
        while (program.state() != QProcess::NotRunning) {
            ::kill(pid, run == 1 ? SIGHUP : SIGTERM);
            program.waitForFinished(1);
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        QSettings written(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
        EXPECT_EQ(written.value("Recent File List/File1").toString().toStdString(), document);
        EXPECT_EQ(written.value("Settings/Resolution").toInt(), 300);
    }
}

// A full disk at exit loses the settings: the run says so and fails, with no box to answer.
TEST_F(ProgramRun, SettingsThatCannotBeWrittenAtExitAreSaidAndFailTheRun) {
    const testsupport::SmallDisk disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small disk can be mounted here";
    }
    configHome = disk.Path().string();
    QProcess& program = Start({QString::fromStdString(Document("a.tsn"))});
    ASSERT_TRUE(Eventually([&] { return Answers(); }));
    disk.Fill();
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(Ended(program));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains(QByteArray::fromStdString(
        "\ntessaron: the settings could not be written to " + SettingsFile() + ".\n")));
}

// A named pipe where the settings file belongs holds nothing up: the run takes the defaults,
// says the file was left alone, and the pipe stays.
TEST_F(ProgramRun, APipeAtTheSettingsPathIsLeftAlone) {
    std::filesystem::create_directories(Config() + "/Orvanta");
    ASSERT_EQ(::mkfifo(SettingsFile().c_str(), 0600), 0);
    QProcess& unregister = Start({QStringLiteral("/Unregister")});
    ASSERT_TRUE(Ended(unregister));
    EXPECT_EQ(unregister.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(unregister.readAllStandardError())
                    .startsWith(QString::fromStdString(
                        "tessaron: " + SettingsFile() +
                        " is not a regular file: the settings file was left alone")));
    QProcess& window = Start({});
    ASSERT_TRUE(Eventually([&] { return Answers(); }));
    ::kill(static_cast<pid_t>(window.processId()), SIGTERM);
    ASSERT_TRUE(Ended(window));
    EXPECT_EQ(window.exitCode(), 0);
    struct stat info {};
    ASSERT_EQ(::stat(SettingsFile().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A user with no home (no $HOME, no XDG folders, no entry in the password database) gets no
// file written under the root folder, and is told.
TEST_F(ProgramRun, WithoutAHomeNothingIsWrittenAndTheRunSaysSo) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "taking a user id with no password entry needs root";
    }
    QProcessEnvironment environment = Environment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        environment.remove(QString::fromLatin1(name));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral("setpriv"), {"--reuid=54321", "--regid=54321", "--clear-groups",
                                              TESSARON_PROGRAM, "/Unregister"});
    ASSERT_TRUE(Ended(program));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardError().contains(
        "tessaron: There is no home folder to keep the settings in: nothing is written."));
}

// Desktop opens started together with no program running end in one window, which opened
// every document in turn; a socket left by a program that was killed changes nothing.
TEST_F(ProgramRun, DesktopOpensStartedTogetherEndInOneWindow) {
    const std::vector<std::string> documents{Document("a.tsn"), Document("b.tsn"),
                                             Document("c.tsn")};
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale);
        std::filesystem::remove(Socket());
        std::filesystem::remove(SettingsFile());
        if (stale) {
            ASSERT_TRUE(testsupport::LeaveStaleSocket(Socket()));
        }
        std::vector<QProcess*> started;
        for (const std::string& document : documents) {
            started.push_back(&Start({QStringLiteral("/dde"), QString::fromStdString(document)}));
        }
        const auto running = [&] {
            return std::ranges::count_if(
                started, [](QProcess* p) { return p->state() != QProcess::NotRunning; });
        };
        ASSERT_TRUE(Eventually([&] { return running() <= 1; }));
        ASSERT_EQ(running(), 1);
        ASSERT_TRUE(Eventually([&] { return Answers(); }));
        for (QProcess* program : started) {
            if (program->state() == QProcess::NotRunning) {
                EXPECT_EQ(program->exitCode(), 0) << program->readAllStandardError().toStdString();
            } else {
                ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
                ASSERT_TRUE(Ended(*program));
            }
        }
        QSettings written(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
        std::set<std::string> opened;
        for (const char* entry : {"File1", "File2", "File3"}) {
            opened.insert(
                written.value(QString("Recent File List/") + entry).toString().toStdString());
        }
        EXPECT_EQ(opened, std::set<std::string>(documents.begin(), documents.end()));
    }
}

}  // namespace
