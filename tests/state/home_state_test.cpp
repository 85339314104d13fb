// The loading rules of the home screen without widgets, against a camera service on 127.0.0.1.

#include "camera_service.h"
#include "state_test_support.h"

#include "state/home/camera_catalog.h"
#include "state/home/home_page_state.h"

#include "support/await_task.h"
#include "support/held_answer.h"

#include <memory>
#include <ostream>

namespace merova {
namespace {

using test::CameraService;

// Flattens the entries to "value=label" strings, so a whole list, its order included, is compared
// in one expectation. A missing list comes out like an empty one.
QStringList labels(const std::optional<QVector<CategoryEntry>>& entries) {
    QStringList result;
    for (const auto& entry : entries.value_or(QVector<CategoryEntry>{}))
        result << entry.value + QLatin1Char('=') + entry.label;
    return result;
}

// Reads the shared catalog rather than a page state, since the loads leave their cameras there. A
// camera without a display name still adds an empty string, so the number of names stays the
// number of cameras.
QStringList cameraNames() {
    QStringList names;
    for (const auto& camera : CameraCatalog::instance().cameras())
        names << camera.displayName.value_or(QString());
    return names;
}

// What a load leaves in the log when it neither reports a problem nor asks for a dialog.
const QStringList kBusyOnly = {"busy on", "busy off"};

class HomeStateTest : public test::StateTest {
protected:
    // The base set-up runs first, so the token and the base address set here stay in place. The
    // check that the service runs comes before its address is used; when it fails, googletest
    // skips the test body.
    void SetUp() override {
        test::StateTest::SetUp();
        SecureStorageHelper::saveValue(StoreKeys::userToken, QStringLiteral("token"));
        ASSERT_TRUE(m_service.isRunning());
        AppConstants::baseUrl = m_service.apiBase();
    }

    // Googletest builds a new fixture object for each test, so the requests recorded here belong
    // to one test alone.
    CameraService m_service;
};

TEST_F(HomeStateTest, OpeningLoadFillsBothListsWhileBusy) {
    m_service.setCategories(2);
    m_service.setCameras(3);
    HomePageState state(connectivity());
    test::IntentLog log(state);
    // Both spies are attached before the load starts, so a change signalled early in it would be
    // counted too.
    QSignalSpy categoryChanges(&CameraCatalog::instance(), &CameraCatalog::categoriesChanged);
    QSignalSpy cameraChanges(&CameraCatalog::instance(), &CameraCatalog::camerasChanged);

    // The load runs up to its first wait before it returns the task, which is why "busy on" is
    // already logged while nothing has been awaited yet.
    auto task = state.openingLoad();
    EXPECT_EQ(log.entries(), QStringList{"busy on"});
    ASSERT_TRUE(test::awaitTask(std::move(task)));

    EXPECT_EQ(log.entries(), kBusyOnly);
    // Two categories from the service give three entries: the catalog puts its own entry with the
    // value 0 in front.
    EXPECT_EQ(labels(CameraCatalog::instance().categoriesList()),
              QStringList({"0=ALL CATEGORIES", "c1=Category 1", "c2=Category 2"}));
    EXPECT_EQ(cameraNames(), QStringList({"Camera 0", "Camera 1", "Camera 2"}));
    // One state change per list.
    EXPECT_EQ(categoryChanges.count(), 1);
    EXPECT_EQ(cameraChanges.count(), 1);
    const auto requests = m_service.requests();
    // Stops the test here on another count, as the lines below index into the list. The order
    // matters as well: categories are asked for first, cameras second.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/api/v1/Category");
    EXPECT_EQ(requests[0].perPage, "1000");
    EXPECT_EQ(requests[1].path, "/api/v1/Stream");
    EXPECT_EQ(requests[1].perPage, "1000");
    EXPECT_FALSE(requests[1].hasCategoryId);
}

// A first good load fills the catalog, then the same load is repeated with both routes failing,
// once with a body that denies success and once with an HTTP error.
TEST_F(HomeStateTest, AnswersThatAreNoSuccessChangeNothing) {
    m_service.setCategories(1);
    m_service.setCameras(2);
    HomePageState state(connectivity());
    ASSERT_TRUE(test::awaitTask(state.openingLoad()));
    const auto categoriesBefore = labels(CameraCatalog::instance().categoriesList());

    for (const std::string mode : {"success-false", "http-500"}) {
        // The service now holds other amounts than the catalog, 5 and 7 against 1 and 2, so an
        // answer taken over by mistake would show in the lists.
        m_service.setCategories(5);
        m_service.setCameras(7);
        m_service.setCategoryMode(mode);
        m_service.setStreamMode(mode);
        // A new log for each mode, so the entries of one round do not add to those of the next.
        test::IntentLog log(state);
        ASSERT_TRUE(test::awaitTask(state.openingLoad())) << mode;
        EXPECT_EQ(labels(CameraCatalog::instance().categoriesList()), categoriesBefore) << mode;
        EXPECT_EQ(cameraNames(), QStringList({"Camera 0", "Camera 1"})) << mode;
        EXPECT_EQ(log.entries(), kBusyOnly) << mode;
    }
}

TEST_F(HomeStateTest, WithoutNetworkBothLoadsAskForTheNetworkDialogAndNothingIsSent) {
    m_service.setCameras(2);
    m_reachability.reachable = false;
    HomePageState state(connectivity());
    test::IntentLog log(state);

    ASSERT_TRUE(test::awaitTask(state.openingLoad()));

    // Both loads run into the missing network and report it separately, yet they share one busy
    // pair: the second load is still tried after the first has failed.
    EXPECT_EQ(log.entries(), (QStringList{"busy on", "network missing", "network missing", "busy off"}));
    EXPECT_TRUE(m_service.requests().empty());
    // No value at all, which is different from a response with an empty camera list.
    EXPECT_FALSE(CameraCatalog::instance().streamListResponse().has_value());
}

// The choice itself is kept although its cameras could not be loaded: the selected id moves to c2
// while the four cameras of the opening load stay.
TEST_F(HomeStateTest, FailedCategoryChangeKeepsThePreviousCameras) {
    m_service.setCategories(3);
    m_service.setCameras(4);
    HomePageState state(connectivity());
    ASSERT_TRUE(test::awaitTask(state.openingLoad()));

    // Another name prefix and another count make the new answer distinguishable from the old one,
    // both while it fails and once it gets through below.
    m_service.setCameras(1, "Other ");
    m_service.setStreamMode("http-500");
    test::IntentLog log(state);
    ASSERT_TRUE(test::awaitTask(state.chooseCategory(QStringLiteral("c2"))));

    EXPECT_EQ(CameraCatalog::instance().selectedCategoryId(), QStringLiteral("c2"));
    EXPECT_EQ(cameraNames(), QStringList({"Camera 0", "Camera 1", "Camera 2", "Camera 3"}));
    EXPECT_EQ(log.entries(), kBusyOnly);
    const auto last = m_service.requests().back();
    EXPECT_TRUE(last.hasCategoryId);
    EXPECT_EQ(last.categoryId, "c2");

    // "All categories" leaves the category out of the request.
    m_service.setStreamMode("ok");
    ASSERT_TRUE(test::awaitTask(state.chooseCategory(QStringLiteral("0"))));
    EXPECT_FALSE(m_service.requests().back().hasCategoryId);
    EXPECT_EQ(cameraNames(), QStringList({"Other 0"}));
}

struct PendingCase {
    const char* name;
    // Method and path in one string, the key under which the test server registers handlers and
    // counts requests.
    const char* heldRoute;
    bool choosing; // the category choice rather than the opening load
};

// Googletest finds this by argument-dependent lookup and prints the case name in its messages;
// otherwise it would dump the bytes of the struct.
void PrintTo(const PendingCase& c, std::ostream* os) {
    *os << c.name;
}

class HomePendingTest : public test::StateTest, public ::testing::WithParamInterface<PendingCase> {};

// Holds back one answer, destroys the state while that request is open, then lets the answer go.
// The task must still finish, and the late answer must not touch the catalog.
TEST_P(HomePendingTest, StateDestroyedWhileItsRequestIsPendingLeavesNoBusyAndChangesNothing) {
    const PendingCase& c = GetParam();
    SecureStorageHelper::saveValue(StoreKeys::userToken, QStringLiteral("token"));
    // In the Categories case the held handler below is registered for this same route and has to
    // take the place of this answer; the wait for its arrival would fail otherwise.
    m_server.answer("GET /api/v1/Category",
                    {200, R"({"success":true,"model":[{"id":"c1","name":"Garden"}],"pageCount":1})"});
    test::HeldAnswer held({200, R"({"success":true,"model":[],"pageCount":1})"});
    m_server.on(c.heldRoute, held.handler());
    QSignalSpy catalogChanges(&CameraCatalog::instance(), &CameraCatalog::camerasChanged);
    auto state = std::make_unique<HomePageState>(connectivity());
    test::IntentLog log(*state);

    auto task = c.choosing ? state->chooseCategory(QStringLiteral("c1")) : state->openingLoad();
    // The request has to be at the server before the state goes, or the test would cover a load
    // that never got that far.
    ASSERT_TRUE(test::waitUntil([&] { return held.arrived(); }, 10000));
    // Taken before the state is destroyed and compared afterwards, so the check holds whatever
    // number of category requests the case needs to get here.
    const int categoryRequests = static_cast<int>(m_server.requests("GET /api/v1/Category").size());
    // Destroying before releasing is the point of the test: the answer must find no state to
    // report to.
    state.reset();
    held.release();
    EXPECT_TRUE(test::awaitTask(std::move(task), 10000));

    EXPECT_EQ(log.entries(), kBusyOnly);
    EXPECT_EQ(catalogChanges.count(), 0);
    EXPECT_FALSE(CameraCatalog::instance().streamListResponse().has_value());
    // The cameras are not asked for once the categories' answer finds the state gone.
    EXPECT_EQ(static_cast<int>(m_server.requests("GET /api/v1/Category").size()), categoryRequests);
    EXPECT_TRUE(m_server.requests("GET /api/v1/Stream").size() <= 1u);
    // The conversion to std::string compares the text; two plain character pointers would be
    // compared by address.
    if (std::string(c.heldRoute) == "GET /api/v1/Category") {
        EXPECT_TRUE(m_server.requests("GET /api/v1/Stream").empty());
    }
}

// The lambda turns the case name into the test name, so a name may hold only letters, digits and
// underscores and must not occur twice.
INSTANTIATE_TEST_SUITE_P(Requests, HomePendingTest,
                         ::testing::Values(PendingCase{"Categories", "GET /api/v1/Category", false},
                                           PendingCase{"Cameras", "GET /api/v1/Stream", false},
                                           PendingCase{"ChosenCategory", "GET /api/v1/Stream", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace merova
