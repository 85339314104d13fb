// What the window manager does when the user closes the main window, with a dialog up: it sends
// the window the WM_DELETE_WINDOW message of the X11 window-manager protocol. Qt drops that message
// for a window that a modal window blocks, so this runs on a real X server.

#include "languages/localization_scope.h"
#include "utilities/app_assets.h"

#include "dialog_openers.h"
#include "support/display_decision.h"
#include "support/fake_reachability.h"
#include "support/wait.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace merova {
namespace {

constexpr int kWaitMs = 5000;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A client of the X server of its own that sends windows the close request of the window-manager
// protocol, as a window manager does when the user closes a window.
class WindowManagerStandIn {
public:
    WindowManagerStandIn() : m_connection(xcb_connect(nullptr, nullptr), &xcb_disconnect) {
        if (xcb_connection_has_error(m_connection.get()))
            return;
        m_protocols = internAtom(m_connection.get(), "WM_PROTOCOLS");
        m_deleteWindow = internAtom(m_connection.get(), "WM_DELETE_WINDOW");
    }

    bool isConnected() const { return m_deleteWindow != XCB_ATOM_NONE; }

    bool sendCloseRequest(WId window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(window);
        message.type = m_protocols;
        message.data.data32[0] = m_deleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        const auto cookie =
            xcb_send_event_checked(m_connection.get(), 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                                   reinterpret_cast<const char*>(&message));
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(m_connection.get(), cookie), &std::free);
        return !error;
    }

private:
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_deleteWindow = XCB_ATOM_NONE;
};

TEST(DialogCloseTest, TheWindowManagersCloseRequestEndsTheWindowWhateverDialogIsUp) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        MEROVA_SKIP_OR_FAIL_UNDER_CI("needs an X server, runs on "
                                     << qPrintable(QGuiApplication::platformName()));
    WindowManagerStandIn windowManager;
    ASSERT_TRUE(windowManager.isConnected());
    AppAssets::setRoot(qEnvironmentVariable("MEROVA_SOURCE_DIR") + QStringLiteral("/assets"));
    test::FakeReachability noNetwork(false);
    ConnectivityHelper::setReachability(&noNetwork);

    // Like the host's window: closing it deletes it, and with it everything drawn inside.
    const auto openWindow = [](QWidget*& screen) {
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(800, 600);
        screen = new QWidget(window);
        (new QVBoxLayout(window))->addWidget(screen);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, kWaitMs));
        return window;
    };

    {
        SCOPED_TRACE("no dialog: the request itself reaches the window");
        QWidget* screen = nullptr;
        QPointer<QWidget> alive = openWindow(screen);
        ASSERT_TRUE(windowManager.sendCloseRequest(alive->winId()));
        MEROVA_TRY_VERIFY(alive.isNull(), kWaitMs);
        delete alive.data();
    }

    for (const test::DialogOpener& opener : test::dialogOpeners()) {
        SCOPED_TRACE(opener.name);
        LoadingIndicatorDialog::instance().dismiss();
        QWidget* screen = nullptr;
        QWidget* window = openWindow(screen);
        QPointer<QWidget> alive = window;

        const test::OpenedDialog opened = opener.open(screen);
        ASSERT_FALSE(opened.dialog.isNull());
        EXPECT_TRUE(opened.dialog->isVisible());
        QCoreApplication::processEvents();

        ASSERT_TRUE(windowManager.sendCloseRequest(window->winId()));
        MEROVA_TRY_VERIFY(alive.isNull(), kWaitMs);
        EXPECT_TRUE(opened.dialog.isNull());
        if (alive) {
            delete alive.data();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    LoadingIndicatorDialog::instance().dismiss();
    ConnectivityHelper::setReachability(nullptr);
}

} // namespace
} // namespace merova
