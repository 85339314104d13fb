/*
 * Shows a camera's clips as table rows, with the time span on the left and the buttons to play and
 * save on the right. A new list or a change of language makes rebuildRows() throw all rows away
 * and create them again, then put their buttons into the Tab order and announce the reset. The
 * buttons are found again by object name, which is how the accessibility methods describe a row,
 * press its buttons and tell which row has the focus. Playing and saving leave the table as
 * signals.
 */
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
    // The triangle's corners average to about (48.7, 48), close to the disc's centre at (48, 48).
    // Its bounding box sits further right, from 38 to 70, which makes it look centred.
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
    // Painting has to end before the pixmap is handed to the icon and copied.
    p.end();
    QIcon icon(picture);
    // Greyed out where a clip has no file to play.
    QPixmap faded = picture;
    QPainter fade(&faded);
    // DestinationIn keeps the colours already there and multiplies their opacity by that of the
    // fill: a fill at 40 percent leaves the disc at 40 percent, and the clear corners stay clear.
    // Painting detaches the copy, so the normal picture is untouched.
    fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    fade.fillRect(faded.rect(), theme::colour::fadedIcon);
    fade.end();
    // Registered for the disabled mode, so setEnabled(false) on a button is enough to make it look
    // faded.
    icon.addPixmap(faded, QIcon::Disabled);
    return icon;
}

QIcon hourglassIcon(const QColor& colour) {
    return lineIcon(colour, 3.5, [](QPainter& p) {
        p.drawLine(QPointF(12, 6), QPointF(36, 6));
        p.drawLine(QPointF(12, 42), QPointF(36, 42));
        // Two mirrored curves, each running from the top bar through the waist at (24, 24) to the
        // bottom bar.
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
    installPaintedItemsAccessibility();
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
    // The table itself takes no focus, only the buttons in its rows do.
    m_table->setFocusPolicy(Qt::NoFocus);
    // Tab goes from button to button and on out of the table; moving the current cell would keep it
    // on the first button for ever.
    m_table->setTabKeyNavigation(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    // At this point m_built is still false, so retranslate() sets only the headers and the name;
    // the rebuild after it makes the rows and sets the flag.
    retranslate();
    rebuildRows();
}

void ClipsTable::retranslate() {
    const Languages& texts = Languages::of(this);
    m_table->setHorizontalHeaderLabels({texts.clipColumn(), texts.processColumn()});
    setAccessibleName(texts.clips());
    // Row texts and accessible names are fixed when a row is made, so a new language needs new
    // rows.
    if (m_built)
        rebuildRows();
}

void ClipsTable::setClipList(const std::optional<StreamClipListResponseModel>& clipList) {
    // An equal list leaves the rows alone, which keeps the focus on a button and the scroll
    // position across repeated updates.
    if (m_built && clipList == m_shown)
        return;
    m_shown = clipList;
    rebuildRows();
}

QToolButton* ClipsTable::processButton(int row) const {
    // cellWidget() gives null for a row that does not exist, and the caller then gets null as
    // well.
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
    // Null for a clip still being cut, since only finished clips get a save button.
    return cell ? cell->findChild<QToolButton*>(QStringLiteral("saveClip")) : nullptr;
}

void ClipsTable::rebuildRows() {
    m_built = true;
    m_table->setRowCount(0);
    // The old rows are already gone here, so a missing list, an unsuccessful answer or one without
    // a model leaves the table empty.
    if (!m_shown || m_shown->success != true || !m_shown->model)
        return;
    for (const auto& clip : *m_shown->model) {
        if (clip.status != kFinished && clip.status != kPending)
            continue;
        // The row number comes from the table and not from the clip's place in the list, because
        // clips with another status are skipped: finished, other, pending become rows 0 and 1.
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        // A missing time leaves its side of the dash empty.
        const QString span = clip.clipStartTime.value_or(QString()) + QStringLiteral(" - ") +
                             clip.clipEndTime.value_or(QString());
        const Languages& texts = Languages::of(this);
        auto* times = new QTableWidgetItem(span);
        times->setForeground(Qt::white);
        m_table->setItem(row, 0, times);

        auto* cell = new QWidget;
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(4);
        auto* button = new QToolButton(cell);
        cellLayout->addWidget(button);
        button->setCursor(Qt::PointingHandCursor);
        // The focus matters beyond the keyboard: currentPaintedItem() finds the current row by
        // looking for the focused button.
        button->setFocusPolicy(Qt::StrongFocus);
        if (clip.status == kFinished) {
            button->setObjectName(QStringLiteral("playClip"));
            button->setIcon(roundedPlayIcon());
            button->setIconSize(QSize(36, 36));
            button->setAccessibleName(texts.accessiblePlayClip().arg(span));
            const QString fileUrl = clip.fileUrl.value_or(QString());
            // Nothing to play until the service names the clip's file.
            button->setEnabled(!fileUrl.isEmpty());
            const QString saveName =
                clipSaveName(m_cameraName, clip.clipStartTime, clip.clipEndTime, clip.fileUrl);
            const QDateTime start = clipTimeOf(clip.clipStartTime);
            // The values are captured by copy, as the clip in the loop is out of reach by the time
            // of a press.
            connect(button, &QToolButton::clicked, this,
                    [this, fileUrl, saveName, start] { emit watchClipRequested(fileUrl, saveName, start); });
            cellLayout->addWidget(saveButtonFor(cell, span, fileUrl, saveName));
        } else {
            // Being cut: it takes a press and does nothing with it.
            button->setObjectName(QStringLiteral("clipPending"));
            button->setIcon(hourglassIcon(Qt::white));
            button->setIconSize(QSize(24, 24));
            button->setAccessibleName(texts.accessibleClipBeingCut().arg(span));
        }
        cellLayout->addStretch(1);
        // The table takes ownership of the cell, and the buttons go with it when the row is
        // removed.
        m_table->setCellWidget(row, 1, cell);
    }
    // Runs after the loop because it links the buttons of all rows into one chain.
    placeButtonsInTabOrder();
    announceItemsReset(this);
}

QToolButton* ClipsTable::saveButtonFor(QWidget* cell, const QString& span, const QString& fileUrl,
                                       const QString& saveName) {
    const Languages& texts = Languages::of(this);
    auto* save = new QToolButton(cell);
    save->setObjectName(QStringLiteral("saveClip"));
    save->setText(texts.clipSave());
    save->setToolTip(texts.clipSave());
    save->setAccessibleName(texts.accessibleSaveClip().arg(span));
    save->setCursor(Qt::PointingHandCursor);
    save->setFocusPolicy(Qt::StrongFocus);
    save->setStyleSheet(theme::clipRowSaveButtonStyle());
    // The same condition as for the play button, so the two are enabled or disabled together.
    save->setEnabled(!fileUrl.isEmpty());
    connect(save, &QToolButton::clicked, this,
            [this, fileUrl, saveName] { emit saveClipRequested(fileUrl, saveName); });
    return save;
}

int ClipsTable::paintedItemCount() const {
    return m_table->rowCount();
}

PaintedItem ClipsTable::paintedItem(int index) const {
    const Languages& texts = Languages::of(this);
    PaintedItem item;
    const QTableWidgetItem* times = m_table->item(index, 0);
    item.name = times ? times->text() : QString();
    if (const QToolButton* process = processButton(index)) {
        item.description = process->accessibleName();
        // Checking the play button alone covers both actions, because the save button depends on
        // the same file address.
        if (process->objectName() == QLatin1String("playClip") && process->isEnabled())
            item.actions = {texts.accessiblePlay(), texts.clipSave()};
    }
    // Both cells are joined and cut to the visible part of the table, so a row scrolled out of
    // view ends up with an empty rectangle.
    const QRect row = m_table->visualRect(m_table->model()->index(index, 0))
                          .united(m_table->visualRect(m_table->model()->index(index, 1)))
                          .intersected(m_table->viewport()->rect());
    // visualRect() counts from the viewport, below the header. With the viewport at y = 30 in this
    // widget, a row at y = 40 is reported at y = 70.
    item.rect = row.isEmpty() ? QRect() : row.translated(m_table->viewport()->mapTo(this, QPoint(0, 0)));
    return item;
}

void ClipsTable::doPaintedItemAction(int index, const QString& action) {
    const Languages& texts = Languages::of(this);
    // Actions are recognised by their translated text, so these must be the same strings that
    // paintedItem() offers. An unknown text selects no button and does nothing.
    QToolButton* button = action == texts.accessiblePlay() ? processButton(index)
                          : action == texts.clipSave()     ? saveButton(index)
                                                           : nullptr;
    if (button && button->isEnabled())
        button->click();
}

int ClipsTable::currentPaintedItem() const {
    // The answer is -1 when the focus is on none of the row buttons.
    for (int row = 0; row < m_table->rowCount(); ++row)
        for (const QToolButton* button : {processButton(row), saveButton(row)})
            if (button && button->hasFocus())
                return row;
    return -1;
}

void ClipsTable::placeButtonsInTabOrder() {
    // Rows made after the rest of the window would come last in its Tab order: they go where the
    // table stands, right after the last control before it, row by row. (Only a control that takes
    // the focus can lead in a Tab order.)
    QWidget* previous = m_table->previousInFocusChain();
    // Walks backwards and skips the table's own descendants, among them the new buttons, and
    // controls that take no focus. The focus chain is a ring, so the walk ends at m_table at the
    // latest.
    while (previous != m_table && (isAncestorOf(previous) || previous->focusPolicy() == Qt::NoFocus))
        previous = previous->previousInFocusChain();
    // Back at the start means that no control outside can lead, and the order is left as it is.
    if (previous == m_table)
        return;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        for (QToolButton* button : {processButton(row), saveButton(row)}) {
            if (!button)
                continue;
            // Each button becomes the anchor for the next. With a finished clip above a pending
            // one, the order is play, save, then the pending button; the missing save button of
            // the pending row is passed over.
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
    }
}

} // namespace merova
