/*
 * Checks how a language choice travels: the code is applied to AppConstants, stored through
 * SecureStorageHelper, and then handed to a LocaleRoot found above the calling object. A recording
 * root stands in for the user interface and notes the state at the moment it is called, which
 * makes the order of those steps testable. The store, the language code and the localization scope
 * are shared by the whole process, so the fixture gives each test a new store folder and resets
 * AppConstants around it.
 */
#include "helpers/secure_storage_helper.h"
#include "languages/languages.h"
#include "languages/locale_constant.h"
#include "languages/locale_root.h"
#include "languages/localization_scope.h"
#include "utilities/app_constants.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace merova {
namespace {

// A root that notes what it was handed and what the rest of the client saw at that moment.
class RecordingRoot final : public QObject, public LocaleRoot {
public:
    using QObject::QObject;

    // The stored code is optional so that "nothing stored yet" differs from a stored empty code.
    struct Call {
        QLocale locale;
        QString languageCode;
        std::optional<QString> storedCode;
    };

    void setLocale(const QLocale& locale) override {
        // The snapshot is taken before forwarding, so it shows only what changeLanguage had done
        // by then.
        calls.push_back({locale, AppConstants::languageCode,
                         SecureStorageHelper::getValue(StoreKeys::selectedLanguageCode)});
        if (forwardToScope) {
            LocalizationScope::instance().setLocale(locale);
        }
    }

    std::vector<Call> calls;
    // Off by default, so a test of the lookup alone leaves the text tables in their current
    // language.
    bool forwardToScope = false;
};

class LocaleConstantTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(SecureStorageHelper::initialize(m_folder.path()));
        AppConstants::resetForTests();
    }
    void TearDown() override {
        // The values are static and would otherwise carry over into the next test.
        AppConstants::resetForTests();
    }

    // Closes the store and opens it again from its file, as a restart does.
    void reopenStore() {
        // Pending values have to reach the file first, because the store is then read again from
        // the same folder.
        SecureStorageHelper::flush();
        ASSERT_TRUE(SecureStorageHelper::initialize(m_folder.path()));
    }

    QTemporaryDir m_folder;
};

TEST(LocaleFor, EmptyCodeMeansEnglish) {
    struct Case {
        QString code;
        QLocale::Language language;
    };
    for (const Case& c :
         {Case{QString(), QLocale::English}, Case{QStringLiteral("en"), QLocale::English},
          Case{QStringLiteral("tr"), QLocale::Turkish}, Case{QStringLiteral("de"), QLocale::German}}) {
        EXPECT_EQ(locale_constant::localeFor(c.code).language(), c.language) << c.code.toStdString();
    }
}

TEST_F(LocaleConstantTest, GetLocaleReadsTheStoredChoiceOrEnglish) {
    EXPECT_EQ(locale_constant::getLocale().language(), QLocale::English);

    SecureStorageHelper::saveValue(StoreKeys::selectedLanguageCode, QStringLiteral("tr"));
    EXPECT_EQ(locale_constant::getLocale().language(), QLocale::Turkish);

    // A stored empty code counts as no choice and falls back to English, just like the absent
    // value at the start of this test.
    SecureStorageHelper::saveValue(StoreKeys::selectedLanguageCode, QString());
    EXPECT_EQ(locale_constant::getLocale().language(), QLocale::English);
}

TEST_F(LocaleConstantTest, SetLocaleAppliesTheCodeAtOnceAndTheChoiceSurvivesARestart) {
    const QLocale locale = locale_constant::setLocale(QStringLiteral("tr"));
    EXPECT_EQ(locale.language(), QLocale::Turkish);
    EXPECT_EQ(AppConstants::languageCode, QStringLiteral("tr"));

    reopenStore();
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::selectedLanguageCode), QStringLiteral("tr"));
    EXPECT_EQ(locale_constant::getLocale().language(), QLocale::Turkish);
}

TEST_F(LocaleConstantTest, ChangeLanguageReachesTheNearestRootAboveTheContext) {
    // The chain is field, page, innerRoot, outerRoot, and the search has to stop at innerRoot.
    // Parents are declared before their children, so each child is destroyed first and no parent
    // tries to delete an object on the stack.
    RecordingRoot outerRoot;
    RecordingRoot innerRoot(&outerRoot);
    QObject page(&innerRoot);
    QObject field(&page);
    // Starting from Turkish makes the switch to English a visible change.
    AppConstants::languageCode = QStringLiteral("tr");

    locale_constant::changeLanguage(&field, QStringLiteral("en"));

    ASSERT_EQ(innerRoot.calls.size(), 1u);
    EXPECT_TRUE(outerRoot.calls.empty());
    const RecordingRoot::Call& call = innerRoot.calls.front();
    EXPECT_EQ(call.locale.language(), QLocale::English);
    // The code and the stored choice are in place before the user interface rebuilds.
    EXPECT_EQ(call.languageCode, QStringLiteral("en"));
    EXPECT_EQ(call.storedCode, QStringLiteral("en"));
}

TEST_F(LocaleConstantTest, ChangeLanguageWithoutARootOnlyAppliesAndStoresTheCode) {
    QObject orphan;
    QObject child(&orphan);
    // The casts give both list elements one type, which the loop needs; the null entry covers a
    // call without any context.
    for (const QObject* context :
         {static_cast<const QObject*>(&child), static_cast<const QObject*>(nullptr)}) {
        AppConstants::languageCode = QStringLiteral("en");
        // Clearing the choice keeps the value stored in the first pass from satisfying the check
        // in the second.
        SecureStorageHelper::deleteValue(StoreKeys::selectedLanguageCode);

        locale_constant::changeLanguage(context, QStringLiteral("tr"));

        EXPECT_EQ(AppConstants::languageCode, QStringLiteral("tr"));
        EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::selectedLanguageCode), QStringLiteral("tr"));
        // The code is now "tr", yet the tables still answer in English, because only a root passes
        // the locale on to them.
        EXPECT_EQ(Languages::of().login(), QStringLiteral("Login"));
    }
}

TEST_F(LocaleConstantTest, ChangeLanguageSwitchesTheTablesThroughTheRoot) {
    RecordingRoot root;
    root.forwardToScope = true;
    QObject page(&root);

    locale_constant::changeLanguage(&page, QStringLiteral("tr"));
    EXPECT_EQ(Languages::of().settingsTitle(), QStringLiteral("Ayarlar"));
    EXPECT_EQ(AppConstants::languageCode, QStringLiteral("tr"));

    // Switching back proves the change works both ways and leaves the shared scope in English,
    // which the "Login" check above relies on if it runs later.
    locale_constant::changeLanguage(&page, QStringLiteral("en"));
    EXPECT_EQ(Languages::of().settingsTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(AppConstants::languageCode, QStringLiteral("en"));
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::selectedLanguageCode), QStringLiteral("en"));
}

} // namespace
} // namespace merova
