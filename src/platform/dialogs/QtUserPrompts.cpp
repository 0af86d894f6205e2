/*
 * Puts messages and file questions to the user through modal Qt dialogs and hands the results back
 * in types free of Qt. Message text and template strings are read as UTF-8, while paths pass
 * through QFile::decodeName and QFile::encodeName, so they keep the encoding the system's file
 * calls use. Both file dialogs build their filters from the document template. A dismissed file
 * dialog comes back as an empty optional, never as an empty path.
 */
#include "QtUserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>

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
        case UserPrompts::Icon::Information:
            // Information and a value outside the enumeration both reach the return below the
            // switch.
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
        // A Yes/No/Cancel box reports Cancel when it is dismissed, so only the box with the single
        // OK button ends here.
        default:
            return UserPrompts::Answer::Ok;
    }
}

// "*.*" would leave out the names without a dot.
const QString kAllFilesFilter = QStringLiteral("All Files (*)");

QStringList NameFilters(const DocTemplate* docTemplate) {
    if (docTemplate == nullptr) {
        return {kAllFilesFilter};
    }
    // The dialog starts with the first filter, so the template's own comes before the one for all
    // files.
    return {QString::fromStdString(docTemplate->GetDocString(DocTemplate::filterName)),
            kAllFilesFilter};
}

// The template's extension without its dot, as the file dialog takes it.
QString DefaultSuffix(const DocTemplate* docTemplate) {
    // ".tsn" becomes "tsn"; an empty extension stays empty, and the dialog then adds nothing to a
    // bare name.
    return docTemplate == nullptr
               ? QString()
               : QString::fromStdString(docTemplate->GetDocString(DocTemplate::filterExt)).mid(1);
}

QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt may name a documents folder that does not exist, or none at all; the home folder stands
    // in for both.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace

std::optional<std::string> AskOpenPath(QWidget* parent, const DocTemplate& docTemplate) {
    // Qt expects the filters in one string parted by ";;", as in "Tessaron Files (*.tsn);;All
    // Files (*)".
    const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(),
                                                      NameFilters(&docTemplate).join(";;"));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(path).toStdString();
}

UserPrompts::Answer QtUserPrompts::ShowMessage(const std::string& text, Icon icon,
                                               Buttons buttons) {
    // The explicit StandardButtons gives both branches the same type, since a lone Ok is a plain
    // enumerator.
    const QMessageBox::StandardButtons choices =
        buttons == Buttons::YesNoCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                        : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(ToBoxIcon(icon), QGuiApplication::applicationDisplayName(),
                    QString::fromStdString(text), choices, m_pParent);
    // Escape and closing the window count as this button, so dismissing a save question means
    // Cancel and never No.
    box.setEscapeButton(buttons == Buttons::YesNoCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    return ToAnswer(box.exec());
}

// Opens in the document's own folder with its name filled in; an untitled document starts in
// the user's documents folder. The dialog adds ".tsn" to a bare name before it checks whether
// the file exists, so the replace question is asked about the file that is written.
std::optional<std::string> QtUserPrompts::AskSavePath(const std::string& suggestedName) {
    // The suggestion is a full path or just a title: "/home/u/a.tsn" opens in "/home/u" with
    // "a.tsn" filled in, while "Untitled" is relative and opens in the documents folder.
    const QFileInfo suggestion(QFile::decodeName(QByteArray::fromStdString(suggestedName)));
    QFileDialog dialog(m_pParent, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(NameFilters(m_pDocTemplate));
    dialog.setDefaultSuffix(DefaultSuffix(m_pDocTemplate));
    dialog.setDirectory(suggestion.isAbsolute() ? suggestion.absolutePath() : DocumentsFolder());
    // A bare name is taken relative to the dialog's directory, so the directory is set first.
    dialog.selectFile(suggestion.fileName());
    // An accepted dialog without a selection counts as cancelled, because constFirst below needs a
    // list that is not empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

}  // namespace platform
