#pragma once

#include <QColor>
#include <QString>

// The style sheets of the client's widgets, one for each role, built from the named colours, type
// sizes and metrics of widgets/theme/theme.h. A sheet that names object names (#name) is for the
// widget that carries those names, as its comment says.
namespace merova::theme {

// Shared controls of the dark pages.

// A flat tool button: no frame, a faint light wash under the mouse and while pressed, a blue ring
// with the keyboard focus.
QString toolButtonStyle();
// A slim grey scroll bar on a black track, without arrow buttons.
QString verticalScrollBarStyle();
// White text; with a size, white text of that many pixels.
QString whiteTextStyle();
QString whiteTextStyle(int pixelSize);
// A white line between the sections of a panel.
QString dividerStyle();
// A transparent button with a white frame that washes light under the mouse.
QString outlinedButtonStyle();
// A blue button, the main action of its panel.
QString primaryButtonStyle();
// A segment of a two-way toggle, chosen (light grey) or not (framed white).
QString segmentStyle(bool chosen);

// The pages and their bars.

// The black title bar with the logo (#logoTitleBar).
QString logoTitleBarStyle();
// The home screen's top bar (#homeTopBar).
QString homeTopBarStyle();
// The home screen's category drop-down.
QString categoryBoxStyle();
// The home screen's camera search field, and the grey line under it when no camera matches.
QString searchFieldStyle();
QString searchNoMatchStyle();
// The sign-in page (#loginPage, its #loginContent and #loginCard).
QString loginPageStyle();
// The about page (#aboutUsPage with #aboutBody, #aboutTopBar and its texts).
QString aboutPageStyle();
// The settings page (#settingsPage with #settingsTopBar, #settingsTitle and #settingsLabel).
QString settingsPageStyle();
// The drawer menu (#drawerMenu with #drawerHeader) and the dimmed page behind it.
QString drawerMenuStyle();
QString scrimStyle();
// The wall's title beside its layout switch, and the grey line of a wall without cameras.
QString wallTitleStyle();
QString wallEmptyStyle();

// Over video.

// A camera's name over its picture.
QString overVideoLabelStyle(int pixelSize);
// The camera view's "Reconnecting..." note in the middle of the picture.
QString reconnectingNoteStyle();
// A wall tile's note while it has no picture.
QString wallTileNoteStyle();
// The zoom's "1:1" button beside its overview, and the zoom level shown briefly over the video.
QString videoZoomResetStyle();
QString videoZoomLevelStyle();
// A date of the recording span at the camera view's top right.
QString recordingSpanLabelStyle();
// The blinking box around the "Go Live" button (#goLiveBox).
QString goLiveBoxStyle();
// The player controls' bar along the bottom of the video.
QString playerControlsStyle();

// The camera view's bottom bar and panels.

// A playback speed button, blue while its speed is in force.
QString speedButtonStyle(bool chosen);
// A button that opens one of the side panels, in the panel's colour.
QString panelButtonStyle(const QColor& ground);
// A round zoom button beside the timeline.
QString zoomButtonStyle();
// The box the timeline sits in (#timelineSlot).
QString timelineSlotStyle();
// A day of the day strip, on the ground of its recording state.
QString dayButtonStyle(const QColor& ground);
// The day strip's scroll area with its slim horizontal bar of the given height.
QString dayStripScrollStyle(int barHeight);
// The clips table with its headers and buttons.
QString clipsTableStyle();
// The save button of a row of the clips table.
QString clipRowSaveButtonStyle();

// The clip player.

// The save button in the clip player's title bar.
QString clipSaveButtonStyle();
// The line at the clip player's body's right edge (#clipBody).
QString clipBodyStyle();
// A playback speed button of the clip player, blue while its speed is in force.
QString clipSpeedButtonStyle(bool chosen);

// Messages and dialogs.

// The dark message along the bottom of the window (#snackBar) and its action.
QString snackBarStyle();
QString snackBarActionStyle();
// The card that follows a clip's download (#clipSaveCard with #clipSaveTitle and #clipSaveStatus).
QString clipSaveCardStyle();
// The light alert card (#alertTitle, #alertMessage, its scroll area and buttons).
QString alertCardStyle();
// The light card of the date and time pickers: its buttons.
QString pickerCardStyle();
// The light card of the keyboard shortcuts (#helpTitle, #helpKeys, #helpLabel, #helpHint).
QString shortcutHelpStyle();
// The personal data protection text's dialog.
QString kvkkDialogStyle();

} // namespace merova::theme
