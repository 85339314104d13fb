/*
 * Composes the application's style sheets as strings from the theme's colours, sizes and radii.
 * Helpers in the unnamed namespace format values and build fragments shared by several widgets;
 * the functions after them fill numbered markers and join such fragments. Nothing is stored, so
 * each call builds its text anew. Order matters when joining: between rules of equal weight the
 * later one wins, which is why focus rings come last. Rules by widget type reach children of the
 * widget that gets the sheet, while rules by #name need the matching object name.
 */
#include "widgets/theme/styles.h"

#include "widgets/app_fonts.h"
#include "widgets/theme/theme.h"

namespace merova::theme {

namespace {

// A colour as a style sheet writes it: #RRGGBB when opaque, rgba(r, g, b, a) otherwise.
QString css(const QColor& colour) {
    // The short form has no room for alpha, so it serves opaque colours only. Opaque red gives
    // #FF0000, and red with alpha 128 gives rgba(255, 0, 0, 128), with alpha on the 0 to 255
    // scale, not 0 to 1.
    if (colour.alpha() == 255)
        return colour.name(QColor::HexRgb).toUpper();
    // Each call fills the lowest marker left, so the order must stay red, green, blue, alpha.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

QString px(int pixels) {
    return QStringLiteral("%1px").arg(pixels);
}

// The ring of the keyboard focus on the widgets that the selector picks.
QString focusRing(const QString& selector, const QColor& ring = colour::blue) {
    // The selector is pasted in front of :focus as it is, so pass a single one: with "A, B" only B
    // would wait for the focus and A would carry the border all the time. The ring replaces the
    // widget's own border, and its extra state gives it more weight than the plain rule.
    return QStringLiteral("%1:focus { border: %2 solid %3; }").arg(selector, px(kFocusRing), css(ring));
}

// A dark field of the home screen: grey ground and frame, a thicker blue frame with the focus.
QString darkField(const QString& selector, int pixelSize) {
    // The focus rule names only the border; colours, radius and padding carry over from the first
    // rule. The selector is used twice, so a comma-separated list would not work here either.
    return QStringLiteral("%1 { color: %2; background: %3; font-family: %4; font-size: %5;"
                          " border: 1px solid %6; border-radius: %7; padding-left: 8px; }"
                          "%1:focus { border: %8 solid %9; }")
        .arg(selector, css(colour::white), css(colour::raised), text::kRoboto, px(pixelSize),
             css(colour::fieldBorder), px(radius::kStandard), px(kFocusedField), css(colour::blue));
}

QString mutedNote(int pixelSize, const QString& family) {
    // An empty family leaves the whole rule out, so the label keeps the font it would have had.
    // The fragment brings its own leading space because the marker stands directly after a
    // semicolon.
    const QString familyRule = family.isEmpty() ? QString() : QStringLiteral(" font-family: %1;").arg(family);
    return QStringLiteral("QLabel { color: %1;%2 font-size: %3; }")
        .arg(css(colour::mutedText), familyRule, px(pixelSize));
}

// A note on a black veil in the middle of a picture.
QString overVideoNote(int pixelSize, int cornerRadius, int verticalPadding, int horizontalPadding) {
    // Two padding values mean top and bottom first, then the sides: 10 and 20 leave 10 pixels
    // above and below the text and 20 on either side.
    return QStringLiteral(
               "QLabel { color: %1; font-size: %2; background: %3; border-radius: %4; padding: %5 %6; }")
        .arg(css(colour::white), px(pixelSize), css(colour::noteVeil), px(cornerRadius), px(verticalPadding),
             px(horizontalPadding));
}

// A tool button framed in white, as the clip save buttons are.
QString framedToolButton(int pixelSize, int verticalPadding, int horizontalPadding) {
    // One marker colours both text and frame. Callers append rules that change only border-color,
    // so the frame stays 1 pixel wide and the button keeps its size in every state.
    return QStringLiteral("QToolButton { color: %1; font-family: %2; font-size: %3; border: 1px solid %1;"
                          " border-radius: %4; padding: %5 %6; }")
        .arg(css(colour::white), text::kRoboto, px(pixelSize), px(radius::kSlight), px(verticalPadding),
             px(horizontalPadding));
}

// A slim grey scroll bar on a black track, without arrow buttons.
QString slimScrollBar(Qt::Orientation orientation, int thickness, int handleRadius) {
    // The same rules serve both directions by swapping two words. A vertical bar of thickness 10
    // gets width 10px, a handle of min-height 32px and arrow buttons of height 0px; a horizontal
    // one gets height 10px, min-width 32px and width 0px.
    const bool vertical = orientation == Qt::Vertical;
    const QString way = vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal");
    const QString across = vertical ? QStringLiteral("width") : QStringLiteral("height");
    const QString along = vertical ? QStringLiteral("height") : QStringLiteral("width");
    // The zero-length add-line and sub-line remove the arrow buttons, and the empty page areas let
    // the black track show through. The handle's 1 pixel margin makes it 8 pixels thick in a track
    // of 10. The 32 pixel minimum keeps it large enough to grab when the content is long.
    return QStringLiteral("QScrollBar:%1 { background: %2; %3: %4; margin: 0px; border: none; }"
                          "QScrollBar::handle:%1 { background: %5; min-%6: 32px; border-radius: %7;"
                          " margin: 1px; }"
                          "QScrollBar::handle:%1:hover, QScrollBar::handle:%1:pressed { background: %8; }"
                          "QScrollBar::add-line:%1, QScrollBar::sub-line:%1 { %6: 0px; border: none; }"
                          "QScrollBar::add-page:%1, QScrollBar::sub-page:%1 { background: none; }")
        .arg(way, css(colour::black), across, px(thickness), css(colour::scrollHandle), along,
             px(handleRadius), css(colour::scrollHandleHover));
}

// The flat bold buttons of the light dialog cards.
QString dialogButtons() {
    // The member call binds before the plus, so only the literal is scanned for markers and the
    // finished ring is joined on afterwards. The ring also overrides border: none while a button
    // has the focus.
    return QStringLiteral(
               "QPushButton { color: %1; font-size: %2; font-weight: bold; background: transparent;"
               " border: none; padding: 8px 14px; border-radius: %3; }"
               "QPushButton:hover { background: %4; }")
               .arg(css(colour::dialogButton), px(text::kMedium), px(radius::kStandard),
                    css(colour::dialogButtonHover)) +
           focusRing(QStringLiteral("QPushButton"));
}

// The black top bar of an account page, with a dark line under it.
QString accountTopBar(const QString& selector) {
    // Callers pass an id selector, which keeps the line and ground off the bar's children; a bare
    // type would repeat them on nested widgets of that type.
    return QStringLiteral("%1 { background: %2; border-bottom: 2px solid %3; }")
        .arg(selector, css(colour::black), css(colour::raised));
}

} // namespace

// The pressed rule must follow the hover rule: a button under the mouse is in both states while
// pressed, both weigh the same, and the later one decides the ground.
QString toolButtonStyle() {
    return QStringLiteral("QToolButton { background: transparent; border: none; border-radius: %1; }"
                          "QToolButton:hover { background: %2; }"
                          "QToolButton:pressed { background: %3; }")
               .arg(px(radius::kStandard), css(colour::hoverWash), css(colour::pressedWash)) +
           focusRing(QStringLiteral("QToolButton"));
}

// A track 10 pixels wide leaves 8 for the handle after its margins.
QString verticalScrollBarStyle() {
    return slimScrollBar(Qt::Vertical, 10, radius::kStandard);
}

// Sets no size, so each label keeps its own font size; the overload with a pixel size fixes that
// too.
QString whiteTextStyle() {
    return QStringLiteral("QLabel { color: %1; }").arg(css(colour::white));
}

QString whiteTextStyle(int pixelSize) {
    return QStringLiteral("QLabel { color: %1; font-size: %2; }").arg(css(colour::white), px(pixelSize));
}

// Meant for the divider itself: QLabel derives from QFrame, so on a container this would also
// paint the labels inside it white.
QString dividerStyle() {
    return QStringLiteral("QFrame { background: %1; }").arg(css(colour::white));
}

// Text and frame share one marker and change colour together. Hovering alters only the ground, so
// it can show together with the focus ring.
QString outlinedButtonStyle() {
    return QStringLiteral(
               "QPushButton { color: %1; font-size: %2; background: transparent; border: 1px solid %1;"
               " border-radius: %3; padding: 4px 12px; }"
               "QPushButton:hover { background: %4; }")
               .arg(css(colour::white), px(text::kBody), px(radius::kStandard), css(colour::hoverWash)) +
           focusRing(QStringLiteral("QPushButton"));
}

// The ground is the same blue as the default ring, which would vanish against it; white is passed
// instead.
QString primaryButtonStyle() {
    return QStringLiteral("QPushButton { color: %1; font-size: %2; background: %3; border: none;"
                          " border-radius: %4; padding: 4px 12px; }"
                          "QPushButton:hover { background: %5; }")
               .arg(css(colour::white), px(text::kBody), css(colour::blue), px(radius::kCreateButton),
                    css(colour::blueHover)) +
           focusRing(QStringLiteral("QPushButton"), colour::white);
}

// A chosen segment is black on its own ground with a grey frame, the others white on nothing with
// a white frame. The minimum sizes cover the content alone: with 10 pixels of padding and 1 of
// frame on each side, 40 becomes at least 62 wide, and 20 becomes 26 high.
QString segmentStyle(bool chosen) {
    return QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: %4;"
                          " padding: 2px 10px; min-width: 40px; min-height: 20px; }")
               .arg(css(chosen ? colour::black : colour::white),
                    chosen ? css(colour::chosenSegment) : QStringLiteral("transparent"),
                    css(chosen ? colour::grey : colour::white), px(radius::kSquare)) +
           focusRing(QStringLiteral("QPushButton"));
}

// Matches by object name, so a bar without the name logoTitleBar stays unstyled.
QString logoTitleBarStyle() {
    return QStringLiteral("#logoTitleBar { background: %1; border-bottom: 1px solid %2; }")
        .arg(css(colour::titleBar), css(colour::black));
}

// Uses the same ground as the logo title bar, without the line beneath; changing colour::titleBar
// moves both.
QString homeTopBarStyle() {
    return QStringLiteral("#homeTopBar { background: %1; }").arg(css(colour::titleBar));
}

// The drop-down list is an item view of its own and needs its own rule. It repeats the box's
// colours, family and size so that entries look the same open and closed.
QString categoryBoxStyle() {
    return darkField(QStringLiteral("QComboBox"), text::kTitle) +
           QStringLiteral("QComboBox QAbstractItemView { color: %1; background: %2; font-family: %3;"
                          " font-size: %4; selection-background-color: %5; }")
               .arg(css(colour::white), css(colour::raised), text::kRoboto, px(text::kTitle),
                    css(colour::blue));
}

// Shares its frame and focus look with the category box; only the text size differs.
QString searchFieldStyle() {
    return darkField(QStringLiteral("QLineEdit"), text::kLarge);
}

QString searchNoMatchStyle() {
    return mutedNote(text::kLarge, text::kRoboto);
}

// Built in three parts, each numbering its markers from 1 and filled before joining. A value added
// to one part therefore leaves the others' numbers alone.
QString loginPageStyle() {
    const QString ground = QStringLiteral("#loginPage, #loginContent, #loginCard { background-color: %1; }")
                               .arg(css(colour::black));
    // The error look depends on a dynamic property: a label gets it when its "role" property is
    // "error". Qt does not re-evaluate such a match by itself when the property changes later, so
    // a label switched after polishing needs repolishing. Focus keeps the 1 pixel frame and
    // changes only its colour, so the text does not shift.
    const QString fields =
        QStringLiteral(
            "#loginCard QLineEdit { color: %1; background-color: %2; border: 1px solid %3;"
            " border-radius: %4; padding: 10px 6px; font-size: %5; selection-background-color: %6; }"
            "#loginCard QLineEdit:focus { border: 1px solid %7; }"
            "#loginCard QLabel[role=\"error\"] { color: %8; font-size: %9; }")
            .arg(css(colour::white), css(colour::loginField), css(colour::frame), px(radius::kLarge),
                 px(text::kMedium), css(colour::loginHighlight), css(colour::loginFieldFocus),
                 css(colour::loginError), px(text::kSmall));
    // Focus is shown by the ground here instead of a ring. The pressed rule comes after the focus
    // rule because a button being pressed often holds the focus as well, and its pressed colour
    // has to win.
    const QString buttons =
        QStringLiteral("#loginCard QCheckBox { color: %1; font-size: %2; }"
                       "#loginCard QPushButton { color: %1; background-color: %3; border: none;"
                       " border-radius: %4; padding: 12px; font-size: %5; font-weight: bold; }"
                       "#loginCard QPushButton:focus { background-color: %6; }"
                       "#loginCard QPushButton:pressed { background-color: %7; }"
                       "#loginCard QToolButton { border: none; background: transparent; }"
                       "#loginCard QToolButton:focus { background-color: %8; border-radius: %9; }")
            .arg(css(colour::white), px(text::kBody), css(colour::loginButton), px(radius::kLarge),
                 px(text::kLarge), css(colour::loginHighlight), css(colour::loginButtonPressed),
                 css(colour::frame), px(radius::kStandard));
    return ground + fields + buttons;
}

QString aboutPageStyle() {
    const QString white = css(colour::white);
    // The page ground, the top bar and the texts are separate pieces, each with its own markers.
    // The link has neither frame nor padding, so its focus shows as an underline, which takes no
    // extra room.
    return QStringLiteral("#aboutUsPage, #aboutBody { background: %1; }").arg(css(colour::black)) +
           accountTopBar(QStringLiteral("#aboutTopBar")) +
           QStringLiteral("#aboutName { color: %1; font-family: %2; font-size: %3; font-weight: bold; }"
                          "#aboutPresentation { color: %1; font-family: %4; }"
                          "#aboutKvkkLink { color: %5; background: %6; border: none; padding: 0px;"
                          " font-family: %4; font-size: %7; }"
                          "#aboutKvkkLink:focus { text-decoration: underline; }"
                          "#aboutVersion { color: %1; font-size: %8; }"
                          "#aboutMaker { color: %1; font-family: %4; font-size: %9; }")
               .arg(white, AppFonts::kPoppins, px(text::kHeadline), text::kRoboto, css(colour::blue),
                    css(colour::black), px(text::kTitle), px(text::kTiny), px(text::kBody));
}

QString settingsPageStyle() {
    // The QToolButton rules are by type and so reach each tool button on the page, whereas title
    // and labels are picked by name. The focus border outweighs border: none through its extra
    // state.
    const QString page = QStringLiteral("#settingsPage { background: %1; }").arg(css(colour::black)) +
                         accountTopBar(QStringLiteral("#settingsTopBar")) +
                         QStringLiteral("QToolButton { background: transparent; border: none; }"
                                        "QToolButton:focus { border: %1 solid %2; border-radius: %3; }"
                                        "#settingsTitle { color: %4; font-family: %5; font-size: %6; }"
                                        "#settingsLabel { color: %4; font-family: %5; }")
                             .arg(px(kFocusRing), css(colour::blue), px(radius::kStandard),
                                  css(colour::white), text::kRoboto, px(text::kTitle));
    // White serves as both frame colour and highlighted text, and blue as both focus frame and
    // highlight ground, so markers 5 and 8 each appear in several rules. Changing one of these
    // arguments changes all its uses.
    const QString dropDown =
        QStringLiteral(
            // The open list draws its entries as menu items in the colours of the box itself: its
            // selection colours mark the highlighted entry.
            "QComboBox { color: %1; font-family: %2; font-size: %3; background: %4;"
            " border: 1px solid %5; border-radius: %6; padding: 4px 8px;"
            " selection-background-color: %8; selection-color: %5; }"
            "QComboBox:focus { border: %7 solid %8; }"
            "QComboBox QAbstractItemView { background: %4; color: %1; outline: none;"
            " selection-background-color: %8; selection-color: %5; }")
            .arg(css(colour::grey), text::kRoboto, px(text::kLarge), css(colour::black), css(colour::white),
                 px(radius::kStandard), px(kFocusedField), css(colour::blue));
    return page + dropDown;
}

QString drawerMenuStyle() {
    // The gradient runs from y 0 to y 1 of the header's own box, so the shade lies at the top and
    // the glow at the bottom whatever its height. Hover and focus use the same ground; an entry in
    // both states still keeps the bar at its left, since the hover rule leaves borders alone.
    return QStringLiteral("#drawerMenu { background: %1; }"
                          "#drawerHeader { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                          " stop:0 %2, stop:1 %3); }"
                          "#drawerHeader QLabel { color: %4; font-weight: bold; }"
                          "QPushButton { color: %4; text-align: left; padding: 12px 16px; border: none;"
                          " background: %1; }"
                          "QPushButton:focus { background: %5; border-left: 3px solid %6; }"
                          "QPushButton:hover { background: %5; }")
        .arg(css(colour::black), css(colour::drawerHeaderShade), css(colour::drawerHeaderGlow),
             css(colour::white), css(colour::drawerEntryHover), css(colour::drawerIcon));
}

// A bare declaration without selector applies to the widget and its children alike, so a child
// that must not be veiled needs a background of its own.
QString scrimStyle() {
    return QStringLiteral("background: %1;").arg(css(colour::scrim));
}

// The right padding keeps 12 pixels between the title and whatever follows it in the row.
QString wallTitleStyle() {
    return QStringLiteral("QLabel { color: %1; font-size: %2; padding-right: 12px; }")
        .arg(css(colour::white), px(text::kLarge));
}

// Passes no family, so the note keeps the font it inherits.
QString wallEmptyStyle() {
    return mutedNote(text::kTitle, QString());
}

// Plain white text without the veil that the notes over a picture get.
QString overVideoLabelStyle(int pixelSize) {
    return whiteTextStyle(pixelSize);
}

// Leaves 10 pixels above and below the text and 20 at the sides, the roomiest of the veiled notes.
QString reconnectingNoteStyle() {
    return overVideoNote(text::kTitle, radius::kLarge, 10, 20);
}

// The same veil with smaller text and tighter padding, 6 and 14.
QString wallTileNoteStyle() {
    return overVideoNote(text::kBody, radius::kCard, 6, 14);
}

// The frame and padding stay the same under the mouse; only the veil changes, so the button does
// not jump over the picture.
QString videoZoomResetStyle() {
    return QStringLiteral("QToolButton { color: %1; font-size: %2; background: %3; border: 1px solid %4;"
                          " border-radius: %5; padding: 2px 6px; }"
                          "QToolButton:hover { background: %6; }")
               .arg(css(colour::white), px(text::kSmall), css(colour::noteVeil), css(colour::videoEdge),
                    px(radius::kSmall), css(colour::tileNameVeil)) +
           focusRing(QStringLiteral("QToolButton"));
}

// Matches the tile note except for its padding of 4 and 10, so the two stay alike in text size and
// corners.
QString videoZoomLevelStyle() {
    return overVideoNote(text::kBody, radius::kCard, 4, 10);
}

// A solid look of its own instead of overVideoNote, because the ground is the span's colour and
// not the veil.
QString recordingSpanLabelStyle() {
    return QStringLiteral(
               "QLabel { color: %1; font-size: %2; background: %3; border-radius: %4; padding: 2px 6px; }")
        .arg(css(colour::white), px(text::kSmall), css(colour::recordingSpanBlue), px(radius::kSmall));
}

// The box is matched by name and its buttons by type, so the sheet belongs on the box, from where
// it reaches them. The buttons are in the default ring's blue, hence the white ring.
QString goLiveBoxStyle() {
    return QStringLiteral("#goLiveBox { background: %1; border-radius: %2; }"
                          "QPushButton { color: %3; font-size: %4; background: %5; border: none;"
                          " border-radius: %6; padding: 10px; }")
               .arg(css(colour::goLiveBoxBlue), px(radius::kGoLiveBox), css(colour::white), px(text::kTitle),
                    css(colour::blue), px(radius::kStandard)) +
           focusRing(QStringLiteral("QPushButton"), colour::white);
}

// The leading space only separates the two rules. Set on the bar, the sheet reaches its labels and
// tool buttons but leaves the sliders to the style in force.
QString playerControlsStyle() {
    return whiteTextStyle() + QStringLiteral(" QToolButton { border: none; background: transparent; }");
}

// Choosing a speed changes only the ground; frame, text and size are the same in both states, so
// the row keeps its layout.
QString speedButtonStyle(bool chosen) {
    return QStringLiteral("QPushButton { color: %1; font-size: %2; border: 1px solid %1; border-radius: 0px;"
                          " background: %3; padding: 0px; }")
               .arg(css(colour::white), px(text::kBody), css(chosen ? colour::blue : colour::black)) +
           focusRing(QStringLiteral("QPushButton"));
}

// The hover ground is derived from the caller's colour: lighter(120) multiplies its brightness by
// 1.2, so rgb(50, 100, 150) becomes about rgb(60, 120, 180). Black has no brightness to multiply
// and stays black. The ring is white because the ground may be any colour, blue included.
QString panelButtonStyle(const QColor& ground) {
    return QStringLiteral("QPushButton { color: %1; font-size: %2; background: %3; border: none;"
                          " border-radius: %4; padding: 5px; }"
                          "QPushButton:hover { background: %5; }")
               .arg(css(colour::white), px(text::kBody), css(ground), px(radius::kSquare),
                    css(ground.lighter(120))) +
           focusRing(QStringLiteral("QPushButton"), colour::white);
}

// A radius of half the side turns a square button into a circle, which holds only while the button
// really measures kZoomButtonSide both ways.
QString zoomButtonStyle() {
    return QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: %3; }"
                          "QToolButton:hover { background: %4; }")
               .arg(css(colour::zoomButton), css(colour::frame), px(kZoomButtonSide / 2),
                    css(colour::zoomButtonHover)) +
           focusRing(QStringLiteral("QToolButton"));
}

// Restricted by name, so the frame is not repeated around widgets placed inside the slot.
QString timelineSlotStyle() {
    return QStringLiteral("#timelineSlot { background: %1; border: 1px solid %2; border-radius: %3; }")
        .arg(css(colour::timelineBox), css(colour::frame), px(radius::kSlight));
}

// The disabled rule needs to restate only the text colour, since the ground and frame of the first
// rule apply in both states. The caller picks the ground per day.
QString dayButtonStyle(const QColor& ground) {
    // Inert days keep their colours: white on black (or blue), not the greyed disabled look.
    return QStringLiteral("QPushButton { color: %1; font-size: %2; background: %3; border: 1px solid %4;"
                          " border-radius: %5; padding: %6; }"
                          "QPushButton:disabled { color: %1; }")
               .arg(css(colour::white), px(text::kBody), css(ground), css(colour::grey), px(radius::kSquare),
                    px(kDayButtonPadding)) +
           focusRing(QStringLiteral("QPushButton"), colour::white);
}

// The bar is horizontal, so barHeight becomes its height; the handle gets 2 pixels less because of
// its margins.
QString dayStripScrollStyle(int barHeight) {
    return QStringLiteral("QScrollArea { background: transparent; border: none; }") +
           slimScrollBar(Qt::Horizontal, barHeight, radius::kSmall);
}

// Header sections draw only their right and bottom edges: with full frames, neighbours would show
// a double line. The last section drops its right edge so that no line closes the table there.
// Grid and header lines share the text's white through one marker.
QString clipsTableStyle() {
    return QStringLiteral(
               "QTableWidget { background: %1; color: %2; font-family: %3; gridline-color: %2;"
               " border: none; }"
               "QHeaderView::section { background: %1; color: %2; font-family: %3; font-weight: 700;"
               " border: none; border-right: 1px solid %2; border-bottom: 1px solid %2; padding: 6px; }"
               "QHeaderView::section:last { border-right: none; }"
               "QToolButton { background: transparent; border: none; }"
               "QToolButton:focus { border: %4 solid %5; border-radius: %6; }")
        .arg(css(colour::black), css(colour::white), text::kRoboto, px(kFocusRing), css(colour::blue),
             px(radius::kStandard));
}

// The appended literal counts its markers from 1 again, independently of the frame's. Both extra
// rules change border-color alone, so the 1 pixel frame remains and the row does not move.
QString clipRowSaveButtonStyle() {
    return framedToolButton(text::kCaption, 4, 10) +
           QStringLiteral("QToolButton:disabled { color: %1; border-color: %1; }"
                          "QToolButton:focus { border-color: %2; }")
               .arg(css(colour::disabled), css(colour::blue));
}

// Larger text and padding than the button in a table row, with the same blue frame on focus.
QString clipSaveButtonStyle() {
    return framedToolButton(text::kBody, 5, 14) +
           QStringLiteral(" QToolButton:focus { border-color: %1; }").arg(css(colour::blue));
}

// Draws only the right edge, and only on the widget of that name, not on its children.
QString clipBodyStyle() {
    return QStringLiteral("#clipBody { border-right: 1px solid %1; }").arg(css(colour::clipBodyEdge));
}

// At rest the border is transparent but already as wide as the ring, so gaining the focus colours
// it without shifting the text. Markers are matched by number, not by place: the width comes first
// in the text but fifth among the arguments.
QString clipSpeedButtonStyle(bool chosen) {
    // Over moving video a translucent ground alone hides the ring: with the focus the ground is solid.
    return QStringLiteral("QPushButton { border: %5 solid transparent; border-radius: 0; color: %1;"
                          " font-family: %2; font-size: %3; background: %4; }"
                          "QPushButton:focus { border-color: %6; background: %7; }")
        .arg(css(colour::black), text::kRoboto, px(text::kBody),
             css(chosen ? colour::chosenClipSpeedBlue : colour::clipSpeedWash), px(kFocusRing),
             css(colour::blue), css(colour::white));
}

// The name must equal the object name that SnackBar's constructor sets; renaming one without the
// other leaves the message unstyled.
QString snackBarStyle() {
    return QStringLiteral("#snackBar { background-color: %1; }"
                          "#snackBar QLabel { color: %2; font-size: %3; }")
        .arg(css(colour::messageCard), css(colour::white), px(text::kBody));
}

// Set on the button itself, on top of the bar's sheet. The side padding of 8 pixels keeps the
// action apart from the text.
QString snackBarActionStyle() {
    return QStringLiteral(
               "QPushButton { color: %1; font-size: %2; font-weight: 700; border: none; padding: 0 8px; }")
        .arg(css(colour::snackBarAction), px(text::kBody));
}

// Title and status carry two names in their selectors and so outweigh the general label rule: the
// title keeps its colour and size and turns bold, the status replaces both. The ring's selector
// repeats #clipSaveCard for the same reason, as a plain QPushButton:focus would lose to the card's
// border: none.
QString clipSaveCardStyle() {
    return QStringLiteral("#clipSaveCard { background-color: %1; border-radius: %2; }"
                          "#clipSaveCard QLabel { color: %3; font-size: %4; }"
                          "#clipSaveCard QLabel#clipSaveTitle { font-weight: bold; }"
                          "#clipSaveCard QLabel#clipSaveStatus { color: %5; font-size: %6; }"
                          "#clipSaveCard QPushButton { color: %7; font-size: %4; font-weight: bold;"
                          " background: transparent; border: none; padding: 6px 12px; border-radius: %8; }"
                          "#clipSaveCard QPushButton:hover { background: %9; }")
               .arg(css(colour::messageCard), px(radius::kCard), css(colour::white), px(text::kBody),
                    css(colour::secondaryText), px(text::kCaption), css(colour::messageCardButton),
                    px(radius::kStandard), css(colour::messageCardButtonHover)) +
           focusRing(QStringLiteral("#clipSaveCard QPushButton"));
}

// The message and its scroll area are transparent so that the card's own ground shows behind long
// text. The buttons are the shared flat ones, appended as a finished piece.
QString alertCardStyle() {
    return QStringLiteral("QLabel#alertTitle { color: %1; font-size: %2; font-weight: bold; }"
                          "QLabel#alertMessage { color: %3; font-size: %4; background: transparent; }"
                          "QScrollArea { background: transparent; border: none; }")
               .arg(css(colour::black), px(text::kTitle), css(colour::dialogText), px(text::kMedium)) +
           dialogButtons();
}

// Adds nothing of its own, so a change to dialogButtons alters pickers and alerts together.
QString pickerCardStyle() {
    return dialogButtons();
}

// The greyed rows match on Qt's enabled property, and that extra condition outweighs the plain
// helpKeys and helpLabel rules. Property matches are settled when a widget is polished, so the
// overlay sets the labels' enabled state while building them, before it opens.
QString shortcutHelpStyle() {
    return QStringLiteral(
               "QLabel { background: transparent; }"
               "QLabel#helpTitle { color: %1; font-size: %2; font-weight: bold; }"
               "QLabel#helpKeys { color: %3; font-size: %4; font-weight: bold; }"
               "QLabel#helpLabel { color: %5; font-size: %4; }"
               "QLabel#helpKeys[enabled=\"false\"], QLabel#helpLabel[enabled=\"false\"] { color: %6; }"
               "QLabel#helpHint { color: %7; font-size: %8; }")
        .arg(css(colour::black), px(text::kTitle), css(colour::dialogButton), px(text::kBody),
             css(colour::dialogText), css(colour::dialogDisabled), css(colour::dialogHint),
             px(text::kCaption));
}

// The text area's border has the colour of its ground and the width of the ring: it is invisible
// at rest, and focus only recolours it, so the text does not reflow. The buttons start without a
// border and get the usual ring.
QString kvkkDialogStyle() {
    return QStringLiteral("QLabel { color: %1; font-weight: bold; }"
                          "QTextBrowser { background: %2; color: %1; border: %3 solid %2; }"
                          "QTextBrowser:focus { border-color: %4; }"
                          "QPushButton { color: %1; font-weight: bold; background: transparent; border: none;"
                          " padding: 8px 16px; }")
               .arg(css(colour::black), css(colour::white), px(kFocusRing), css(colour::blue)) +
           focusRing(QStringLiteral("QPushButton"));
}

} // namespace merova::theme
