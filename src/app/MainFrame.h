#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandActions.h"
#include "model/TessaronDoc.h"
#include "platform/commands/CommandRouter.h"
#include "platform/document/DocTemplate.h"
#include "platform/document/DocumentFiles.h"
#include "platform/keys/LockKeySource.h"
#include "platform/printing/PreviewHost.h"
#include "platform/printing/PrinterSource.h"
#include "platform/settings/Profile.h"
#include "view/TessaronView.h"

class FrameStatusBar;
class QStackedWidget;

// What the main window and its view work with.
struct FrameServices {
    platform::EscapeKeySource& keys;
    ColumnEngine& engine;
    platform::PrinterSource& printers;
    platform::UserPrompts& prompts;
    // Asks for a document to open; nothing when the user cancels.
    std::function<std::optional<std::string>(QWidget* parent)> askOpenPath;
    platform::LockKeySource& lockKeys;
    platform::Profile& profile;
    // Names the document type; its window title follows the document's in the caption.
    const platform::DocTemplate& docTemplate;
};

// The main window: menus, keys, tool bar and status bar over the one view; the file, bar and
// help commands.
class CMainFrame final : public QMainWindow,
                         public platform::PreviewHost,
                         public platform::CommandTarget {
    Q_OBJECT

public:
    CMainFrame(CTessaronDoc& document, FrameServices services);
    ~CMainFrame() override;

    CTessaronView& View() const { return *m_pView; }
    CTessaronDoc& Document() const { return m_document; }
    platform::DocumentFiles& Files() { return m_files; }
    const FrameServices& Services() const { return m_services; }
    platform::CommandRouter& Router() { return m_router; }
    const CommandActions& Actions() const { return *m_pActions; }
    void UpdateTitle();

    void OnHelpTopics();
    void OnVisitWebSite();
    void OnContextHelp();

    void ShowPreview(QWidget& panel) override;
    void EndPreview(QWidget& panel) override;
    std::span<const platform::CommandHandler> CommandHandlers() const override;

    // The bars come and go through the View menu only: no context menu of their own.
    QMenu* createPopupMenu() override { return nullptr; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::vector<platform::CommandHandler> BuildCommandHandlers();
    void BuildBars();
    void OnAppExit();
    void RunFileCommand(const std::function<void()>& command);
    void ToggleBar(QWidget& bar);
    void UpdateBarChecks();
    void PlaceWindow();
    void FitImage();

    CTessaronDoc& m_document;
    FrameServices m_services;
    platform::DocumentFiles m_files;
    platform::CommandRouter m_router;
    QStackedWidget* m_pStack;
    CTessaronView* m_pView;
    std::vector<platform::CommandHandler> m_commands;
    std::unique_ptr<CommandActions> m_pActions;
    FrameStatusBar* m_pStatusPanes = nullptr;
    bool m_bToolBarWasVisible = true;
    bool m_bPlacementKept = false;  // the profile gave the window its place at this start
    bool m_bShown = false;
};
