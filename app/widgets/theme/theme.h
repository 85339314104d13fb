#pragma once

#include <QColor>
#include <QString>

// The look of the client, named once: its colours, type sizes and metrics. The pages are dark; the
// dialogs are light cards over them. The style sheets built from these are in widgets/theme/styles.h.
namespace merova::theme {

namespace colour {

inline constexpr QColor white{0xFF, 0xFF, 0xFF};
inline constexpr QColor black{0x00, 0x00, 0x00};

// The accent of every page: focus rings, the chosen option, "Go Live", links.
inline constexpr QColor blue{0x21, 0x96, 0xF3};
inline constexpr QColor blueHover{0x1E, 0x88, 0xE5};
// The translucent blues over video, from the faintest.
inline constexpr QColor goLiveBoxBlue{33, 150, 243, 90};
inline constexpr QColor recordingSpanBlue{33, 150, 243, 110};
inline constexpr QColor chosenClipSpeedBlue{33, 150, 243, 128};
inline constexpr QColor timelineRange{33, 150, 243, 180};
// The timeline's marker of the moment on screen.
inline constexpr QColor timelineMarker{0xE0, 0x40, 0xFB};
// The timeline's keyboard cursor and the box of its time.
inline constexpr QColor timelineCursor{0xFF, 0xFF, 0xFF};
inline constexpr QColor cursorLabel{0x10, 0x10, 0x10, 220};

// White over dark ground: the edge around video, and the washes under the mouse.
inline constexpr QColor videoEdge{255, 255, 255, 70};
inline constexpr QColor hoverWash{255, 255, 255, 28};
inline constexpr QColor pressedWash{255, 255, 255, 56};
inline constexpr QColor clipSpeedWash{255, 255, 255, 77};
inline constexpr QColor drawerHeaderGlow{255, 255, 255, 26};

// Black over pictures and pages.
inline constexpr QColor noteVeil{0, 0, 0, 140};
// The zoom's overview: dark enough to read over any picture.
inline constexpr QColor zoomOverviewVeil{0, 0, 0, 200};
inline constexpr QColor tileNameVeil{0, 0, 0, 150};
inline constexpr QColor scrim{0, 0, 0, 138};
inline constexpr QColor drawerHeaderShade{0, 0, 0, 66};
inline constexpr QColor textShadow{0, 0, 0, 220};
inline constexpr QColor fadedIcon{0, 0, 0, 90};

// The greys of the dark pages, from the darkest.
inline constexpr QColor titleBar{0x10, 0x10, 0x10};
inline constexpr QColor drawerEntryHover{0x1A, 0x1A, 0x1A};
inline constexpr QColor raised{0x20, 0x20, 0x20};
inline constexpr QColor messageCard{0x32, 0x32, 0x32};
inline constexpr QColor clipBodyEdge{0x3A, 0x3A, 0x3A};
inline constexpr QColor frame{0x42, 0x42, 0x42};
inline constexpr QColor scrollHandle{0x5A, 0x5A, 0x5A};
inline constexpr QColor fieldBorder{0x60, 0x60, 0x60};
inline constexpr QColor disabled{0x77, 0x77, 0x77};
inline constexpr QColor grey{0x80, 0x80, 0x80};
inline constexpr QColor scrollHandleHover{0x8A, 0x8A, 0x8A};
inline constexpr QColor placeholder{0x9E, 0x9E, 0x9E};
inline constexpr QColor mutedText{0xB0, 0xB0, 0xB0};
inline constexpr QColor fieldIcon{0xBD, 0xBD, 0xBD};
inline constexpr QColor secondaryText{0xD0, 0xD0, 0xD0};
inline constexpr QColor chosenSegment{0xD3, 0xD3, 0xD3};
// The camera view's translucent greys: the zoom buttons and the timeline's box.
inline constexpr QColor zoomButton{158, 158, 158, 40};
inline constexpr QColor timelineBox{158, 158, 158, 50};
inline constexpr QColor zoomButtonHover{158, 158, 158, 80};

// The marks of a camera's state.
inline constexpr QColor liveBadge{0x03, 0xA9, 0xF4};
inline constexpr QColor recordingBadge{0xF4, 0x43, 0x36};
inline constexpr QColor gridLiveMark{0x4A, 0x82, 0xFF};
inline constexpr QColor gridRecordingMark{0xFF, 0x00, 0x00};
inline constexpr QColor recordedDay = recordingBadge;
inline constexpr QColor playClip{0x4C, 0xAF, 0x50};

// The camera view's panel buttons.
inline constexpr QColor clipCreatorButton{0x00, 0x96, 0x88};
inline constexpr QColor clipListButton{0x80, 0x80, 0x00};
inline constexpr QColor cameraInfoButton = blue;

// The lighter blues on the dark message cards.
inline constexpr QColor snackBarAction{0x90, 0xCA, 0xF9};
inline constexpr QColor messageCardButton{0x64, 0xB5, 0xF6};
inline constexpr QColor messageCardButtonHover{100, 181, 246, 30};
inline constexpr QColor drawerIcon{0x00, 0xA1, 0xDD};

// The sign-in form's indigo.
inline constexpr QColor loginField{0x1E, 0x1E, 0x1E};
inline constexpr QColor loginButton{0x39, 0x49, 0xAB};
// The focused button, and the selected text of a field.
inline constexpr QColor loginHighlight{0x5C, 0x6B, 0xC0};
inline constexpr QColor loginButtonPressed{0x28, 0x35, 0x93};
inline constexpr QColor loginFieldFocus{0x9F, 0xA8, 0xDA};
inline constexpr QColor loginError{0xFF, 0x6E, 0x6E};

// The window colour of the application's light default palette.
inline constexpr QColor lightGround{0xFA, 0xFA, 0xFA};

// The light dialog cards.
inline constexpr QColor dialogText{0x20, 0x20, 0x20};
inline constexpr QColor dialogHint{0x61, 0x61, 0x61};
inline constexpr QColor dialogButton{0x15, 0x65, 0xC0};
inline constexpr QColor dialogButtonHover{21, 101, 192, 24};
inline constexpr QColor dialogDisabled = placeholder;
inline constexpr QColor wheelBand{0, 0, 0, 14};
inline constexpr QColor wheelFrame = fieldIcon;

} // namespace colour

// Type sizes in pixels.
namespace text {

inline constexpr int kTiny = 10;
inline constexpr int kSmall = 12;
inline constexpr int kCaption = 13;
inline constexpr int kBody = 14;
inline constexpr int kMedium = 15;
inline constexpr int kLarge = 16;
inline constexpr int kTitle = 18;
inline constexpr int kHeadline = 24;

// The family of the pages' texts; the camera view's information texts use AppFonts::kPoppins.
inline const QString kRoboto = QStringLiteral("Roboto");

} // namespace text

// Corner radii in pixels.
namespace radius {

inline constexpr int kSquare = 1;
inline constexpr int kSlight = 2;
inline constexpr int kSmall = 3;
inline constexpr int kStandard = 4;
inline constexpr int kCreateButton = 5;
inline constexpr int kCard = 6;
inline constexpr int kLarge = 8;
inline constexpr int kGoLiveBox = 15;

} // namespace radius

// The width of the ring that marks the keyboard focus, and of a focused field's border.
inline constexpr int kFocusRing = 1;
inline constexpr int kFocusedField = 2;
// The camera view's round zoom buttons.
inline constexpr int kZoomButtonSide = 48;
// The wide logo in the title bars.
inline constexpr int kTitleLogoHeight = 40;
// A day of the camera view's day strip: the room between its text and its border.
inline constexpr int kDayButtonPadding = 3;

// The live and recording badges over video: their side, and the gap between them.
struct BadgeRowMetrics {
    int side;
    int spacing;
};
inline constexpr BadgeRowMetrics kCameraViewBadges{24, 10};
inline constexpr BadgeRowMetrics kWallTileBadges{20, 6};

} // namespace merova::theme
