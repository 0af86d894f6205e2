#pragma once

#include <string>
#include <vector>

namespace platform {

class Archive;

// What a document tells the windows that show it.
class DocumentView {
public:
    // Every change the picture must follow; sender is the view that caused it, or null.
    virtual void OnUpdate(DocumentView* sender) = 0;
    // Sent after New and Open, and when the view is first shown.
    virtual void OnInitialUpdate() { OnUpdate(nullptr); }

protected:
    ~DocumentView() = default;
};

// The base of a document: its modified flag, its file and title, and its views.
class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    virtual ~Document() = default;

    virtual void Serialize(Archive& ar) = 0;
    // Sets the contents back to those of a new document.
    virtual void DeleteContents() {}
    // New: empties the contents, forgets the file and clears the modified flag.
    virtual bool OnNewDocument();

    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    bool IsModified() const { return m_bModified; }

    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path);
    void ClearPathName();
    // The file's name, or "Untitled" while the document has no file.
    const std::string& GetTitle() const { return m_strTitle; }

    void AddView(DocumentView& view);
    void RemoveView(DocumentView& view);
    void UpdateAllViews(DocumentView* sender);
    void SendInitialUpdate();

private:
    bool m_bModified = false;
    std::string m_strPathName;
    std::string m_strTitle = "Untitled";
    std::vector<DocumentView*> m_views;
};

}  // namespace platform
