#pragma once

#include "state/screen_state.h"

#include <QCoroTask>
#include <QString>

namespace merova {

class CommandDialogs;
struct CameraViewSession;

// The camera's broadcast and recording commands of the information panel's toggles: each asks
// first, shows the progress, calls the service and reports its answer; a success sets the flag
// in the view's session.
class StreamCommands final : public ScreenState {
    Q_OBJECT
public:
    // `dialogs` and `session` must outlive the commands.
    StreamCommands(QString streamId, CameraViewSession& session, CommandDialogs& dialogs,
                   Connectivity connectivity, QObject* parent = nullptr);

    // With the index of the pressed segment (0 "Passive", 1 "Active").
    QCoro::Task<> broadcastCommand(int index);
    QCoro::Task<> recordingCommand(int index);

private:
    enum class Command { StartStreaming, StopStreaming, StartRecording, StopRecording };
    // Asks `question`; when confirmed runs the command.
    QCoro::Task<> confirmAndRun(QString question, Command command);
    // The service call shared by the four confirmed commands; on success it sets the command's flag.
    QCoro::Task<> runCommand(Command command);
    void inform(const QString& message);

    QString m_streamId;
    CameraViewSession& m_session;
    CommandDialogs& m_dialogs;
};

} // namespace merova
