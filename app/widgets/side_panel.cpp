/*
 * Slides a panel in from its parent's right edge by animating one number, m_width. setOpen aims
 * the animation at the new target, each step stores the width, and place() turns it into geometry
 * and visibility. A filter on the parent runs place() again on resize, so an open panel stays on
 * the edge.
 */
#include "widgets/side_panel.h"

#include "languages/languages.h"
#include "languages/localization_scope.h"

#include "widgets/theme/styles.h"
#include "widgets/view_icons.h"

#include <QEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace merova {

SidePanel::SidePanel(QWidget* parent)
    : QWidget(parent), m_sheet(new QWidget(this)), m_close(new QToolButton(m_sheet)),
      m_content(new QWidget(m_sheet)) {
    m_close->setObjectName(QStringLiteral("panelClose"));
    m_close->setIcon(closeIcon(Qt::white));
    m_close->setIconSize(QSize(48, 48));
    m_close->setAutoRaise(true);
    // Run once now and again on each locale change, so the spoken name follows the language.
    const auto nameClose = [this] { m_close->setAccessibleName(Languages::of(this).close()); };
    nameClose();
    connect(&LocalizationScope::instance(), &LocalizationScope::localeChanged, this, nameClose);
    m_close->setStyleSheet(theme::toolButtonStyle());
    connect(m_close, &QToolButton::clicked, this, &SidePanel::closePressed);

    auto* column = new QVBoxLayout(m_sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_close, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addSpacing(70);
    column->addWidget(m_content, 1);

    // The slide decelerates towards its end.
    m_slide.setDuration(kSlideMs);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_width = value.toInt();
        place();
    });
    // The parent is used without a check, so it must not be null.
    parent->installEventFilter(this);
    place();
}

void SidePanel::setOpen(bool open) {
    if (open == m_open)
        return;
    m_open = open;
    m_slide.stop();
    // Starting from the present width keeps a reversal smooth: closing at 200 slides from 200 to
    // 0.
    m_slide.setStartValue(m_width);
    m_slide.setEndValue(targetWidth());
    m_slide.start();
}

// Stopping leaves m_width wherever the slide was, so the target is written by hand.
void SidePanel::finishSlide() {
    m_slide.stop();
    m_width = targetWidth();
    place();
}

bool SidePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void SidePanel::place() {
    const QWidget* area = parentWidget();
    // In a parent 400 wide, the open panel takes 400, not 500.
    const int width = std::min(m_width, area->width());
    setGeometry(area->width() - width, 0, width, area->height());
    // With m_width 200 in a parent 1200 wide, the panel starts at x 1000 and shows the sheet's
    // left 200 pixels.
    m_sheet->setGeometry(0, 0, kOpenWidth, area->height());
    // A closed panel takes neither room nor presses nor the keyboard focus.
    setVisible(width > 0);
}

void SidePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

} // namespace merova
