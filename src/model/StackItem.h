#pragma once

namespace platform {
class Archive;
}

// One square region of the complex plane. The imaginary part grows downwards.
class CStackItem {
public:
    CStackItem() = default;

    // Writes or reads the 24-byte record: the three doubles, little-endian, byte by byte.
    void Serialize(platform::Archive& ar);

    double m_dLeft = -2.0;  // real part at the image's left edge
    double m_dTop = -1.25;  // imaginary part at the image's top row
    double m_dSide = 2.5;   // side of the square in the plane
};
