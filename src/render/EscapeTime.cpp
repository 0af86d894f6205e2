#include "EscapeTime.h"

double MandelbrotIterate(std::int32_t column, std::int32_t row, double step, const Corner& corner,
                         std::int32_t& count, std::int32_t limit) {
    count = 0;
    const double cr = static_cast<double>(column) * step + corner.left;
    const double ci = static_cast<double>(row) * step + corner.top;
    double x = 0.0;
    double y = 0.0;
    while (true) {
        // Every operation rounds on its own: the order below fixes each pixel.
        const double nextY = (x + x) * y + ci;
        const double nextX = (x * x - y * y) + cr;
        x = nextX;
        y = nextY;
        const double magnitude = x * x + y * y;
        if (magnitude >= 4.0) {
            return magnitude;
        }
        if (++count == limit) {
            return magnitude;
        }
    }
}

std::int32_t ColorIndexFor(double magnitude, std::int32_t count, std::int32_t limit) {
    // A magnitude of exactly 4 did not escape far enough: such points stay black.
    if (!(magnitude > 4.0) || count >= limit) {
        return 0;
    }
    const std::int32_t inRamp = count % kDefaultIterationLimit;
    const double scaled = static_cast<double>(kDefaultIterationLimit - inRamp) * 0.01 * -511.0;
    const std::int32_t index = 1 - static_cast<std::int32_t>(scaled);
    return (index < 0 || index > 511) ? 511 : index;
}
