/*
 * Puts a camera grid, a category box and a search field on one screen and ties them to shared
 * state. The constructor builds and connects the widgets, then fills them from CameraCatalog,
 * whose two change signals later redraw categories and cameras separately. User actions go to
 * HomePageState or CameraSearchState, and their signals come back here to open a camera, open the
 * wall or change what the grid shows. The first show event queues a single opening load. Keys that
 * no child widget took end up in keyPressEvent(), which runs a shortcut or starts a search.
 */
#include "screens/home_page.h"

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "screens/camera_view/camera_detail_page.h"
#include "screens/screen_routes.h"
#include "screens/wall_page.h"
#include "state/app_context.h"
#include "state/home/camera_catalog.h"
#include "state/home/camera_search.h"
#include "state/home/home_page_state.h"
#include "state/shortcut_catalog.h"
#include "state/shortcut_registry.h"
#include "widgets/camera_grid.h"
#include "widgets/camera_search_field.h"
#include "widgets/connectivity_helper.h"
#include "widgets/drawer_menu.h"
#include "widgets/drawer_panel.h"
#include "widgets/navigator.h"
#include "widgets/pick_only_combo_box.h"
#include "widgets/shortcut_keys.h"
#include "widgets/snack_bar.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"
#include "widgets/thumbnail_loader.h"
#include "widgets/title_logo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace merova {

HomePage::HomePage(QString title, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)),
      m_state(new HomePageState(ConnectivityHelper::connectivity(), this)),
      m_shortcuts(new ShortcutRegistry(this)), m_menu(new QToolButton(this)),
      m_categories(new PickOnlyComboBox(this)), m_grid(new CameraGrid(ThumbnailLoader::shared(), this)),
      m_search(new CameraSearchState(CameraCatalog::instance(), this)),
      m_searchField(new CameraSearchField(this)), m_noMatch(new QLabel(this)) {
    setObjectName(QStringLiteral("homePage"));
    build();
    m_drawerPanel = new DrawerPanel(this, m_menu);
    bindScreenState(*m_state, this);
    connect(m_drawerPanel, &DrawerPanel::routeRequested, this,
            [this](const Route& route) { openRoute(this, route); });
    // Each list is redrawn only when it changed: rebuilding the grid's tiles is the costly part.
    connect(&CameraCatalog::instance(), &CameraCatalog::categoriesChanged, this,
            &HomePage::refreshCategories);
    connect(&CameraCatalog::instance(), &CameraCatalog::camerasChanged, this, &HomePage::refreshCameras);
    connect(&LocalizationScope::instance(), &LocalizationScope::localeChanged, this, &HomePage::retranslate);
    connect(m_grid, &CameraGrid::playRequested, this, &HomePage::goToDetailPage);
    connect(m_grid, &CameraGrid::tileMenuRequested, this, &HomePage::showTileMenu);
    connect(m_grid, &CameraGrid::addToWallRequested, this, &HomePage::addToWall);
    // activated comes only from a choice by the user, so the setCurrentIndex() in
    // refreshCategories() never passes for a new choice of category.
    connect(m_categories, &QComboBox::activated, this, [this](int index) {
        const QString value = m_categories->itemData(index).toString();
        m_state->chooseCategory(value);
    });
    connect(m_menu, &QToolButton::clicked, this, &HomePage::openDrawer);
    // textChanged also reports changes made by code, so the clear() in endSearch() empties the
    // query along with the field.
    connect(m_searchField, &QLineEdit::textChanged, m_search, &CameraSearchState::setQuery);
    connect(m_grid, &CameraGrid::currentCameraChanged, m_state, &HomePageState::setFocusedCamera);
    connect(m_state, &HomePageState::cameraOpenRequested, this, &HomePage::goToDetailPage);
    // The empty text opens and focuses the field without typing anything; text already in it
    // stays.
    connect(m_state, &HomePageState::searchRequested, this, [this] { typeIntoSearch(QString()); });
    connect(m_state, &HomePageState::searchClearRequested, this, &HomePage::endSearch);
    connect(m_state, &HomePageState::wallRequested, this, &HomePage::openWall);
    addHomeShortcuts(*m_shortcuts, *m_state);
    installShortcuts(*m_shortcuts, *this);
    showHelpOnRequest(*m_shortcuts, *this);
    // matches() is tested before it is dereferenced because it can be empty. The label appears
    // only when there is a result and that result holds no camera.
    connect(m_search, &CameraSearchState::changed, this, [this] {
        m_grid->showOnly(m_search->matches());
        m_noMatch->setVisible(m_search->matches() && m_search->matches()->isEmpty());
    });
    // The catalog is shared and may have been filled before this page existed. No signal would
    // announce those lists again, so they are read once here.
    retranslate();
    refreshCategories();
    refreshCameras();
}

void HomePage::build() {
    // A child widget leaves its background unpainted unless this is set; the black of the palette
    // would have no effect without it.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    QWidget* topBar = buildTopBar();
    setUpBody();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 12, 10, 0);
    body->setSpacing(16);
    body->addWidget(m_categories, 0, Qt::AlignHCenter);
    body->addWidget(m_searchField, 0, Qt::AlignHCenter);
    body->addWidget(m_noMatch, 0, Qt::AlignHCenter);
    // The grid is the only stretched item, so it takes all the height that the controls above it
    // leave over.
    body->addWidget(m_grid, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar);
    layout->addLayout(body, 1);
    setTabOrder(m_menu, m_categories);
    setTabOrder(m_categories, m_searchField);
    setTabOrder(m_searchField, m_grid);
    // Focus given to the page itself lands on the menu button. Keys therefore reach
    // keyPressEvent() by passing up from a child that ignored them.
    setFocusProxy(m_menu);
}

QWidget* HomePage::buildTopBar() {
    auto* topBar = new QWidget(this);
    topBar->setObjectName(QStringLiteral("homeTopBar"));
    topBar->setAttribute(Qt::WA_StyledBackground);
    topBar->setStyleSheet(theme::homeTopBarStyle());
    // The fixed height keeps the bar at its size hint, and the body gets the rest of the window.
    topBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_menu->setIcon(DrawerPanel::menuIcon());
    m_menu->setIconSize(QSize(28, 28));
    m_menu->setAutoRaise(true);
    m_menu->setObjectName(QStringLiteral("homeMenu"));
    m_menu->setStyleSheet(theme::toolButtonStyle());
    m_menu->setFocusPolicy(Qt::StrongFocus);
    QLabel* logo = makeTitleLogo(topBar);
    auto* barLayout = new QHBoxLayout(topBar);
    barLayout->setContentsMargins(8, 6, 8, 6);
    barLayout->addWidget(m_menu);
    barLayout->addStretch(1);
    barLayout->addWidget(logo);
    barLayout->addStretch(1);
    // Balances the menu button so that the logo sits in the middle.
    barLayout->addSpacing(m_menu->sizeHint().width());
    return topBar;
}

void HomePage::setUpBody() {
    m_categories->setObjectName(QStringLiteral("categoryBox"));
    m_categories->setFixedSize(200, 50);
    m_categories->setFocusPolicy(Qt::StrongFocus);
    m_categories->setStyleSheet(theme::categoryBoxStyle());

    // The grid keeps its place while there is no camera list, so the drop-down stays under the bar.
    QSizePolicy gridPolicy = m_grid->sizePolicy();
    gridPolicy.setRetainSizeWhenHidden(true);
    m_grid->setSizePolicy(gridPolicy);

    // A hidden field takes no room, so the page looks as before until a search starts.
    m_searchField->hide();
    m_noMatch->setObjectName(QStringLiteral("searchNoMatch"));
    m_noMatch->setStyleSheet(theme::searchNoMatchStyle());
    m_noMatch->hide();
}

void HomePage::refreshCategories() {
    const CameraCatalog& catalog = CameraCatalog::instance();
    // Clearing and refilling the box moves its current index. The blocker holds back the box's
    // signals until this function returns.
    const QSignalBlocker blocker(m_categories);
    m_categories->clear();
    const auto& entries = catalog.categoriesList();
    // A missing list disables the box, while a list that is present but empty leaves it enabled
    // without rows.
    m_categories->setEnabled(entries.has_value());
    if (entries) {
        for (const auto& entry : *entries)
            m_categories->addItem(entry.label, entry.value);
    }
    const auto& selected = catalog.selectedCategoryId();
    // findData() gives -1 for an id that is not in the list, the same as no selection at all. In
    // both cases the box falls back to the placeholder text set in retranslate().
    m_categories->setCurrentIndex(selected ? m_categories->findData(*selected) : -1);
}

void HomePage::refreshCameras() {
    const CameraCatalog& catalog = CameraCatalog::instance();
    const auto& streams = catalog.streamListResponse();
    // The grid needs a response that is present and successful. With no response, or one whose
    // success is not true, it is hidden but still receives the catalog's cameras, and its place in
    // the layout stays reserved.
    const bool showGrid = streams && streams->success == true;
    m_grid->setCameras(catalog.cameras());
    m_grid->setVisible(showGrid);
}

// Runs at the end of construction and again at each language change, so a lasting text of this
// page has to be set here. The tile menu and the snack bars look up their texts when they appear
// instead.
void HomePage::retranslate() {
    const Languages& texts = Languages::of(this);
    m_categories->setPlaceholderText(texts.allCategories());
    m_menu->setToolTip(texts.accessibleMenu());
    m_menu->setAccessibleName(texts.accessibleMenu());
    m_categories->setAccessibleName(texts.allCategories());
    m_grid->setAccessibleName(texts.accessibleCameraList());
    m_searchField->setPlaceholderText(texts.searchCameras());
    m_searchField->setAccessibleName(texts.searchCameras());
    m_noMatch->setText(texts.searchNoMatch());
}

void HomePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again, for example when the page is hidden and shown once more; the flag
    // keeps the load to the first one.
    if (m_loadStarted)
        return;
    // The timer below has m_state as its context, so the call is dropped if the page, and the
    // state with it, is deleted before the event loop gets to it.
    m_loadStarted = true;
    // After the first frame; the task runs on by itself and checks that the screen is still there.
    QTimer::singleShot(0, m_state, [state = m_state] { state->openingLoad(); });
}

void HomePage::keyPressEvent(QKeyEvent* event) {
    // Shortcuts come before typing, so a character bound to one runs it and does not start a
    // search. An open drawer turns off both.
    if (drawer() == nullptr && runLeftoverKey(*m_shortcuts, *event))
        return;
    const QString text = event->text();
    // "k" counts as printable. A space or Return fails the isSpace() test, Escape and Backspace
    // carry control characters that fail isPrint(), and an arrow key has no text at all.
    const bool printable = !text.isEmpty() && !text.front().isSpace() &&
                           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    // Alt with a letter can still carry that letter as its text, so the modifiers are checked
    // apart from the text. Shift is not among them, because capitals should start a search too.
    const bool command =
        event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (!printable || command || drawer() != nullptr) {
        // The base class ignores the event, which lets it travel on to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    // This key was delivered to the page, not to the field, so its text is inserted by hand. Later
    // keys go straight to the field, which has the focus by then.
    typeIntoSearch(text);
    event->accept();
}

void HomePage::typeIntoSearch(const QString& text) {
    // The field must be visible before it can take the focus.
    m_searchField->show();
    m_searchField->setFocus(Qt::ShortcutFocusReason);
    // A line edit selects all its text when it gets focus for a shortcut reason. Moving to the end
    // without marking drops that selection, so "r" typed after "ga" gives "gar" and does not
    // replace it.
    m_searchField->end(false);
    m_searchField->insert(text);
}

void HomePage::endSearch() {
    m_searchField->clear();
    m_searchField->hide();
    m_noMatch->hide();
    // Hiding a focused field would hand the focus to the next widget in the Tab order; the grid is
    // named so that arrow keys and shortcuts carry on from the cameras.
    m_grid->setFocus(Qt::OtherFocusReason);
}

void HomePage::goToDetailPage(const QString& cameraId) {
    if (cameraId.isEmpty())
        return;
    // Without a Navigator nothing opens. The new page is handed over as a unique_ptr, and this
    // page keeps no pointer to it.
    if (auto* navigator = Navigator::of(this))
        navigator->pushDialogPage(std::make_unique<CameraDetailPage>(cameraId));
}

void HomePage::openWall() {
    if (auto* navigator = Navigator::of(this))
        navigator->pushDialogPage(std::make_unique<WallPage>());
}

void HomePage::showTileMenu(const QString& cameraId, const QPoint& globalPosition) {
    const Languages& texts = Languages::of(this);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("tileMenu"));
    // popup() returns at once, so the menu has to outlive this function on the heap; this
    // attribute deletes it once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The id is captured by value because the action fires after this function, and perhaps the
    // caller's string, is gone.
    menu->addAction(texts.addToWall(), this, [this, cameraId] { addToWall(cameraId); })
        ->setObjectName(QStringLiteral("addToWallAction"));
    menu->addAction(texts.openWall(), this, &HomePage::openWall)
        ->setObjectName(QStringLiteral("openWallAction"));
    menu->popup(globalPosition);
}

void HomePage::addToWall(const QString& cameraId) {
    const Languages& texts = Languages::of(this);
    // Each result has its own message, and there is no default branch, so a compiler can warn when
    // a new AddResult is not handled here.
    switch (AppContext::instance().wall().add(cameraId)) {
    case WallSelection::AddResult::Added:
        SnackBar::show(this, texts.addedToWall());
        break;
    case WallSelection::AddResult::AlreadyOnWall:
        SnackBar::show(this, texts.alreadyOnWall());
        break;
    case WallSelection::AddResult::WallFull:
        SnackBar::show(this, texts.wallFull());
        break;
    }
}

// keyPressEvent() reads a null result as "no drawer is open".
DrawerMenu* HomePage::drawer() const {
    return m_drawerPanel->drawer();
}

void HomePage::openDrawer() {
    m_drawerPanel->open();
}

void HomePage::closeDrawer() {
    m_drawerPanel->close();
}

} // namespace merova
