/*
 * Gives a test scenario its own folder tree, builds an environment that points a child process
 * into it, and starts, freezes and ends that process. Environment() derives its variables from the
 * folders the Sandbox constructor made, and Program passes them on to the process it starts in its
 * own constructor. Output is gathered piece by piece over repeated calls, so a scenario can read
 * it while the program still runs or after it has ended.
 */
#include "Program.h"

#include <QDir>
#include <QFile>

#include <csignal>

namespace e2e {

Sandbox::Sandbox() {
    for (const QString& folder :
         {QStringLiteral("home"), QStringLiteral("config"), QStringLiteral("data"),
          QStringLiteral("cache"), QStringLiteral("runtime")}) {
        QDir().mkpath(Path(folder));
    }
    // The XDG rules ask for a runtime folder that its owner alone can enter, mode 0700.
    QFile::setPermissions(RuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The printer's filters run as another user and read their spool inside the sandbox.
    QFile::setPermissions(QString::fromStdString(m_dir.Path().string()),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                              QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                              QFile::ExeGroup);
}

QString Sandbox::Path(const QString& name) const {
    return QString::fromStdString(m_dir.File(name.toStdString()));
}

QProcessEnvironment Sandbox::Environment(const QString& display) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The copy of the caller's environment keeps PATH and the like. These variables have to go
    // because they would lead the program back to the user's own session: its Wayland display,
    // theme, X credentials, message bus and configuration.
    for (const QString& name :
         {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORMTHEME"),
          QStringLiteral("XAUTHORITY"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
          QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("XDG_DATA_DIRS")}) {
        environment.remove(name);
    }
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), Path(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigHome());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), DataHome());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), Path(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeDir());
    return environment;
}

Program::Program(const QString& executable, const QStringList& arguments,
                 const QProcessEnvironment& environment) {
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(executable, arguments);
    // Blocks until the process exists, so that Pid() and Running() can be used right after
    // construction.
    m_process.waitForStarted();
}

Program::~Program() {
    if (Running()) {
        // SIGKILL also ends a process that Suspend() has stopped, so no Resume() is needed first.
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool Program::WaitForExit(std::chrono::milliseconds timeout) {
    // waitForFinished() returns false for a process that has already ended, hence the check of
    // Running() before it.
    return !Running() || m_process.waitForFinished(static_cast<int>(timeout.count()));
}

int Program::ExitCode() const {
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

QString Program::Output() {
    if (Running()) {
        m_process.waitForReadyRead(10);  // without an event loop QProcess reads only here
    }
    // The raw bytes are kept and decoded as a whole each time, so a multi-byte character split
    // between two reads still comes out right.
    m_output += m_process.readAll();
    return QString::fromLocal8Bit(m_output);
}

bool Program::Suspend() {
    const auto pid = static_cast<pid_t>(Pid());
    // A process that is not running has pid 0, and kill(0, ...) would stop the whole process group
    // of the test itself.
    if (pid <= 0 || ::kill(pid, SIGSTOP) != 0) {
        return false;
    }
    // The third field of /proc/PID/stat is the state: T once the signal has stopped it.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    return Eventually(
        [&] {
            if (!stat.open(QIODevice::ReadOnly)) {
                return false;
            }
            const QByteArray fields = stat.readAll();
            stat.close();
            // The second field is the program's name in parentheses, which may itself hold blanks
            // or parentheses, so the search runs from the end. In "412 (a b) T 1" the last
            // parenthesis is at 8 and the state at 10.
            const qsizetype end = fields.lastIndexOf(')');
            return end >= 0 && fields.mid(end + 2, 1) == "T";
        },
        kPatience, 1ms);
}

void Program::Resume() {
    ::kill(static_cast<pid_t>(Pid()), SIGCONT);
}

}  // namespace e2e
