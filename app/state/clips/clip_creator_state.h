#pragma once

#include "models/http/get/dvr_daily_response_model.h"
#include "state/screen_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <chrono>
#include <optional>

namespace merova {

class CameraDetailPageState;
class CommandDialogs;

// "07" for 7, "12" for 12: at least two digits.
QString padValue(int n);
// A time of day since midnight as "HH:mm".
QString clipTimeText(std::chrono::minutes sinceMidnight);
// The clip's date as the date button shows it: "dd.MM.yyyy" with the Turkish texts, "MM.dd.yyyy"
// with the English ones.
QString clipDateText(const QDateTime& date, bool turkish);
// Whether either end of the clip lies in one of the day's recorded ranges (both bounds of a range
// included). A record without ranges matches nothing; so does a range without a start.
bool isDateBetweenAnyDvrRanges(const QDateTime& start, const QDateTime& end,
                               const DvrDailyResponseModel& record);

// The clip creator of the camera view: the date and the two times the user picked, and the
// request that asks the service to cut that clip out of the recording. It checks the choice
// against the ranges of the displayed day first and tells the user, through the view's dialogs,
// why a choice cannot be cut. The values live as long as the view; the date follows the view's
// clip date (today when it opened) until the user picks one.
class ClipCreatorState final : public ScreenState {
    Q_OBJECT
public:
    // The longest clip the service cuts.
    static constexpr std::chrono::minutes kLongestClip{180};

    // `camera` and `dialogs` must outlive the creator.
    ClipCreatorState(CameraDetailPageState& camera, CommandDialogs& dialogs, Connectivity connectivity,
                     QObject* parent = nullptr);

    QDateTime clipDate() const;
    std::chrono::minutes clipStartTime() const { return m_clipStartTime; }
    std::chrono::minutes clipEndTime() const { return m_clipEndTime; }
    // The texts of the date and time buttons.
    QString dateText() const;
    QString startTimeText() const { return clipTimeText(m_clipStartTime); }
    QString endTimeText() const { return clipTimeText(m_clipEndTime); }

    // A date confirmed in the picker: it also becomes the displayed recording day, whose ranges the
    // view then loads.
    void setClipDate(const QDateTime& date);
    // Times confirmed in the time pickers; only their hours and minutes count.
    void setClipStartTime(const QTime& time);
    void setClipEndTime(const QTime& time);

    // Checks the choice and asks the service to cut the clip; every outcome ends in a message,
    // except a missing network, which the network dialog reports.
    QCoro::Task<> createNewClip();

private:
    // The first reason the choice cannot be cut, or nothing when it can.
    std::optional<QString> refusal(const QDateTime& start, const QDateTime& end) const;
    void inform(const QString& message);

    CameraDetailPageState& m_camera;
    CommandDialogs& m_dialogs;
    std::optional<QDateTime> m_clipDate;
    std::chrono::minutes m_clipStartTime{0};
    std::chrono::minutes m_clipEndTime{0};
};

} // namespace merova
