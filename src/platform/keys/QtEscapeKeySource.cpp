/*
 * Answers a query from the press latch alone, with the key reported as not held.
 */
#include "platform/keys/QtEscapeKeySource.h"

namespace platform {

KeyReport QtEscapeKeySource::QueryEscapeKey() {
    return {false, m_latch.Take()};
}

}  // namespace platform
