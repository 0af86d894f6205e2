#include "ImageEncoders.h"

// Lets zlib take the input as const bytes.
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutLittle(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void PutBig(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Appends one row of the image as three bytes a pixel: red first, or blue first.
void AppendRow(Bytes& out, const platform::Bitmap& image, int y, bool blueFirst) {
    const std::uint32_t* words = image.Row(y);
    const std::size_t start = out.size();
    out.resize(start + 3 * static_cast<std::size_t>(image.Width()));
    std::uint8_t* bytes = out.data() + start;
    for (int x = 0; x < image.Width(); ++x, bytes += 3) {
        const platform::Colour c = platform::FromPixelWord(words[x]);
        bytes[0] = blueFirst ? platform::BlueOf(c) : platform::RedOf(c);
        bytes[1] = platform::GreenOf(c);
        bytes[2] = blueFirst ? platform::RedOf(c) : platform::BlueOf(c);
    }
}

std::uint32_t Dimension(int value) {
    return static_cast<std::uint32_t>(value);
}

// A PNG chunk: length, type, data and the CRC of type and data.
bool PutChunk(const ByteSink& sink, const char (&type)[5], std::span<const std::uint8_t> data) {
    Bytes chunk;
    chunk.reserve(data.size() + 12);
    PutBig(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, chunk.data() + 4, static_cast<uInt>(data.size() + 4));
    PutBig(chunk, static_cast<std::uint32_t>(crc));
    return sink(chunk);
}

// Gathers the zlib stream into IDAT chunks of up to 64 KiB.
class IdatWriter {
public:
    explicit IdatWriter(const ByteSink& sink) : m_sink(sink) { m_chunk.reserve(kChunk); }

    bool Write(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            const std::size_t take = std::min(bytes.size(), kChunk - m_chunk.size());
            m_chunk.insert(m_chunk.end(), bytes.begin(), bytes.begin() + static_cast<long>(take));
            bytes = bytes.subspan(take);
            if (m_chunk.size() == kChunk && !Flush()) {
                return false;
            }
        }
        return true;
    }

    bool Flush() {
        const bool ok = m_chunk.empty() || PutChunk(m_sink, "IDAT", m_chunk);
        m_chunk.clear();
        return ok;
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;
    const ByteSink& m_sink;
    Bytes m_chunk;
};

// The PNG rows from first to end, each a filter byte (none) and the pixels red first.
void AppendPngRows(Bytes& out, const platform::Bitmap& image, int first, int end) {
    for (int y = first; y < end; ++y) {
        out.push_back(0);
        AppendRow(out, image, y, false);
    }
}

// One band of rows compressed on its own: raw deflate blocks that end on a byte boundary (the
// last band's with the final block), primed with the 32 KiB of rows before the band, so that
// the bands joined make one deflate stream of nearly the size one stream would have.
struct CompressedBand {
    Bytes data;
    uLong adler = 0;  // of the band's rows
    std::size_t rawBytes = 0;
    bool ok = false;
};

class BandCompressor {
public:
    explicit BandCompressor(int level) {
        m_ok = deflateInit2(&m_stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~BandCompressor() { deflateEnd(&m_stream); }
    BandCompressor(const BandCompressor&) = delete;
    BandCompressor& operator=(const BandCompressor&) = delete;

    CompressedBand Compress(const platform::Bitmap& image, int first, int end) {
        CompressedBand band;
        if (!m_ok || deflateReset(&m_stream) != Z_OK) {
            return band;
        }
        m_rows.clear();
        AppendPngRows(m_rows, image, std::max(0, first - PrimingRows(image)), first);
        if (!m_rows.empty()) {
            const std::size_t keep = std::min<std::size_t>(m_rows.size(), kWindow);
            if (deflateSetDictionary(&m_stream, m_rows.data() + m_rows.size() - keep,
                                     static_cast<uInt>(keep)) != Z_OK) {
                return band;
            }
        }
        m_rows.clear();
        AppendPngRows(m_rows, image, first, end);
        band.rawBytes = m_rows.size();
        band.adler = adler32(1L, m_rows.data(), static_cast<uInt>(m_rows.size()));
        band.ok = Deflate(band.data, end == image.Height() ? Z_FINISH : Z_SYNC_FLUSH);
        return band;
    }

private:
    static constexpr std::size_t kWindow = 32768;

    // The rows whose bytes fill the window before a band.
    static int PrimingRows(const platform::Bitmap& image) {
        const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(image.Width());
        return static_cast<int>((kWindow + rowBytes - 1) / rowBytes);
    }

    bool Deflate(Bytes& out, int flush) {
        m_stream.next_in = m_rows.data();
        m_stream.avail_in = static_cast<uInt>(m_rows.size());
        out.resize(deflateBound(&m_stream, static_cast<uLong>(m_rows.size())) + 16);
        m_stream.next_out = out.data();
        m_stream.avail_out = static_cast<uInt>(out.size());
        const int status = deflate(&m_stream, flush);
        const bool done =
            flush == Z_FINISH ? status == Z_STREAM_END : status == Z_OK && m_stream.avail_in == 0;
        out.resize(out.size() - m_stream.avail_out);
        return done;
    }

    z_stream m_stream{};
    Bytes m_rows;
    bool m_ok = false;
};

// The two bytes before a zlib stream: deflate with a 32 KiB window, and the level as zlib
// would note it.
Bytes ZlibHeader(int level) {
    const int effective = level < 0 ? 6 : level;
    const unsigned levelFlags = effective < 2 ? 0 : effective < 6 ? 1 : effective == 6 ? 2 : 3;
    unsigned header = (0x78u << 8) | (levelFlags << 6);
    header += 31 - header % 31;
    return {static_cast<std::uint8_t>(header >> 8), static_cast<std::uint8_t>(header)};
}

// Compresses the image's rows in bands, on the threads that help too, and hands the zlib stream
// to the IDAT chunks band by band, in order; each band's output is dropped once written.
class ParallelDeflate {
public:
    ParallelDeflate(const platform::Bitmap& image, int level)
        : m_image(image), m_level(level), m_bands(BandCount(image)), m_done(m_bands.size()) {}

    // Compresses bands nobody has taken until there are none left or the writing has ended.
    void Help() {
        if (m_next.load() >= m_bands.size()) {
            return;  // came too late: no compressor to make
        }
        BandCompressor compressor(m_level);
        while (!m_stop.load() && CompressNext(compressor)) {
        }
    }

    // Writes every band, compressing those nobody has taken rather than wait; then the helpers
    // stop, also where it fails.
    bool WriteTo(IdatWriter& idat) {
        struct Stopping {
            std::atomic<bool>& stop;
            ~Stopping() { stop.store(true); }
        } stopping{m_stop};
        BandCompressor compressor(m_level);
        uLong adler = 1L;
        bool ok = idat.Write(ZlibHeader(m_level));
        for (std::size_t band = 0; ok && band < m_bands.size(); ++band) {
            // Compresses bands nobody has taken rather than wait.
            while (m_done[band].load(std::memory_order_acquire) == 0) {
                if (!CompressNext(compressor)) {
                    m_done[band].wait(0, std::memory_order_acquire);
                }
            }
            CompressedBand& result = m_bands[band];
            ok = result.ok && idat.Write(result.data);
            adler = adler32_combine(adler, result.adler, static_cast<z_off_t>(result.rawBytes));
            result = CompressedBand{};
        }
        Bytes trailer;
        PutBig(trailer, static_cast<std::uint32_t>(adler));
        return ok && idat.Write(trailer) && idat.Flush();
    }

private:
    // Bands of about 256 KiB of rows: enough of them to share among the threads, each large
    // enough that the joins cost less than the dictionaries gain (47 bands of a 2000 x 2000
    // image make a smaller stream than one deflate of it).
    static std::size_t BandCount(const platform::Bitmap& image) {
        const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(image.Width());
        const std::size_t rowsPerBand = std::max<std::size_t>(1, (256 << 10) / rowBytes);
        const auto rows = static_cast<std::size_t>(std::max(image.Height(), 1));
        return (rows + rowsPerBand - 1) / rowsPerBand;
    }

    std::pair<int, int> RowsOf(std::size_t band) const {
        const auto count = static_cast<long long>(m_bands.size());
        const auto rows = static_cast<long long>(m_image.Height());
        const auto b = static_cast<long long>(band);
        return {static_cast<int>(rows * b / count), static_cast<int>(rows * (b + 1) / count)};
    }

    bool CompressNext(BandCompressor& compressor) {
        const std::size_t band = m_next.fetch_add(1);
        if (band >= m_bands.size()) {
            return false;
        }
        const auto [first, end] = RowsOf(band);
        try {
            m_bands[band] = compressor.Compress(m_image, first, end);
        } catch (...) {  // out of memory: the band fails, and so the image
            m_bands[band] = CompressedBand{};
        }
        m_done[band].store(1, std::memory_order_release);
        m_done[band].notify_one();
        return true;
    }

    const platform::Bitmap& m_image;
    int m_level;
    std::vector<CompressedBand> m_bands;
    std::vector<std::atomic<int>> m_done;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stop{false};
};

}  // namespace

bool EncodePpm(const platform::Bitmap& image, const ByteSink& sink) {
    const std::string header =
        "P6\n" + std::to_string(image.Width()) + " " + std::to_string(image.Height()) + "\n255\n";
    if (!sink(std::span(reinterpret_cast<const std::uint8_t*>(header.data()), header.size()))) {
        return false;
    }
    Bytes row;
    for (int y = 0; y < image.Height(); ++y) {
        row.clear();
        AppendRow(row, image, y, false);
        if (!sink(row)) {
            return false;
        }
    }
    return true;
}

// Bottom row first, each row padded to a multiple of four bytes.
bool EncodeBmp(const platform::Bitmap& image, const ByteSink& sink) {
    const std::uint32_t rowBytes = (Dimension(image.Width()) * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * Dimension(image.Height());
    Bytes out{'B', 'M'};
    PutLittle(out, 54 + pixelBytes, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 54, 4);
    PutLittle(out, 40, 4);
    PutLittle(out, Dimension(image.Width()), 4);
    PutLittle(out, Dimension(image.Height()), 4);
    PutLittle(out, 1, 2);
    PutLittle(out, 24, 2);
    PutLittle(out, 0, 4);  // no compression
    PutLittle(out, pixelBytes, 4);
    PutLittle(out, 2835, 4);  // 72 dots per inch, in dots per metre
    PutLittle(out, 2835, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 0, 4);
    if (!sink(out)) {
        return false;
    }
    for (int y = image.Height() - 1; y >= 0; --y) {
        out.clear();
        AppendRow(out, image, y, true);
        out.resize(rowBytes, 0);
        if (!sink(out)) {
            return false;
        }
    }
    return true;
}

bool EncodePng(const platform::Bitmap& image, const ByteSink& sink, int level,
               const WorkSharing& share) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig(header, Dimension(image.Width()));
    PutBig(header, Dimension(image.Height()));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    if (!sink(kSignature) || !PutChunk(sink, "IHDR", header)) {
        return false;
    }
    IdatWriter idat(sink);
    ParallelDeflate deflate(image, level);
    bool written = false;
    const std::function<void()> write = [&] { written = deflate.WriteTo(idat); };
    if (share) {
        share([&deflate] { deflate.Help(); }, write);
    } else {
        write();
    }
    return written && PutChunk(sink, "IEND", {});
}
