/*
 * Draws a list of texts as a wheel and turns keys, wheel movement and clicks into stepRequested.
 * The input handlers leave m_current alone: the picture turns once the owner answers with
 * setEntries, which replaces texts and index together. Painting and clicking work out the band's
 * place from the same rowHeight formula, so a change to one needs the same change in the other.
 */
#include "widgets/wheel_column.h"

#include "widgets/accessibility/accessible_role.h"

#include "widgets/theme/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace merova {

namespace {

// The band and two entries on each side of it.
constexpr int kRowsEachSide = 2;
constexpr int kPageStep = 5;
constexpr int kWheelNotch = 120;

} // namespace

WheelColumn::WheelColumn(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setAccessibleRole(*this, QAccessible::SpinBox);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void WheelColumn::setEntries(const QStringList& texts, int currentIndex) {
    m_texts = texts;
    // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs bounds in
    // order; currentText then gives an empty string.
    m_current = std::clamp(currentIndex, 0, std::max<int>(0, int(texts.size()) - 1));
    setAccessibleDescription(currentText());
    updateGeometry();
    update();
}

int WheelColumn::rowHeight() const {
    return fontMetrics().height() + 14;
}

QSize WheelColumn::sizeHint() const {
    int widest = fontMetrics().horizontalAdvance(QStringLiteral("0000"));
    for (const QString& text : m_texts)
        widest = std::max(widest, fontMetrics().horizontalAdvance(text));
    return {widest + 32, rowHeight() * (2 * kRowsEachSide + 1)};
}

void WheelColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int row = rowHeight();
    const int middle = (height() - row) / 2;
    const QRect band(2, middle, width() - 4, row);
    painter.fillRect(band, theme::colour::wheelBand);
    painter.setPen(QPen(hasFocus() ? theme::colour::blue : theme::colour::wheelFrame, hasFocus() ? 2 : 1));
    painter.drawLine(band.topLeft(), band.topRight());
    painter.drawLine(band.bottomLeft(), band.bottomRight());
    for (int offset = -kRowsEachSide; offset <= kRowsEachSide; ++offset) {
        // Places past either end stay blank: at index 0 the two rows above the band are skipped.
        const int index = m_current + offset;
        if (index < 0 || index >= m_texts.size())
            continue;
        QFont font = this->font();
        font.setBold(offset == 0);
        painter.setFont(font);
        painter.setPen(offset == 0 ? theme::colour::black : theme::colour::dialogDisabled);
        painter.drawText(QRect(0, middle + offset * row, width(), row), Qt::AlignCenter, m_texts[index]);
    }
}

void WheelColumn::keyPressEvent(QKeyEvent* event) {
    const int last = std::max<int>(0, int(m_texts.size()) - 1);
    switch (event->key()) {
    case Qt::Key_Up:
        emit stepRequested(-1);
        break;
    case Qt::Key_Down:
        emit stepRequested(+1);
        break;
    case Qt::Key_PageUp:
        // Not cut to the list's ends: at index 2 this still asks for -5, so the receiver has to
        // limit it.
        emit stepRequested(-kPageStep);
        break;
    case Qt::Key_PageDown:
        emit stepRequested(+kPageStep);
        break;
    case Qt::Key_Home:
        emit stepRequested(-m_current);
        break;
    case Qt::Key_End:
        emit stepRequested(last - m_current);
        break;
    default:
        QWidget::keyPressEvent(event);
        // Skips the accept below, which would keep the key from the parent.
        return;
    }
    event->accept();
}

void WheelColumn::wheelEvent(QWheelEvent* event) {
    // Turning the wheel towards the user shows the later entries; high-resolution wheels add up.
    m_wheelRemainder -= event->angleDelta().y();
    // Division drops the fraction and the next line keeps it: three turns of -50 reach 150, giving
    // one place and leaving 30.
    const int places = m_wheelRemainder / kWheelNotch;
    m_wheelRemainder -= places * kWheelNotch;
    if (places != 0)
        emit stepRequested(places);
    event->accept();
}

void WheelColumn::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const int row = rowHeight();
    const int middle = (height() - row) / 2;
    const int y = qRound(event->position().y()) - middle;
    // Rounds away from the band above it, where plain division would give 0 for a near click. With
    // rows of 30, y from -30 to -1 gives -1, 0 to 29 gives 0, and 30 gives 1.
    const int places = y < 0 ? -((-y + row - 1) / row) : y / row;
    if (places != 0)
        emit stepRequested(places);
    event->accept();
}

} // namespace merova
