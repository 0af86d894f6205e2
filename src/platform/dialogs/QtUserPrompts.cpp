#include "QtUserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>

#include "platform/files/SaveTarget.h"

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

QStringList NameFilters(const std::optional<FileDialogType>& type) {
    if (!type) {
        return {kAllFilesFilter};
    }
    return {QString::fromStdString(type->filter), kAllFilesFilter};
}

// The type's extension without its dot, as the file dialog takes it.
QString DefaultSuffix(const std::optional<FileDialogType>& type) {
    return type ? QString::fromStdString(type->extension).mid(1) : QString();
}

// The replace question names the file the save writes, which for a link is where the link
// leads. A link the save may not follow gets no question: the save then says why it is refused.
class SaveAsFileDialog final : public QFileDialog {
public:
    SaveAsFileDialog(QWidget* parent, const QString& caption) : QFileDialog(parent, caption) {
        setAcceptMode(QFileDialog::AcceptSave);
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty() || MayReplace(chosen.constFirst())) {
            QFileDialog::accept();
        }
    }

private:
    bool MayReplace(const QString& chosen) {
        int refused = 0;
        const QString target = QFile::decodeName(QByteArray::fromStdString(
            SaveTarget(QFile::encodeName(chosen).toStdString(), refused)));
        const QFileInfo written(target);
        if (refused != 0 || !written.exists() || written.isDir()) {
            return true;
        }
        const QString name = target == chosen ? written.fileName() : target;
        return QMessageBox::warning(
                   this, windowTitle(),
                   QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(name),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    }
};

QString StartFolder(const FolderMemory* folders) {
    return QFile::decodeName(
        QByteArray::fromStdString(folders != nullptr ? folders->StartFolder() : DocumentsFolder()));
}

// The path the user chose in the dialog, which the folders remember; nothing when cancelled.
std::optional<std::string> Chosen(QFileDialog& dialog, FolderMemory* folders) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const std::string path = QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
    if (folders != nullptr) {
        folders->Remember(path);
    }
    return path;
}

}  // namespace

std::optional<std::string> AskOpenPath(QWidget* parent, const FileDialogType& type,
                                       FolderMemory* folders) {
    QFileDialog dialog(parent, QStringLiteral("Open"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFilters(type));
    if (folders != nullptr) {
        dialog.setDirectory(StartFolder(folders));
    }
    return Chosen(dialog, folders);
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
// the folder last used. The dialog adds ".tsn" to a bare name before it checks whether the
// file exists, so the replace question is asked about the file that is written.
std::optional<std::string> QtUserPrompts::AskSavePath(const std::string& suggestedName) {
    const QFileInfo suggestion(QFile::decodeName(QByteArray::fromStdString(suggestedName)));
    SaveAsFileDialog dialog(m_pParent, QStringLiteral("Save As"));
    dialog.setNameFilters(NameFilters(m_type));
    dialog.setDefaultSuffix(DefaultSuffix(m_type));
    dialog.setDirectory(suggestion.isAbsolute() ? suggestion.absolutePath()
                                                : StartFolder(m_pFolders));
    dialog.selectFile(suggestion.fileName());
    return Chosen(dialog, m_pFolders);
}

// Starts in the folder last used; a name typed without an extension becomes a PNG file, so the
// replace question is asked about the file that is written.
std::optional<std::string> QtUserPrompts::AskExportPath(const std::string& suggestedName) {
    SaveAsFileDialog dialog(m_pParent, QStringLiteral("Export Image"));
    dialog.setNameFilters({QStringLiteral("PNG Image (*.png)"), QStringLiteral("BMP Image (*.bmp)"),
                           QStringLiteral("PPM Image (*.ppm)"), kAllFilesFilter});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setDirectory(StartFolder(m_pFolders));
    dialog.selectFile(QString::fromStdString(suggestedName));
    return Chosen(dialog, m_pFolders);
}

}  // namespace platform
