#pragma once

#include <string>

namespace platform {

// Edits the text of a user's mimeapps.list as the desktop's key-file reader reads it (CRLF line
// ends, blanks around group headers and keys), keeping every line that is not ours byte for byte.
// Makes desktopId the default for mimeType unless an entry for the type is there already; the
// text is returned unchanged when there is nothing to do.
std::string WithDefaultApplication(const std::string& text, const std::string& mimeType,
                                   const std::string& desktopId);

// Takes desktopId out of every association of mimeType: drops entries left with no application,
// and the group of defaults when that leaves it with no line, as it was before it was added.
std::string WithoutApplication(const std::string& text, const std::string& mimeType,
                               const std::string& desktopId);

}  // namespace platform
