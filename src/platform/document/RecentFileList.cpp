/*
 * Keeps recent document paths in order of use, moves them to and from numbered profile entries and
 * words them for a menu. A path's position in the vector is its rank, its entry number less one
 * and its menu number less one. Menu texts are shortened first and have their "&" doubled
 * afterwards, so the added marks do not count towards the length limit.
 */
#include "RecentFileList.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "platform/document/CharDoubling.h"
#include "platform/settings/Profile.h"

namespace platform {
namespace {

constexpr const char* kSection = "Recent File List";

std::string EntryName(std::size_t index) {
    return "File" + std::to_string(index + 1);
}

// A path the system cannot open: PATH_MAX counts the closing NUL.
constexpr std::size_t kLongestPath = PATH_MAX - 1;

// Characters, not bytes: names are UTF-8.
std::size_t CharacterCount(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" counts
    // once.
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A lone "/" is kept, as it is the root itself.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Drops whole leading folders after the root until "/.../" and the rest fit.
std::string Abbreviate(const std::string& path, std::size_t maxLength) {
    const std::string fileName = FileName(path);
    const std::size_t rootLength = path.starts_with('/') ? 1 : 0;
    constexpr std::string_view kEllipsis = ".../";
    const std::size_t prefixLength = rootLength + kEllipsis.size();
    if (CharacterCount(path) <= maxLength) {
        return path;
    }
    // A file name that does not fit after the prefix is returned alone, even when it exceeds
    // maxLength by itself. Past this test the loop below ends at the latest when only the file
    // name is left, so it always finds another slash to cut at.
    if (prefixLength + CharacterCount(fileName) > maxLength) {
        return fileName;
    }
    // Each dropped folder's characters are counted once, so any length takes linear time.
    std::size_t restStart = rootLength;
    std::size_t restLength = CharacterCount(std::string_view(path).substr(rootLength));
    // With a limit of 30, "/home/user/projects/plans/house.tsn" has a rest of 34 characters and a
    // prefix of 5. Dropping "home/" and "user/" leaves 24, and the 29 characters of
    // "/.../projects/plans/house.tsn" fit.
    while (prefixLength + restLength > maxLength) {
        const std::size_t next = path.find('/', restStart) + 1;
        restLength -= CharacterCount(std::string_view(path).substr(restStart, next - restStart));
        restStart = next;
    }
    std::string shown = path.substr(0, rootLength);
    shown.append(kEllipsis);
    shown.append(path, restStart);
    return shown;
}

}  // namespace

std::string GetDisplayName(const std::string& path, const std::string& currentDirectory,
                           std::size_t maxLength) {
    // Folder is also empty for a path without a folder or directly under the root, so an empty
    // currentDirectory must not be compared.
    if (!currentDirectory.empty() && Folder(path) == WithoutTrailingSlash(currentDirectory)) {
        return Abbreviate(FileName(path), maxLength);
    }
    return Abbreviate(path, maxLength);
}

void RecentFileList::ReadList(Profile& profile) {
    m_paths.clear();
    // Skipped entries leave no gap: if File2 is empty, File3 becomes the second path.
    for (std::size_t index = 0; index < m_nSize; ++index) {
        const std::string path = profile.GetProfileString(kSection, EntryName(index), "");
        if (!path.empty() && path.size() <= kLongestPath) {
            m_paths.push_back(path);
        }
    }
}

void RecentFileList::WriteList(Profile& profile) const {
    // Without this, a list that has become shorter would leave its old higher-numbered entries
    // behind to be read again.
    profile.RemoveSection(kSection);
    for (std::size_t index = 0; index < m_paths.size(); ++index) {
        profile.WriteProfileString(kSection, EntryName(index), m_paths[index]);
    }
}

// Paths are compared byte by byte, so two spellings of one file make two entries. With size 3,
// adding C to A, B, C gives C, A, B, and adding D then gives D, C, A.
void RecentFileList::Add(const std::string& path) {
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > m_nSize) {
        m_paths.resize(m_nSize);
    }
}

void RecentFileList::Remove(const std::string& path) {
    std::erase(m_paths, path);
}

// The index must be below GetSize(), as it is not checked. Entry 0 for "R&D.tsn" in the current
// directory reads "&1 R&&D.tsn".
std::string RecentFileList::GetMenuText(std::size_t index,
                                        const std::string& currentDirectory) const {
    std::string text = "&";
    text.append(std::to_string(index + 1));
    text.append(" ");
    text.append(
        WithDoubled(GetDisplayName(m_paths[index], currentDirectory, m_nMaxDisplayLength), '&'));
    return text;
}

}  // namespace platform
