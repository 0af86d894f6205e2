/*
 * Runs outside programs to completion with a time limit, and polls for conditions that become true
 * some time later. RunTool reports failure in its result instead of failing the test, so callers
 * check it. Both block the calling thread.
 */
#include "Tools.h"

#include <QProcess>
#include <QStandardPaths>

#include <sched.h>
#include <thread>

namespace e2e {

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                std::chrono::milliseconds interval) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so it runs at least once even with a zero timeout.
    // A slow condition can overrun the deadline, as it is not interrupted.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(interval);
    }
    return true;
}

ToolResult RunTool(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, const QByteArray& input,
                   std::chrono::milliseconds timeout) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolResult result;
    // A program that cannot start leaves finished unset, with the reason in err.
    if (!process.waitForStarted(static_cast<int>(timeout.count()))) {
        result.err = process.errorString().toUtf8();
        return result;
    }
    process.write(input);
    // Closing stdin gives the tool its end of input; one that reads to the end would otherwise
    // wait until the timeout.
    process.closeWriteChannel();
    // The limit counts anew here, so start and run together may take up to twice the timeout.
    result.finished = process.waitForFinished(static_cast<int>(timeout.count()));
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    // A crash or the kill above gives -1; output written before it is still collected.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QString MissingTools(const QStringList& programs) {
    QStringList missing;
    for (const QString& program : programs) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            missing << program;
        }
    }
    return missing.join(QLatin1Char(' '));
}

int FirstProcessor() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof(allowed), &allowed);
    int processor = 0;
    // Allowed processors 2 and 3 give 2. The bound keeps the index inside the set.
    while (processor < CPU_SETSIZE - 1 && !CPU_ISSET(processor, &allowed)) {
        ++processor;
    }
    return processor;
}

}  // namespace e2e
