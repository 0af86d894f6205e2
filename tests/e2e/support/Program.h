#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>

#include "Tools.h"
#include "support/TestSupport.h"

namespace e2e {

// A home and XDG folders of its own for one scenario, so that no setting, registration or
// socket of the machine's user is read or touched.
class Sandbox {
public:
    Sandbox();

    // A path inside the sandbox's own folder.
    QString Path(const QString& name) const;
    QString ConfigHome() const { return Path(QStringLiteral("config")); }
    QString DataHome() const { return Path(QStringLiteral("data")); }
    QString RuntimeDir() const { return Path(QStringLiteral("runtime")); }
    // The environment of a program run on the display inside the sandbox.
    QProcessEnvironment Environment(const QString& display) const;

private:
    // The printer's filters run as another user and read their spool inside the sandbox.
    testsupport::TempDir m_dir{testsupport::TempParentForOrdinaryUser()};
};

// A program started with the environment given; it is killed if it still runs at the end.
class Program {
public:
    Program(const QString& executable, const QStringList& arguments,
            const QProcessEnvironment& environment);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    qint64 Pid() const { return m_process.processId(); }
    bool Running() const { return m_process.state() != QProcess::NotRunning; }
    // Waits for the program to end; false when it still runs after the timeout.
    bool WaitForExit(std::chrono::milliseconds timeout = kPatience);
    int ExitCode() const;
    // What it wrote on stdout and stderr so far.
    QString Output();
    // Stops the program (SIGSTOP) and waits until it no longer runs; true once it is stopped.
    bool Suspend();
    void Resume();

private:
    QProcess m_process;
    QByteArray m_output;
};

}  // namespace e2e
