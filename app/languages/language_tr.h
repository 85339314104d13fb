#pragma once

#include "languages/languages.h"

namespace merova {

// The Turkish texts.
class LanguageTr final : public Languages {
public:
    QString warning() const override;
    QString ok() const override;
    QString yes() const override;
    QString no() const override;
    QString emailHint() const override;
    QString passwordHint() const override;
    QString cannotBeEmpty() const override;
    QString invalidEmail() const override;
    QString passwordTooShort() const override;
    QString rememberMe() const override;
    QString login() const override;
    QString loginFailed() const override;
    QString allCategories() const override;
    QString drawerHome() const override;
    QString drawerAbout() const override;
    QString drawerSettings() const override;
    QString drawerLogout() const override;
    QString settingsTitle() const override;
    QString languageSelection() const override;
    QString productName() const override;
    QString aboutPresentation() const override;
    QString personalDataProtection() const override;
    QString close() const override;
    QString version() const override;
    QString makerLine() const override;
    QString pleaseWait() const override;
    QString connectionError() const override;
    QString checkInternetConnection() const override;
    QString checkTheAccess() const override;
    QString activateInternetConnection() const override;
    QString goLive() const override;
    QString startOfRecording() const override;
    QString endOfRecording() const override;
    QString liveBroadcast() const override;
    QString cloudRecording() const override;
    QString passive() const override;
    QString active() const override;
    QString codec() const override;
    QString resolution() const override;
    QString uploadSpeed() const override;
    QString viewers() const override;
    QString speed() const override;
    QString createClip() const override;
    QString clips() const override;
    QString camera() const override;
    QString startBroadcastQuestion() const override;
    QString stopBroadcastQuestion() const override;
    QString startRecordingQuestion() const override;
    QString stopRecordingQuestion() const override;
    QString recordingNeedsBroadcast() const override;
    QString stopRecordingBeforeBroadcast() const override;
    QString processSucceeded() const override;
    QString unexpectedError() const override;
    QString clipDate() const override;
    QString clipStartTime() const override;
    QString clipEndTime() const override;
    QString clipStartNotBeforeEnd() const override;
    QString clipOutsideRecording() const override;
    QString clipTooLong() const override;
    QString clipNotCreated() const override;
    QString clipColumn() const override;
    QString processColumn() const override;
};

} // namespace merova
