#pragma once

#include "model/IterationLimit.h"

namespace platform {
class Archive;
}

// The block a document whose iteration choice is not the default carries after its last
// region, 16 bytes: the tag "ITER", the payload's length 8, the limit and the flags (bit 0:
// automatic), each a little-endian 32-bit integer. Readers that know no such block ignore it.
void WriteIterationsExtension(platform::Archive& ar, const IterationChoice& choice);

// The choice from the block at the archive's position; the default (100, not automatic) when
// there is none, or when it is damaged or of a kind this program does not know.
IterationChoice ReadIterationsExtension(platform::Archive& ar);
