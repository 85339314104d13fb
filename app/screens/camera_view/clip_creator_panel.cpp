/*
 * Lets the user choose a clip's day, start and end and ask for the clip, while the values
 * themselves stay in the creator state. A button opens a picker, the confirmed value goes to a
 * setter of the state, and the state's changed signal runs render(), which writes the texts back
 * onto the buttons. The panel therefore keeps no copy of the choices. The creator is held weakly
 * and checked before use, whereas the camera state is a plain reference that has to stay alive.
 */
#include "screens/camera_view/clip_creator_panel.h"

#include "languages/languages.h"
#include "state/camera_view/camera_detail_page_state.h"
#include "state/camera_view/recording_days.h"
#include "state/clips/clip_creator_state.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/line_icon.h"
#include "widgets/theme/styles.h"
#include "widgets/time_picker_dialog.h"
#include "widgets/view_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace merova {

namespace {

// The threshold is warnings, so the qCDebug lines in the pickers' handlers print nothing unless a
// logging rule turns this category on.
Q_LOGGING_CATEGORY(lcClipPanel, "merova.camera", QtWarningMsg)

QIcon clockIcon(const QColor& colour) {
    return lineIcon(colour, 3.5, [](QPainter& p) {
        p.drawEllipse(QPointF(24, 24), 18, 18);
        p.drawLine(QPointF(24, 24), QPointF(24, 13));
        p.drawLine(QPointF(24, 24), QPointF(32, 29));
    });
}

QPushButton* outlinedButton(const QString& name, const QIcon& icon, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(theme::outlinedButtonStyle());
    return button;
}

QLabel* whiteLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setStyleSheet(theme::whiteTextStyle());
    return label;
}

QTime timeOf(std::chrono::minutes sinceMidnight) {
    // QTime cannot add minutes, so they are converted first: 90 minutes are 5400 seconds and give
    // 01:30. addSecs() wraps at midnight, so 1440 minutes give 00:00 again.
    return QTime(0, 0).addSecs(int(std::chrono::seconds(sinceMidnight).count()));
}

} // namespace

ClipCreatorPanel::ClipCreatorPanel(ClipCreatorState& creator, const CameraDetailPageState& camera,
                                   QWidget* parent)
    : QWidget(parent), m_creator(&creator), m_camera(camera), m_dateLabel(whiteLabel(this)),
      m_startLabel(whiteLabel(this)), m_endLabel(whiteLabel(this)),
      m_date(outlinedButton(QStringLiteral("clipDateButton"), calendarIcon(Qt::white), this)),
      m_start(outlinedButton(QStringLiteral("clipStartButton"), clockIcon(Qt::white), this)),
      m_end(outlinedButton(QStringLiteral("clipEndButton"), clockIcon(Qt::white), this)),
      m_create(new QPushButton(this)) {
    setObjectName(QStringLiteral("clipCreator"));
    m_create->setObjectName(QStringLiteral("createClipButton"));
    m_create->setIcon(scissorsIcon(Qt::white));
    m_create->setIconSize(QSize(24, 24));
    m_create->setMinimumSize(120, 36);
    m_create->setCursor(Qt::PointingHandCursor);
    m_create->setStyleSheet(theme::primaryButtonStyle());

    auto* dateColumn = new QVBoxLayout;
    dateColumn->addWidget(m_dateLabel, 0, Qt::AlignHCenter);
    dateColumn->addWidget(m_date, 0, Qt::AlignHCenter);
    auto* startColumn = new QVBoxLayout;
    startColumn->addWidget(m_startLabel, 0, Qt::AlignHCenter);
    startColumn->addWidget(m_start, 0, Qt::AlignHCenter);
    auto* endColumn = new QVBoxLayout;
    endColumn->addWidget(m_endLabel, 0, Qt::AlignHCenter);
    endColumn->addWidget(m_end, 0, Qt::AlignHCenter);
    auto* times = new QHBoxLayout;
    // Three equal stretches spread the start and end columns evenly across the width.
    times->addStretch(1);
    times->addLayout(startColumn);
    times->addStretch(1);
    times->addLayout(endColumn);
    times->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(dateColumn);
    layout->addLayout(times);
    layout->addSpacing(10);
    layout->addWidget(m_create, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(m_date, &QPushButton::clicked, this, &ClipCreatorPanel::openDatePicker);
    // Both time buttons share one method; the flag decides which of the two times is read and
    // later written.
    connect(m_start, &QPushButton::clicked, this, [this] { openTimePicker(true); });
    connect(m_end, &QPushButton::clicked, this, [this] { openTimePicker(false); });
    connect(m_create, &QPushButton::clicked, this, [this] {
        if (m_creator)
            m_creator->createNewClip();
    });
    // Connected before the first render(), which fills in the texts that the constructor has left
    // empty.
    connect(&creator, &ScreenState::changed, this, &ClipCreatorPanel::render);
    render();
}

ClipCreatorPanel::~ClipCreatorPanel() {
    // The pointers are null for pickers that are already gone. hide() takes an open one off the
    // screen at once, while deleteLater() leaves its deletion to the event loop.
    for (QDialog* picker : {static_cast<QDialog*>(m_datePicker), static_cast<QDialog*>(m_timePicker)}) {
        if (picker) {
            picker->hide();
            picker->deleteLater();
        }
    }
}

// Defined here and not in the header because converting a QPointer to its raw pointer needs the
// complete dialog type, which the header only declares. The same holds for timePicker().
DatePickerDialog* ClipCreatorPanel::datePicker() const {
    return m_datePicker;
}

TimePickerDialog* ClipCreatorPanel::timePicker() const {
    return m_timePicker;
}

void ClipCreatorPanel::render() {
    if (!m_creator)
        return;
    // The captions are fetched on each call, so calling render() after a change of language is
    // enough to renew them.
    const Languages& texts = Languages::of(this);
    m_dateLabel->setText(texts.clipDate());
    m_startLabel->setText(texts.clipStartTime());
    m_endLabel->setText(texts.clipEndTime());
    m_create->setText(texts.createClip());
    m_date->setText(m_creator->dateText());
    m_start->setText(m_creator->startTimeText());
    m_end->setText(m_creator->endTimeText());
}

void ClipCreatorPanel::openDatePicker() {
    // The pointer clears only when the dialog object is destroyed, not when it is hidden. Until
    // then another press does nothing, so two date pickers cannot be open together.
    if (!m_creator || m_datePicker)
        return;
    // The bounds come from the camera's recorded range as it stands when the picker is opened.
    const auto window = RecordedDayWindow::of(m_camera.view().dvrTotalRange);
    m_datePicker = new DatePickerDialog(m_creator->clipDate(), dvrStartDay(window), dvrEndDay(window),
                                        localeType(), this);
    // Moving through the days is only logged; the clip's date is written on confirmation alone, so
    // a picker closed without it changes nothing.
    connect(m_datePicker, &DatePickerDialog::dateChanged, this,
            [](const QDate& date) { qCDebug(lcClipPanel) << "change" << date; });
    connect(m_datePicker, &DatePickerDialog::dateConfirmed, this, [this](const QDateTime& date) {
        qCDebug(lcClipPanel) << "confirm" << date;
        // The creator may have been destroyed while the picker was open, so it is checked again
        // here.
        if (m_creator)
            m_creator->setClipDate(date);
    });
    // open() returns at once, unlike exec(), so the result can only arrive through the signals
    // connected above.
    m_datePicker->open();
}

void ClipCreatorPanel::openTimePicker(bool start) {
    // One pointer serves both times, so the start and end pickers exclude each other.
    if (!m_creator || m_timePicker)
        return;
    const auto initial = start ? m_creator->clipStartTime() : m_creator->clipEndTime();
    m_timePicker = new TimePickerDialog(timeOf(initial), localeType(), this);
    connect(m_timePicker, &TimePickerDialog::timeChanged, this,
            [](const QTime& time) { qCDebug(lcClipPanel) << "change" << time; });
    // start is captured by value because this runs long after openTimePicker() has returned; it
    // sends the time to the same end of the clip that the picker was opened for.
    connect(m_timePicker, &TimePickerDialog::timeConfirmed, this, [this, start](const QTime& time) {
        qCDebug(lcClipPanel) << "confirm" << time;
        if (!m_creator)
            return;
        if (start)
            m_creator->setClipStartTime(time);
        else
            m_creator->setClipEndTime(time);
    });
    m_timePicker->open();
}

} // namespace merova
