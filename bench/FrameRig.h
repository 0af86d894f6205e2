#pragma once

// The program's main window over a document of the 2000 x 2000 whole set, its view's client area
// as large as the image, on the X server of DISPLAY or on Qt's offscreen platform; what the
// screen and print benchmarks share.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "OutputBench.h"
#include "app/AppStrings.h"
#include "app/MainFrame.h"
#include "platform/dialogs/QtUserPrompts.h"
#include "platform/keys/CreateEscapeKeySource.h"
#include "platform/settings/Profile.h"

namespace outputbench {

// Waits until the X server has carried out every request sent so far, the image uploads too.
// The offscreen platform answers for X11 too, but with no connection.
inline void SyncWithDisplay() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}

class FrameRig {
public:
    FrameRig(int threads, std::unique_ptr<platform::PrinterSource> printers)
        : m_engine(threads),
          m_printers(std::move(printers)),
          m_frame(m_document, FrameServices{*m_keys, m_engine, *m_printers, m_prompts,
                                            [](QWidget*) { return std::optional<std::string>(); },
                                            m_lockKeys, m_profile, m_docTemplate}) {
        m_document.SetResolution(kSide);
        m_keys->SetMainWindow(&m_frame);
        m_document.SendInitialUpdate();
        m_frame.show();
        if (!QTest::qWaitForWindowExposed(&m_frame)) {
            throw std::runtime_error("the window did not appear");
        }
        const QSize client = m_frame.View().viewport()->size();
        m_frame.resize(m_frame.size() + QSize(kSide, kSide) - client);
        if (!QTest::qWaitFor([this] { return ShowsWholeImage(); })) {
            throw std::runtime_error("the window did not grow to the image's size");
        }
        Render();  // warms up the engine's buffers and the window's surfaces
    }

    int Threads() const { return m_engine.ThreadCount(); }
    ColumnEngine& Engine() { return m_engine; }
    CMainFrame& Frame() { return m_frame; }

    // Drops the cached image as a zoom does, then times the paint that renders it anew.
    double Render() {
        QCoreApplication::processEvents();
        SyncWithDisplay();
        m_document.UpdateAllViews(nullptr);
        const auto start = std::chrono::steady_clock::now();
        m_frame.View().RedrawWindow();
        SyncWithDisplay();
        return MillisecondsSince(start);
    }

private:
    // The client area holds the whole image, the scroll bars it no longer needs gone.
    bool ShowsWholeImage() const {
        const CTessaronView& view = m_frame.View();
        const QSize client = view.viewport()->size();
        return client.width() >= kSide && client.height() >= kSide &&
               !view.horizontalScrollBar()->isVisible() && !view.verticalScrollBar()->isVisible();
    }

    ColumnEngine m_engine;
    platform::MemoryProfile m_profile;
    platform::DocTemplate m_docTemplate{appstrings::kDocTemplate};
    CTessaronDoc m_document{m_profile};
    std::unique_ptr<platform::MainWindowEscapeKeySource> m_keys = platform::CreateEscapeKeySource();
    std::unique_ptr<platform::PrinterSource> m_printers;
    platform::QtUserPrompts m_prompts;
    platform::NoLockKeySource m_lockKeys;
    CMainFrame m_frame;
};

}  // namespace outputbench
