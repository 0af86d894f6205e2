#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "model/StackItem.h"

class QLineEdit;

// Zoom > Go To's dialog: the current region's centre and side, exactly, to copy out or to type
// another place in. OK closes only for a place that can be drawn; the region is then Region().
class CGoToDialog final : public QDialog {
    Q_OBJECT

public:
    CGoToDialog(const CStackItem& current, std::int32_t resolution, QWidget* parent = nullptr);

    void OnOK();
    const CStackItem& Region() const { return m_region; }

private:
    CStackItem m_region;
    std::int32_t m_nResolution;
    std::array<QLineEdit*, 3> m_edits{};  // the real part, the imaginary part and the side
};
