/*
 * Encodes a bitmap as PPM, BMP or PNG and passes the bytes to a sink piece by piece, so the
 * encoded file is never held whole in memory. The three encoders share AppendRow, which unpacks
 * one row of pixel words into three bytes a pixel. PNG rows go on through IdatWriter, which
 * deflates them and emits a chunk whenever its buffer fills. A sink that returns false stops the
 * encoding at once, and the encoder returns false too.
 */
#include "ImageEncoders.h"

// Lets zlib take the input as const bytes.
#define ZLIB_CONST
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Lowest byte first, as BMP stores its numbers: 54 in four bytes becomes 36 00 00 00 in
// hexadecimal.
void PutLittle(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Highest byte first, as PNG stores its numbers: a width of 800 becomes 00 00 03 20 in
// hexadecimal.
void PutBig(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Appends one row of the image as three bytes a pixel: red first, or blue first.
void AppendRow(Bytes& out, const platform::Bitmap& image, int y, bool blueFirst) {
    const std::uint32_t* words = image.Row(y);
    // Writing starts behind what the buffer already holds, so the filter byte EncodePng puts there
    // first is kept.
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
    // The 12 bytes beyond the data are the length, the type and the CRC, four each.
    chunk.reserve(data.size() + 12);
    PutBig(chunk, static_cast<std::uint32_t>(data.size()));
    // The array's fifth character is the literal's terminating zero, which does not belong in the
    // file.
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC starts at offset 4 because it leaves out the length field.
    const uLong crc = crc32(0L, chunk.data() + 4, static_cast<uInt>(data.size() + 4));
    PutBig(chunk, static_cast<std::uint32_t>(crc));
    return sink(chunk);
}

// Compresses the rows into IDAT chunks of up to 64 KiB.
class IdatWriter {
public:
    IdatWriter(const ByteSink& sink, int level) : m_sink(sink), m_out(1 << 16) {
        // When this fails, m_ok stays false, so Write skips its loop and reports the failure.
        m_ok = deflateInit(&m_stream, level) == Z_OK;
        m_stream.next_out = m_out.data();
        m_stream.avail_out = static_cast<uInt>(m_out.size());
    }
    ~IdatWriter() { deflateEnd(&m_stream); }
    // zlib's internal state points back to its z_stream, and next_out points into m_out, so a copy
    // could not work.
    IdatWriter(const IdatWriter&) = delete;
    IdatWriter& operator=(const IdatWriter&) = delete;

    // The last call ends the stream and hands over what is still buffered.
    bool Write(std::span<const std::uint8_t> input, bool last) {
        m_stream.next_in = input.data();
        m_stream.avail_in = static_cast<uInt>(input.size());
        int status = Z_OK;
        // Without last, the loop ends once the input is consumed, though its output may still wait
        // inside zlib. With last, it goes on with no input left until zlib reports the end of the
        // stream.
        while (m_ok && (m_stream.avail_in > 0 || (last && status != Z_STREAM_END))) {
            status = deflate(&m_stream, last ? Z_FINISH : Z_NO_FLUSH);
            m_ok = status == Z_OK || status == Z_STREAM_END;
            // A full buffer is emptied before the next deflate call, which needs room to make
            // progress. At the end of the stream a partly filled one goes out as well.
            if (m_ok && (m_stream.avail_out == 0 || status == Z_STREAM_END)) {
                m_ok = HandOver();
            }
        }
        return m_ok;
    }

private:
    bool HandOver() {
        // Must be computed before avail_out is reset below. For 65536 bytes with 65000 still free,
        // 536 were produced.
        const std::size_t produced = m_out.size() - m_stream.avail_out;
        m_stream.next_out = m_out.data();
        m_stream.avail_out = static_cast<uInt>(m_out.size());
        // With nothing produced, no empty chunk is written and the call counts as a success.
        return produced == 0 || PutChunk(m_sink, "IDAT", std::span(m_out).first(produced));
    }

    const ByteSink& m_sink;
    Bytes m_out;
    z_stream m_stream{};
    bool m_ok = false;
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
        // Clearing keeps the capacity, so rows after the first need no new allocation.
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
    // Rounds up to a multiple of four: a width of 5 gives 15 bytes, 15 + 3 = 18, and clearing the
    // two low bits leaves 16.
    const std::uint32_t rowBytes = (Dimension(image.Width()) * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * Dimension(image.Height());
    Bytes out{'B', 'M'};
    // The 54 bytes before the pixels are the 14-byte file header and the 40-byte information
    // header; their fields must be written in exactly this order.
    PutLittle(out, 54 + pixelBytes, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 54, 4);
    PutLittle(out, 40, 4);
    PutLittle(out, Dimension(image.Width()), 4);
    // A positive height tells readers that the bottom row comes first, which the loop below relies
    // on.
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
        // Fills the row up to rowBytes with zeros, one byte for a width of 5.
        out.resize(rowBytes, 0);
        if (!sink(out)) {
            return false;
        }
    }
    return true;
}

bool EncodePng(const platform::Bitmap& image, const ByteSink& sink, int level) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig(header, Dimension(image.Width()));
    PutBig(header, Dimension(image.Height()));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    if (!sink(kSignature) || !PutChunk(sink, "IHDR", header)) {
        return false;
    }
    IdatWriter idat(sink, level);
    Bytes row;
    for (int y = 0; y < image.Height(); ++y) {
        // Every PNG row starts with its filter type; 0 means the bytes follow unfiltered.
        row.assign(1, 0);
        AppendRow(row, image, y, false);
        if (!idat.Write(row, false)) {
            return false;
        }
    }
    // The stream must be finished first, since its last IDAT chunk has to come before IEND.
    return idat.Write({}, true) && PutChunk(sink, "IEND", {});
}
