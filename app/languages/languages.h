#pragma once

#include <QString>

class QObject;

namespace merova {

// The table of every user-visible text of the client. LanguageEn and LanguageTr implement it; a
// screen reaches the table of the current locale through Languages::of.
class Languages {
public:
    virtual ~Languages() = default;

    // The table of the locale in force; English until a locale has been set. A change of locale
    // replaces the table, so read it afresh on every rebuild instead of keeping the reference.
    static const Languages& of(const QObject* context = nullptr);

    // Texts shared by the message and confirmation dialogs of several screens.
    virtual QString warning() const = 0;
    virtual QString ok() const = 0;
    virtual QString yes() const = 0;
    virtual QString no() const = 0;

    // Login screen.
    virtual QString emailHint() const = 0;
    virtual QString passwordHint() const = 0;
    virtual QString cannotBeEmpty() const = 0;
    virtual QString invalidEmail() const = 0;
    virtual QString passwordTooShort() const = 0;
    virtual QString rememberMe() const = 0;
    virtual QString login() const = 0;
    virtual QString loginFailed() const = 0;

    // Home screen.
    virtual QString allCategories() const = 0;

    // Navigation drawer.
    virtual QString drawerHome() const = 0;
    virtual QString drawerAbout() const = 0;
    virtual QString drawerSettings() const = 0;
    virtual QString drawerLogout() const = 0;

    // Settings screen.
    virtual QString settingsTitle() const = 0;
    virtual QString languageSelection() const = 0;

    // About screen.
    virtual QString productName() const = 0;
    virtual QString aboutPresentation() const = 0;
    virtual QString personalDataProtection() const = 0;
    virtual QString close() const = 0;
    virtual QString version() const = 0;
    virtual QString makerLine() const = 0;

    // Progress and network dialogs.
    virtual QString pleaseWait() const = 0;
    virtual QString connectionError() const = 0;
    virtual QString checkInternetConnection() const = 0;
    virtual QString checkTheAccess() const = 0;
    // Shown when the network is still down after a retry; one wording for both languages.
    virtual QString activateInternetConnection() const = 0;

    // Camera view: video overlay, bottom bar and information panel.
    virtual QString goLive() const = 0;
    virtual QString startOfRecording() const = 0;
    virtual QString endOfRecording() const = 0;
    virtual QString liveBroadcast() const = 0;
    virtual QString cloudRecording() const = 0;
    virtual QString passive() const = 0;
    virtual QString active() const = 0;
    virtual QString codec() const = 0;
    virtual QString resolution() const = 0;
    virtual QString uploadSpeed() const = 0;
    virtual QString viewers() const = 0;
    virtual QString speed() const = 0;
    virtual QString createClip() const = 0;
    virtual QString clips() const = 0;
    virtual QString camera() const = 0;

    // Camera view: broadcast and recording commands.
    virtual QString startBroadcastQuestion() const = 0;
    virtual QString stopBroadcastQuestion() const = 0;
    virtual QString startRecordingQuestion() const = 0;
    virtual QString stopRecordingQuestion() const = 0;
    virtual QString recordingNeedsBroadcast() const = 0;
    virtual QString stopRecordingBeforeBroadcast() const = 0;
    virtual QString processSucceeded() const = 0;
    virtual QString unexpectedError() const = 0;

    // Camera view: clip creator and clips table.
    virtual QString clipDate() const = 0;
    virtual QString clipStartTime() const = 0;
    virtual QString clipEndTime() const = 0;
    virtual QString clipStartNotBeforeEnd() const = 0;
    virtual QString clipOutsideRecording() const = 0;
    virtual QString clipTooLong() const = 0;
    virtual QString clipNotCreated() const = 0;
    virtual QString clipColumn() const = 0;
    virtual QString processColumn() const = 0;

protected:
    Languages() = default;
    Languages(const Languages&) = default;
    Languages& operator=(const Languages&) = default;
};

} // namespace merova
