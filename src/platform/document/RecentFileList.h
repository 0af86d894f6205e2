#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class Profile;

// The most recently used documents, most recent first, kept in the profile's section
// "Recent File List" as File1, File2, ...
class RecentFileList {
public:
    explicit RecentFileList(std::size_t size, std::size_t maxDisplayLength = 30)
        : m_nSize(size), m_nMaxDisplayLength(maxDisplayLength) {}

    // Entries longer than the system's longest path are left out.
    void ReadList(Profile& profile);
    // Clears the section, then writes the entries there are.
    void WriteList(Profile& profile) const;

    // Puts the document at the top, removing it from further down and the oldest beyond size.
    void Add(const std::string& path);
    // Takes the document out of the list, wherever it stands by then.
    void Remove(const std::string& path);

    std::size_t GetSize() const { return m_paths.size(); }
    const std::string& operator[](std::size_t index) const { return m_paths[index]; }

    // The entry's menu text: "&1 " to "&N " and its display name, each "&" of the name doubled.
    std::string GetMenuText(std::size_t index, const std::string& currentDirectory) const;

private:
    std::size_t m_nSize;
    std::size_t m_nMaxDisplayLength;
    std::vector<std::string> m_paths;
};

// A path as a menu shows it in at most maxLength characters: a file in currentDirectory by its
// name alone, a longer path with leading folders replaced by "...", the file's own name never cut.
std::string GetDisplayName(const std::string& path, const std::string& currentDirectory,
                           std::size_t maxLength);

}  // namespace platform
