#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "render/ColumnEngine.h"
#include "render/EscapeTime.h"
#include "render/Palette.h"
#include "render/Renderer.h"

namespace {

using platform::Bitmap;
using platform::KeyReport;
using platform::Point;
using platform::Rect;
using platform::Size;

constexpr platform::Colour kBlack = platform::MakeColour(0, 0, 0);
constexpr platform::Colour kGrey = platform::MakeColour(128, 128, 128);
constexpr KeyReport kPressed{false, true};

// An Esc key that gives the scripted report for each query in turn, then `later` forever.
class ScriptedKeys : public platform::EscapeKeySource {
public:
    KeyReport QueryEscapeKey() override {
        const std::size_t query = static_cast<std::size_t>(queries++);
        if (failAt && query == static_cast<std::size_t>(*failAt)) {
            throw std::runtime_error("the key cannot be read");
        }
        return query < script.size() ? script[query] : later;
    }
    bool IsMainWindowForeground() const override { return foreground; }

    std::vector<KeyReport> script;
    KeyReport later;
    bool foreground = true;
    int queries = 0;
    std::optional<int> failAt;  // the query that throws, if any
};

// No report for the start and the first `columns` polls, then a press.
ScriptedKeys PressAfterColumns(int columns) {
    ScriptedKeys keys;
    keys.script.assign(static_cast<std::size_t>(columns) + 1, KeyReport{});
    keys.script.push_back(kPressed);
    return keys;
}

bool ColumnsOfColourFrom(const Bitmap& image, int firstColumn, platform::Colour colour) {
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = firstColumn; x < image.Width(); ++x) {
            if (image.GetPixel(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

// The window: records every copy, and whether the window was still untouched right of it. It
// shows its changes at every frameEvery-th question whether a frame is due.
class ScreenSurface : public platform::BitmapSurface {
public:
    using BitmapSurface::BitmapSurface;
    bool IsFrameDue() const override { return ++frameQuestions % frameEvery == 0; }
    void BitBlt(const Rect& dest, const Bitmap& src, Point srcOrigin) override {
        copies.push_back(dest);
        untouchedBeyond.push_back(ColumnsOfColourFrom(Target(), dest.right, background));
        BitmapSurface::BitBlt(dest, src, srcOrigin);
    }

    std::vector<Rect> copies;
    std::vector<bool> untouchedBeyond;
    platform::Colour background = platform::kWhite;  // what the window held before
    int frameEvery = 1;
    mutable int frameQuestions = 0;
};

// A printer page whose whole bitmap is the printable area.
class PageSurface : public platform::BitmapSurface {
public:
    explicit PageSurface(Bitmap& page)
        : BitmapSurface(page), printable{page.Width(), page.Height()} {}
    bool IsPrinting() const override { return true; }
    Size PrintableSize() const override { return printable; }
    void FillSolidRect(const Rect& rect, platform::Colour colour) override {
        ++drawingCalls;
        BitmapSurface::FillSolidRect(rect, colour);
    }
    void StretchBlt(const Rect& dest, const Bitmap& src, const Rect& srcRect) override {
        ++drawingCalls;
        largestSource = std::max(largestSource, srcRect.Width() * srcRect.Height());
        BitmapSurface::StretchBlt(dest, src, srcRect);
    }

    Size printable;
    int drawingCalls = 0;
    int largestSource = 0;  // the most image pixels one call took
};

platform::Colour PixelColour(const CStackItem& region, int size, int u, int v) {
    Palette palette;
    BuildPalette(palette);
    std::int32_t count = 0;
    const double magnitude = MandelbrotIterate(u, v, region.m_dSide / size,
                                               Corner{region.m_dLeft, region.m_dTop}, count);
    return palette[static_cast<std::size_t>(ColorIndexFor(magnitude, count))];
}

// The image as the per-pixel loop colours it, with only the first `columns` columns drawn.
Bitmap ExpectedImage(const CStackItem& region, int size, int columns) {
    Bitmap image(size, size);
    for (int u = 0; u < columns; ++u) {
        for (int v = 0; v < size; ++v) {
            image.SetPixel(u, v, PixelColour(region, size, u, v));
        }
    }
    return image;
}

// A page drawn pixel by pixel as squares of side f + 1 at (u f, v f); at f = 0, a page smaller
// than the image, the image shrunk to the page's shorter side, each page pixel the colour of the
// image pixel under it.
Bitmap ExpectedPage(Size page, const CStackItem& region, int size, int f, int columns) {
    Bitmap bitmap(page.cx, page.cy);
    if (f == 0) {
        const int side = std::min(page.cx, page.cy);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int u = x * size / side;
                if (u < columns) {
                    bitmap.SetPixel(x, y, PixelColour(region, size, u, y * size / side));
                }
            }
        }
        return bitmap;
    }
    platform::BitmapSurface surface(bitmap);
    for (int u = 0; u < columns; ++u) {
        for (int v = 0; v < size; ++v) {
            surface.FillSolidRect(Rect{u * f, v * f, u * f + f + 1, v * f + f + 1},
                                  PixelColour(region, size, u, v));
        }
    }
    return bitmap;
}

bool SameSquare(const Bitmap& a, const Bitmap& b, int side) {
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

class Renderer : public testing::Test {
protected:
    void Draw(const CStackItem& region, int size, platform::DrawSurface& dc, ScriptedKeys& keys) {
        DrawMandelbrot(region, kDefaultIterationLimit, Size{size, size}, cache, dc,
                       RenderServices{keys, engine});
    }

    ColumnEngine engine{3};
    std::unique_ptr<Bitmap> cache;
    CStackItem wholeSet;
};

TEST_F(Renderer, ScreenRenderGrowsFromTheLeftIntoANewCachedImage) {
    const int n = 200;
    Bitmap window(n + 10, n + 10);
    window.FillRect(window.Bounds(), kGrey);
    ScreenSurface screen(window);
    screen.background = kGrey;
    ScriptedKeys keys;
    Draw(wholeSet, n, screen, keys);

    ASSERT_TRUE(cache);
    EXPECT_EQ(*cache, ExpectedImage(wholeSet, n, n));
    EXPECT_TRUE(SameSquare(window, *cache, n));
    EXPECT_EQ(window.GetPixel(n, 0), kGrey);
    ASSERT_EQ(screen.copies.size(), static_cast<std::size_t>(n));
    for (int u = 0; u < n; ++u) {
        EXPECT_EQ(screen.copies[static_cast<std::size_t>(u)], (Rect{u, 0, u + 1, n}));
        EXPECT_TRUE(screen.untouchedBeyond[static_cast<std::size_t>(u)]) << "column " << u;
    }
    // -2 + 0i ends on magnitude 4 exactly: black between white neighbours.
    EXPECT_EQ(cache->GetPixel(0, n / 2), kBlack);
    EXPECT_EQ(cache->GetPixel(0, n / 2 - 1), platform::kWhite);
    EXPECT_EQ(cache->GetPixel(0, n / 2 + 1), platform::kWhite);
}

TEST_F(Renderer, CachedImageIsCopiedAndNothingComputed) {
    const int n = 100;
    cache = std::make_unique<Bitmap>(n, n);
    cache->FillRect(Rect{10, 20, 60, 90}, kGrey);
    const Bitmap before = *cache;
    const Bitmap* const slot = cache.get();
    Bitmap window(n, n);
    window.FillRect(window.Bounds(), kBlack);
    ScreenSurface screen(window);
    ScriptedKeys keys;
    Draw(wholeSet, n, screen, keys);

    EXPECT_EQ(cache.get(), slot);
    EXPECT_EQ(*cache, before);
    EXPECT_EQ(window, before);
    EXPECT_EQ(screen.copies, (std::vector<Rect>{Rect{0, 0, n, n}}));
    EXPECT_EQ(keys.queries, 1) << "no column was polled for";
}

struct EscCase {
    const char* name;
    ScriptedKeys keys;
    int columnsDrawn;
};

TEST_F(Renderer, EscStopsTheScreenRenderOnlyWhenPressedDuringItInTheMainWindow) {
    const int n = 100;
    ScriptedKeys heldDown;
    heldDown.later = KeyReport{true, true};
    ScriptedKeys pressedBefore;
    pressedBefore.script = {kPressed};
    ScriptedKeys otherWindow;
    otherWindow.later = KeyReport{true, true};
    otherWindow.foreground = false;
    const EscCase cases[] = {{"held at the start", heldDown, 0},
                             {"pressed before the start", pressedBefore, n},
                             {"pressed during", PressAfterColumns(10), 10},
                             {"pressed in another window", otherWindow, n}};
    for (EscCase c : cases) {
        SCOPED_TRACE(c.name);
        cache.reset();
        Bitmap window(n, n);
        ScreenSurface screen(window);
        Draw(wholeSet, n, screen, c.keys);
        ASSERT_TRUE(cache);
        EXPECT_EQ(*cache, ExpectedImage(wholeSet, n, c.columnsDrawn));
        EXPECT_EQ(window, *cache);
        EXPECT_EQ(screen.copies.size(), static_cast<std::size_t>(c.columnsDrawn));
    }
}

struct FrameCase {
    int n;
    int frameEvery;
    int columnsDrawn;
    std::vector<Rect> copies;
};

// Columns drawn between two frames reach the window together, as one rectangle, in order.
TEST_F(Renderer, ScreenCopiesGatherTheColumnsDrawnUntilAFrameIsDue) {
    const FrameCase cases[] = {
        {30,
         7,
         30,
         {{0, 0, 7, 30}, {7, 0, 14, 30}, {14, 0, 21, 30}, {21, 0, 28, 30}, {28, 0, 30, 30}}},
        {30, 7, 10, {{0, 0, 7, 30}, {7, 0, 10, 30}}},  // Esc after ten columns
        {30, 1000, 0, {}},                             // Esc before the first
        {30, 1000, 30, {{0, 0, 30, 30}}},              // no frame due before the end
        // Wider than the tiles the image is written in, Esc part-way through one.
        {600, 400, 550, {{0, 0, 400, 600}, {400, 0, 550, 600}}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " columns, a frame every " << c.frameEvery << ", "
                                        << c.columnsDrawn << " drawn");
        cache.reset();
        Bitmap window(c.n, c.n);
        ScreenSurface screen(window);
        screen.frameEvery = c.frameEvery;
        ScriptedKeys keys = PressAfterColumns(c.columnsDrawn);
        Draw(wholeSet, c.n, screen, keys);

        ASSERT_TRUE(cache);
        EXPECT_EQ(*cache, ExpectedImage(wholeSet, c.n, c.columnsDrawn));
        EXPECT_EQ(window, *cache);
        EXPECT_EQ(screen.copies, c.copies);
        EXPECT_EQ(screen.untouchedBeyond, std::vector<bool>(c.copies.size(), true));
    }
}

// A render that fails part-way still shows every column it drew, and keeps no cached image.
TEST_F(Renderer, AFailedScreenRenderShowsExactlyTheColumnsDrawn) {
    const int n = 40;
    Bitmap window(n, n);
    window.FillRect(window.Bounds(), kGrey);
    ScreenSurface screen(window);
    screen.frameEvery = 1000;
    ScriptedKeys keys;
    keys.failAt = 1 + 12;  // the poll before column 12
    EXPECT_THROW(Draw(wholeSet, n, screen, keys), std::runtime_error);

    EXPECT_FALSE(cache);
    Bitmap expected = ExpectedImage(wholeSet, n, 12);
    expected.FillRect(Rect{12, 0, n, n}, kGrey);
    EXPECT_EQ(window, expected);
    EXPECT_EQ(screen.copies, (std::vector<Rect>{Rect{0, 0, 12, n}}));
}

struct PageCase {
    Size printable;
    int factor;
    int columnsDrawn;
};

TEST_F(Renderer, PrintingScalesByTheLargestWholeFactorExactlyAsPixelSquares) {
    const int n = 100;
    CStackItem region;
    region.m_dLeft = -0.99;
    region.m_dTop = -0.99;
    region.m_dSide = 1.0;
    const PageCase cases[] = {
        {{2 * n + 50, 3 * n + 7}, 2, n},   // width limits
        {{5 * n, 3 * n + 99}, 3, n},       // height limits
        {{n - 1, 5 * n}, 0, n},            // too narrow: shrunk to fit
        {{3 * n, n / 3}, 0, n},            // too short: shrunk to fit
        {{2 * n + 50, 3 * n + 7}, 2, 10},  // Esc after ten columns
        {{n / 2, n / 2}, 0, 10},           // shrunk, Esc after ten columns
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.printable.cx << " x " << c.printable.cy << ", "
                                        << c.columnsDrawn << " columns");
        cache = std::make_unique<Bitmap>(n, n);
        const Bitmap cachedBefore = *cache;
        Bitmap page(c.printable.cx, c.printable.cy);
        PageSurface printer(page);
        ScriptedKeys keys = PressAfterColumns(c.columnsDrawn);
        Draw(region, n, printer, keys);

        EXPECT_EQ(page, ExpectedPage(c.printable, region, n, c.factor, c.columnsDrawn));
        if (c.factor > 0) {
            // A printer's driver copies each image it is given: never the whole one at once.
            EXPECT_LE(printer.largestSource, 65 * n);
            EXPECT_LE(printer.drawingCalls, 5);
        }
        EXPECT_EQ(*cache, cachedBefore);
    }
    Bitmap page(n, n);
    PageSurface printer(page);
    ScriptedKeys keys;
    cache.reset();
    Draw(region, n, printer, keys);
    EXPECT_FALSE(cache) << "printing leaves an empty slot empty";
}

}  // namespace
