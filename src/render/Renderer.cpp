#include "Renderer.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "ColumnEngine.h"
#include "Palette.h"

namespace {

ColumnGrid GridOf(const CStackItem& region, platform::Size imageSize) {
    ColumnGrid grid;
    grid.corner = Corner{region.m_dLeft, region.m_dTop};
    grid.step = region.m_dSide / static_cast<double>(imageSize.cx);
    grid.columns = imageSize.cx;
    grid.rows = imageSize.cy;
    return grid;
}

// The columns taken from the engine on their way into the image and onto the screen. They
// are written row by row, a tile of columns at a time, and copied to the screen together, as
// one rectangle, once the screen would show them.
class ColumnBatch {
public:
    ColumnBatch(platform::Bitmap& image, const Palette& palette, int columns) : m_image(image) {
        std::transform(palette.begin(), palette.end(), m_words.begin(), platform::ToPixelWord);
        m_columns.reserve(static_cast<std::size_t>(columns));
    }

    // A full tile goes into the image at once, while the engine's helpers are still computing;
    // it reaches the screen with the next Show.
    void Add(std::span<const std::uint16_t> column) {
        m_columns.push_back(column.data());
        if (Taken() % kTile == 0) {
            Write();
        }
    }

    // Writes every column taken into the image and copies those not yet shown onto
    // columnCopies, if any.
    void Show(platform::DrawSurface* columnCopies) {
        Write();
        const int end = Taken();
        if (columnCopies != nullptr && end > m_nShown) {
            columnCopies->BitBlt(platform::Rect{m_nShown, 0, end, m_image.Height()}, m_image,
                                 platform::Point{m_nShown, 0});
        }
        m_nShown = end;
    }

private:
    // Up to 256 columns at a time, row after row: the stores run along each row, and the
    // column indices they read stay in the first-level cache from one row to the next.
    static constexpr int kTile = 256;

    int Taken() const { return static_cast<int>(m_columns.size()); }

    void Write() {
        const int end = Taken();
        const int rows = m_image.Height();
        for (int left = m_nWritten; left < end;) {
            const int right = std::min(end, (left / kTile + 1) * kTile);
            for (int row = 0; row < rows; ++row) {
                std::uint32_t* out = m_image.Row(row);
                for (int u = left; u < right; ++u) {
                    out[u] = m_words[m_columns[static_cast<std::size_t>(u)][row]];
                }
            }
            left = right;
        }
        m_nWritten = end;
    }

    platform::Bitmap& m_image;
    std::array<std::uint32_t, std::tuple_size_v<Palette>> m_words{};  // as the image stores them
    std::vector<const std::uint16_t*> m_columns;                      // every column taken
    int m_nWritten = 0;
    int m_nShown = 0;
};

// Computes the columns from the left into image, polling Esc before each, and copies the
// finished columns onto columnCopies, when there is one, whenever a frame is due there.
// Returns how many columns were drawn; a failure still leaves every drawn column in place.
int RenderColumns(const ColumnGrid& grid, platform::Bitmap& image, const Palette& palette,
                  RenderServices services, platform::DrawSurface* columnCopies) {
    ColumnEngine::Job job = services.engine.Start(grid);
    ColumnBatch batch(image, palette, grid.columns);
    int drawn = 0;
    try {
        while (drawn < grid.columns && !UserPressedEscape(services.keys)) {
            batch.Add(job.NextColumn());
            ++drawn;
            if (columnCopies != nullptr && columnCopies->IsFrameDue()) {
                batch.Show(columnCopies);
            }
        }
    } catch (...) {
        try {
            batch.Show(columnCopies);
        } catch (...) {  // the first failure is the one to report
        }
        throw;
    }
    batch.Show(columnCopies);
    return drawn;
}

void RenderToScreen(const ColumnGrid& grid, std::unique_ptr<platform::Bitmap>& cachedImage,
                    platform::DrawSurface& dc, const Palette& palette, RenderServices services) {
    // Should the bitmap fail to come into being, the slot stays empty. Only columns drawn are
    // ever copied from it, so it is whitened only where Esc leaves columns undrawn.
    cachedImage.reset();
    cachedImage = std::make_unique<platform::Bitmap>(grid.columns, grid.columns,
                                                     platform::Bitmap::Unfilled{});
    try {
        const int drawn = RenderColumns(grid, *cachedImage, palette, services, &dc);
        cachedImage->FillRect(platform::Rect{drawn, 0, grid.columns, grid.columns},
                              platform::kWhite);
    } catch (...) {
        // A render that could not run leaves no blank image behind to pass for the picture.
        cachedImage.reset();
        throw;
    }
}

// Each image pixel (u, v) covers the square of side f + 1 at (u f, v f), later squares
// overlapping earlier ones by one unit: that is the image scaled by f, with its last drawn
// column and last row repeated one unit further.
void DrawScaled(platform::DrawSurface& dc, const platform::Bitmap& image, int columns, int f) {
    const int rows = image.Height();
    if (columns == 0 || rows == 0) {
        return;
    }
    const int width = columns * f;
    const int height = rows * f;
    dc.StretchBlt({0, 0, width, height}, image, {0, 0, columns, rows});
    dc.StretchBlt({width, 0, width + 1, height}, image, {columns - 1, 0, columns, rows});
    dc.StretchBlt({0, height, width, height + 1}, image, {0, rows - 1, columns, rows});
    dc.StretchBlt({width, height, width + 1, height + 1}, image,
                  {columns - 1, rows - 1, columns, rows});
}

// A page smaller than the image gets the image at the largest size that fits, one image pixel
// for each page pixel, so pixels stay sharp; columns Esc left undrawn are white, as paper is.
void DrawShrunk(platform::DrawSurface& dc, const platform::Bitmap& image, int side) {
    const auto height = static_cast<long long>(side) * image.Height() / image.Width();
    if (side > 0 && height > 0) {
        dc.StretchBlt({0, 0, side, static_cast<int>(height)}, image, image.Bounds());
    }
}

void RenderToPage(const ColumnGrid& grid, platform::DrawSurface& dc, const Palette& palette,
                  RenderServices services) {
    const platform::Size printable = dc.PrintableSize();
    const int factor = std::min(printable.cx / grid.columns, printable.cy / grid.columns);
    platform::Bitmap image(grid.columns, grid.rows);
    const int drawn = RenderColumns(grid, image, palette, services, nullptr);
    if (factor > 0) {
        DrawScaled(dc, image, drawn, factor);
    } else {
        DrawShrunk(dc, image, std::min(printable.cx, printable.cy));
    }
}

}  // namespace

bool UserPressedEscape(platform::EscapeKeySource& keys) {
    const platform::KeyReport report = keys.QueryEscapeKey();
    if (!report.downNow && !report.pressedSinceLastQuery) {
        return false;
    }
    return keys.IsMainWindowForeground();
}

void DrawMandelbrot(const CStackItem& region, platform::Size imageSize,
                    std::unique_ptr<platform::Bitmap>& cachedImage, platform::DrawSurface& dc,
                    RenderServices services) {
    // Only a key still held, or a press from now on, may stop this render.
    services.keys.QueryEscapeKey();
    const bool printing = dc.IsPrinting();
    Palette palette;
    BuildPalette(palette);
    if (cachedImage && !printing) {
        DrawCachedImage(*cachedImage, imageSize.cx, dc);
        return;
    }
    if (imageSize.cx < 1 || imageSize.cy < 1) {
        return;  // an empty image has nothing to draw
    }
    const ColumnGrid grid = GridOf(region, imageSize);
    if (printing) {
        RenderToPage(grid, dc, palette, services);
    } else {
        RenderToScreen(grid, cachedImage, dc, palette, services);
    }
}

void DrawCachedImage(const platform::Bitmap& image, int width, platform::DrawSurface& dc) {
    dc.BitBlt(platform::Rect{0, 0, width, width}, image, platform::Point{0, 0});
}
