#pragma once

#include <string>

namespace platform {

// Edits the text of a user's mimeapps.list, keeping every line that is not ours as it is.
// Makes desktopId the default for mimeType unless another default is named already; the text
// is returned unchanged when there is nothing to do.
std::string WithDefaultApplication(const std::string& text, const std::string& mimeType,
                                   const std::string& desktopId);

// Takes desktopId out of every association of mimeType, and drops entries left empty.
std::string WithoutApplication(const std::string& text, const std::string& mimeType,
                               const std::string& desktopId);

// Whether any line other than a group's header and blank lines is left.
bool HasEntries(const std::string& text);

}  // namespace platform
