#pragma once

#include <string>

namespace platform {

// Whether a "globs2" ("weight:type:glob[:flags]") or "globs" ("type:glob") file of the shared
// MIME database gives pattern to a type other than mimeType. Patterns are compared without
// letter case, as the database matches file names.
bool GlobTakenByAnotherType(const std::string& globsText, const std::string& pattern,
                            const std::string& mimeType);

}  // namespace platform
