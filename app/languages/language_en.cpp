#include "languages/language_en.h"

namespace merova {

QString LanguageEn::warning() const {
    // QStringLiteral builds the UTF-16 data at compile time, so returning it needs no conversion
    // or allocation. A caller that changes its copy does not affect the literal.
    return QStringLiteral("Warning");
}
QString LanguageEn::ok() const {
    return QStringLiteral("Ok");
}
QString LanguageEn::yes() const {
    return QStringLiteral("Yes");
}
QString LanguageEn::no() const {
    return QStringLiteral("No");
}
QString LanguageEn::emailHint() const {
    return QStringLiteral("Email Address");
}
QString LanguageEn::passwordHint() const {
    return QStringLiteral("Password");
}
// Names no field, so the same sentence suits any input that was left blank.
QString LanguageEn::cannotBeEmpty() const {
    return QStringLiteral("Cannot left empty");
}
QString LanguageEn::invalidEmail() const {
    return QStringLiteral("Please enter a valid email address.");
}
QString LanguageEn::passwordTooShort() const {
    // The 5 is not read from the length check; a new minimum needs a new sentence here.
    return QStringLiteral("At least 5 characters must be entered.");
}
QString LanguageEn::rememberMe() const {
    return QStringLiteral("Remember Me");
}
QString LanguageEn::login() const {
    return QStringLiteral("Login");
}
// Does not say which entry was wrong, so it fits a wrong address as well as a wrong password.
QString LanguageEn::loginFailed() const {
    return QStringLiteral("Login failed, please check the information you entered.");
}
// The capitals are part of the text; no case conversion takes place here.
QString LanguageEn::allCategories() const {
    return QStringLiteral("ALL CATEGORIES");
}
QString LanguageEn::drawerHome() const {
    return QStringLiteral("Home");
}
QString LanguageEn::drawerAbout() const {
    return QStringLiteral("About");
}
QString LanguageEn::drawerSettings() const {
    return QStringLiteral("Settings");
}
QString LanguageEn::drawerLogout() const {
    return QStringLiteral("Logout");
}
// Same word as drawerSettings(), but a separate method, so the page title and the menu entry can
// be reworded independently.
QString LanguageEn::settingsTitle() const {
    return QStringLiteral("Settings");
}
QString LanguageEn::languageSelection() const {
    return QStringLiteral("Language Selection");
}
// The name is also spelled out in aboutPresentation() and makerLine(), so renaming the product
// means editing all three.
QString LanguageEn::productName() const {
    return QStringLiteral("Merova");
}
QString LanguageEn::aboutPresentation() const {
    // The compiler joins the adjacent pieces into one string. The space at the end of the first
    // two keeps the words apart, as in "show your " and "broadcasts". The percent sign is followed
    // by a space, not a digit, so QString::arg would not take it for a marker.
    return QStringLiteral(
        "By introducing your cameras to the Merova platform, you can start Live Broadcasting and show your "
        "broadcasts on the websites you define. At the same time, you can record your broadcasts in our 100% "
        "secure cloud system, keep them for years and watch them retrospectively whenever you want.");
}
QString LanguageEn::personalDataProtection() const {
    return QStringLiteral("Membership and Personal Data Protection Agreement");
}
QString LanguageEn::close() const {
    return QStringLiteral("Close");
}
// Just the label; the number has to be added by the caller.
QString LanguageEn::version() const {
    return QStringLiteral("Version");
}
QString LanguageEn::makerLine() const {
    return QStringLiteral("Designed and developed by the Merova team.");
}
QString LanguageEn::shortcutsTitle() const {
    return QStringLiteral("Keyboard shortcuts");
}
// Promises that any key works, so the code that closes the list must not react to a few keys only.
QString LanguageEn::shortcutsCloseHint() const {
    return QStringLiteral("Press any key to close.");
}
QString LanguageEn::shortcutHelp() const {
    return QStringLiteral("Show the keyboard shortcuts");
}
QString LanguageEn::shortcutOpenCamera() const {
    return QStringLiteral("Open the selected camera");
}
QString LanguageEn::shortcutOpenWall() const {
    return QStringLiteral("Open the live wall");
}
QString LanguageEn::shortcutClearSearch() const {
    return QStringLiteral("Clear the search");
}
QString LanguageEn::shortcutPauseResume() const {
    return QStringLiteral("Pause or resume");
}
QString LanguageEn::shortcutFullScreen() const {
    return QStringLiteral("Full screen on or off");
}
QString LanguageEn::shortcutSnapshot() const {
    return QStringLiteral("Save a snapshot");
}
// Filled with "2x", for example, this reads "Playback speed 2x".
QString LanguageEn::shortcutSpeed() const {
    return QStringLiteral("Playback speed %1");
}
QString LanguageEn::shortcutZoomIn() const {
    return QStringLiteral("Zoom the timeline in");
}
QString LanguageEn::shortcutZoomOut() const {
    return QStringLiteral("Zoom the timeline out");
}
// The step is fixed in the words. If the seek distance changes, edit this text and
// shortcutSeekForward() together.
QString LanguageEn::shortcutSeekBack() const {
    return QStringLiteral("10 seconds back");
}
QString LanguageEn::shortcutSeekForward() const {
    return QStringLiteral("10 seconds forward");
}
QString LanguageEn::shortcutInfoPanel() const {
    return QStringLiteral("Camera information panel");
}
QString LanguageEn::shortcutClipCreator() const {
    return QStringLiteral("Clip creation panel");
}
QString LanguageEn::shortcutClipList() const {
    return QStringLiteral("Clips panel");
}
QString LanguageEn::shortcutBack() const {
    return QStringLiteral("Back");
}

QString LanguageEn::shortcutWallLayout() const {
    return QStringLiteral("Wall layout %1");
}
QString LanguageEn::pleaseWait() const {
    return QStringLiteral("Please wait...");
}
QString LanguageEn::connectionError() const {
    return QStringLiteral("Connection Error!");
}
QString LanguageEn::checkInternetConnection() const {
    return QStringLiteral("Please check your internet connection.");
}
QString LanguageEn::checkTheAccess() const {
    return QStringLiteral("Check The Access");
}
QString LanguageEn::activateInternetConnection() const {
    return QStringLiteral("Lütfen internet bağlantınızı aktif ediniz.");
}
QString LanguageEn::goLive() const {
    return QStringLiteral("Go Live");
}
QString LanguageEn::startOfRecording() const {
    return QStringLiteral("Start Of Recording");
}
QString LanguageEn::endOfRecording() const {
    return QStringLiteral("End Of Recording");
}
QString LanguageEn::liveBroadcast() const {
    return QStringLiteral("LIVE BROADCAST");
}
QString LanguageEn::cloudRecording() const {
    return QStringLiteral("CLOUD RECORDING");
}
QString LanguageEn::passive() const {
    return QStringLiteral("Passive");
}
QString LanguageEn::active() const {
    return QStringLiteral("Active");
}
QString LanguageEn::codec() const {
    return QStringLiteral("CODEC");
}
QString LanguageEn::resolution() const {
    return QStringLiteral("RESOLUTION");
}
QString LanguageEn::uploadSpeed() const {
    return QStringLiteral("UPLOAD SPEED");
}
QString LanguageEn::viewers() const {
    return QStringLiteral("VIEWERS");
}
QString LanguageEn::speed() const {
    return QStringLiteral("Speed");
}
QString LanguageEn::createClip() const {
    return QStringLiteral("Create a Clip");
}
QString LanguageEn::clips() const {
    return QStringLiteral("Clips");
}
QString LanguageEn::camera() const {
    return QStringLiteral("Camera");
}
QString LanguageEn::timelineRecorded() const {
    return QStringLiteral("Recorded");
}
QString LanguageEn::timelineNotRecorded() const {
    return QStringLiteral("Not recorded");
}
QString LanguageEn::timelinePreview() const {
    return QStringLiteral("Timeline preview");
}
QString LanguageEn::startBroadcastQuestion() const {
    return QStringLiteral("Your camera feed will be started. Do you want to continue?");
}
QString LanguageEn::stopBroadcastQuestion() const {
    return QStringLiteral("Your camera feed will be stopped. Do you want to continue?");
}
QString LanguageEn::startRecordingQuestion() const {
    return QStringLiteral("Your camera recording will be started. Do you want to continue?");
}
QString LanguageEn::stopRecordingQuestion() const {
    return QStringLiteral("Your camera recording will be stopped. Do you want to continue?");
}
QString LanguageEn::recordingNeedsBroadcast() const {
    return QStringLiteral("You need to activate the camera broadcast before starting the recording.");
}
QString LanguageEn::stopRecordingBeforeBroadcast() const {
    return QStringLiteral("You must stop your active camera recording before stopping the broadcast.");
}
QString LanguageEn::processSucceeded() const {
    return QStringLiteral("The process carried out successfully.");
}
QString LanguageEn::unexpectedError() const {
    return QStringLiteral("An unexpected error occurred, please try again later.");
}
QString LanguageEn::clipDate() const {
    return QStringLiteral("Date");
}
QString LanguageEn::clipStartTime() const {
    return QStringLiteral("Start Time");
}
QString LanguageEn::clipEndTime() const {
    return QStringLiteral("End Time");
}
QString LanguageEn::clipStartNotBeforeEnd() const {
    return QStringLiteral("The start time must be before the end time.");
}
QString LanguageEn::clipOutsideRecording() const {
    return QStringLiteral("To create a clip, please make sure that the date you have selected is in any "
                          "region that is being recorded.");
}
QString LanguageEn::clipTooLong() const {
    return QStringLiteral("The clip duration must be up to 3 hours long most!");
}
QString LanguageEn::clipNotCreated() const {
    return QStringLiteral("The clip could not be created, please try again later.");
}
QString LanguageEn::clipColumn() const {
    return QStringLiteral("Clip");
}
QString LanguageEn::processColumn() const {
    return QStringLiteral("Process");
}

QString LanguageEn::clipSave() const {
    return QStringLiteral("Save");
}
QString LanguageEn::clipSaveDialogTitle() const {
    return QStringLiteral("Save the clip");
}
QString LanguageEn::clipSaveVideoFiles() const {
    return QStringLiteral("Video files");
}
QString LanguageEn::clipSaving() const {
    return QStringLiteral("Saving the clip");
}
QString LanguageEn::clipSaved() const {
    return QStringLiteral("The clip was saved.");
}
QString LanguageEn::clipSaveFailed() const {
    return QStringLiteral("The clip could not be saved.");
}
QString LanguageEn::clipSaveCancel() const {
    return QStringLiteral("Cancel");
}
QString LanguageEn::clipSaveClose() const {
    return QStringLiteral("Close");
}
QString LanguageEn::clipSaveSpeed() const {
    return QStringLiteral("%1/s");
}
QString LanguageEn::clipSaveTimeLeft() const {
    return QStringLiteral("%1 left");
}
QString LanguageEn::clipSaveHttpStatus() const {
    return QStringLiteral("The server answered with HTTP status %1.");
}
QString LanguageEn::clipSaveConnectionDropped() const {
    return QStringLiteral("The connection dropped before the whole clip arrived.");
}
QString LanguageEn::clipSaveStalled() const {
    return QStringLiteral("No data arrived for %1 seconds, so the download was stopped.");
}
QString LanguageEn::clipSaveDiskError() const {
    return QStringLiteral("The file could not be written: %1");
}
QString LanguageEn::clipSaveNetworkError() const {
    return QStringLiteral("The download failed: %1");
}
QString LanguageEn::clipSaveCancelled() const {
    return QStringLiteral("The download was cancelled.");
}
QString LanguageEn::clipSaveUnavailable() const {
    return QStringLiteral("This clip cannot be saved as MP4: %1");
}
QString LanguageEn::clipSaveRunningQuestion() const {
    return QStringLiteral("A clip is still being saved. Do you want to stop saving it and close?");
}

QString LanguageEn::searchCameras() const {
    return QStringLiteral("Search cameras");
}
// Tells the user that the search filtered everything out, unlike wallEmpty(), which is not about a
// search.
QString LanguageEn::searchNoMatch() const {
    return QStringLiteral("No camera matches the search.");
}
// Implies an earlier connection; wallConnecting() is the wording without that hint.
QString LanguageEn::reconnecting() const {
    return QStringLiteral("Reconnecting...");
}
QString LanguageEn::recordingPlaybackFailed() const {
    return QStringLiteral("The recording could not be played.");
}

QString LanguageEn::snapshotSaved() const {
    return QStringLiteral("Snapshot saved");
}
QString LanguageEn::snapshotOpenFolder() const {
    return QStringLiteral("Open folder");
}
QString LanguageEn::snapshotFailed() const {
    return QStringLiteral("The snapshot could not be taken.");
}
QString LanguageEn::snapshotFolderNotWritable() const {
    // The marker stands mid-sentence and takes the folder, so the user learns which place refused
    // the file. snapshotFailed() covers the case where no picture was taken at all.
    return QStringLiteral("The snapshot could not be saved: %1 cannot be written to.");
}
QString LanguageEn::addToWall() const {
    return QStringLiteral("Add to wall");
}
QString LanguageEn::openWall() const {
    return QStringLiteral("Open wall");
}
// Success message for addToWall(); alreadyOnWall() and wallFull() explain why a camera was not
// added.
QString LanguageEn::addedToWall() const {
    return QStringLiteral("Added to the wall.");
}
QString LanguageEn::alreadyOnWall() const {
    return QStringLiteral("This camera is already on the wall.");
}
QString LanguageEn::wallFull() const {
    // Nine matches the largest layout named here, 3×3 = 9. A bigger grid would need this word
    // changed as well.
    return QStringLiteral("The wall already shows nine cameras.");
}
QString LanguageEn::liveWall() const {
    return QStringLiteral("Live wall");
}
QString LanguageEn::wallLayoutSingle() const {
    return QStringLiteral("Single");
}
QString LanguageEn::wallLayoutFour() const {
    // The sign is the multiplication sign, not the letter x, so the compiler must read the source
    // in the encoding it is saved in; otherwise the label is garbled. The same goes for
    // wallLayoutNine().
    return QStringLiteral("2×2");
}
QString LanguageEn::wallLayoutNine() const {
    return QStringLiteral("3×3");
}
QString LanguageEn::wallConnecting() const {
    return QStringLiteral("Connecting...");
}
// Gives no cause, so it suits any reason for which a tile shows no picture.
QString LanguageEn::wallTileFailed() const {
    return QStringLiteral("Camera unavailable");
}
QString LanguageEn::wallEmpty() const {
    return QStringLiteral("No cameras to show.");
}

QString LanguageEn::accessibleMenu() const {
    return QStringLiteral("Menu");
}
QString LanguageEn::accessibleShowPassword() const {
    return QStringLiteral("Show or hide the password");
}
QString LanguageEn::accessibleCameraList() const {
    return QStringLiteral("Cameras");
}
QString LanguageEn::accessibleTileLive() const {
    return QStringLiteral("Live");
}
QString LanguageEn::accessibleTileRecording() const {
    return QStringLiteral("Recording");
}
QString LanguageEn::accessibleTileOffline() const {
    return QStringLiteral("Not broadcasting");
}
QString LanguageEn::accessibleOpenCamera() const {
    return QStringLiteral("Open");
}
QString LanguageEn::accessibleTimeline() const {
    return QStringLiteral("Timeline");
}
QString LanguageEn::accessibleTimelineDay() const {
    return QStringLiteral("Recording of %1");
}
QString LanguageEn::accessibleRecordedRange() const {
    return QStringLiteral("Recorded %1 to %2");
}
QString LanguageEn::accessiblePlayPosition() const {
    return QStringLiteral("Play position %1");
}
QString LanguageEn::accessibleCursor() const {
    return QStringLiteral("Cursor %1");
}
QString LanguageEn::accessiblePlay() const {
    return QStringLiteral("Play");
}
QString LanguageEn::accessibleRecordingDays() const {
    return QStringLiteral("Recording days");
}
QString LanguageEn::accessibleWallTiles() const {
    return QStringLiteral("Wall");
}
QString LanguageEn::accessiblePlayClip() const {
    return QStringLiteral("Play the clip %1");
}
QString LanguageEn::accessibleSaveClip() const {
    return QStringLiteral("Save the clip %1");
}
QString LanguageEn::accessibleClipBeingCut() const {
    return QStringLiteral("The clip %1 is being cut");
}
QString LanguageEn::accessibleHour() const {
    return QStringLiteral("Hour");
}
QString LanguageEn::accessibleMinute() const {
    return QStringLiteral("Minute");
}
QString LanguageEn::accessibleDay() const {
    return QStringLiteral("Day");
}
QString LanguageEn::accessibleMonth() const {
    return QStringLiteral("Month");
}
QString LanguageEn::accessibleYear() const {
    return QStringLiteral("Year");
}
QString LanguageEn::accessibleDatePicker() const {
    return QStringLiteral("Choose a date");
}
QString LanguageEn::accessibleTimePicker() const {
    return QStringLiteral("Choose a time");
}
QString LanguageEn::shortcutVideoZoomIn() const {
    return QStringLiteral("Zoom the picture in");
}
QString LanguageEn::shortcutVideoZoomOut() const {
    return QStringLiteral("Zoom the picture out");
}
QString LanguageEn::shortcutVideoZoomReset() const {
    return QStringLiteral("Show the whole picture (1:1)");
}
QString LanguageEn::shortcutFrameForward() const {
    return QStringLiteral("One frame forward");
}
QString LanguageEn::shortcutFrameBack() const {
    return QStringLiteral("One frame back");
}
QString LanguageEn::videoZoomReset() const {
    return QStringLiteral("Reset the zoom");
}
QString LanguageEn::videoZoomOverview() const {
    return QStringLiteral("Shown part of the picture");
}
QString LanguageEn::videoZoomLevel() const {
    return QStringLiteral("Zoom %1");
}
QString LanguageEn::snapshotShownPartSaved() const {
    return QStringLiteral("Snapshot saved: the whole frame and the shown part");
}

} // namespace merova
