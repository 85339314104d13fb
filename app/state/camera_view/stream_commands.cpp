/*
 * Runs the broadcast and recording commands behind the two toggles. A press is first checked
 * against the session's flags, then confirmed in a dialog, and only then sent to the service. The
 * flags change only after the service reports success, and changed() tells the listeners. Each
 * coroutine may outlive this object while it waits, so a guard pointer is checked before members
 * are used again.
 */
#include "state/camera_view/stream_commands.h"

#include "languages/languages.h"
#include "services/api_service.h"
#include "state/camera_view_session.h"
#include "state/command_dialogs.h"

#include <QLoggingCategory>
#include <QPointer>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcCommands, "merova.camera", QtWarningMsg)

} // namespace

StreamCommands::StreamCommands(QString streamId, CameraViewSession& session, CommandDialogs& dialogs,
                               Connectivity connectivity, QObject* parent)
    : ScreenState(std::move(connectivity), parent), m_streamId(std::move(streamId)), m_session(session),
      m_dialogs(dialogs) {}

QCoro::Task<> StreamCommands::broadcastCommand(int index) {
    const Languages& texts = Languages::of(this);
    // Only a press that would change the state goes on; pressing the segment that already applies
    // falls through to the log line.
    if (index == 0 && m_session.isBroadcastActive) {
        // A broadcast cannot be stopped under a running recording; the mirrored rule in
        // recordingCommand refuses to record without a broadcast.
        if (m_session.isRecordingActive) {
            inform(texts.stopRecordingBeforeBroadcast());
            co_return;
        }
        co_await confirmAndRun(texts.stopBroadcastQuestion(), Command::StopStreaming);
    } else if (index == 1 && !m_session.isBroadcastActive) {
        co_await confirmAndRun(texts.startBroadcastQuestion(), Command::StartStreaming);
    } else {
        qCDebug(lcCommands) << "pressedCancel";
    }
}

QCoro::Task<> StreamCommands::recordingCommand(int index) {
    const Languages& texts = Languages::of(this);
    if (index == 0 && m_session.isRecordingActive) {
        co_await confirmAndRun(texts.stopRecordingQuestion(), Command::StopRecording);
    } else if (index == 1 && !m_session.isRecordingActive) {
        if (!m_session.isBroadcastActive) {
            inform(texts.recordingNeedsBroadcast());
            co_return;
        }
        co_await confirmAndRun(texts.startRecordingQuestion(), Command::StartRecording);
    } else {
        qCDebug(lcCommands) << "pressedCancel";
    }
}

// The question is taken by value, so the coroutine owns its text for as long as the dialog is
// open.
QCoro::Task<> StreamCommands::confirmAndRun(QString question, Command command) {
    // Taken before the first wait, because reading a member afterwards is only valid if this
    // object still exists.
    QPointer<StreamCommands> self(this);
    const Languages& texts = Languages::of(this);
    const bool confirmed = co_await m_dialogs.confirm(texts.warning(), question, texts.no(), texts.yes());
    if (!self)
        co_return;
    if (!confirmed) {
        qCDebug(lcCommands) << "pressedCancel";
        co_return;
    }
    co_await runCommand(command);
}

QCoro::Task<> StreamCommands::runCommand(Command command) {
    QPointer<StreamCommands> self(this);
    // Busy covers the connection check too, so the early return below has to turn it off itself.
    setBusy(true);
    if (!checkConnection()) {
        setBusy(false);
        co_return;
    }
    ApiService api;
    std::optional<GenericApiResponseModel> answer;
    switch (command) {
    case Command::StartStreaming:
        answer = co_await api.startStreaming(m_streamId);
        break;
    case Command::StopStreaming:
        answer = co_await api.stopStreaming(m_streamId);
        break;
    case Command::StartRecording:
        answer = co_await api.startRecording(m_streamId);
        break;
    case Command::StopRecording:
        answer = co_await api.stopRecording(m_streamId);
        break;
    }
    // Commands closed meanwhile have turned the progress off on their way out and show nothing more.
    if (!self)
        co_return;
    setBusy(false);
    const Languages& texts = Languages::of(this);
    // No answer at all is reported as an unexpected error, and the session's flags stay as they
    // were.
    if (!answer) {
        inform(texts.unexpectedError());
        co_return;
    }
    if (answer->success == true) {
        // The two start commands switch their flag on and the two stop commands switch it off; the
        // next test picks which flag.
        const bool on = command == Command::StartStreaming || command == Command::StartRecording;
        if (command == Command::StartStreaming || command == Command::StopStreaming)
            m_session.isBroadcastActive = on;
        else
            m_session.isRecordingActive = on;
        // Sent after the flag is set, so listeners read the new state.
        emit changed();
        inform(answer->message.value_or(texts.processSucceeded()));
    } else {
        inform(answer->errorMessage.value_or(texts.unexpectedError()));
    }
    qCDebug(lcCommands) << "pressedOK";
}

void StreamCommands::inform(const QString& message) {
    const Languages& texts = Languages::of(this);
    m_dialogs.inform(texts.warning(), message, texts.ok());
}

} // namespace merova
