#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>

#include "platform/keys/CreateEscapeKeySource.h"
#include "platform/keys/QtEscapeKeySource.h"
#include "platform/keys/X11EscapeKeySource.h"

namespace platform {

// Found by argument lookup, for the assertions below.
inline bool operator==(const KeyReport& a, const KeyReport& b) {
    return a.downNow == b.downNow && a.pressedSinceLastQuery == b.pressedSinceLastQuery;
}

inline void PrintTo(const KeyReport& report, std::ostream* out) {
    *out << "{downNow " << report.downNow << ", pressed " << report.pressedSinceLastQuery << "}";
}

namespace {

constexpr int kDeadlineMs = 5000;
constexpr xcb_keysym_t kEscapeKeysym = 0xff1b;

// Waits for a round trip, so that the server has carried out every request sent before.
void Sync(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

xcb_keycode_t EscapeKeycode(xcb_connection_t* connection) {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, kEscapeKeysym);
    const xcb_keycode_t code = codes != nullptr ? codes[0] : XCB_NO_SYMBOL;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    return code;
}

// A top-level window that counts the Esc releases Qt delivers to it.
class CountingWindow : public QWidget {
public:
    int escapeReleases = 0;

protected:
    void keyReleaseEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
            ++escapeReleases;
        }
        QWidget::keyReleaseEvent(event);
    }
};

// A mapped window of another X client that takes the input focus, as another program would.
class ForeignWindow {
public:
    ForeignWindow() : m_connection(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 64, 64, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_connection, window);
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        Sync(m_connection);
    }
    ~ForeignWindow() { xcb_disconnect(m_connection); }
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

private:
    xcb_connection_t* m_connection;
};

// Another client that holds the server: until it lets go, the server answers nobody else.
class ServerGrab {
public:
    ServerGrab() : m_connection(xcb_connect(nullptr, nullptr)) {
        xcb_grab_server(m_connection);
        Sync(m_connection);
    }
    ~ServerGrab() {
        xcb_ungrab_server(m_connection);
        Sync(m_connection);
        xcb_disconnect(m_connection);
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    xcb_connection_t* m_connection;
};

// Drives the real keyboard of the X server through XTEST, with the main window active.
class X11EscapeKeySourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") {
            GTEST_SKIP() << "needs an X display";
        }
        m_connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        if (!xcb_get_extension_data(m_connection, &xcb_test_id)->present) {
            GTEST_SKIP() << "the X server lacks the XTEST extension";
        }
        m_escape = EscapeKeycode(m_connection);
        ASSERT_NE(m_escape, XCB_NO_SYMBOL);
        ActivateMainWindow();
        m_keys = MakeSource();
    }

    std::unique_ptr<X11EscapeKeySource> MakeSource() {
        auto events = X11EscapeKeyEvents::Open(nullptr);
        EXPECT_NE(events, nullptr) << "the X server sends no raw key events";
        return events ? std::make_unique<X11EscapeKeySource>(m_connection, std::move(events),
                                                             &m_mainWindow)
                      : nullptr;
    }

    void TearDown() override {
        if (m_escape != XCB_NO_SYMBOL) {
            Fake(XCB_KEY_RELEASE);
        }
    }

    void ActivateMainWindow() {
        m_mainWindow.show();
        m_mainWindow.activateWindow();
        // Qt's own request carries its last event time, which the server ignores once another
        // client has moved the focus since: give the focus as a window manager would on a click.
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT,
                            static_cast<xcb_window_t>(m_mainWindow.winId()), XCB_CURRENT_TIME);
        Sync(m_connection);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_mainWindow));
    }

    void Fake(std::uint8_t type) {
        xcb_test_fake_input(m_connection, type, m_escape, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Sync(m_connection);
    }

    // Lets Qt deliver the key events of the presses so far, up to the last release.
    void WaitForReleases(int releases) {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_mainWindow.escapeReleases >= releases; }, kDeadlineMs));
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_keycode_t m_escape = XCB_NO_SYMBOL;
    CountingWindow m_mainWindow;
    std::unique_ptr<X11EscapeKeySource> m_keys;
};

TEST_F(X11EscapeKeySourceTest, IsTheSourceChosenOnX11) {
    EXPECT_NE(dynamic_cast<X11EscapeKeySource*>(CreateEscapeKeySource().get()), nullptr);
}

TEST_F(X11EscapeKeySourceTest, ReportsNothingWhileTheKeyIsUp) {
    EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{false, false}));
    EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{false, false}));
}

// The query reads the key while Qt delivers nothing, as during a render; the press counts once,
// and not again when Qt later delivers its key event.
TEST_F(X11EscapeKeySourceTest, HeldKeyIsDownAndCountsOnce) {
    Fake(XCB_KEY_PRESS);
    EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{true, true}));
    EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{true, false}));

    Fake(XCB_KEY_RELEASE);
    EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{false, false}));
    WaitForReleases(1);
    EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{false, false}));
}

// A tap over before the next query, while Qt delivers nothing, as during a render: it is
// reported once.
TEST_F(X11EscapeKeySourceTest, TapBetweenTwoQueriesCountsOnce) {
    EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{false, false}));
    Fake(XCB_KEY_PRESS);
    Fake(XCB_KEY_RELEASE);
    EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{false, true}));
    EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{false, false}));
    WaitForReleases(1);
    EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{false, false}));
}

TEST_F(X11EscapeKeySourceTest, KeyHeldBeforeTheSourceBeganIsDown) {
    Fake(XCB_KEY_PRESS);
    m_keys = MakeSource();
    ASSERT_NE(m_keys, nullptr);
    EXPECT_TRUE(m_keys->QueryEscapeKey().downNow);
    Fake(XCB_KEY_RELEASE);
    EXPECT_FALSE(m_keys->QueryEscapeKey().downNow);
}

// While another client holds the server, the query still answers at once from what came.
TEST_F(X11EscapeKeySourceTest, AQueryDoesNotWaitForABusyServer) {
    Fake(XCB_KEY_PRESS);
    std::optional<ServerGrab> busy(std::in_place);
    auto query = std::async(std::launch::async, [&] { return m_keys->QueryEscapeKey(); });
    const bool answered =
        query.wait_for(std::chrono::milliseconds(kDeadlineMs)) == std::future_status::ready;
    busy.reset();
    EXPECT_TRUE(answered) << "the query waited for the server";
    EXPECT_EQ(query.get(), (KeyReport{true, true}));
}

TEST_F(X11EscapeKeySourceTest, PressDeliveredBeforeTheQueryCountsOnce) {
    Fake(XCB_KEY_PRESS);
    Fake(XCB_KEY_RELEASE);
    WaitForReleases(1);
    EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{false, true}));
    EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{false, false}));
}

// Queries keep coming while Qt has not yet delivered the press: it is reported once in all.
TEST_F(X11EscapeKeySourceTest, PressNotYetDeliveredCountsOnceWhenItArrives) {
    Fake(XCB_KEY_PRESS);
    Fake(XCB_KEY_RELEASE);
    int reports = m_keys->QueryEscapeKey().pressedSinceLastQuery ? 1 : 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            reports += m_keys->QueryEscapeKey().pressedSinceLastQuery ? 1 : 0;
            return m_mainWindow.escapeReleases >= 1;
        },
        kDeadlineMs));
    reports += m_keys->QueryEscapeKey().pressedSinceLastQuery ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST_F(X11EscapeKeySourceTest, MainWindowWithTheFocusIsInFront) {
    EXPECT_TRUE(m_keys->IsMainWindowForeground());
}

TEST_F(X11EscapeKeySourceTest, AnotherTopLevelWindowOfTheProgramIsNotTheMainWindow) {
    QWidget dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_FALSE(m_keys->IsMainWindowForeground());
}

// The X server's focus decides at once, before Qt has heard of the change.
TEST_F(X11EscapeKeySourceTest, AnotherProgramsWindowWithTheFocusIsInFront) {
    ForeignWindow other;
    EXPECT_FALSE(m_keys->IsMainWindowForeground());
}

TEST_F(X11EscapeKeySourceTest, FocusFollowingThePointerLeavesTheDecisionToQt) {
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                        XCB_CURRENT_TIME);
    Sync(m_connection);
    EXPECT_EQ(m_keys->IsMainWindowForeground(), m_mainWindow.isActiveWindow());
    m_keys->SetMainWindow(nullptr);
    EXPECT_FALSE(m_keys->IsMainWindowForeground());
}

// A press made in another program's window is reported but not remembered: once the main window
// is back in front, its next press still counts.
TEST_F(X11EscapeKeySourceTest, PressInAnotherProgramDoesNotHideTheNextOne) {
    {
        ForeignWindow other;
        Fake(XCB_KEY_PRESS);
        EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{true, true}));
        EXPECT_FALSE(m_keys->IsMainWindowForeground());
        Fake(XCB_KEY_RELEASE);
        EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{false, false}));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_mainWindow.isActiveWindow(); }, kDeadlineMs));
    ActivateMainWindow();
    Fake(XCB_KEY_PRESS);
    Fake(XCB_KEY_RELEASE);
    WaitForReleases(1);
    EXPECT_EQ(m_keys->QueryEscapeKey(), (KeyReport{false, true}));
}

// What other Qt platforms get: presses that Qt delivers, never the key's state.
TEST(QtEscapeKeySourceTest, ReportsDeliveredPressesOnceAndNeverTheKeyDown) {
    CountingWindow window;
    QtEscapeKeySource keys(&window);
    QTest::keyPress(&window, Qt::Key_Escape);
    EXPECT_EQ(keys.QueryEscapeKey(), (KeyReport{false, true}));
    EXPECT_EQ(keys.QueryEscapeKey(), (KeyReport{false, false}));
    QTest::keyRelease(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(keys.QueryEscapeKey(), (KeyReport{false, false}));
}

TEST(QtEscapeKeySourceTest, MainWindowIsInFrontWhileQtSeesItActive) {
    QWidget window;
    QtEscapeKeySource keys;
    EXPECT_FALSE(keys.IsMainWindowForeground());
    keys.SetMainWindow(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(keys.IsMainWindowForeground());
}

}  // namespace
}  // namespace platform
