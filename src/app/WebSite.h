#pragma once

#include <QUrl>
#include <optional>

#include "platform/settings/Profile.h"

inline constexpr const char* kWebSiteSection = "Settings";
inline constexpr const char* kWebSiteEntry = "WebSite";
inline constexpr const char* kDefaultWebSite = "https://www.orvanta.com/";

// The maker's home page from the per-user settings, when it is a valid http or https address.
std::optional<QUrl> WebSiteAddress(platform::Profile& profile);

// Opens the home page in the user's browser; false when the address is refused or not opened.
bool OpenWebSite(platform::Profile& profile);
