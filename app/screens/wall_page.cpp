#include "screens/wall_page.h"

#include "widgets/accessibility/accessible_role.h"

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "screens/camera_view/camera_detail_page.h"
#include "state/app_context.h"
#include "state/shortcut_catalog.h"
#include "state/shortcut_registry.h"
#include "widgets/logo_title_bar.h"
#include "widgets/navigator.h"
#include "widgets/segmented_toggle.h"
#include "widgets/shortcut_keys.h"
#include "widgets/theme/styles.h"
#include "widgets/video_plugins.h"
#include "widgets/video_zoom_overlay.h"
#include "widgets/wall_tile.h"
#include "widgets/window_full_screen.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace merova {

namespace {

constexpr int kTileSpacing = 6;
constexpr int kAreaMargin = 6;

} // namespace

WallPage::WallPage(QWidget* parent)
    : QWidget(parent),
      m_state(std::make_unique<WallPageState>(AppContext::instance().wall(), AppContext::instance().catalog(),
                                              [] { return VideoPlugins::instance().createPlayer(); })),
      m_shortcuts(std::make_unique<ShortcutRegistry>()), m_titleBar(new LogoTitleBar(this)),
      m_back(m_titleBar->backButton()), m_title(new QLabel(this)), m_layoutSwitch(new SegmentedToggle(this)),
      m_area(new QWidget(this)), m_empty(new QLabel(m_area)) {
    setObjectName(QStringLiteral("wallPage"));
    makeBlackPage(*this);

    m_title->setObjectName(QStringLiteral("wallTitle"));
    m_title->setStyleSheet(theme::wallTitleStyle());
    m_layoutSwitch->setObjectName(QStringLiteral("wallLayoutSwitch"));
    m_titleBar->addTrailing(m_title);
    m_titleBar->addTrailing(m_layoutSwitch);
    m_area->setObjectName(QStringLiteral("wallArea"));
    setAccessibleRole(*m_area, QAccessible::List);
    m_empty->setObjectName(QStringLiteral("wallEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(theme::wallEmptyStyle());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_area, 1);
    m_area->installEventFilter(this);
    setFocusProxy(m_back);

    connect(m_back, &QToolButton::clicked, this, &WallPage::goBack);
    addWallShortcuts(*m_shortcuts, *m_state);
    installShortcuts(*m_shortcuts, *this);
    showHelpOnRequest(*m_shortcuts, *this);
    connect(m_state.get(), &WallPageState::backRequested, this, &WallPage::goBack);
    connect(m_layoutSwitch, &SegmentedToggle::segmentPressed, this, [this](int index) {
        const QVector<WallLayout> layouts = WallLayout::all();
        if (index >= 0 && index < layouts.size())
            m_state->setLayout(layouts[index]);
    });
    connect(m_state.get(), &WallPageState::tilesAboutToBeReplaced, this, &WallPage::dropTiles);
    connect(m_state.get(), &WallPageState::tilesReplaced, this, &WallPage::buildTiles);
    connect(m_state.get(), &WallPageState::tileChanged, this, &WallPage::renderTile);
    connect(m_state.get(), &WallPageState::cameraViewRequested, this, &WallPage::openCameraView);
    connect(&LocalizationScope::instance(), &LocalizationScope::localeChanged, this, &WallPage::retranslate);
    buildTiles();
    retranslate();
}

// The tiles go before the state, since their surfaces were created with the state's players. Left
// to the QWidget destructor, they would be deleted after the members and so outlive those players.
WallPage::~WallPage() {
    dropTiles();
    m_state.reset();
}

void WallPage::buildTiles() {
    for (int index = 0; index < m_state->tileCount(); ++index) {
        auto* tile = new WallTile(m_area);
        tile->setSurface(
            VideoPlugins::instance().createSurface(m_state->playback(index).surfacePlayer(), tile));
        new VideoZoomOverlay(m_state->playback(index).zoom(), tile->surface(), Qt::BottomLeftCorner,
                             QPoint(8, 8));
        connect(tile, &WallTile::doubleClicked, m_state.get(),
                [state = m_state.get(), index] { state->openCameraView(index); });
        m_tiles.append(tile);
        tile->render(m_state->tile(index));
        tile->show();
    }
    m_layoutSwitch->setSelected(static_cast<int>(WallLayout::all().indexOf(m_state->layout())));
    m_empty->setVisible(m_tiles.isEmpty());
    placeTiles();
}

void WallPage::dropTiles() {
    // The list is emptied before the deleting starts, so code that runs meanwhile finds no
    // half-deleted tiles. They are deleted at once and not by deleteLater(), as the players may go
    // next.
    qDeleteAll(std::exchange(m_tiles, {}));
}

void WallPage::placeTiles() {
    // An area of 806 by 606 leaves 794 by 594 for the tiles after a margin of 6 on each side.
    const QRect area = m_area->rect().adjusted(kAreaMargin, kAreaMargin, -kAreaMargin, -kAreaMargin);
    const QVector<QRect> rects = m_state->layout().tileRects(area, kTileSpacing);
    // Stops at the shorter of the two lists, so a layout with fewer places than tiles does not
    // read past its end.
    for (int index = 0; index < m_tiles.size() && index < rects.size(); ++index)
        m_tiles[index]->setGeometry(rects[index]);
    m_empty->setGeometry(m_area->rect());
}

void WallPage::renderTile(int index) {
    // A change reported for an index without a tile, as between dropping and building, is ignored.
    if (index >= 0 && index < m_tiles.size())
        m_tiles[index]->render(m_state->tile(index));
}

void WallPage::retranslate() {
    const Languages& texts = Languages::of(this);
    m_title->setText(texts.liveWall());
    setAccessibleName(texts.liveWall());
    m_layoutSwitch->setTexts({texts.wallLayoutSingle(), texts.wallLayoutFour(), texts.wallLayoutNine()});
    m_layoutSwitch->setSelected(static_cast<int>(WallLayout::all().indexOf(m_state->layout())));
    m_layoutSwitch->setAccessibleName(texts.liveWall());
    m_area->setAccessibleName(texts.accessibleWallTiles());
    m_empty->setText(texts.wallEmpty());
    for (int index = 0; index < m_tiles.size(); ++index)
        renderTile(index);
}

void WallPage::goBack() {
    if (auto* navigator = Navigator::of(this))
        navigator->pop();
}

void WallPage::openCameraView(const QString& cameraId) {
    // The wall stays on the navigator beneath the camera page, so going back finds it as it was.
    if (auto* navigator = Navigator::of(this))
        navigator->pushDialogPage(std::make_unique<CameraDetailPage>(cameraId));
}

// Covered by another page or with its window minimised (which hides the window's widgets for the
// time), the page is hidden and its players stop decoding.
void WallPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show event can arrive while the window is minimised, and the wall then still counts as
    // hidden.
    m_state->setShown(!window()->isMinimized());
}

void WallPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_state->setShown(false);
}

bool WallPage::eventFilter(QObject* watched, QEvent* event) {
    // The resize is only observed: the base class's answer lets the event go on to the area.
    if (watched == m_area && event->type() == QEvent::Resize)
        placeTiles();
    return QWidget::eventFilter(watched, event);
}

void WallPage::keyPressEvent(QKeyEvent* event) {
    // A key that the shortcuts do not use goes on to the default handling, and from there to the
    // parent widget if it is not accepted.
    if (!runLeftoverKey(*m_shortcuts, *event))
        QWidget::keyPressEvent(event);
}

} // namespace merova
