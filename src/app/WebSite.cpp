#include "WebSite.h"

#include <QDesktopServices>

// The address comes from outside the program: only a web page is opened, never a file or a
// program named by another scheme.
std::optional<QUrl> WebSiteAddress(platform::Profile& profile) {
    const std::string text =
        profile.GetProfileString(kWebSiteSection, kWebSiteEntry, kDefaultWebSite);
    const QUrl address(QString::fromStdString(text), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return std::nullopt;
    }
    return address;
}

bool OpenWebSite(platform::Profile& profile) {
    const std::optional<QUrl> address = WebSiteAddress(profile);
    return address && QDesktopServices::openUrl(*address);
}
