#pragma once

#include "state/account/splash_page_state.h"

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace merova {

// The first screen: the logo fading in on black while its state decides, after three seconds,
// where the session goes on.
class SplashPage final : public QWidget {
    Q_OBJECT
public:
    explicit SplashPage(QWidget* parent = nullptr);

    double logoOpacity() const { return m_opacity; }
    // Where the logo is drawn for a page of this size: centred, as high as a fifth of the shorter side.
    static QRect logoRect(const QSize& pageSize, const QSize& logoSize);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Read when first drawn: the first frame is plain black, so it need not wait for the decoding.
    const QPixmap& logo();

    std::optional<QPixmap> m_logo;
    double m_opacity = 0.0;
    QVariantAnimation m_fadeIn;
    SplashPageState* m_state;
};

} // namespace merova
