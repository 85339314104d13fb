/*
 * Paints a logo that fades in over two seconds on black, while a SplashPageState decides where to
 * go next. The animation writes m_opacity and asks for a repaint; the state's route reaches the
 * navigator through bindScreenState(), which is called before initState() so that no signal is
 * missed.
 */
#include "screens/splash_page.h"

#include "screens/screen_routes.h"
#include "utilities/app_assets.h"
#include "widgets/connectivity_helper.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace merova {

SplashPage::SplashPage(QWidget* parent)
    : QWidget(parent), m_state(new SplashPageState(ConnectivityHelper::connectivity(), {}, this)) {
    bindScreenState(*m_state, this);
    setObjectName(QStringLiteral("splashPage"));
    // Qt then skips clearing the background, which is fine as long as paintEvent() fills the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_fadeIn.setStartValue(0.0);
    m_fadeIn.setEndValue(1.0);
    m_fadeIn.setDuration(2000);
    m_fadeIn.setEasingCurve(QEasingCurve::InCirc);
    connect(&m_fadeIn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
    // The decision does not wait for the fade-in.
    m_state->initState();
}

QRect SplashPage::logoRect(const QSize& pageSize, const QSize& logoSize) {
    if (logoSize.isEmpty())
        return {};
    // A page of 400 by 800 with a logo of 200 by 100 gives a height of 80, a width of 160 and the
    // corner (120, 360).
    const int height = static_cast<int>(std::lround(std::min(pageSize.width(), pageSize.height()) * 0.2));
    const int width = static_cast<int>(std::lround(double(logoSize.width()) * height / logoSize.height()));
    return {(pageSize.width() - width) / 2, (pageSize.height() - height) / 2, width, height};
}

void SplashPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the page again neither restarts a running fade nor repeats a finished one.
    if (m_fadeIn.state() == QAbstractAnimation::Stopped && m_opacity == 0.0)
        m_fadeIn.start();
}

const QPixmap& SplashPage::logo() {
    if (!m_logo)
        m_logo = AppAssets::picture(QStringLiteral("logo_mobil.png"));
    return *m_logo;
}

void SplashPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The opacity is tested first, so logo() does not load the picture for an invisible frame.
    if (m_opacity <= 0.0 || logo().isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_opacity);
    painter.drawPixmap(logoRect(size(), logo().size()), logo());
}

} // namespace merova
