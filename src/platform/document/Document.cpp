/*
 * Keeps a document's path, title and modified flag, and passes changes on to its views. Views are
 * held as plain pointers, so each must be removed before it is destroyed. They must not be added
 * or removed during a notification, which walks the list itself.
 */
#include "Document.h"

#include <algorithm>
#include <filesystem>

namespace platform {

bool Document::OnNewDocument() {
    DeleteContents();
    ClearPathName();
    SetModifiedFlag(false);
    return true;
}

void Document::SetPathName(const std::string& path) {
    m_strPathName = path;
    m_strTitle = std::filesystem::path(path).filename().string();
}

void Document::ClearPathName() {
    m_strPathName.clear();
    m_strTitle = "Untitled";
}

void Document::AddView(DocumentView& view) {
    m_views.push_back(&view);
}

void Document::RemoveView(DocumentView& view) {
    std::erase(m_views, &view);
}

void Document::UpdateAllViews(DocumentView* sender) {
    for (DocumentView* view : m_views) {
        if (view != sender) {
            view->OnUpdate(sender);
        }
    }
}

void Document::SendInitialUpdate() {
    for (DocumentView* view : m_views) {
        view->OnInitialUpdate();
    }
}

}  // namespace platform
