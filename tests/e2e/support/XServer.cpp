/*
 * Reads pixels back from a private X server over an XCB connection. The constructor starts the
 * server through m_server and connects only if that reported no failure; the connection also
 * supplies the root window and screen size that later grabs use. Both kinds of grab end in
 * GetImage, which answers a null image when the pixels can't be had.
 */
#include "XServer.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace e2e {

XServer::XServer(QSize screen) : m_server(screen) {
    if (m_server.Failure().isEmpty() && !Connect()) {
        m_failure = QStringLiteral("cannot connect to Xvfb on ") + m_server.Display();
    }
}

XServer::~XServer() {
    // xcb_connect hands back an object even when it fails, and that too must be released here. The
    // pointer is null only when no connection was tried.
    if (m_pConnection != nullptr) {
        xcb_disconnect(m_pConnection);
    }
}

bool XServer::Connect() {
    m_pConnection = xcb_connect(m_server.Display().toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(m_pConnection) != 0) {
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_pConnection)).data;
    m_root = screen->root;
    m_screenSize = QSize(screen->width_in_pixels, screen->height_in_pixels);
    return true;
}

QImage XServer::Grab(const QRect& area) const {
    // Cut to the screen, a 20 pixel wide area at x 1270 of a 1280 pixel screen comes back 10 wide.
    return GetImage(m_root, area.intersected(QRect(QPoint(0, 0), m_screenSize)));
}

QImage XServer::GrabWindow(const QString& window, QSize size) const {
    return GetImage(window.toUInt(), QRect(QPoint(0, 0), size));
}

QImage XServer::GetImage(unsigned drawable, const QRect& inside) const {
    QImage image(inside.size(), QImage::Format_RGB32);
    const xcb_get_image_cookie_t cookie = xcb_get_image(
        m_pConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, static_cast<std::int16_t>(inside.x()),
        static_cast<std::int16_t>(inside.y()), static_cast<std::uint16_t>(inside.width()),
        static_cast<std::uint16_t>(inside.height()), ~0U);
    // The reply is malloc memory that the caller frees; it is null when the server refuses the
    // request, as for an unknown window.
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(m_pConnection, cookie, nullptr), &std::free);
    const auto rowBytes = static_cast<std::size_t>(inside.width()) * 4;
    if (!reply || inside.isEmpty() ||
        static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) <
            rowBytes * static_cast<std::size_t>(inside.height())) {
        return {};
    }
    // A 24-bit screen keeps 32 bits a pixel, blue in the lowest byte: the layout of RGB32.
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    for (int y = 0; y < inside.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::memcpy(row, data + rowBytes * static_cast<std::size_t>(y), rowBytes);
        for (int x = 0; x < inside.width(); ++x) {
            row[x] |= 0xFF000000U;  // the server leaves the unused byte 0
        }
    }
    return image;
}

}  // namespace e2e
