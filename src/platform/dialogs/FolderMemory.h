#pragma once

#include <string>
#include <utility>

namespace platform {

// The folder the file dialogs start in: that of the file last chosen in any of them, or the
// user's documents folder before the first choice or once that folder has gone.
class FolderMemory {
public:
    std::string StartFolder() const;
    void Remember(const std::string& chosenPath);

    // The folder as the profile keeps it between runs.
    const std::string& Folder() const { return m_folder; }
    void SetFolder(std::string folder) { m_folder = std::move(folder); }

private:
    std::string m_folder;
};

// The user's documents folder, or the home folder where there is none.
std::string DocumentsFolder();

}  // namespace platform
