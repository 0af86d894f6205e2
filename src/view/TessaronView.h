#pragma once

#include <chrono>
#include <memory>
#include <span>
#include <vector>

#include "model/TessaronDoc.h"
#include "platform/commands/CommandTarget.h"
#include "platform/dialogs/UserPrompts.h"
#include "platform/document/Document.h"
#include "platform/drawing/ScrollView.h"
#include "platform/keys/EscapeKeySource.h"
#include "platform/printing/PreviewHost.h"
#include "platform/printing/PrintCommands.h"
#include "platform/printing/PrintInfo.h"
#include "platform/printing/PrintableView.h"
#include "platform/printing/PrinterSource.h"
#include "view/SelectionRect.h"

// Declarations are enough here: the engine is held by reference, and a scoped enum has a known
// size without its enumerators.
class ColumnEngine;
enum class DrawingState;

// The image's name for screen readers; its description says what it shows.
inline constexpr const char* kImageName = "Mandelbrot set image";

// What the view draws, prints and reports with.
struct ViewServices {
    platform::EscapeKeySource& keys;
    ColumnEngine& engine;
    platform::PrinterSource& printers;
    platform::PreviewHost& previewHost;
    platform::UserPrompts& prompts;
    // A paint that renders shows the wait cursor once it has taken this long: one that ends
    // sooner needs none, as the picture itself shows the progress.
    std::chrono::milliseconds waitCursorDelay{100};
};

// The scrolling view of the current region's image: it keeps the rendered image, lets the user
// drag a square selection over it or place one with the arrow keys, and carries Zoom In, Zoom Out,
// Copy and the print commands.
class CTessaronView final : public platform::ScrollView,
                            public platform::DocumentView,
                            public platform::CommandTarget,
                            public platform::PrintableView {
    Q_OBJECT

public:
    // The document is kept by reference and must outlive the view, whose destructor still calls
    // it.
    CTessaronView(CTessaronDoc& document, ViewServices services, QWidget* parent = nullptr);
    ~CTessaronView() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::DocumentView* sender) override;

    void OnZoomIn();
    bool OnUpdateZoomIn() const;
    void OnZoomOut();
    bool OnUpdateZoomOut() const;
    void OnZoomForward();
    bool OnUpdateZoomForward() const;
    void OnZoomGoTo();
    void OnEditCopy();
    bool OnUpdateEditCopy() const;
    std::span<const platform::CommandHandler> CommandHandlers() const override;

    bool OnPreparePrinting(platform::PrintInfo& info) override;
    // The page goes through the same drawing as the screen.
    void OnPrint(platform::DrawSurface& page) override { OnDraw(page); }
    void OnActivateView(bool activate) override;
    QWidget* PrintParent() override { return window(); }

    const CSelectionRect& GetSelection() const { return m_selection; }
    bool IsTracking() const { return m_bTracking; }
    // Null from each OnUpdate until a drawing has made a new bitmap.
    const platform::Bitmap* GetCachedImage() const { return m_pBitmap.get(); }
    platform::PrintCommands& Printing() { return m_printing; }

signals:
    // After every update: whether the current picture is beyond the precision of doubles.
    void PrecisionChanged(bool pastPrecision);
    // An update gave the image a side other than the one before.
    void ImageSideChanged(int side);

protected:
    void OnDraw(platform::DrawSurface& dc) override;
    void OnLButtonDown(platform::Point point) override;
    void OnLButtonUp(platform::Point point) override;
    void OnMouseMove(platform::Point point) override;
    bool OnScroll(const platform::ScrollBarEvent& event, bool doScroll) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    std::vector<platform::CommandHandler> BuildCommandHandlers();
    void EndDrag();
    void EmptyValidSelectionAndRepaint();
    void Describe(DrawingState state, int columnsDrawn = 0);
    void DescribeImage();
    bool MoveSquareByKey(int key, bool resize, bool onePixel);
    void ShowSquare(const platform::Rect& square);
    void ZoomInAt(platform::Point client);
    void ZoomBySteps(int steps, platform::Point client);

    CSelectionRect m_selection;
    bool m_bTracking = false;
    std::unique_ptr<platform::Bitmap> m_pBitmap;
    CTessaronDoc& m_document;
    ViewServices m_services;
    platform::PrintCommands m_printing;
    std::vector<platform::CommandHandler> m_commands;
    int m_nImageSide = 0;
    int m_nWheelDelta = 0;       // of Ctrl+wheel turns short of a whole notch
    double m_dPinchScale = 1.0;  // of a pinch short of doubling or halving
    DrawingState m_drawingState{};
    int m_nColumnsDrawn = 0;
};
