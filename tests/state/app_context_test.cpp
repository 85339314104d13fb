// The application context: which one is in force while several live, and what it keeps until the
// end of its life.
#include "helpers/secure_storage_helper.h"
#include "state/app_context.h"
#include "state/home/camera_catalog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace merova {
namespace {

TEST(AppContextTest, TheNewestLivingContextIsInForceWhateverOrderTheyEnd) {
    AppContext* outer = AppContext::current();
    ASSERT_NE(outer, nullptr) << "every test runs in a context of its own";
    auto first = std::make_unique<AppContext>();
    auto second = std::make_unique<AppContext>();
    EXPECT_EQ(AppContext::current(), second.get());
    EXPECT_EQ(&CameraCatalog::instance(), &second->catalog());

    first.reset();
    EXPECT_EQ(AppContext::current(), second.get());
    second.reset();
    EXPECT_EQ(AppContext::current(), outer);
}

// A child that writes to the store as it goes, as a loader saving its state would.
class WritesOnItsWayOut final : public QObject {
public:
    using QObject::QObject;
    ~WritesOnItsWayOut() override { SecureStorageHelper::saveValue(StoreKeys::userId, QStringLiteral("42")); }
};

TEST(AppContextTest, ChildrenGoWhileTheStoreIsStillOpen) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        AppContext context;
        ASSERT_TRUE(SecureStorageHelper::initialize(folder.path()));
        context.ensureChild<WritesOnItsWayOut>([](QObject* parent) { return new WritesOnItsWayOut(parent); });
    }
    ASSERT_TRUE(SecureStorageHelper::initialize(folder.path()));
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::userId), QStringLiteral("42"));
}

} // namespace
} // namespace merova
