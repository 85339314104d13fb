/*
 * Names the service's messages apart from their wording: a caller picks a Text, gets the Language
 * from the header value and passes both to textOf().
 */
#pragma once

#include <QString>

namespace merova::sim {

enum class Language { Turkish, English };

// "tr" (any region) gives Turkish; everything else, a missing header included, English.
Language languageOf(const std::string& contentLanguage);

// A new value needs its own case in textOf(); without one its text is empty.
enum class Text {
    LoginSucceeded,
    InvalidCredentials,
    Unauthorized,
    CameraNotFound,
    NotFound,
    BadRequest,
    BroadcastStarted,
    BroadcastStopped,
    BroadcastAlreadyActive,
    BroadcastNotActive,
    CameraOffline,
    StopRecordingFirst,
    RecordingStarted,
    RecordingStopped,
    BroadcastRequiredForRecording,
    NoRecordSubscription,
    RecordingAlreadyActive,
    RecordingNotActive,
    InvalidDay,
    InvalidClipTime,
    ClipEndBeforeStart,
    ClipTooLong,
    ClipOutsideRecording,
    ClipCreated,
    ClipProcessing,
    ClipReady,
};

QString textOf(Text text, Language language);

} // namespace merova::sim
