#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace testsupport {

// The file's text, read as UTF-8; empty when it cannot be read.
inline QString ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Writes the bytes as the whole file, making its folder first when it is missing.
inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Writes a script that only its owner may read, change and run.
inline void WriteScript(const QString& path, const QByteArray& text) {
    WriteFile(path, text);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Every file under the folder (or what else the filter takes), relative to it, sorted.
inline QStringList FilesUnder(const QString& folder,
                              QDir::Filters filter = QDir::Files | QDir::Hidden) {
    QStringList files;
    QDirIterator it(folder, filter, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(folder).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

}  // namespace testsupport
