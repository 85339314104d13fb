/*
 * Builds a header and four entries, and turns a click on an entry into a Route sent through
 * routeRequested; showing the screen is left to the receiver. The account details are read from
 * AppConstants during construction, so a drawer already built does not follow later changes to
 * them. The entries' texts are set during construction and again whenever the locale changes. The
 * photo is fetched asynchronously, and the avatar stays a plain white circle unless a picture
 * arrives.
 */
#include "widgets/drawer_menu.h"

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "state/account/authentication_helper.h"
#include "utilities/app_constants.h"
#include "widgets/line_icon.h"
#include "widgets/plain_label.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <numbers>

namespace merova {

// The white circle of the drawer's header with the profile photo, scaled to the circle's height.
class ProfileAvatar final : public QWidget {
public:
    explicit ProfileAvatar(QWidget* parent) : QWidget(parent) { setFixedSize(72, 72); }

    void setPhoto(const QPixmap& photo) {
        m_photo = photo;
        update();
    }
    QPixmap photo() const { return m_photo; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The pen is centred on the outline, so half its width is kept free: in the 72 pixel
        // square the circle runs from 0.5 to 71.5 and its edge is not cut off.
        const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(circle);
        if (m_photo.isNull())
            return;
        QPainterPath clip;
        // The clip is one pixel smaller on each side than the circle, which leaves a white rim
        // around the photo.
        clip.addEllipse(circle.adjusted(1, 1, -1, -1));
        painter.setClipPath(clip);
        // Only the height is fitted. A 200x100 photo becomes 144x72 and is drawn at x = -36,
        // losing the same amount left and right; a 50x100 one becomes 36x72 at x = 18, with white
        // on both sides.
        const QPixmap scaled = m_photo.scaledToHeight(height(), Qt::SmoothTransformation);
        painter.drawPixmap((width() - scaled.width()) / 2, 0, scaled);
    }

private:
    QPixmap m_photo;
};

namespace {

// The entries' icons, drawn in the icon colour on a transparent square.
enum class Glyph { House, Building, Gear, Logout };

// The shapes all stay within 6 to 42 on both axes, around a middle of 24, so that the icons match
// in size; keep to this range when adding one.
void drawGlyph(QPainter& painter, Glyph glyph) {
    switch (glyph) {
    case Glyph::House:
        painter.drawPolyline(QPolygonF({{6, 24}, {24, 8}, {42, 24}}));
        painter.drawPolyline(QPolygonF({{12, 20}, {12, 40}, {36, 40}, {36, 20}}));
        painter.drawRect(QRectF(20, 28, 8, 12));
        break;
    case Glyph::Building:
        painter.drawRect(QRectF(10, 6, 28, 36));
        // Six windows at x 18 and 30 and y 14, 22 and 30, each a single point that gets its size
        // from the pen.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column)
                painter.drawPoint(QPointF(18 + column * 12, 14 + row * 8));
        }
        painter.drawLine(QPointF(24, 36), QPointF(24, 42));
        break;
    case Glyph::Gear: {
        painter.drawEllipse(QPointF(24, 24), 11, 11);
        painter.drawEllipse(QPointF(24, 24), 4, 4);
        // Eight teeth, 45 degrees apart, each reaching from radius 13 to radius 18. Tooth 2, at 90
        // degrees, runs from (24, 37) to (24, 42).
        for (int tooth = 0; tooth < 8; ++tooth) {
            const double angle = tooth * std::numbers::pi / 4;
            painter.drawLine(QPointF(24 + 13 * std::cos(angle), 24 + 13 * std::sin(angle)),
                             QPointF(24 + 18 * std::cos(angle), 24 + 18 * std::sin(angle)));
        }
        break;
    }
    case Glyph::Logout:
        painter.drawPolyline(QPolygonF({{26, 8}, {8, 8}, {8, 40}, {26, 40}}));
        painter.drawLine(QPointF(18, 24), QPointF(42, 24));
        painter.drawPolyline(QPolygonF({{34, 16}, {42, 24}, {34, 32}}));
        break;
    }
}

QIcon glyphIcon(Glyph glyph) {
    return lineIcon(theme::colour::drawerIcon, 4, [glyph](QPainter& painter) { drawGlyph(painter, glyph); });
}

// Makes an entry without text; retranslate() supplies it once all four entries exist.
QPushButton* makeEntry(Glyph glyph, const QString& objectName, QWidget* parent) {
    auto* entry = new QPushButton(glyphIcon(glyph), QString(), parent);
    entry->setObjectName(objectName);
    entry->setIconSize(QSize(24, 24));
    entry->setFlat(true);
    entry->setCursor(Qt::PointingHandCursor);
    entry->setFocusPolicy(Qt::StrongFocus);
    return entry;
}

} // namespace

DrawerMenu::DrawerMenu(QWidget* parent, std::chrono::milliseconds photoTransferTimeout)
    : QWidget(parent), m_name(plainLabel(this)), m_email(plainLabel(this)), m_avatar(new ProfileAvatar(this)),
      m_home(makeEntry(Glyph::House, QStringLiteral("drawerHome"), this)),
      m_about(makeEntry(Glyph::Building, QStringLiteral("drawerAbout"), this)),
      m_settings(makeEntry(Glyph::Gear, QStringLiteral("drawerSettings"), this)),
      m_logout(makeEntry(Glyph::Logout, QStringLiteral("drawerLogout"), this)),
      m_network(new QNetworkAccessManager(this)) {
    setObjectName(QStringLiteral("drawerMenu"));
    // A QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(theme::drawerMenuStyle());

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("drawerHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 24, 16, 12);
    headerLayout->setSpacing(6);
    // Adding the avatar and the labels to this layout also makes the header their parent in place
    // of the drawer.
    headerLayout->addWidget(m_avatar);
    headerLayout->addWidget(m_name);
    headerLayout->addWidget(m_email);
    m_name->setObjectName(QStringLiteral("drawerAccountName"));
    m_email->setObjectName(QStringLiteral("drawerAccountEmail"));
    m_name->setText(AppConstants::userFirstName + QLatin1Char(' ') + AppConstants::userLastName);
    m_email->setText(AppConstants::userEmail);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    for (QPushButton* entry : {m_home, m_about, m_settings, m_logout})
        layout->addWidget(entry);
    // The stretch takes the spare height, which keeps the entries together below the header.
    layout->addStretch(1);
    setTabOrder(m_home, m_about);
    setTabOrder(m_about, m_settings);
    setTabOrder(m_settings, m_logout);

    connect(m_home, &QPushButton::clicked, this, &DrawerMenu::openHome);
    connect(m_about, &QPushButton::clicked, this, &DrawerMenu::openAbout);
    connect(m_settings, &QPushButton::clicked, this, &DrawerMenu::openSettings);
    connect(m_logout, &QPushButton::clicked, this, &DrawerMenu::logout);
    // The scope is reached through instance() and is not owned here; with the drawer as receiver,
    // Qt drops the connection when the drawer is deleted.
    connect(&LocalizationScope::instance(), &LocalizationScope::localeChanged, this,
            &DrawerMenu::retranslate);
    retranslate();
    loadPhoto(photoTransferTimeout);
}

QString DrawerMenu::accountName() const {
    return m_name->text();
}

QString DrawerMenu::accountEmail() const {
    return m_email->text();
}

QPixmap DrawerMenu::photo() const {
    return m_avatar->photo();
}

void DrawerMenu::retranslate() {
    const Languages& texts = Languages::of(this);
    m_home->setText(texts.drawerHome());
    m_about->setText(texts.drawerAbout());
    m_settings->setText(texts.drawerSettings());
    m_logout->setText(texts.drawerLogout());
}

// Starts the photo request. With an empty, invalid or relative address there is no request, and
// photoSettled is not emitted either.
void DrawerMenu::loadPhoto(std::chrono::milliseconds transferTimeout) {
    const QUrl url(AppConstants::userProfilePhotoUrl);
    if (AppConstants::userProfilePhotoUrl.isEmpty() || !url.isValid() || url.isRelative())
        return;
    QNetworkRequest request(url);
    // The limit is passed in milliseconds as an int; a count of zero would switch it off.
    request.setTransferTimeout(static_cast<int>(transferTimeout.count()));
    QNetworkReply* reply = m_network->get(request);
    // The drawer is the context object, so the handler does not run once the drawer is gone.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // The reply is emitting this very signal, so it must not be deleted on the spot; the
        // deferred deletion also leaves it readable below.
        reply->deleteLater();
        QPixmap photo;
        // A failed request and bytes that are no readable picture end alike: the avatar is left
        // unchanged and photoSettled still follows.
        if (reply->error() == QNetworkReply::NoError && photo.loadFromData(reply->readAll()))
            m_avatar->setPhoto(photo);
        emit photoSettled();
    });
}

void DrawerMenu::openHome() {
    emit routeRequested(Route::cover(Screen::Home));
}

void DrawerMenu::openAbout() {
    emit routeRequested(Route::cover(Screen::About));
}

void DrawerMenu::openSettings() {
    emit routeRequested(Route::cover(Screen::Settings));
}

// The helper's logout() runs before the signal goes out, because the route it returns is the
// signal's argument.
void DrawerMenu::logout() {
    emit routeRequested(AuthenticationHelper::logout());
}

// Qt offers a key as ShortcutOverride before it looks for a matching shortcut. Accepting it makes
// the key arrive as an ordinary key press instead, which can still travel up to the page;
// DrawerPanel relies on that for Escape.
bool DrawerMenu::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// The entries pass Tab up to this parent, which picks the target itself and always reports it as
// handled. If no entry has the focus, indexOf gives -1 and the first entry is taken in both
// directions.
bool DrawerMenu::focusNextPrevChild(bool next) {
    const QList<QPushButton*> entries{m_home, m_about, m_settings, m_logout};
    const qsizetype count = entries.size();
    const qsizetype current = entries.indexOf(qobject_cast<QPushButton*>(focusWidget()));
    // Going back adds count - 1 rather than subtracting 1, as % would give a negative index at the
    // first entry. With four entries, Backtab from 0 gives (0 + 3) % 4 = 3 and Tab from 3 gives (3
    // + 1) % 4 = 0.
    const qsizetype target = current < 0 ? 0 : (current + (next ? 1 : count - 1)) % count;
    entries[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace merova
