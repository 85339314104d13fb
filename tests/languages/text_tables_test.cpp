/*
 * Compares the English and Turkish text tables with the golden wording and with each other. One
 * macro list of text names yields both an array of named accessors and a compile-time count, so
 * the tests can walk through the texts without naming them one by one. The first tests tie golden
 * rows to accessors by name, and the later ones look for empty, damaged, untranslated or repeated
 * wording. The last suite checks which table AppLocalizationsDelegate loads for a locale.
 */
#include "languages/language_en.h"
#include "languages/language_tr.h"
#include "utilities/app_localizations_delegate.h"

#include "golden_texts.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// Failures show the wording itself rather than its UTF-16 bytes.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace merova {
namespace {

struct Entry {
    const char* name;
    // A pointer to a member of the base class, so one entry can be applied to either table and
    // gives that table's wording.
    QString (Languages::*text)() const;
};

// Every accessor of Languages, taken from the same list that declares them.
#define MEROVA_TEXT_ENTRY(name) Entry{#name, &Languages::name},
// The list macro applies its argument to each name, so login becomes Entry{"login",
// &Languages::login}. The comma after the last entry is allowed inside the braces.
const std::vector<Entry> kEntries = {MEROVA_LANGUAGE_TEXTS(MEROVA_TEXT_ENTRY)};
#undef MEROVA_TEXT_ENTRY

// The leading 0 makes the sum a valid expression: three names would expand to 0 +1 +1 +1, which is
// 3.
#define MEROVA_COUNT_TEXT(name) +1
constexpr std::size_t kEntryCount = 0 MEROVA_LANGUAGE_TEXTS(MEROVA_COUNT_TEXT);
#undef MEROVA_COUNT_TEXT
// A differing number of rows stops the build, so a new text cannot be added without its golden
// wording.
static_assert(std::size(test::kGoldenTexts) == kEntryCount,
              "every text of Languages needs exactly one row in tests/languages/golden_texts.h");

// The few texts that read the same in Turkish and English.
const std::set<std::string> kSameInBothLanguages = {"productName", "activateInternetConnection", "codec",
                                                    "wallLayoutFour", "wallLayoutNine"};

const Entry* findEntry(const std::string& name) {
    // Compares characters, not pointers, because name is a std::string. The returned pointer stays
    // valid as kEntries is const and does not grow; an unknown name gives null.
    const auto it = std::find_if(kEntries.begin(), kEntries.end(),
                                 [&](const Entry& entry) { return name == entry.name; });
    return it == kEntries.end() ? nullptr : &*it;
}

// The count above can balance a missing row against a stray one; this names both.
TEST(TextTables, GoldenTableHasExactlyOneRowPerText) {
    // Reading a missing key through operator[] inserts 0. If the row for one text is missing and
    // another text has two, the total still matches, but the counts here are 0 and 2 and both
    // fail.
    std::map<std::string, int> rowsPerEntry;
    for (const test::GoldenText& row : test::kGoldenTexts) {
        // EXPECT rather than ASSERT lets the loop go on, so one run names all the unknown rows.
        EXPECT_NE(findEntry(row.entry), nullptr) << "golden row for an unknown text: " << row.entry;
        ++rowsPerEntry[row.entry];
    }
    for (const Entry& entry : kEntries)
        EXPECT_EQ(rowsPerEntry[entry.name], 1) << "golden rows for " << entry.name;
}

TEST(TextTables, BothTablesShowTheGoldenWording) {
    const LanguageEn english;
    const LanguageTr turkish;
    for (const test::GoldenText& row : test::kGoldenTexts) {
        const Entry* entry = findEntry(row.entry);
        if (entry == nullptr)
            continue; // reported by GoldenTableHasExactlyOneRowPerText
        // The arrow binds tighter than .*, so the member pointer is read from the entry first. The
        // outer parentheses are needed because a call would otherwise bind before .* does.
        EXPECT_EQ((english.*entry->text)(), QString::fromUtf8(row.english)) << row.entry << " (English)";
        EXPECT_EQ((turkish.*entry->text)(), QString::fromUtf8(row.turkish)) << row.entry << " (Turkish)";
    }
}

TEST(TextTables, EveryEntryHasCleanTextInBothLanguages) {
    const LanguageEn english;
    const LanguageTr turkish;
    for (const Entry& entry : kEntries) {
        // The casts give both pointers one type, without which the braced list could not be
        // deduced for the loop.
        for (const Languages* table :
             {static_cast<const Languages*>(&english), static_cast<const Languages*>(&turkish)}) {
            const QString text = (table->*entry.text)();
            EXPECT_FALSE(text.isEmpty()) << entry.name;
            EXPECT_EQ(text, text.trimmed()) << entry.name;
            // U+FFFD is what a decoder puts in place of bytes it cannot read, so finding it points
            // to text saved or decoded in the wrong encoding.
            EXPECT_FALSE(text.contains(QChar(u'\uFFFD'))) << entry.name << " holds a broken character";
        }
    }
}

// Catches a half-translated row: an English wording copied into the Turkish table.
TEST(TextTables, TurkishWordingDiffersFromEnglishExceptForSharedTexts) {
    const LanguageEn english;
    const LanguageTr turkish;
    for (const Entry& entry : kEntries) {
        const QString en = (english.*entry.text)();
        const QString tr = (turkish.*entry.text)();
        if (kSameInBothLanguages.count(entry.name) > 0) {
            // The exception list is checked in this direction too: when one of its texts gets
            // different wording in the two languages, its name has to leave the list.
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
        // A set drops duplicates. Two equal texts among the 12 would leave 11 in the set and fail
        // the comparison.
        EXPECT_EQ(QSet<QString>(messages.begin(), messages.end()).size(), messages.size());
    }
}

struct SelectionCase {
    QLocale locale;
    // Separate from the turkish flag because two kinds of locale get the English table: "en" is
    // supported, while "de" is not and still has to load a usable table.
    bool supported;
    bool turkish;
};

class TableSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(TableSelection, TurkishOnlyForTurkishEveryOtherLanguageGetsEnglish) {
    const SelectionCase& c = GetParam();
    const AppLocalizationsDelegate delegate;
    EXPECT_EQ(delegate.isSupported(c.locale), c.supported) << c.locale.name().toStdString();
    const std::unique_ptr<Languages> table = delegate.load(c.locale);
    // Stops here on null, since the checks below dereference the table.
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
