#include "TessaronView.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPrinter>
#include <QWheelEvent>

#include "model/CommandIds.h"
#include "model/Precision.h"
#include "platform/drawing/QtImages.h"
#include "platform/windows/WaitCursor.h"
#include "render/Renderer.h"
#include "view/GoToDialog.h"
#include "view/ImageDescription.h"
#include "view/SquarePlacement.h"

CTessaronView::CTessaronView(CTessaronDoc& document, ViewServices services, QWidget* parent)
    : ScrollView(parent),
      m_document(document),
      m_services(services),
      m_printing(*this, services.printers, services.previewHost, services.prompts),
      m_commands(BuildCommandHandlers()) {
    setAccessibleName(QString::fromLatin1(kImageName));
    // The window inside the scroll area is the image's too: it is not left without a name.
    viewport()->setAccessibleName(QString::fromLatin1(kImageName));
    m_document.AddView(*this);
}

CTessaronView::~CTessaronView() {
    m_document.RemoveView(*this);
}

std::vector<platform::CommandHandler> CTessaronView::BuildCommandHandlers() {
    return {
        {ID_ZOOM_IN, [this] { OnZoomIn(); }, [this] { return OnUpdateZoomIn(); }},
        {ID_ZOOM_OUT, [this] { OnZoomOut(); }, [this] { return OnUpdateZoomOut(); }},
        {ID_ZOOM_FORWARD, [this] { OnZoomForward(); }, [this] { return OnUpdateZoomForward(); }},
        {ID_ZOOM_GO_TO, [this] { OnZoomGoTo(); }, [this] { return m_document.CanZoomIn(); }},
        {ID_EDIT_COPY, [this] { OnEditCopy(); }, [this] { return OnUpdateEditCopy(); }},
        {ID_FILE_PRINT, [this] { m_printing.OnFilePrint(); }, {}},
        {ID_FILE_PRINT_DIRECT, [this] { m_printing.OnFilePrintDirect(); }, {}},
        {ID_FILE_PRINT_PREVIEW, [this] { m_printing.OnFilePrintPreview(); }, {}},
    };
}

std::span<const platform::CommandHandler> CTessaronView::CommandHandlers() const {
    return m_commands;
}

// The selection reads the image size and scroll position through this pointer, so it is set before
// the base class starts the first update.
void CTessaronView::OnInitialUpdate() {
    m_selection.SetView(this);
    DocumentView::OnInitialUpdate();
}

void CTessaronView::OnUpdate(platform::DocumentView*) {
    const std::int32_t resolution = m_document.GetResolution();
    SetScrollSizes(platform::Size{resolution, resolution});
    m_pBitmap.reset();
    PrepareToDraw(GetTotalSize(), m_services.engine);
    EndDrag();
    Describe(DrawingState::UnderWay);  // the paint that is due draws it
    CStackItem region;
    m_document.GetCurrentRegion(region);
    emit PrecisionChanged(IsPastPrecision(region, resolution));
    Invalidate();
    if (resolution != m_nImageSide) {
        m_nImageSide = resolution;
        emit ImageSideChanged(resolution);
    }
}

void CTessaronView::Describe(DrawingState state, int columnsDrawn) {
    m_drawingState = state;
    m_nColumnsDrawn = columnsDrawn;
    DescribeImage();
}

// The description names a valid selection too, so that a screen reader says where it is.
void CTessaronView::DescribeImage() {
    CStackItem region;
    m_document.GetCurrentRegion(region);
    const std::optional<platform::Rect> selection =
        m_selection.IsValid() ? std::optional(m_selection.Edges()) : std::nullopt;
    setAccessibleDescription(QString::fromStdString(
        ImageDescription(region, GetTotalSize().cx, m_drawingState, m_nColumnsDrawn, selection)));
}

void CTessaronView::OnDraw(platform::DrawSurface& dc) {
    // Input that came before the paint is handled first, so a long render does not hold it.
    QCoreApplication::processEvents();
    platform::WaitCursor wait(m_services.waitCursorDelay);
    CStackItem region;
    m_document.GetCurrentRegion(region);
    const std::optional<int> drawn = DrawMandelbrot(
        region, m_document.GetIterationLimit(), GetTotalSize(), m_pBitmap, dc,
        RenderServices{m_services.keys, m_services.engine, [&wait] { wait.Poll(); }});
    if (drawn) {
        Describe(*drawn < GetTotalSize().cx ? DrawingState::Stopped : DrawingState::Done, *drawn);
    }
    if (m_selection.IsValid()) {
        m_selection.Draw(dc, true);
    }
}

void CTessaronView::OnLButtonDown(platform::Point point) {
    m_selection.SetEmpty();
    RedrawWindow();
    m_selection.SetAnchor(point);
    m_bTracking = true;
    DescribeImage();
}

void CTessaronView::OnLButtonUp(platform::Point) {
    m_bTracking = false;
}

void CTessaronView::OnMouseMove(platform::Point point) {
    if (!m_bTracking) {
        return;
    }
    ClientDC dc(*this);
    m_selection.Draw(dc.Surface(), false);  // the second XOR removes the previous outline
    m_selection.SetCorner(point);
    m_selection.MakeSquare();
    m_selection.Draw(dc.Surface(), false);
    DescribeImage();
}

// The arrows place the square (the first press shows it), Shift+arrows resize it, Ctrl makes
// either one pixel; Enter zooms into it as F2 does.
void CTessaronView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool resize = modifiers.testFlag(Qt::ShiftModifier);
    const bool onePixel = modifiers.testFlag(Qt::ControlModifier);
    const bool plain = (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) == 0;
    if (plain && MoveSquareByKey(event->key(), resize, onePixel)) {
        event->accept();
        return;
    }
    if (modifiers == 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (OnUpdateZoomIn()) {
            OnZoomIn();
        }
        event->accept();
        return;
    }
    ScrollView::keyPressEvent(event);
}

bool CTessaronView::MoveSquareByKey(int key, bool resize, bool onePixel) {
    const platform::Size image = GetTotalSize();
    const std::int32_t step = KeyStep(image, onePixel);
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    switch (key) {
        case Qt::Key_Left:
            dx = -step;
            break;
        case Qt::Key_Right:
            dx = step;
            break;
        case Qt::Key_Up:
            dy = -step;
            break;
        case Qt::Key_Down:
            dy = step;
            break;
        default:
            return false;
    }
    if (!m_selection.IsValid()) {
        ShowSquare(StartingSquare(image));
        return true;
    }
    const platform::Rect& square = m_selection.Edges();
    // Right and Down grow the square, Left and Up shrink it.
    ShowSquare(resize ? ResizedSquare(square, dx + dy, image)
                      : PlaceSquare(square.left + dx, square.top + dy, square.Width(), image));
    return true;
}

namespace {

constexpr int kWheelNotch = 120;  // the angle of one notch, in eighths of a degree

platform::Point ClientPoint(const QPointF& position) {
    const QPoint point = position.toPoint();
    return platform::Point{point.x(), point.y()};
}

}  // namespace

// Ctrl+wheel zooms, a notch at a time: in at the pointer, or out. The plain wheel scrolls.
void CTessaronView::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        ScrollView::wheelEvent(event);
        return;
    }
    event->accept();
    m_nWheelDelta += event->angleDelta().y();
    const int steps = m_nWheelDelta / kWheelNotch;
    m_nWheelDelta -= steps * kWheelNotch;
    ZoomBySteps(steps, ClientPoint(event->position()));
}

// A pinch zooms a step each time it doubles or halves what it shows.
bool CTessaronView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::NativeGesture) {
        return ScrollView::viewportEvent(event);
    }
    const auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
        m_dPinchScale *= 1.0 + gesture->value();
        int steps = 0;
        for (; m_dPinchScale >= 2.0; m_dPinchScale /= 2.0) {
            ++steps;
        }
        for (; m_dPinchScale <= 0.5; m_dPinchScale *= 2.0) {
            --steps;
        }
        ZoomBySteps(steps, ClientPoint(gesture->position()));
    } else if (gesture->gestureType() == Qt::EndNativeGesture) {
        m_dPinchScale = 1.0;
    }
    event->accept();
    return true;
}

void CTessaronView::ZoomBySteps(int steps, platform::Point client) {
    for (; steps > 0; --steps) {
        ZoomInAt(client);
    }
    for (; steps < 0; ++steps) {
        OnZoomOut();
    }
}

// The square of half the image's side centred on the pointer, pushed as Zoom In pushes.
void CTessaronView::ZoomInAt(platform::Point client) {
    if (!m_document.CanZoomIn()) {
        return;
    }
    const platform::Size image = GetTotalSize();
    const platform::Point scroll = GetScrollPosition();
    const platform::Point point{client.x + scroll.x, client.y + scroll.y};
    m_selection.SetSquare(SquareAround(point, std::min(image.cx, image.cy) / 2, image));
    OnZoomIn();
}

// A square on the screen is inverted away and the new one inverted in, as a drag does; with
// none, a repaint draws the new one.
void CTessaronView::ShowSquare(const platform::Rect& square) {
    if (m_selection.IsValid()) {
        ClientDC dc(*this);
        m_selection.Draw(dc.Surface(), false);
        m_selection.SetSquare(square);
        m_selection.Draw(dc.Surface(), false);
    } else {
        m_selection.SetSquare(square);
        RedrawWindow();
    }
    EnsureVisible(square);
    DescribeImage();
}

// A zoom past the precision of doubles is refused, and the image and selection stay.
void CTessaronView::OnZoomIn() {
    if (IsPastPrecision(m_document.ZoomedRegion(m_selection.Edges(), *this),
                        m_document.GetResolution())) {
        m_services.prompts.ShowMessage(kPastPrecisionMessage,
                                       platform::UserPrompts::Icon::Information,
                                       platform::UserPrompts::Buttons::Ok);
        return;
    }
    m_document.ZoomIn(m_selection.Edges(), *this);
    m_selection.SetEmpty();
    m_document.UpdateAllViews(nullptr);
}

bool CTessaronView::OnUpdateZoomIn() const {
    return m_selection.IsValid() && m_document.CanZoomIn();
}

// The first region has nothing to go back to, so a list of one is left alone.
void CTessaronView::OnZoomOut() {
    if (m_document.GetRegionCount() < 2) {
        return;
    }
    m_document.ZoomOut();
    m_selection.SetEmpty();
    m_document.UpdateAllViews(nullptr);
}

bool CTessaronView::OnUpdateZoomOut() const {
    return m_document.GetRegionCount() > 1;
}

void CTessaronView::OnZoomForward() {
    if (!m_document.CanZoomForward()) {
        return;
    }
    m_document.ZoomForward();
    m_selection.SetEmpty();
    m_document.UpdateAllViews(nullptr);
}

bool CTessaronView::OnUpdateZoomForward() const {
    return m_document.CanZoomForward();
}

// The place the dialog shows, given back unchanged, leaves the document as it is.
void CTessaronView::OnZoomGoTo() {
    CStackItem current;
    m_document.GetCurrentRegion(current);
    CGoToDialog dialog(current, m_document.GetResolution(), window());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const CStackItem& chosen = dialog.Region();
    if (chosen.m_dLeft == current.m_dLeft && chosen.m_dTop == current.m_dTop &&
        chosen.m_dSide == current.m_dSide) {
        return;
    }
    m_document.PushRegion(chosen);
    m_selection.SetEmpty();
    m_document.UpdateAllViews(nullptr);
}

void CTessaronView::OnEditCopy() {
    if (!m_pBitmap) {
        return;
    }
    const int side = m_document.GetResolution();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setImage(platform::ImageCopy(*m_pBitmap, platform::Rect{0, 0, side, side}));
    }
}

bool CTessaronView::OnUpdateEditCopy() const {
    return m_pBitmap != nullptr;
}

// The image fits one page, in print and in preview. The fields are filled in before
// DoPreparePrinting, which receives them and whose answer is returned.
bool CTessaronView::OnPreparePrinting(platform::PrintInfo& info) {
    info.SetMinPage(1);
    info.SetMaxPage(1);
    info.m_nNumPreviewPages = 1;
    // The print queue names the job after the document.
    info.m_pPrinter->setDocName(QString::fromStdString(m_document.GetTitle()));
    return m_printing.DoPreparePrinting(info);
}

// A drag whose square is dropped ends with it: the next move must not square from the
// emptied anchor, a corner the user never chose. Only a new press starts another.
void CTessaronView::EndDrag() {
    m_selection.SetEmpty();
    m_bTracking = false;
}

void CTessaronView::EmptyValidSelectionAndRepaint() {
    if (m_selection.IsValid()) {
        EndDrag();
        RedrawWindow();
        DescribeImage();
    }
}

// The outline goes before the content moves; a call with doScroll false leaves the selection
// alone.
bool CTessaronView::OnScroll(const platform::ScrollBarEvent& event, bool doScroll) {
    if (doScroll) {
        EmptyValidSelectionAndRepaint();
    }
    return ScrollView::OnScroll(event, doScroll);
}

void CTessaronView::OnActivateView(bool activate) {
    ScrollView::OnActivateView(activate);
    EmptyValidSelectionAndRepaint();
}

// A focus change reads the Esc key and drops the answer, so an earlier press no longer counts.
void CTessaronView::OnSetFocus() {
    m_services.keys.QueryEscapeKey();
}

void CTessaronView::OnKillFocus() {
    m_services.keys.QueryEscapeKey();
}
