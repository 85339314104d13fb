// The theme's style sheets on real widgets: every sheet parses and fills its placeholders, the named
// colours reach the screen as the theme names them, and the badge row over video draws its badges in
// their marks' colours and takes the room of the badges it shows.
#include "utilities/app_assets.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"
#include "widgets/video_badges.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace merova {
namespace {

using namespace theme;

// Collects the messages that Qt reports while it is alive.
class MessageLog final {
public:
    // Takes over Qt's process-wide message handler and empties the list, so each log starts with
    // no messages from an earlier one. Logs must not overlap in time: they share one list, and a
    // second one would clear what the first had collected.
    MessageLog() : m_previous(qInstallMessageHandler(&MessageLog::record)) { messages().clear(); }
    ~MessageLog() { qInstallMessageHandler(m_previous); }
    // Static because a Qt message handler is a plain function pointer that carries no object, so
    // record() could not reach a list held in a member.
    static QStringList& messages() {
        static QStringList list;
        return list;
    }

private:
    // Messages are kept and not passed on to the previous handler, so they do not show in the
    // test's output while a log is alive.
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) {
        messages() << message;
    }
    QtMessageHandler m_previous;
};

// A sheet together with a factory for a widget to try it on; role names the entry in failure
// messages.
struct NamedStyle {
    const char* role;
    QString sheet;
    // The kind of widget the sheet is given to.
    std::function<std::unique_ptr<QWidget>()> widget;
};

// Gives back a factory and not a widget, so that building the table creates no widgets and each
// use gets a fresh one. The std::function turns the unique_ptr to Widget into one to QWidget.
template <typename Widget> std::function<std::unique_ptr<QWidget>()> make() {
    return [] { return std::make_unique<Widget>(); };
}

// The list is kept by hand: a style function that is missing here is not covered by
// EveryStyleSheetIsComplete. Functions with parameters appear with one sample value, apart from
// segmentStyle, which is listed in both states.
std::vector<NamedStyle> everyStyle() {
    return {
        {"toolButton", toolButtonStyle(), make<QToolButton>()},
        {"verticalScrollBar", verticalScrollBarStyle(), make<QScrollArea>()},
        {"whiteText", whiteTextStyle(), make<QLabel>()},
        {"whiteTextSized", whiteTextStyle(text::kBody), make<QLabel>()},
        {"divider", dividerStyle(), make<QFrame>()},
        {"outlinedButton", outlinedButtonStyle(), make<QPushButton>()},
        {"primaryButton", primaryButtonStyle(), make<QPushButton>()},
        {"segment", segmentStyle(false), make<QPushButton>()},
        {"chosenSegment", segmentStyle(true), make<QPushButton>()},
        {"logoTitleBar", logoTitleBarStyle(), make<QWidget>()},
        {"homeTopBar", homeTopBarStyle(), make<QWidget>()},
        {"categoryBox", categoryBoxStyle(), make<QComboBox>()},
        {"searchField", searchFieldStyle(), make<QLineEdit>()},
        {"searchNoMatch", searchNoMatchStyle(), make<QLabel>()},
        {"loginPage", loginPageStyle(), make<QWidget>()},
        {"aboutPage", aboutPageStyle(), make<QWidget>()},
        {"settingsPage", settingsPageStyle(), make<QWidget>()},
        {"drawerMenu", drawerMenuStyle(), make<QWidget>()},
        {"scrim", scrimStyle(), make<QWidget>()},
        {"wallTitle", wallTitleStyle(), make<QLabel>()},
        {"wallEmpty", wallEmptyStyle(), make<QLabel>()},
        {"overVideoLabel", overVideoLabelStyle(text::kLarge), make<QLabel>()},
        {"reconnectingNote", reconnectingNoteStyle(), make<QLabel>()},
        {"wallTileNote", wallTileNoteStyle(), make<QLabel>()},
        {"videoZoomReset", videoZoomResetStyle(), make<QToolButton>()},
        {"videoZoomLevel", videoZoomLevelStyle(), make<QLabel>()},
        {"recordingSpanLabel", recordingSpanLabelStyle(), make<QLabel>()},
        {"goLiveBox", goLiveBoxStyle(), make<QWidget>()},
        {"playerControls", playerControlsStyle(), make<QWidget>()},
        {"speedButton", speedButtonStyle(true), make<QPushButton>()},
        {"panelButton", panelButtonStyle(colour::clipCreatorButton), make<QPushButton>()},
        {"zoomButton", zoomButtonStyle(), make<QToolButton>()},
        {"timelineSlot", timelineSlotStyle(), make<QWidget>()},
        {"dayButton", dayButtonStyle(colour::recordedDay), make<QPushButton>()},
        {"dayStripScroll", dayStripScrollStyle(8), make<QScrollArea>()},
        {"clipsTable", clipsTableStyle(), make<QTableWidget>()},
        {"clipRowSaveButton", clipRowSaveButtonStyle(), make<QToolButton>()},
        {"clipSaveButton", clipSaveButtonStyle(), make<QToolButton>()},
        {"clipBody", clipBodyStyle(), make<QWidget>()},
        {"clipSpeedButton", clipSpeedButtonStyle(true), make<QPushButton>()},
        {"snackBar", snackBarStyle(), make<QWidget>()},
        {"snackBarAction", snackBarActionStyle(), make<QPushButton>()},
        {"clipSaveCard", clipSaveCardStyle(), make<QWidget>()},
        {"alertCard", alertCardStyle(), make<QWidget>()},
        {"pickerCard", pickerCardStyle(), make<QWidget>()},
        {"shortcutHelp", shortcutHelpStyle(), make<QWidget>()},
        {"kvkkDialog", kvkkDialogStyle(), make<QWidget>()},
    };
}

TEST(ThemeTest, EveryStyleSheetIsComplete) {
    for (const NamedStyle& style : everyStyle()) {
        SCOPED_TRACE(style.role);
        // A placeholder left over means a template got fewer values than it names.
        EXPECT_FALSE(style.sheet.contains(QRegularExpression(QStringLiteral("%\\d"))))
            << style.sheet.toStdString();
        // Made before the log starts, so that messages from its construction are not counted
        // against the sheet.
        const std::unique_ptr<QWidget> widget = style.widget();
        widget->resize(120, 40);
        const MessageLog log;
        widget->setStyleSheet(style.sheet);
        // The widget is not shown, so polishing is asked for explicitly; together with the grab it
        // makes Qt apply the sheet and draw with it while the log is listening.
        widget->ensurePolished();
        widget->grab();
        // Other messages are let through; those that contain "parse" are joined into one string,
        // so that a failure prints them.
        EXPECT_EQ(MessageLog::messages().filter(QStringLiteral("parse")).join(u'\n').toStdString(), "");
    }
}

// The colour at the middle of a text-less widget of the sheet, laid on black ground.
QColor groundColourOf(std::unique_ptr<QWidget> widget, const QString& sheet) {
    QWidget ground;
    ground.setAutoFillBackground(true);
    QPalette black = ground.palette();
    black.setColor(QPalette::Window, Qt::black);
    ground.setPalette(black);
    ground.resize(80, 40);
    // Ownership moves from the unique_ptr to the ground, which deletes its children. If both held
    // the widget, it would be deleted twice.
    QWidget* shown = widget.release();
    shown->setParent(&ground);
    shown->setStyleSheet(sheet);
    // The widget covers the whole ground, so the middle pixel belongs to it and is clear of
    // borders and rounded corners at the edges.
    shown->setGeometry(ground.rect());
    const QImage picture = ground.grab().toImage();
    return picture.pixelColor(picture.rect().center());
}

// The colour a translucent colour shows over black.
QColor overBlack(const QColor& colour) {
    // Black adds nothing to the blend, so each channel is just scaled by the alpha: 243 at alpha
    // 180 gives 243 * 180 / 255 = 171.5, rounded to 172. The result is opaque, as a grabbed pixel
    // is.
    const auto share = [&](int channel) { return qRound(channel * colour.alpha() / 255.0); };
    return QColor(share(colour.red()), share(colour.green()), share(colour.blue()));
}

TEST(ThemeTest, TheNamedColoursReachTheScreen) {
    // For sheets that address a widget by its object name. A plain QWidget paints the background
    // of a style sheet only with WA_StyledBackground set. The name is captured by value because
    // the factory runs after styled() has returned.
    const auto styled = [](const QString& name) {
        return [name] {
            auto widget = std::make_unique<QWidget>();
            widget->setObjectName(name);
            widget->setAttribute(Qt::WA_StyledBackground);
            return widget;
        };
    };
    // Opaque colours are expected as the theme names them; translucent ones go through
    // overBlack(), since the probe lies on black ground.
    const struct {
        const char* role;
        std::function<std::unique_ptr<QWidget>()> widget;
        QString sheet;
        QColor expected;
    } cases[] = {
        {"speed in force", make<QPushButton>(), speedButtonStyle(true), colour::blue},
        {"speed not in force", make<QPushButton>(), speedButtonStyle(false), colour::black},
        {"chosen segment", make<QPushButton>(), segmentStyle(true), colour::chosenSegment},
        {"clip creator button", make<QPushButton>(), panelButtonStyle(colour::clipCreatorButton),
         colour::clipCreatorButton},
        {"recorded day", make<QPushButton>(), dayButtonStyle(colour::recordedDay), colour::recordedDay},
        {"create clip", make<QPushButton>(), primaryButtonStyle(), colour::blue},
        {"snack bar", styled(QStringLiteral("snackBar")), snackBarStyle(), colour::messageCard},
        {"title bar", styled(QStringLiteral("logoTitleBar")), logoTitleBarStyle(), colour::titleBar},
        {"recording span", make<QLabel>(), recordingSpanLabelStyle(), overBlack(colour::recordingSpanBlue)},
        {"go live box", styled(QStringLiteral("goLiveBox")), goLiveBoxStyle(),
         overBlack(colour::goLiveBoxBlue)},
        {"chosen clip speed", make<QPushButton>(), clipSpeedButtonStyle(true),
         overBlack(colour::chosenClipSpeedBlue)},
    };
    for (const auto& probe : cases) {
        SCOPED_TRACE(probe.role);
        const QColor shown = groundColourOf(probe.widget(), probe.sheet);
        // Two levels of slack per channel leave room for rounding when a translucent colour is
        // blended.
        EXPECT_NEAR(shown.red(), probe.expected.red(), 2);
        EXPECT_NEAR(shown.green(), probe.expected.green(), 2);
        EXPECT_NEAR(shown.blue(), probe.expected.blue(), 2);
    }
}

// The colours of the badge's opaque pixels.
QSet<QRgb> opaqueColours(const QLabel& badge) {
    // In ARGB32 the colour channels are not multiplied by the alpha, so the values can be compared
    // with the theme's colours directly.
    const QImage picture = badge.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The smoothed edge of a badge is partly transparent and is left out; otherwise its
            // pixels would add further values to the set.
            if (qAlpha(picture.pixel(x, y)) == 255)
                colours.insert(picture.pixel(x, y));
        }
    }
    return colours;
}

TEST(ThemeTest, TheBadgesAreDrawnInTheirMarksColours) {
    // Needs MEROVA_SOURCE_DIR in the environment: without it the root would become "/assets".
    AppAssets::setRoot(qEnvironmentVariable("MEROVA_SOURCE_DIR") + QStringLiteral("/assets"));
    // Declared before the row, which lives on the stack as its child. The row is then destroyed
    // first and leaves the parent; the other way round the parent would delete an object it did
    // not allocate.
    QWidget parent;
    const VideoBadgeRow row(kCameraViewBadges, &parent);
    // Equality with a set of one colour also fails for a picture with no opaque pixel and for any
    // second opaque colour.
    EXPECT_EQ(opaqueColours(*row.liveBadge()), QSet<QRgb>{colour::liveBadge.rgba()});
    EXPECT_EQ(opaqueColours(*row.recordingBadge()), QSet<QRgb>{colour::recordingBadge.rgba()});
}

// The row's width decides how much room the name beside it keeps on a wall tile.
TEST(ThemeTest, TheBadgeRowTakesTheRoomOfTheBadgesItShows) {
    // Widths follow from n badges with n - 1 gaps: with a side of 20 and a spacing of 4, two
    // badges take 44 and one takes 20. For no badge the formula would give minus one spacing, and
    // the table has no such case.
    const struct {
        bool live;
        bool recording;
        int badges;
    } cases[] = {{true, true, 2}, {true, false, 1}, {false, true, 1}};
    for (const BadgeRowMetrics metrics : {kCameraViewBadges, kWallTileBadges}) {
        QWidget parent;
        VideoBadgeRow row(metrics, &parent);
        for (const auto& marks : cases) {
            SCOPED_TRACE(testing::Message()
                         << metrics.side << " live " << marks.live << " recording " << marks.recording);
            // One row goes through all the cases, so it has to hide a badge shown before and bring
            // it back, and its width has to shrink and grow again.
            row.showMarks(marks.live, marks.recording);
            // The parent is not on screen, so isVisible() would be false for both badges;
            // isVisibleTo() tells whether a badge would show if the parent did.
            EXPECT_EQ(row.liveBadge()->isVisibleTo(&parent), marks.live);
            EXPECT_EQ(row.recordingBadge()->isVisibleTo(&parent), marks.recording);
            EXPECT_EQ(row.width(), marks.badges * metrics.side + (marks.badges - 1) * metrics.spacing);
            EXPECT_EQ(row.height(), metrics.side);
        }
    }
}

} // namespace
} // namespace merova
