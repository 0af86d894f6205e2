#include "Renderer.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "ColumnEngine.h"
#include "Palette.h"
#include "platform/drawing/LargePages.h"

namespace {

ColumnGrid GridOf(const CStackItem& region, platform::Size imageSize, std::int32_t iterations) {
    ColumnGrid grid;
    grid.corner = Corner{region.m_dLeft, region.m_dTop};
    grid.step = region.m_dSide / static_cast<double>(imageSize.cx);
    grid.columns = imageSize.cx;
    grid.rows = imageSize.cy;
    grid.iterations = iterations;
    return grid;
}

// The palette's colours as an image stores its pixels.
using PixelWords = std::array<std::uint32_t, std::tuple_size_v<Palette>>;

PixelWords WordsOf(const Palette& palette) {
    PixelWords words{};
    std::transform(palette.begin(), palette.end(), words.begin(), platform::ToPixelWord);
    return words;
}

// Colours a part of the columns' escape times into image, the part's top-left pixel at `at`.
// Row after row: the stores run along each row, and the column indices they read stay in the
// first-level cache from one row to the next.
void WritePart(std::span<const std::uint16_t* const> columns, const PixelWords& words,
               const platform::Rect& part, platform::Bitmap& image, platform::Point at) {
    for (int row = part.top; row < part.bottom; ++row) {
        std::uint32_t* out = image.Row(row - part.top + at.y) + at.x;
        for (int u = part.left; u < part.right; ++u) {
            out[u - part.left] = words[columns[static_cast<std::size_t>(u)][row]];
        }
    }
}

// The columns taken from the engine on their way into the image and onto the screen. They
// are written row by row, a tile of columns at a time, and copied to the screen together, as
// one rectangle, once the screen would show them.
class ColumnBatch {
public:
    ColumnBatch(platform::Bitmap& image, const Palette& palette, int columns)
        : m_image(image), m_words(WordsOf(palette)) {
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
    // Up to 256 columns at a time, so that their indices stay in the first-level cache.
    static constexpr int kTile = 256;

    int Taken() const { return static_cast<int>(m_columns.size()); }

    void Write() {
        const int end = Taken();
        const int rows = m_image.Height();
        for (int left = m_nWritten; left < end;) {
            const int right = std::min(end, (left / kTile + 1) * kTile);
            WritePart(m_columns, m_words, {left, 0, right, rows}, m_image, {left, 0});
            left = right;
        }
        m_nWritten = end;
    }

    platform::Bitmap& m_image;
    PixelWords m_words;
    std::vector<const std::uint16_t*> m_columns;  // every column taken
    int m_nWritten = 0;
    int m_nShown = 0;
};

// What comes before each column: the services are told, and Esc is polled; true to stop.
bool StopBeforeColumn(const RenderServices& services) {
    if (services.beforeColumn) {
        services.beforeColumn();
    }
    return UserPressedEscape(services.keys);
}

// Computes the columns from the left into image, polling Esc before each, and copies the
// finished columns onto columnCopies, when there is one, whenever a frame is due there.
// Returns how many columns were drawn; a failure still leaves every drawn column in place.
int RenderColumns(const ColumnGrid& grid, platform::Bitmap& image, const Palette& palette,
                  RenderServices services, platform::DrawSurface* columnCopies) {
    ColumnEngine::Job job = services.engine.Start(grid);
    ColumnBatch batch(image, palette, grid.columns);
    int drawn = 0;
    try {
        while (drawn < grid.columns && !StopBeforeColumn(services)) {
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

int RenderToScreen(const ColumnGrid& grid, std::unique_ptr<platform::Bitmap>& cachedImage,
                   platform::DrawSurface& dc, const Palette& palette, RenderServices services) {
    // Should the bitmap fail to come into being, the slot stays empty. Only columns drawn are
    // ever copied from it, so it is whitened only where Esc leaves columns undrawn.
    cachedImage.reset();
    services.engine.AwaitPreparation();  // which may be readying the image's memory
    cachedImage = std::make_unique<platform::Bitmap>(grid.columns, grid.columns,
                                                     platform::Bitmap::Unfilled{});
    try {
        const int drawn = RenderColumns(grid, *cachedImage, palette, services, &dc);
        cachedImage->FillRect(platform::Rect{drawn, 0, grid.columns, grid.columns},
                              platform::kWhite);
        return drawn;
    } catch (...) {
        // A render that could not run leaves no blank image behind to pass for the picture.
        cachedImage.reset();
        throw;
    }
}

// Rows of the image drawn onto a page at a time: a printer's driver copies every image it is
// given, so it never holds more than a band of this one. A preview takes the image whole: it
// shows the page scaled down, where bands side by side leave lines of paper between them.
constexpr int kPageBandRows = 64;

// The drawn columns scaled by f: each image pixel (u, v) covers the square of side f + 1 at
// (u f, v f), later squares overlapping earlier ones by one unit, so the last drawn column and
// the last row are repeated one unit further. The image goes onto the page in bands of rows,
// each coloured from the engine's columns as it goes, so that no whole copy of it comes into
// being; each band reaches one row into the next, drawn again there alike, so that no seam
// opens between bands.
void DrawScaled(platform::DrawSurface& dc, std::span<const std::uint16_t* const> columns, int rows,
                const PixelWords& words, int f) {
    const int drawn = static_cast<int>(columns.size());
    if (drawn == 0 || rows == 0) {
        return;
    }
    const int width = drawn * f;
    const int height = rows * f;
    const int bandRows = dc.IsPreview() ? rows : kPageBandRows;
    for (int top = 0;; top += bandRows) {
        const int bottom = std::min(rows, top + bandRows + 1);
        platform::Bitmap band(drawn, bottom - top, platform::Bitmap::Unfilled{});
        WritePart(columns, words, {0, top, drawn, bottom}, band, {0, 0});
        dc.StretchBlt({0, top * f, width, bottom * f}, band, band.Bounds());
        if (bottom == rows) {
            dc.StretchBlt({0, height, width, height + 1}, band,
                          {0, bottom - top - 1, drawn, bottom - top});
            break;
        }
    }
    platform::Bitmap last(1, rows, platform::Bitmap::Unfilled{});
    WritePart(columns, words, {drawn - 1, 0, drawn, rows}, last, {0, 0});
    dc.StretchBlt({width, 0, width + 1, height}, last, last.Bounds());
    dc.StretchBlt({width, height, width + 1, height + 1}, last, {0, rows - 1, 1, rows});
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
    if (factor == 0) {
        platform::Bitmap image(grid.columns, grid.rows);
        RenderColumns(grid, image, palette, services, nullptr);
        DrawShrunk(dc, image, std::min(printable.cx, printable.cy));
        return;
    }
    // The engine's columns stay in place until the job ends, so the page is coloured from them.
    ColumnEngine::Job job = services.engine.Start(grid);
    std::vector<const std::uint16_t*> columns;
    columns.reserve(static_cast<std::size_t>(grid.columns));
    while (static_cast<int>(columns.size()) < grid.columns && !StopBeforeColumn(services)) {
        columns.push_back(job.NextColumn().data());
    }
    DrawScaled(dc, columns, grid.rows, WordsOf(palette), factor);
}

}  // namespace

bool UserPressedEscape(platform::EscapeKeySource& keys) {
    const platform::KeyReport report = keys.QueryEscapeKey();
    if (!report.downNow && !report.pressedSinceLastQuery) {
        return false;
    }
    return keys.IsMainWindowForeground();
}

std::optional<int> DrawMandelbrot(const CStackItem& region, std::int32_t iterations,
                                  platform::Size imageSize,
                                  std::unique_ptr<platform::Bitmap>& cachedImage,
                                  platform::DrawSurface& dc, RenderServices services) {
    // Only a key still held, or a press from now on, may stop this render.
    services.keys.QueryEscapeKey();
    const bool printing = dc.IsPrinting();
    Palette palette;
    BuildPalette(palette);
    if (cachedImage && !printing) {
        DrawCachedImage(*cachedImage, imageSize.cx, dc);
        return std::nullopt;
    }
    if (imageSize.cx < 1 || imageSize.cy < 1) {
        return std::nullopt;  // an empty image has nothing to draw
    }
    const ColumnGrid grid = GridOf(region, imageSize, iterations);
    if (printing) {
        RenderToPage(grid, dc, palette, services);
        return std::nullopt;
    }
    return RenderToScreen(grid, cachedImage, dc, palette, services);
}

void PrepareToDraw(platform::Size imageSize, ColumnEngine& engine) {
    if (imageSize.cx < 1 || imageSize.cy < 1) {
        return;
    }
    // The cached image is square, as wide as the image (RenderToScreen).
    const auto side = static_cast<std::size_t>(imageSize.cx);
    engine.Prepare(imageSize.cx, imageSize.cy,
                   [side] { platform::PrepareLarge(side * side * sizeof(std::uint32_t)); });
}

void DrawCachedImage(const platform::Bitmap& image, int width, platform::DrawSurface& dc) {
    dc.BitBlt(platform::Rect{0, 0, width, width}, image, platform::Point{0, 0});
}
