/*
 * Turns one macro list of text names into an abstract class with a pure virtual QString method per
 * name, through which callers read a text without knowing its language. A call goes from
 * Languages::of, which returns the table held by the process-wide localization scope, to the
 * virtual method and on to the concrete table's wording. Adding a text starts in the list; each
 * table must then define the method, or the program does not link once that table is used. The
 * class holds no data, so switching language means switching to another object, not changing this
 * one.
 */
#pragma once

#include <QString>

// A forward declaration is enough because Languages::of takes only a pointer and nothing here
// looks inside the object. Its implementation leaves the pointer unread, so null, the default
// argument, gives the same table as a real object. Code that needs the full QObject type has to
// include its header itself instead of relying on this one.
class QObject;

// Every text entry of the tables, in one list. The interface below and the declarations of both
// tables are generated from it, so a text exists in all three or in none; the tests check their
// golden table of wordings against the same list.
#define MEROVA_LANGUAGE_TEXTS(X)                                                                             \
    /* Texts shared by the message and confirmation dialogs of several screens. */                           \
    X(warning)                                                                                               \
    X(ok)                                                                                                    \
    X(yes)                                                                                                   \
    X(no)                                                                                                    \
    /* Login screen. */                                                                                      \
    X(emailHint)                                                                                             \
    X(passwordHint)                                                                                          \
    X(cannotBeEmpty)                                                                                         \
    X(invalidEmail)                                                                                          \
    X(passwordTooShort)                                                                                      \
    X(rememberMe)                                                                                            \
    X(login)                                                                                                 \
    X(loginFailed)                                                                                           \
    /* Home screen. */                                                                                       \
    X(allCategories)                                                                                         \
    /* Navigation drawer. */                                                                                 \
    X(drawerHome)                                                                                            \
    X(drawerAbout)                                                                                           \
    X(drawerSettings)                                                                                        \
    X(drawerLogout)                                                                                          \
    /* Settings screen. */                                                                                   \
    X(settingsTitle)                                                                                         \
    X(languageSelection)                                                                                     \
    /* About screen. */                                                                                      \
    X(productName)                                                                                           \
    X(aboutPresentation)                                                                                     \
    X(personalDataProtection)                                                                                \
    X(close)                                                                                                 \
    X(version)                                                                                               \
    X(makerLine)                                                                                             \
    /* Progress and network dialogs. */                                                                      \
    X(pleaseWait)                                                                                            \
    X(connectionError)                                                                                       \
    X(checkInternetConnection)                                                                               \
    X(checkTheAccess)                                                                                        \
    /* Shown when the network is still down after a retry; one wording for both languages. */                \
    X(activateInternetConnection)                                                                            \
    /* Keyboard shortcuts and their help list. */                                                            \
    X(shortcutsTitle)                                                                                        \
    X(shortcutsCloseHint)                                                                                    \
    X(shortcutHelp)                                                                                          \
    X(shortcutOpenCamera)                                                                                    \
    X(shortcutOpenWall)                                                                                      \
    X(shortcutClearSearch)                                                                                   \
    X(shortcutPauseResume)                                                                                   \
    X(shortcutFullScreen)                                                                                    \
    X(shortcutSnapshot)                                                                                      \
    X(shortcutSpeed)                                                                                         \
    X(shortcutZoomIn)                                                                                        \
    X(shortcutZoomOut)                                                                                       \
    X(shortcutSeekBack)                                                                                      \
    X(shortcutSeekForward)                                                                                   \
    X(shortcutInfoPanel)                                                                                     \
    X(shortcutClipCreator)                                                                                   \
    X(shortcutClipList)                                                                                      \
    X(shortcutBack)                                                                                          \
    X(shortcutWallLayout)                                                                                    \
    /* Camera view: video overlay, bottom bar and information panel. */                                      \
    X(goLive)                                                                                                \
    X(startOfRecording)                                                                                      \
    X(endOfRecording)                                                                                        \
    X(liveBroadcast)                                                                                         \
    X(cloudRecording)                                                                                        \
    X(passive)                                                                                               \
    X(active)                                                                                                \
    X(codec)                                                                                                 \
    X(resolution)                                                                                            \
    X(uploadSpeed)                                                                                           \
    X(viewers)                                                                                               \
    X(speed)                                                                                                 \
    X(createClip)                                                                                            \
    X(clips)                                                                                                 \
    X(camera)                                                                                                \
    /* Camera view: the timeline's hover text, whether the moment under the pointer was recorded. */         \
    X(timelineRecorded)                                                                                      \
    X(timelineNotRecorded)                                                                                   \
    /* Camera view: the name of the timeline's preview of the moment under the pointer. */                   \
    X(timelinePreview)                                                                                       \
    /* Camera view: broadcast and recording commands. */                                                     \
    X(startBroadcastQuestion)                                                                                \
    X(stopBroadcastQuestion)                                                                                 \
    X(startRecordingQuestion)                                                                                \
    X(stopRecordingQuestion)                                                                                 \
    X(recordingNeedsBroadcast)                                                                               \
    X(stopRecordingBeforeBroadcast)                                                                          \
    X(processSucceeded)                                                                                      \
    X(unexpectedError)                                                                                       \
    /* Camera view: clip creator and clips table. */                                                         \
    X(clipDate)                                                                                              \
    X(clipStartTime)                                                                                         \
    X(clipEndTime)                                                                                           \
    X(clipStartNotBeforeEnd)                                                                                 \
    X(clipOutsideRecording)                                                                                  \
    X(clipTooLong)                                                                                           \
    X(clipNotCreated)                                                                                        \
    X(clipColumn)                                                                                            \
    X(processColumn)                                                                                         \
    /* Saving a clip to disk. */                                                                             \
    X(clipSave)                                                                                              \
    X(clipSaveDialogTitle)                                                                                   \
    X(clipSaveVideoFiles)                                                                                    \
    X(clipSaving)                                                                                            \
    X(clipSaved)                                                                                             \
    X(clipSaveFailed)                                                                                        \
    X(clipSaveCancel)                                                                                        \
    X(clipSaveClose)                                                                                         \
    X(clipSaveSpeed)                                                                                         \
    X(clipSaveTimeLeft)                                                                                      \
    X(clipSaveHttpStatus)                                                                                    \
    X(clipSaveConnectionDropped)                                                                             \
    X(clipSaveStalled)                                                                                       \
    X(clipSaveDiskError)                                                                                     \
    X(clipSaveNetworkError)                                                                                  \
    X(clipSaveCancelled)                                                                                     \
    X(clipSaveUnavailable)                                                                                   \
    X(clipSaveRunningQuestion)                                                                               \
    X(searchCameras)                                                                                         \
    X(searchNoMatch)                                                                                         \
    X(reconnecting)                                                                                          \
    X(recordingPlaybackFailed)                                                                               \
    X(snapshotSaved)                                                                                         \
    X(snapshotOpenFolder)                                                                                    \
    X(snapshotFailed)                                                                                        \
    X(snapshotFolderNotWritable)                                                                             \
    /* Live wall. */                                                                                         \
    X(addToWall)                                                                                             \
    X(openWall)                                                                                              \
    X(addedToWall)                                                                                           \
    X(alreadyOnWall)                                                                                         \
    X(wallFull)                                                                                              \
    X(liveWall)                                                                                              \
    X(wallLayoutSingle)                                                                                      \
    X(wallLayoutFour)                                                                                        \
    X(wallLayoutNine)                                                                                        \
    X(wallConnecting)                                                                                        \
    X(wallTileFailed)                                                                                        \
    X(wallEmpty)                                                                                             \
    X(accessibleMenu)                                                                                        \
    X(accessibleShowPassword)                                                                                \
    X(accessibleCameraList)                                                                                  \
    X(accessibleTileLive)                                                                                    \
    X(accessibleTileRecording)                                                                               \
    X(accessibleTileOffline)                                                                                 \
    X(accessibleOpenCamera)                                                                                  \
    X(accessibleTimeline)                                                                                    \
    X(accessibleTimelineDay)                                                                                 \
    X(accessibleRecordedRange)                                                                               \
    X(accessiblePlayPosition)                                                                                \
    X(accessibleCursor)                                                                                      \
    X(accessiblePlay)                                                                                        \
    X(accessibleRecordingDays)                                                                               \
    X(accessibleWallTiles)                                                                                   \
    X(accessiblePlayClip)                                                                                    \
    X(accessibleSaveClip)                                                                                    \
    X(accessibleClipBeingCut)                                                                                \
    X(accessibleHour)                                                                                        \
    X(accessibleMinute)                                                                                      \
    X(accessibleDay)                                                                                         \
    X(accessibleMonth)                                                                                       \
    X(accessibleYear)                                                                                        \
    X(accessibleDatePicker)                                                                                  \
    X(accessibleTimePicker)                                                                                  \
    /* Digital zoom and frame steps of the video. */                                                         \
    X(shortcutVideoZoomIn)                                                                                   \
    X(shortcutVideoZoomOut)                                                                                  \
    X(shortcutVideoZoomReset)                                                                                \
    X(shortcutFrameForward)                                                                                  \
    X(shortcutFrameBack)                                                                                     \
    X(videoZoomReset)                                                                                        \
    X(videoZoomOverview)                                                                                     \
    X(videoZoomLevel)                                                                                        \
    X(snapshotShownPartSaved)

namespace merova {

// The table of every user-visible text of the client. LanguageEn and LanguageTr implement it; a
// screen reaches the table of the current locale through Languages::of.
class Languages {
public:
    // Lets a table be destroyed through a pointer to Languages; without virtual, deleting a
    // derived table that way would be undefined behaviour. Declaring the destructor also keeps the
    // compiler from generating move operations, so a move of the base part falls back to the
    // protected copy operations below.
    virtual ~Languages() = default;

    // The table of the locale in force; English until a locale has been set. A change of locale
    // replaces the table, so read it afresh on every rebuild instead of keeping the reference.
    static const Languages& of(const QObject* context = nullptr);

// Turns one list entry into one declaration: X(ok) becomes "virtual QString ok() const = 0;". The
// entry is used unchanged as the method name, so it must be a valid identifier, and a name listed
// twice stops the build as a repeated declaration. The = 0 forces a concrete table to supply the
// text: a class that leaves one out stays abstract and cannot be created. Because const is part of
// the signature, an override without it would not match.
#define MEROVA_LANGUAGE_DECLARE_TEXT(name) virtual QString name() const = 0;
    MEROVA_LANGUAGE_TEXTS(MEROVA_LANGUAGE_DECLARE_TEXT)
#undef MEROVA_LANGUAGE_DECLARE_TEXT

protected:
    // Has to be written out because the copy constructor declared below suppresses the implicit
    // default constructor; without this line a derived table could not be constructed in the
    // ordinary way. Being protected, it can be reached by derived classes only, which suits a
    // class that cannot be created on its own anyway.
    Languages() = default;
    // Protected so that a derived table may still be copied as a whole, its own copy constructor
    // calling this one, while outside code cannot copy just the base part. Callers are meant to
    // hold the result of Languages::of by reference: "Languages copy = Languages::of();" does not
    // compile.
    Languages(const Languages&) = default;
    // Being abstract does not by itself rule out assignment, since two existing tables can be
    // reached through base references. If this were public, "a = b" between an English and a
    // Turkish table would compile and yet change nothing: there is no data to copy, and an object
    // keeps its dynamic type for life. Protected access turns that silent mistake into a compile
    // error, while derived classes can still use it in their own assignment.
    Languages& operator=(const Languages&) = default;
};

} // namespace merova
