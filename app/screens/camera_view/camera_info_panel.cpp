/*
 * Shows whether a camera's broadcast and recording are on, and four figures about its stream. The
 * constructor builds and places the labels and toggles once, without texts; render() then fills in
 * both the texts and the values from the state. Presses on the toggles leave as signals carrying
 * the segment's index, and the panel itself changes nothing in the state. What the camera really
 * does comes back with the next render().
 */
#include "screens/camera_view/camera_info_panel.h"

#include "languages/languages.h"
#include "state/camera_view/camera_detail_page_state.h"
#include "widgets/app_fonts.h"
#include "widgets/plain_label.h"
#include "widgets/segmented_toggle.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace merova {

namespace {

// The base of both label kinds below, which differ only in size and weight. The size is in pixels,
// so it does not follow the screen's point scaling.
QLabel* textLabel(QWidget* parent, int pixelSize, bool bold) {
    auto* label = plainLabel(parent);
    QFont font(AppFonts::kPoppins);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(theme::whiteTextStyle());
    return label;
}

// The title of a toggle's row, and a figure's name or value.
QLabel* rowTitle(QWidget* parent) {
    return textLabel(parent, theme::text::kBody, true);
}

QLabel* figureText(QWidget* parent) {
    return textLabel(parent, theme::text::kSmall, false);
}

// A row of the panel: the label at the left, its toggle at the right.
QHBoxLayout* toggleRow(QLabel* label, SegmentedToggle* toggle) {
    // The row has no parent yet; the column it is added to takes ownership. The stretch between
    // label and toggle takes the spare width and pushes the toggle to the right edge.
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addStretch(1);
    row->addWidget(toggle);
    return row;
}

QString figure(const std::optional<qint64>& value) {
    // A missing figure and a zero stay distinct: no value gives "-", while 0 gives "0".
    return value ? QString::number(*value) : QStringLiteral("-");
}

} // namespace

// Every label and toggle gets the panel as its parent here, so the layouts below only place them
// and own none of them.
CameraInfoPanel::CameraInfoPanel(QWidget* parent)
    : QWidget(parent), m_broadcastLabel(rowTitle(this)), m_broadcastToggle(new SegmentedToggle(this)),
      m_recordingLabel(rowTitle(this)), m_recordingToggle(new SegmentedToggle(this)),
      m_codecLabel(figureText(this)), m_codecValue(figureText(this)), m_resolutionLabel(figureText(this)),
      m_resolutionValue(figureText(this)), m_uploadLabel(figureText(this)), m_uploadValue(figureText(this)),
      m_viewersLabel(figureText(this)), m_viewersValue(figureText(this)) {
    setObjectName(QStringLiteral("cameraInfo"));
    m_broadcastToggle->setObjectName(QStringLiteral("broadcastToggle"));
    m_recordingToggle->setObjectName(QStringLiteral("recordingToggle"));
    m_codecValue->setObjectName(QStringLiteral("codecValue"));
    m_resolutionValue->setObjectName(QStringLiteral("resolutionValue"));
    m_uploadValue->setObjectName(QStringLiteral("uploadSpeedValue"));
    m_viewersValue->setObjectName(QStringLiteral("viewersValue"));
    for (SegmentedToggle* toggle : {m_broadcastToggle, m_recordingToggle}) {
        QFont font(AppFonts::kPoppins);
        font.setPixelSize(theme::text::kSmall);
        toggle->setFont(font);
    }
    // Signals are forwarded to signals with the index unchanged: 0 is the passive segment and 1
    // the active one, in the order render() sets the texts.
    connect(m_broadcastToggle, &SegmentedToggle::segmentPressed, this, &CameraInfoPanel::broadcastPressed);
    connect(m_recordingToggle, &SegmentedToggle::segmentPressed, this, &CameraInfoPanel::recordingPressed);

    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("infoDivider"));
    divider->setFixedHeight(1);
    divider->setStyleSheet(theme::dividerStyle());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(toggleRow(m_broadcastLabel, m_broadcastToggle));
    column->addSpacing(5);
    column->addLayout(toggleRow(m_recordingLabel, m_recordingToggle));
    column->addSpacing(12);
    column->addWidget(divider);
    column->addSpacing(12);
    column->addLayout(buildFigures());
}

// Returns a grid without a parent, which the caller must add to a layout.
QGridLayout* CameraInfoPanel::buildFigures() {
    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(10);
    figures->setVerticalSpacing(8);
    // The order here is the order on screen: the codec pair lands in row 0, the viewers pair in
    // row 3.
    const std::pair<QLabel*, QLabel*> rows[] = {{m_codecLabel, m_codecValue},
                                                {m_resolutionLabel, m_resolutionValue},
                                                {m_uploadLabel, m_uploadValue},
                                                {m_viewersLabel, m_viewersValue}};
    int row = 0;
    for (const auto& [label, value] : rows) {
        figures->addWidget(label, row, 0);
        figures->addWidget(value, row, 1);
        ++row;
    }
    // The values' column takes the spare width, so the names' column stays as narrow as its
    // longest name and the values line up beside it.
    figures->setColumnStretch(1, 1);
    return figures;
}

void CameraInfoPanel::render(const CameraDetailPageState& state) {
    // The texts are looked up again on every call, so after a change of language another render()
    // is enough.
    const Languages& texts = Languages::of(this);
    const CameraViewSession& view = state.view();
    m_broadcastLabel->setText(texts.liveBroadcast());
    m_recordingLabel->setText(texts.cloudRecording());
    // The order gives the indexes their meaning and has to match the 1 and 0 passed to
    // setSelected() below.
    const QStringList segments{texts.passive(), texts.active()};
    m_broadcastToggle->setTexts(segments);
    m_recordingToggle->setTexts(segments);
    m_broadcastToggle->setSelected(view.isBroadcastActive ? 1 : 0);
    m_recordingToggle->setSelected(view.isRecordingActive ? 1 : 0);

    m_codecLabel->setText(texts.codec());
    m_resolutionLabel->setText(texts.resolution());
    m_uploadLabel->setText(texts.uploadSpeed());
    m_viewersLabel->setText(texts.viewers());

    const auto* live = view.liveStream();
    // Empty both when there is no live stream and when the stream names no codec; the dash is kept
    // for the numeric figures.
    m_codecValue->setText(live ? live->videoCodec.value_or(QString()) : QString());
    m_resolutionValue->setText(view.videoResolution);
    // Set only when the monitoring info and the model inside it are both there. It points into the
    // state's own data, so it must not be kept beyond this call.
    const auto* figures =
        view.monitoringInfo && view.monitoringInfo->model ? &*view.monitoringInfo->model : nullptr;
    // The number is printed as received, with no conversion: 1200 gives "1200 Kbps", and a missing
    // one gives "- Kbps".
    m_uploadValue->setText(figure(figures ? figures->bytesIn : std::nullopt) + QStringLiteral(" Kbps"));
    m_viewersValue->setText(figure(figures ? figures->totalConnections : std::nullopt));
}

} // namespace merova
