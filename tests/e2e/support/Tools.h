#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

namespace e2e {

using namespace std::chrono_literals;

// How long a scenario waits for the program or a tool before it gives up.
constexpr std::chrono::milliseconds kPatience = 20s;

// Checks the condition every interval until it holds or the time is up.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = kPatience,
                std::chrono::milliseconds interval = 20ms);

struct ToolResult {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool Ok() const { return finished && exitCode == 0; }
};

// Runs a program to its end (killed after the timeout), feeding it input.
ToolResult RunTool(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, const QByteArray& input = {},
                   std::chrono::milliseconds timeout = kPatience);

// The programs from the list that are not on PATH, separated by blanks.
QString MissingTools(const QStringList& programs);

// The first processor this process may run on, for running a program on it alone.
int FirstProcessor();

}  // namespace e2e
