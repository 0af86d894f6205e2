#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandActions.h"
#include "model/TessaronDoc.h"
#include "platform/core/DocumentFiles.h"
#include "platform/qt/CommandRouter.h"
#include "platform/qt/PrintJob.h"
#include "view/TessaronView.h"

class QStackedWidget;

// What the main window and its view work with.
struct FrameServices {
    platform::EscapeKeySource& keys;
    ColumnEngine& engine;
    platform::PrinterSource& printers;
    platform::UserPrompts& prompts;
    // Asks for a document to open; nothing when the user cancels.
    std::function<std::optional<std::string>(QWidget* parent)> askOpenPath;
};

// The main window: menus, keys and tool bar over the one view, and the file commands.
class CMainFrame final : public QMainWindow,
                         public platform::PreviewHost,
                         public platform::CommandTarget {
    Q_OBJECT

public:
    CMainFrame(CTessaronDoc& document, FrameServices services);
    ~CMainFrame() override;

    CTessaronView& View() const { return *m_pView; }
    platform::DocumentFiles& Files() { return m_files; }
    platform::CommandRouter& Router() { return m_router; }
    const CommandActions& Actions() const { return *m_pActions; }
    void UpdateTitle();

    void ShowPreview(QWidget& panel) override;
    void EndPreview(QWidget& panel) override;
    std::span<const platform::CommandHandler> CommandHandlers() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::vector<platform::CommandHandler> BuildCommandHandlers();
    void OnFileOpen();
    void OnAppExit();
    void RunFileCommand(const std::function<void()>& command);

    CTessaronDoc& m_document;
    FrameServices m_services;
    platform::DocumentFiles m_files;
    platform::CommandRouter m_router;
    QStackedWidget* m_pStack;
    CTessaronView* m_pView;
    std::vector<platform::CommandHandler> m_commands;
    std::unique_ptr<CommandActions> m_pActions;
    bool m_bToolBarWasVisible = true;
};
