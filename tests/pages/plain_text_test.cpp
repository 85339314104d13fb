// Text that comes from the service or from the user is shown as written on every label that shows
// it: text that looks like markup is neither drawn as rich text nor turned into an image.
#include "models/http/get/stream_list_response_model.h"
#include "screens/camera_view/camera_bottom_bar.h"
#include "screens/camera_view/camera_detail_page.h"
#include "screens/camera_view/camera_info_panel.h"
#include "screens/camera_view/camera_video_card.h"
#include "screens/wall_page.h"
#include "state/app_context.h"
#include "utilities/app_constants.h"
#include "widgets/alert_dialog.h"
#include "widgets/drawer_menu.h"
#include "widgets/segmented_toggle.h"
#include "widgets/snack_bar.h"
#include "widgets/wall_tile.h"

#include "../camera_view/camera_page_fixture.h"
#include "support/wait.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace merova {
namespace {

using namespace test;

// Time limit in milliseconds for the waits below, which depend on answers from the test service.
constexpr int kWaitMs = 10000;
// The service's answers are keyed by method and path, so this one applies only to camera "cam-1".
const std::string kStopStreamingRoute = "PUT /api/v1/Stream/DisconnectStreaming/cam-1";

// Declared early because the label rows take the fixture by reference, while the fixture in turn
// uses the row type as its parameter.
class PlainTextTest;

// A label fed from outside: how to make it show a text (returning what it must then read) and how
// to find it once it does.
struct OutsideTextLabel {
    // Becomes the first part of the test's name, so it may hold only characters that GoogleTest
    // accepts there.
    std::string name;
    std::function<QString(PlainTextTest&, const QString&)> show;
    std::function<QLabel*(PlainTextTest&)> find;
};

// A text that would look different if it were taken for markup, with a name for the second part of
// the test's name.
struct OutsideText {
    std::string name;
    QString text;
};

// Failures name the row and the text, not their bytes.
void PrintTo(const OutsideTextLabel& label, std::ostream* out) {
    *out << label.name;
}
void PrintTo(const OutsideText& outside, std::ostream* out) {
    *out << outside.text.toStdString();
}

// Each test gets one label and one text. The helpers are public because the functions in the label
// table are not members of this class; they bring the application to the point where the label
// shows the text.
class PlainTextTest : public CameraPageFixture,
                      public ::testing::WithParamInterface<std::tuple<OutsideTextLabel, OutsideText>> {
protected:
    // The current snack bar is reached through a static function, so one left over could be found
    // by the next test. Deleting null is harmless when no snack bar was shown.
    void TearDown() override {
        delete SnackBar::current();
        CameraPageFixture::TearDown();
    }

public:
    using CameraPageFixture::m_window;

    // Camera "cam-1" broadcasting, its live stream's fields overridden by `live`.
    void serveCamera(const nlohmann::json& live) {
        nlohmann::json stream = {{"streamUrl", "http://127.0.0.1:9/cam-1/live.m3u8"},
                                 {"displayName", "Gate"},
                                 {"videoCodec", "H264"},
                                 {"streamStatus", 1}};
        // Fields in `live` replace those of the same name and the rest stay. With {"videoCodec":
        // "&amp;"}, the stream is still called "Gate" and has status 1.
        stream.update(live);
        // All answers have to be in place before the page opens, since it asks for them while
        // loading.
        m_service.answer(kStreamRoute, ok({{"id", "cam-1"}, {"liveStream", stream}}));
        m_service.answer(kTotalRangeRoute, {200, R"({"success":false,"errorMessage":"none"})"});
        m_service.answer(kDayRangesRoute, ok(nullptr));
        m_service.answer(kMonitoringRoute, ok(nullptr));
        // openCamera() waits for the clip list, so this answer must succeed, even if the list is
        // empty.
        m_service.answer(kClipListRoute, ok(nlohmann::json::array()));
    }

    CameraDetailPage* openCamera(const nlohmann::json& live = nlohmann::json::object()) {
        serveCamera(live);
        m_camera = openPage();
        // The clip list is the last answer of the page's loading.
        waitUntil([&] { return m_camera->state().view().clipList.has_value(); }, kWaitMs);
        return m_camera;
    }

    WallPage* openWall(const QString& cameraName) {
        StreamListResponseModel list;
        list.success = true;
        StreamListResponseModel::Model camera;
        camera.id = QStringLiteral("cam-1");
        camera.displayName = cameraName;
        camera.streamUrl = QStringLiteral("http://127.0.0.1:9/cam-1/live.m3u8");
        camera.status = 1;
        list.model = QVector<StreamListResponseModel::Model>{camera};
        // The wall holds only camera ids, so the catalogue must know "cam-1", with the name under
        // test, before the page is built.
        AppContext::instance().catalog().setStreams(list);
        AppContext::instance().wall().add(QStringLiteral("cam-1"));
        auto page = std::make_unique<WallPage>();
        // The pointer is taken before the move, which hands the page to the navigator and leaves
        // the local one empty.
        m_wall = page.get();
        m_navigator->pushDialogPage(std::move(page));
        return m_wall;
    }

    // Turns the broadcast off, which the service refuses with the given words.
    void refuseBroadcastStop(const QString& errorMessage) {
        // The refusal is in the body, while the HTTP status stays 200. Building the body with
        // dump() escapes the quotes in the image text, which would otherwise break the JSON.
        // openCamera() sets other routes and leaves this answer alone.
        m_service.answer(
            kStopStreamingRoute,
            {200, nlohmann::json{{"success", false}, {"errorMessage", errorMessage.toStdString()}}.dump()});
        openCamera();
        // The broadcast switch is on the info panel, so that is opened first.
        m_camera->bottomBar()->cameraInfoButton()->click();
        m_camera->videoCard()->infoContent()->broadcastToggle()->segment(0)->click();
        // If a confirmation is asked for, it is accepted, because the request goes out only after
        // that.
        if (auto* question = m_window.findChild<ConfirmDialog*>())
            question->confirmButton()->click();
        // The message dialog depends on the service's answer, so it can't be expected right after
        // the click.
        waitUntil([&] { return m_window.findChild<MessageDialog*>() != nullptr; }, kWaitMs);
    }

    // The window owns the drawer, so the rows can find its labels through the window. They fill in
    // the account values before calling this.
    DrawerMenu* openDrawer() { return new DrawerMenu(&m_window); }

    // These turn null by themselves when the navigator or window deletes the page.
    QPointer<CameraDetailPage> m_camera;
    QPointer<WallPage> m_wall;
};

QLabel* cameraNameOf(PlainTextTest& test) {
    return test.m_camera ? test.m_camera->videoCard()->cameraNameLabel() : nullptr;
}

// For each row, `show` runs first and returns the exact text to expect; `find` then looks the
// label up afresh and may return null, which the test reports.
const OutsideTextLabel kLabels[] = {
    {"CameraViewName",
     [](PlainTextTest& test, const QString& text) {
         test.openCamera({{"displayName", text.toStdString()}});
         return text;
     },
     cameraNameOf},
    {"CameraInfoCodec",
     [](PlainTextTest& test, const QString& text) {
         test.openCamera({{"videoCodec", text.toStdString()}});
         return text;
     },
     [](PlainTextTest& test) { return test.m_camera->videoCard()->infoContent()->codecValue(); }},
    {"WallTileName",
     [](PlainTextTest& test, const QString& text) {
         test.openWall(text);
         return text;
     },
     [](PlainTextTest& test) { return test.m_wall->tiles().value(0)->nameLabel(); }},
    {"SnackBarMessage",
     [](PlainTextTest& test, const QString& text) {
         // Emits the page state's own signal, so the message reaches the snack bar without any
         // service answer.
         emit test.openCamera()->state().messageRequested(text);
         return text;
     },
     [](PlainTextTest&) {
         return SnackBar::current() ? SnackBar::current()->findChild<QLabel*>() : nullptr;
     }},
    {"ServiceMessageDialog",
     [](PlainTextTest& test, const QString& text) {
         test.refuseBroadcastStop(text);
         return text;
     },
     [](PlainTextTest& test) {
         // Looked up again, because refuseBroadcastStop() returns nothing; it is null if the
         // dialog never came.
         auto* dialog = test.m_window.findChild<MessageDialog*>();
         return dialog ? dialog->messageLabel() : nullptr;
     }},
    {"DrawerAccountName",
     [](PlainTextTest& test, const QString& text) {
         AppConstants::userFirstName = text;
         AppConstants::userLastName = QStringLiteral("Lee");
         test.openDrawer();
         // The label joins both names, so "<b>x</b>" must read "<b>x</b> Lee".
         return text + QStringLiteral(" Lee");
     },
     [](PlainTextTest& test) {
         return test.m_window.findChild<QLabel*>(QStringLiteral("drawerAccountName"));
     }},
    {"DrawerAccountEmail",
     [](PlainTextTest& test, const QString& text) {
         AppConstants::userEmail = text;
         test.openDrawer();
         return text;
     },
     [](PlainTextTest& test) {
         return test.m_window.findChild<QLabel*>(QStringLiteral("drawerAccountEmail"));
     }},
};

// Taken as markup, the first would lose its tags, the second would become a picture and the third
// would shrink from five characters to a single "&".
const OutsideText kTexts[] = {
    {"Bold", QStringLiteral("<b>x</b>")},
    {"Image", QStringLiteral(R"(<img src="file:///etc/passwd">)")},
    {"Entity", QStringLiteral("&amp;")},
};

TEST_P(PlainTextTest, ShowsTheTextAsWritten) {
    const auto& [label, outside] = GetParam();
    const QString expected = label.show(*this, outside.text);
    QLabel* shown = label.find(*this);
    // Fatal, since the label is dereferenced next.
    ASSERT_NE(shown, nullptr);
    MEROVA_TRY_COMPARE(shown->text(), expected, kWaitMs);
    // The text check can't tell the difference alone, as text() returns the same string however it
    // is drawn. A QLabel's default format guesses from the content, so plain text has to be set
    // explicitly.
    EXPECT_EQ(shown->textFormat(), Qt::PlainText) << "a label left to guess draws this as markup";
}

// Pairs each label with each text, 7 times 3 giving 21 tests.
INSTANTIATE_TEST_SUITE_P(OutsideTextLabels, PlainTextTest,
                         ::testing::Combine(::testing::ValuesIn(kLabels), ::testing::ValuesIn(kTexts)),
                         [](const auto& info) {
                             // Joins both names, as in "WallTileNameBold"; each pair must give a
                             // different name.
                             return std::get<0>(info.param).name + std::get<1>(info.param).name;
                         });

} // namespace
} // namespace merova
