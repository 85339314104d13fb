/*
 * Turns a picked date and two times of day into a clip request and reports the outcome in a
 * dialog. The setters store the choice and emit changed(), and the text helpers format it for the
 * buttons. createNewClip() joins date and times into two moments, lets refusal() test them, and
 * only then turns busy, checks the network and awaits the service. Picking a date also moves the
 * camera view to that day, so refusal() depends on the view having loaded that day's ranges.
 */
#include "state/clips/clip_creator_state.h"

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "services/api_service.h"
#include "state/camera_view/camera_detail_page_state.h"
#include "state/command_dialogs.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcClips, "merova.camera", QtWarningMsg)

const QString kServicePattern = QStringLiteral("ddMMyyyyHHmm");
// Only the debug log uses this pattern; the request is written with kServicePattern, where 5 March
// 2024 14:07 becomes "050320241407".
const QString kConsolePattern = QStringLiteral("dd/MM/yyyy HH:mm");

// Seconds are dropped, so 14:07:45 gives 847 minutes.
std::chrono::minutes sinceMidnight(const QTime& time) {
    return std::chrono::hours(time.hour()) + std::chrono::minutes(time.minute());
}

QDateTime midnightOf(const QDateTime& moment) {
    return QDateTime(moment.date(), QTime(0, 0));
}

// The service's own text, unless it sent none worth showing.
QString textOr(const std::optional<QString>& text, const QString& fallback) {
    // Trimming serves the test alone: a text that passes is returned with its own blanks.
    return text && !text->trimmed().isEmpty() ? *text : fallback;
}

} // namespace

QString padValue(int n) {
    return n > 9 ? QString::number(n) : QStringLiteral("0") + QString::number(n);
}

QString clipTimeText(std::chrono::minutes sinceMidnight) {
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(sinceMidnight);
    // What the whole hours leave over: 847 minutes are 14 hours, 847 - 840 leaves 7, and the text
    // is "14:07".
    const auto minutes = sinceMidnight - hours;
    return padValue(int(hours.count())) + QLatin1Char(':') + padValue(int(minutes.count()));
}

QString clipDateText(const QDateTime& date, bool turkish) {
    return date.toString(turkish ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("MM.dd.yyyy"));
}

bool isDateBetweenAnyDvrRanges(const QDateTime& start, const QDateTime& end,
                               const DvrDailyResponseModel& record) {
    if (!record.model || !record.model->ranges)
        return false;
    for (const auto& range : *record.model->ranges) {
        if (!range.from)
            continue;
        const QDateTime first = QDateTime::fromSecsSinceEpoch(*range.from).toLocalTime();
        // A range without a duration shrinks to its first moment, and one from 10:00 with 3600
        // seconds ends at 11:00.
        const QDateTime last = first.addSecs(range.duration.value_or(0));
        const auto within = [&](const QDateTime& moment) { return first <= moment && moment <= last; };
        if (within(start) || within(end))
            return true;
    }
    return false;
}

ClipCreatorState::ClipCreatorState(CameraDetailPageState& camera, CommandDialogs& dialogs,
                                   Connectivity connectivity, QObject* parent)
    : ScreenState(std::move(connectivity), parent), m_camera(camera), m_dialogs(dialogs) {}

QDateTime ClipCreatorState::clipDate() const {
    // Until a date is picked this is read from the view at each call, so it follows the view; a
    // picked date is returned as it was given.
    return m_clipDate ? *m_clipDate : midnightOf(m_camera.clipDate());
}

QString ClipCreatorState::dateText() const {
    return clipDateText(clipDate(), LocalizationScope::instance().locale().language() == QLocale::Turkish);
}

void ClipCreatorState::setClipDate(const QDateTime& date) {
    m_camera.setSelectedDvrDay(date);
    // Stored before changed(), so that listeners reading clipDate() or dateText() get the new day.
    m_clipDate = date;
    emit changed();
}

void ClipCreatorState::setClipStartTime(const QTime& time) {
    m_clipStartTime = sinceMidnight(time);
    emit changed();
}

void ClipCreatorState::setClipEndTime(const QTime& time) {
    m_clipEndTime = sinceMidnight(time);
    emit changed();
}

std::optional<QString> ClipCreatorState::refusal(const QDateTime& start, const QDateTime& end) const {
    const Languages& texts = Languages::of(this);
    // Equal times are refused too, which is what a creator with both times still at their initial
    // 00:00 runs into.
    if (!(start < end))
        return texts.clipStartNotBeforeEnd();
    // A day whose answer is not there counts as having no recording.
    const auto& day = m_camera.view().dvrDailyResponse;
    if (!day || !isDateBetweenAnyDvrRanges(start, end, *day))
        return texts.clipOutsideRecording();
    // Exactly 180 minutes pass: 00:00 to 03:00 is 10800 seconds, and 10800 / 60 is not above the
    // limit, while 03:01 gives 181 and is refused.
    if (start.secsTo(end) / 60 > kLongestClip.count())
        return texts.clipTooLong();
    return std::nullopt;
}

void ClipCreatorState::inform(const QString& message) {
    const Languages& texts = Languages::of(this);
    // Success messages come through here as well, so they share this title and button.
    m_dialogs.inform(texts.warning(), message, texts.ok());
}

QCoro::Task<> ClipCreatorState::createNewClip() {
    // The coroutine can outlive the state while it waits for the service; this pointer turns null
    // then, and no member may be touched before it is tested.
    QPointer<ClipCreatorState> self(this);
    const QDateTime date = clipDate();
    // The clock's times on that day: on a day the clocks change, seconds since midnight would land
    // an hour away.
    const QDateTime start(date.date(), QTime::fromMSecsSinceStartOfDay(static_cast<int>(
                                           std::chrono::milliseconds(m_clipStartTime).count())));
    const QDateTime end(date.date(), QTime::fromMSecsSinceStartOfDay(
                                         static_cast<int>(std::chrono::milliseconds(m_clipEndTime).count())));
    qCDebug(lcClips).noquote() << "Start :" << start.toString(kConsolePattern);
    qCDebug(lcClips).noquote() << "End :" << end.toString(kConsolePattern);
    // Refused before the busy mark is set, so this way out has no progress to turn off.
    if (const auto reason = refusal(start, end)) {
        inform(*reason);
        co_return;
    }

    setBusy(true);
    if (!checkConnection()) {
        setBusy(false);
        co_return;
    }
    ApiService api;
    const auto answer = co_await api.addNewClip(m_camera.streamId(), start.toString(kServicePattern),
                                                end.toString(kServicePattern));
    // A view closed meanwhile has turned the progress off on its way out and shows nothing more.
    if (!self)
        co_return;
    setBusy(false);
    const Languages& texts = Languages::of(this);
    if (!answer)
        inform(texts.clipNotCreated());
    else if (answer->success == true)
        inform(textOr(answer->message, texts.processSucceeded()));
    else
        inform(textOr(answer->errorMessage, texts.clipNotCreated()));
}

} // namespace merova
