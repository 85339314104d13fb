#include "languages/language_en.h"
#include "languages/language_tr.h"
#include "utilities/app_localizations_delegate.h"

#include <QSet>

#include <gtest/gtest.h>

#include <vector>

namespace merova {
namespace {

struct Entry {
    const char* name;
    QString (Languages::*text)() const;
    // The few texts that read the same in Turkish and English.
    bool sameInBothLanguages = false;
};

#define ENTRY(name)                                                                                          \
    Entry {                                                                                                  \
#name, &Languages::name                                                                              \
    }
#define ENTRY_SAME(name)                                                                                     \
    Entry {                                                                                                  \
#name, &Languages::name, true                                                                        \
    }

const std::vector<Entry>& allEntries() {
    static const std::vector<Entry> entries = {
        ENTRY(warning),
        ENTRY(ok),
        ENTRY(yes),
        ENTRY(no),
        ENTRY(emailHint),
        ENTRY(passwordHint),
        ENTRY(cannotBeEmpty),
        ENTRY(invalidEmail),
        ENTRY(passwordTooShort),
        ENTRY(rememberMe),
        ENTRY(login),
        ENTRY(loginFailed),
        ENTRY(allCategories),
        ENTRY(drawerHome),
        ENTRY(drawerAbout),
        ENTRY(drawerSettings),
        ENTRY(drawerLogout),
        ENTRY(settingsTitle),
        ENTRY(languageSelection),
        ENTRY_SAME(productName),
        ENTRY(aboutPresentation),
        ENTRY(personalDataProtection),
        ENTRY(close),
        ENTRY(version),
        ENTRY(makerLine),
        ENTRY(pleaseWait),
        ENTRY(connectionError),
        ENTRY(checkInternetConnection),
        ENTRY(checkTheAccess),
        ENTRY_SAME(activateInternetConnection),
        ENTRY(goLive),
        ENTRY(startOfRecording),
        ENTRY(endOfRecording),
        ENTRY(liveBroadcast),
        ENTRY(cloudRecording),
        ENTRY(passive),
        ENTRY(active),
        ENTRY_SAME(codec),
        ENTRY(resolution),
        ENTRY(uploadSpeed),
        ENTRY(viewers),
        ENTRY(speed),
        ENTRY(createClip),
        ENTRY(clips),
        ENTRY(camera),
        ENTRY(startBroadcastQuestion),
        ENTRY(stopBroadcastQuestion),
        ENTRY(startRecordingQuestion),
        ENTRY(stopRecordingQuestion),
        ENTRY(recordingNeedsBroadcast),
        ENTRY(stopRecordingBeforeBroadcast),
        ENTRY(processSucceeded),
        ENTRY(unexpectedError),
        ENTRY(clipDate),
        ENTRY(clipStartTime),
        ENTRY(clipEndTime),
        ENTRY(clipStartNotBeforeEnd),
        ENTRY(clipOutsideRecording),
        ENTRY(clipTooLong),
        ENTRY(clipNotCreated),
        ENTRY(clipColumn),
        ENTRY(processColumn),
    };
    return entries;
}

#undef ENTRY
#undef ENTRY_SAME

TEST(TextTables, EveryEntryHasCleanTextInBothLanguages) {
    const LanguageEn english;
    const LanguageTr turkish;
    for (const Entry& entry : allEntries()) {
        for (const Languages* table :
             {static_cast<const Languages*>(&english), static_cast<const Languages*>(&turkish)}) {
            const QString text = (table->*entry.text)();
            EXPECT_FALSE(text.isEmpty()) << entry.name;
            EXPECT_EQ(text, text.trimmed()) << entry.name;
            EXPECT_FALSE(text.contains(QChar(u'\uFFFD'))) << entry.name << " holds a broken character";
        }
    }
}

TEST(TextTables, TurkishWordingDiffersFromEnglishExceptForSharedTexts) {
    const LanguageEn english;
    const LanguageTr turkish;
    for (const Entry& entry : allEntries()) {
        const QString en = (english.*entry.text)();
        const QString tr = (turkish.*entry.text)();
        if (entry.sameInBothLanguages) {
            EXPECT_EQ(en, tr) << entry.name;
        } else {
            EXPECT_NE(en, tr) << entry.name;
        }
    }
}

// The confirmation and message dialogs show these under one title; a swapped pair would ask the
// user the wrong question.
TEST(TextTables, QuestionsAndMessagesOfOneTableAreDistinct) {
    const LanguageEn english;
    const LanguageTr turkish;
    for (const Languages* table :
         {static_cast<const Languages*>(&english), static_cast<const Languages*>(&turkish)}) {
        const QStringList messages = {table->startBroadcastQuestion(),
                                      table->stopBroadcastQuestion(),
                                      table->startRecordingQuestion(),
                                      table->stopRecordingQuestion(),
                                      table->recordingNeedsBroadcast(),
                                      table->stopRecordingBeforeBroadcast(),
                                      table->processSucceeded(),
                                      table->unexpectedError(),
                                      table->clipStartNotBeforeEnd(),
                                      table->clipOutsideRecording(),
                                      table->clipTooLong(),
                                      table->clipNotCreated()};
        EXPECT_EQ(QSet<QString>(messages.begin(), messages.end()).size(), messages.size());
    }
}

struct SelectionCase {
    QLocale locale;
    bool supported;
    bool turkish;
};

class TableSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(TableSelection, TurkishOnlyForTurkishEveryOtherLanguageGetsEnglish) {
    const SelectionCase& c = GetParam();
    const AppLocalizationsDelegate delegate;
    EXPECT_EQ(delegate.isSupported(c.locale), c.supported) << c.locale.name().toStdString();
    const std::unique_ptr<Languages> table = delegate.load(c.locale);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->login(), c.turkish ? QStringLiteral("Giriş") : QStringLiteral("Login"));
    EXPECT_EQ(table->warning(), c.turkish ? QStringLiteral("Uyarı") : QStringLiteral("Warning"));
    EXPECT_EQ(table->viewers(), c.turkish ? QStringLiteral("İZLEYİCİ SAYISI") : QStringLiteral("VIEWERS"));
}

INSTANTIATE_TEST_SUITE_P(Locales, TableSelection,
                         ::testing::Values(SelectionCase{QLocale(QStringLiteral("tr")), true, true},
                                           SelectionCase{QLocale(QStringLiteral("tr_TR")), true, true},
                                           SelectionCase{QLocale(QStringLiteral("en")), true, false},
                                           SelectionCase{QLocale(QStringLiteral("en_GB")), true, false},
                                           SelectionCase{QLocale(QStringLiteral("de")), false, false},
                                           // "iw" is the deprecated code of Hebrew.
                                           SelectionCase{QLocale(QStringLiteral("iw")), false, false},
                                           SelectionCase{QLocale(QLocale::C), false, false}));

} // namespace
} // namespace merova
