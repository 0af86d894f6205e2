#pragma once

class QPrinter;

namespace platform {

// What a print job knows while it is prepared: its page range and how it will be shown.
struct PrintInfo {
    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }

    int m_nMinPage = 1;
    int m_nMaxPage = 0xFFFF;
    int m_nNumPreviewPages = 1;  // pages the preview shows side by side
    bool m_bPreview = false;
    bool m_bDirect = false;  // printed on the default printer without the print dialog
    QPrinter* m_pPrinter = nullptr;
};

}  // namespace platform
