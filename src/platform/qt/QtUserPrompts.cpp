/*
 * Shows messages and file questions in Qt's modal dialogs and turns the results into the types of
 * UserPrompts. File paths are returned in the file system's encoding, and a cancelled file dialog,
 * which Qt reports as an empty path, becomes an empty optional.
 */
#include "QtUserPrompts.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace platform {
namespace {

QMessageBox::Icon ToBoxIcon(UserPrompts::Icon icon) {
    switch (icon) {
        case UserPrompts::Icon::Error:
            return QMessageBox::Critical;
        case UserPrompts::Icon::Warning:
            return QMessageBox::Warning;
        case UserPrompts::Icon::Question:
            return QMessageBox::Question;
        // Leaves the switch for the return below it, which also gives any value outside the enum
        // an icon.
        case UserPrompts::Icon::Information:
            break;
    }
    return QMessageBox::Information;
}

UserPrompts::Answer ToAnswer(int button) {
    switch (button) {
        case QMessageBox::Yes:
            return UserPrompts::Answer::Yes;
        case QMessageBox::No:
            return UserPrompts::Answer::No;
        case QMessageBox::Cancel:
            return UserPrompts::Answer::Cancel;
        // Covers the Ok button, the only one shown besides the three above.
        default:
            return UserPrompts::Answer::Ok;
    }
}

const QString kDocumentFilter = QStringLiteral("Tessaron Files (*.tsn)");
const QString kAllFilesFilter = QStringLiteral("All Files (*)");

}  // namespace

// Only a name with no suffix at all is extended: "plan" becomes "plan.tsn", while "plan.txt" and
// "plan.v2" stay as they are.
QString WithDocumentExtension(const QString& path) {
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".tsn") : path;
}

std::optional<std::string> AskOpenPath(QWidget* parent) {
    const QString path =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(),
                                     kDocumentFilter + QStringLiteral(";;") + kAllFilesFilter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(path).toStdString();
}

UserPrompts::Answer QtUserPrompts::ShowMessage(const std::string& text, Icon icon,
                                               Buttons buttons) {
    const QMessageBox::StandardButtons choices =
        buttons == Buttons::YesNoCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                        : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(ToBoxIcon(icon), QStringLiteral("Tessaron"), QString::fromStdString(text),
                    choices, m_pParent);
    // Esc and the window's close button count as this button, so dismissing a question answers
    // Cancel and never No.
    box.setEscapeButton(buttons == Buttons::YesNoCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    return ToAnswer(box.exec());
}

std::optional<std::string> QtUserPrompts::AskSavePath(const std::string& suggestedName) {
    // The dialog takes this as the filter selected at first and writes the user's selection back,
    // so it needs a variable of its own.
    QString filter = kDocumentFilter;
    const QString path = QFileDialog::getSaveFileName(
        m_pParent, QStringLiteral("Save As"), QString::fromStdString(suggestedName),
        kDocumentFilter + QStringLiteral(";;") + kAllFilesFilter, &filter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(WithDocumentExtension(path)).toStdString();
}

}  // namespace platform
