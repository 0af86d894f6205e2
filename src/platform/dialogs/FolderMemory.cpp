/*
 * Stores the last chosen file's folder in the file system's encoding and checks that it exists
 * each time a start folder is asked for.
 */
#include "FolderMemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

std::string DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFile::encodeName(QFileInfo(documents).isDir() ? documents : QDir::homePath())
        .toStdString();
}

std::string FolderMemory::StartFolder() const {
    const bool exists = !m_folder.empty() &&
                        QFileInfo(QFile::decodeName(QByteArray::fromStdString(m_folder))).isDir();
    // A missing folder stays in m_folder, so it is used again once it is back.
    return exists ? m_folder : DocumentsFolder();
}

void FolderMemory::Remember(const std::string& chosenPath) {
    const QFileInfo chosen(QFile::decodeName(QByteArray::fromStdString(chosenPath)));
    // Only the last part is dropped: "/a/b.tsn" gives "/a".
    m_folder = QFile::encodeName(chosen.absolutePath()).toStdString();
}

}  // namespace platform
