#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "RectPrinting.h"
#include "model/TessaronDoc.h"
#include "platform/printing/PreviewHost.h"
#include "platform/printing/PrintInfo.h"
#include "platform/printing/PrinterSource.h"
#include "platform/settings/Profile.h"
#include "render/ColumnEngine.h"
#include "render/Renderer.h"
#include "support/QtWait.h"
#include "support/TestSupport.h"
#include "view/TessaronView.h"

namespace viewsupport {

// An Esc key that is never pressed unless told to report a press after some queries.
class FakeKeys : public platform::EscapeKeySource {
public:
    platform::KeyReport QueryEscapeKey() override {
        ++queries;
        if (onQuery) {
            onQuery();
        }
        const bool press = pressAtQuery && queries >= *pressAtQuery;
        return platform::KeyReport{false, press};
    }
    bool IsMainWindowForeground() const override { return true; }

    int queries = 0;
    std::optional<int> pressAtQuery;
    std::function<void()> onQuery;
};

// Printers that write PDF files into a temporary folder; the dialog answers as told.
class PdfPrinters : public platform::PrinterSource {
public:
    std::unique_ptr<QPrinter> DefaultPrinter() override {
        return installed ? PdfPrinter(file) : nullptr;
    }
    std::unique_ptr<QPrinter> PreviewPrinter() override { return PdfPrinter(previewFile); }
    bool ShowPrintDialog(QPrinter& printer, const platform::PrintInfo& info, QWidget*) override {
        ++dialogs;
        dialogJobName = printer.docName().toStdString();
        dialogPages = {info.m_nMinPage, info.m_nMaxPage};
        return accept;
    }
    bool ShowPrintSetup(QWidget*) override {
        ++setups;
        return installed;
    }

    std::unique_ptr<QPrinter> PdfPrinter(const std::string& path) const {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(path));
        printer->setResolution(dpi);
        return printer;
    }

    testsupport::TempDir dir;
    std::string file = dir.File("page.pdf");
    std::string previewFile = dir.File("preview.pdf");
    int dpi = 300;
    bool installed = true;
    bool accept = true;
    int dialogs = 0;
    int setups = 0;
    std::pair<int, int> dialogPages;
    std::string dialogJobName;
};

// Shows the preview panel as a window of its own.
class TestPreviewHost : public platform::PreviewHost {
public:
    void ShowPreview(QWidget& panel) override {
        shown = &panel;
        panel.resize(400, 400);
        panel.show();
    }
    void EndPreview(QWidget& panel) override {
        panel.hide();
        shown = nullptr;
        ++ended;
    }

    QWidget* shown = nullptr;
    int ended = 0;
};

// A document and its view in a window, the view updated but not yet painted.
class ViewTest : public ::testing::Test {
protected:
    ViewTest() {
        view.resize(260, 260);
        document.SendInitialUpdate();
    }

    void ShowAndPaint() {
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_EVENTUALLY(view.GetCachedImage() != nullptr && !view.IsPaintPending());
    }
    void SetResolution(std::int32_t resolution) {
        document.SetResolution(resolution);
        document.UpdateAllViews(nullptr);
    }

    QWidget* Client() { return view.viewport(); }
    void Press(QPoint p) { QTest::mousePress(Client(), Qt::LeftButton, {}, p); }
    void Move(QPoint p) { QTest::mouseMove(Client(), p); }
    void Release(QPoint p) { QTest::mouseRelease(Client(), Qt::LeftButton, {}, p); }
    void Drag(QPoint from, QPoint to) {
        Press(from);
        Move(to);
        Release(to);
    }

    // The window as it should look: the visible part of the cached image, with the background
    // right of and below it, and the outline of the selection when one is given.
    platform::Bitmap ExpectedWindow(std::optional<platform::Rect> outline = {}) {
        platform::Bitmap expected = view.WindowImage();
        const platform::Point scroll = view.GetScrollPosition();
        platform::BitmapSurface surface(expected, platform::Point{-scroll.x, -scroll.y});
        const platform::Bitmap& cache = *view.GetCachedImage();
        surface.BitBlt(cache.Bounds(), cache, platform::Point{});
        if (outline) {
            surface.DrawFocusRect(*outline);
        }
        return expected;
    }

    platform::MemoryProfile profile;
    CTessaronDoc document{profile};
    FakeKeys keys;
    ColumnEngine engine{2};
    PdfPrinters printers;
    TestPreviewHost previewHost;
    testsupport::RecordingPrompts prompts;
    // The wait cursor shows from a render's first column on, however fast the machine.
    CTessaronView view{document, ViewServices{keys, engine, printers, previewHost, prompts,
                                              std::chrono::milliseconds(0)}};
};

// The image a fresh render of the region gives, as the screen shows it.
inline platform::Bitmap RenderedImage(const CStackItem& region, std::int32_t side,
                                      std::int32_t iterations = kDefaultIterationLimit) {
    FakeKeys keys;
    ColumnEngine engine{1};
    std::unique_ptr<platform::Bitmap> cache;
    platform::Bitmap screen(side, side);
    platform::BitmapSurface surface(screen);
    DrawMandelbrot(region, iterations, platform::Size{side, side}, cache, surface,
                   RenderServices{keys, engine});
    return *cache;
}

}  // namespace viewsupport
