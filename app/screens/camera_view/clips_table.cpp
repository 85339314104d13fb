#include "screens/camera_view/clips_table.h"

#include "languages/languages.h"
#include "services/clip_download.h"
#include "widgets/line_icon.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace merova {

namespace {

// A green disc with a white play triangle.
QIcon roundedPlayIcon() {
    QPixmap picture(96, 96);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::colour::playClip);
    p.drawEllipse(QRectF(4, 4, 88, 88));
    QPainterPath triangle;
    triangle.moveTo(38, 28);
    triangle.lineTo(70, 48);
    triangle.lineTo(38, 68);
    triangle.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(triangle);
    p.end();
    QIcon icon(picture);
    // Greyed out where a clip has no file to play.
    QPixmap faded = picture;
    QPainter fade(&faded);
    fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    fade.fillRect(faded.rect(), theme::colour::fadedIcon);
    fade.end();
    icon.addPixmap(faded, QIcon::Disabled);
    return icon;
}

QIcon hourglassIcon(const QColor& colour) {
    return lineIcon(colour, 3.5, [](QPainter& p) {
        p.drawLine(QPointF(12, 6), QPointF(36, 6));
        p.drawLine(QPointF(12, 42), QPointF(36, 42));
        QPainterPath glass;
        glass.moveTo(14, 6);
        glass.cubicTo(14, 18, 24, 20, 24, 24);
        glass.cubicTo(24, 28, 14, 30, 14, 42);
        glass.moveTo(34, 6);
        glass.cubicTo(34, 18, 24, 20, 24, 24);
        glass.cubicTo(24, 28, 34, 30, 34, 42);
        p.drawPath(glass);
    });
}

} // namespace

ClipsTable::ClipsTable(QWidget* parent) : QWidget(parent), m_table(new QTableWidget(0, 2, this)) {
    setObjectName(QStringLiteral("clipsTable"));
    m_table->setObjectName(QStringLiteral("clipsDataTable"));
    m_table->setStyleSheet(theme::clipsTableStyle());
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setShowGrid(true);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    retranslate();
    rebuildRows();
}

void ClipsTable::retranslate() {
    const Languages& texts = Languages::of(this);
    m_table->setHorizontalHeaderLabels({texts.clipColumn(), texts.processColumn()});
    if (m_built)
        rebuildRows();
}

void ClipsTable::setClipList(const std::optional<StreamClipListResponseModel>& clipList) {
    if (m_built && clipList == m_shown)
        return;
    m_shown = clipList;
    rebuildRows();
}

QToolButton* ClipsTable::processButton(int row) const {
    QWidget* cell = m_table->cellWidget(row, 1);
    if (!cell)
        return nullptr;
    for (const char* name : {"playClip", "clipPending"})
        if (auto* button = cell->findChild<QToolButton*>(QLatin1String(name)))
            return button;
    return nullptr;
}

QToolButton* ClipsTable::saveButton(int row) const {
    QWidget* cell = m_table->cellWidget(row, 1);
    return cell ? cell->findChild<QToolButton*>(QStringLiteral("saveClip")) : nullptr;
}

void ClipsTable::rebuildRows() {
    m_built = true;
    m_table->setRowCount(0);
    if (!m_shown || m_shown->success != true || !m_shown->model)
        return;
    for (const auto& clip : *m_shown->model) {
        if (clip.status != kFinished && clip.status != kPending)
            continue;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto* times = new QTableWidgetItem(clip.clipStartTime.value_or(QString()) + QStringLiteral(" - ") +
                                           clip.clipEndTime.value_or(QString()));
        times->setForeground(Qt::white);
        m_table->setItem(row, 0, times);

        auto* cell = new QWidget;
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(4);
        auto* button = new QToolButton(cell);
        cellLayout->addWidget(button);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::StrongFocus);
        if (clip.status == kFinished) {
            button->setObjectName(QStringLiteral("playClip"));
            button->setIcon(roundedPlayIcon());
            button->setIconSize(QSize(36, 36));
            const QString fileUrl = clip.fileUrl.value_or(QString());
            // Nothing to play until the service names the clip's file.
            button->setEnabled(!fileUrl.isEmpty());
            const QString saveName =
                clipSaveName(m_cameraName, clip.clipStartTime, clip.clipEndTime, clip.fileUrl);
            const QDateTime start = clipTimeOf(clip.clipStartTime);
            connect(button, &QToolButton::clicked, this,
                    [this, fileUrl, saveName, start] { emit watchClipRequested(fileUrl, saveName, start); });
            auto* save = new QToolButton(cell);
            save->setObjectName(QStringLiteral("saveClip"));
            save->setText(Languages::of(this).clipSave());
            save->setToolTip(Languages::of(this).clipSave());
            save->setCursor(Qt::PointingHandCursor);
            save->setFocusPolicy(Qt::StrongFocus);
            save->setStyleSheet(theme::clipRowSaveButtonStyle());
            save->setEnabled(!fileUrl.isEmpty());
            connect(save, &QToolButton::clicked, this,
                    [this, fileUrl, saveName] { emit saveClipRequested(fileUrl, saveName); });
            cellLayout->addWidget(save);
        } else {
            // Being cut: it takes a press and does nothing with it.
            button->setObjectName(QStringLiteral("clipPending"));
            button->setIcon(hourglassIcon(Qt::white));
            button->setIconSize(QSize(24, 24));
        }
        cellLayout->addStretch(1);
        m_table->setCellWidget(row, 1, cell);
    }
}

} // namespace merova
