#include "screens/about_us_page.h"

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "screens/kvkk_dialog.h"
#include "screens/screen_routes.h"
#include "utilities/app_assets.h"
#include "utilities/app_version.h"
#include "widgets/connectivity_helper.h"
#include "widgets/drag_scrolling.h"
#include "widgets/drawer_menu.h"
#include "widgets/drawer_panel.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"
#include "widgets/title_logo.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace merova {

namespace {

// The white circle with the round logo at its own size, cut to the circle.
class LogoCircle final : public QWidget {
public:
    explicit LogoCircle(QWidget* parent)
        : QWidget(parent),
          m_logo(AppAssets::picture(QStringLiteral("logo.png"), QSize(120, 120), devicePixelRatioF())) {
        setFixedSize(120, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 1-wide pen is centred on the outline. Moving the edges in by half a pixel makes the
        // circle run from 0.5 to 119.5, so the stroke ends at 0 and 120 and is not cut off at the
        // widget's edge.
        const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(circle);
        // Without a picture the plain white disc stays.
        if (m_logo.isNull())
            return;
        // The clip is set after the disc is drawn, so it cuts the picture but not the disc's own
        // outline.
        QPainterPath clip;
        clip.addEllipse(circle);
        painter.setClipPath(clip);
        // The size in logical units, which the widget's coordinates use: a 200-pixel picture with
        // a device pixel ratio of 2 counts as 100 and starts at (120 - 100) / 2 = 10. A picture of
        // 160 starts at -20, stays centred and loses its overhang to the clip.
        const QSize logical = m_logo.deviceIndependentSize().toSize();
        painter.drawPixmap(
            QRect(QPoint((width() - logical.width()) / 2, (height() - logical.height()) / 2), logical),
            m_logo);
    }

private:
    QPixmap m_logo;
};

} // namespace

AboutUsPage::AboutUsPage(QWidget* parent)
    : QWidget(parent), m_state(ConnectivityHelper::connectivity()), m_menu(new QToolButton(this)),
      m_name(new QLabel(this)), m_presentation(new QLabel(this)), m_kvkkLink(new QPushButton(this)),
      m_version(new QLabel(this)), m_maker(new QLabel(this)) {
    setObjectName(QStringLiteral("aboutUsPage"));
    build();
    m_drawerPanel = new DrawerPanel(this, m_menu);
    bindScreenState(m_state, this);
    connect(m_drawerPanel, &DrawerPanel::routeRequested, this,
            [this](const Route& route) { openRoute(this, route); });
    connect(&m_state, &MyAboutUsPageState::changed, this, &AboutUsPage::retranslate);
    connect(&LocalizationScope::instance(), &LocalizationScope::localeChanged, this,
            &AboutUsPage::retranslate);
    retranslate();
    // Runs in a later pass of the event loop. With the page as context the call is dropped if the
    // page goes first, so it can't reach a destroyed m_state.
    QTimer::singleShot(0, this, [this] { m_state.afterFirstFrame(); });
}

void AboutUsPage::build() {
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(theme::aboutPageStyle());
    QWidget* topBar = buildTopBar();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(buildBody());
    scroll->verticalScrollBar()->setStyleSheet(theme::verticalScrollBarStyle());
    DragScroller::install(scroll);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar);
    layout->addWidget(scroll, 1);
    setTabOrder(m_menu, m_kvkkLink);
}

QWidget* AboutUsPage::buildTopBar() {
    auto* topBar = new QWidget(this);
    topBar->setObjectName(QStringLiteral("aboutTopBar"));
    topBar->setAttribute(Qt::WA_StyledBackground);
    auto* barLayout = new QHBoxLayout(topBar);
    m_menu->setObjectName(QStringLiteral("aboutMenu"));
    m_menu->setIcon(DrawerPanel::menuIcon());
    m_menu->setIconSize(QSize(24, 24));
    m_menu->setFocusPolicy(Qt::StrongFocus);
    m_menu->setStyleSheet(theme::toolButtonStyle());
    connect(m_menu, &QToolButton::clicked, this, &AboutUsPage::openDrawer);
    barLayout->addWidget(m_menu);
    barLayout->addWidget(makeTitleLogo(topBar), 1, Qt::AlignCenter);
    barLayout->addSpacing(m_menu->sizeHint().width());
    return topBar;
}

QWidget* AboutUsPage::buildBody() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("aboutBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addSpacing(16);
    auto* circle = new LogoCircle(body);
    column->addSpacing(20);
    column->addWidget(circle, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    setUpTexts();
    // The wrapped texts take the column's whole width and centre their lines themselves: a layout
    // alignment would give them their preferred size and cut the text after a few lines.
    const QSet<QWidget*> wrapped{m_presentation, m_maker};
    for (QWidget* item :
         std::initializer_list<QWidget*>{m_name, m_presentation, m_kvkkLink, m_version, m_maker}) {
        column->addSpacing(16);
        item->setParent(body);
        if (wrapped.contains(item))
            column->addWidget(item);
        else
            column->addWidget(item, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return body;
}

void AboutUsPage::setUpTexts() {
    m_name->setObjectName(QStringLiteral("aboutName"));
    m_presentation->setObjectName(QStringLiteral("aboutPresentation"));
    m_kvkkLink->setObjectName(QStringLiteral("aboutKvkkLink"));
    m_version->setObjectName(QStringLiteral("aboutVersion"));
    m_maker->setObjectName(QStringLiteral("aboutMaker"));
    m_presentation->setWordWrap(true);
    m_maker->setWordWrap(true);
    m_presentation->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_maker->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_kvkkLink->setFlat(true);
    m_kvkkLink->setCursor(Qt::PointingHandCursor);
    m_kvkkLink->setFocusPolicy(Qt::StrongFocus);
    connect(m_kvkkLink, &QPushButton::clicked, this, &AboutUsPage::openKvkkDialog);
}

void AboutUsPage::retranslate() {
    const Languages& texts = Languages::of(this);
    m_menu->setToolTip(texts.drawerHome());
    m_menu->setAccessibleName(texts.drawerHome());
    m_name->setText(texts.productName());
    m_presentation->setText(texts.aboutPresentation());
    m_kvkkLink->setText(texts.personalDataProtection());
    m_version->setText(AppVersion::line(texts.version()));
    m_maker->setText(texts.makerLine());
}

// Reads the label back, so the answer is in the language shown at the moment.
QString AboutUsPage::versionLine() const {
    return m_version->text();
}

// Builds a new dialog for each call and returns at once, since open() doesn't wait for the answer.
// The dialog deletes itself when closed, so a caller must not use the pointer after that.
KvkkDialog* AboutUsPage::openKvkkDialog() {
    auto* dialog = new KvkkDialog(m_state.kvkkText().value_or(QString()), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

DrawerMenu* AboutUsPage::drawer() const {
    return m_drawerPanel->drawer();
}

void AboutUsPage::openDrawer() {
    m_drawerPanel->open();
}

void AboutUsPage::closeDrawer() {
    m_drawerPanel->close();
}

} // namespace merova
