#pragma once

#include "platform/keys/EscapePressLatch.h"
#include "platform/keys/MainWindowEscapeKeySource.h"

namespace platform {

// The Esc key as any Qt platform reports it: presses from the key events Qt has delivered, and
// the main window in front while Qt sees it active. Whether the key is down now is not known.
class QtEscapeKeySource final : public MainWindowEscapeKeySource {
public:
    using MainWindowEscapeKeySource::MainWindowEscapeKeySource;

    KeyReport QueryEscapeKey() override;

private:
    EscapePressLatch m_latch;
};

}  // namespace platform
