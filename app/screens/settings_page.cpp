#include "screens/settings_page.h"

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "screens/home_page.h"
#include "screens/screen_routes.h"
#include "utilities/app_assets.h"
#include "utilities/app_constants.h"
#include "widgets/navigator.h"
#include "widgets/pick_only_combo_box.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"
#include "widgets/title_logo.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace merova {

namespace {

// A rounded back arrow in white.
QIcon backArrowIcon() {
    // Drawn at 60 pixels and shown at 30, which leaves it sharp on a screen with a scale factor of
    // 2.
    QPixmap pixmap(60, 60);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(14, 30), QPointF(48, 30));
    painter.drawPolyline(QPolygonF({{28, 14}, {12, 30}, {28, 46}}));
    return QIcon(pixmap);
}

// Only the file name of the entry's flag path is used: "a/b/x.png" is asked of the assets as
// "x.png". Two flags in different folders therefore need different names.
QIcon flagIcon(const LanguageListDataModel& entry) {
    return QIcon(AppAssets::image(QFileInfo(entry.languageFlag).fileName()));
}

} // namespace

Settings::Settings(QWidget* parent)
    : QWidget(parent), m_back(new QToolButton(this)), m_title(new QLabel(this)), m_label(new QLabel(this)),
      m_dropDown(new PickOnlyComboBox(this)) {
    setObjectName(QStringLiteral("settingsPage"));
    build();
    bindScreenState(m_state, this);
    connect(&m_state, &MySettingsPageState::changed, this, [this] {
        // The selection follows the state here, so the drop-down's own signals are held back while
        // it moves. A code that is not in the list gives index -1, which clears the selection and
        // lets the placeholder show.
        const QSignalBlocker blocker(m_dropDown);
        m_dropDown->setCurrentIndex(m_dropDown->findData(m_state.languageChoose().languageCode));
    });
    connect(&LocalizationScope::instance(), &LocalizationScope::localeChanged, this, &Settings::retranslate);
    retranslate();
    // A delay of zero runs the call once control is back in the event loop, after the constructor
    // and the code that called it. With the state as context, the call is dropped if the page is
    // destroyed first.
    QTimer::singleShot(0, &m_state, &MySettingsPageState::afterFirstFrame);
}

QString Settings::titleText() const {
    return m_title->text();
}

void Settings::build() {
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(theme::settingsPageStyle());
    QWidget* topBar = buildTopBar();
    setUpLanguageChoice();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(topBar);
    layout->addWidget(buildColumn(), 1, Qt::AlignHCenter);
    setTabOrder(m_back, m_dropDown);
}

QWidget* Settings::buildTopBar() {
    auto* topBar = new QWidget(this);
    topBar->setObjectName(QStringLiteral("settingsTopBar"));
    topBar->setAttribute(Qt::WA_StyledBackground);
    auto* barLayout = new QHBoxLayout(topBar);
    m_back->setObjectName(QStringLiteral("settingsBack"));
    m_back->setIcon(backArrowIcon());
    m_back->setIconSize(QSize(30, 30));
    m_back->setFocusPolicy(Qt::StrongFocus);
    connect(m_back, &QToolButton::clicked, this, &Settings::goHome);
    barLayout->addWidget(m_back);
    barLayout->addWidget(makeTitleLogo(topBar), 1, Qt::AlignCenter);
    barLayout->addSpacing(m_back->sizeHint().width());
    return topBar;
}

void Settings::setUpLanguageChoice() {
    m_title->setObjectName(QStringLiteral("settingsTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_label->setObjectName(QStringLiteral("settingsLabel"));
    m_label->setBuddy(m_dropDown);
    m_dropDown->setObjectName(QStringLiteral("languageDropDown"));
    m_dropDown->setIconSize(QSize(24, 16));
    m_dropDown->setFocusPolicy(Qt::StrongFocus);
    for (const auto& entry : AppConstants::languageDataList())
        m_dropDown->addItem(flagIcon(entry), entry.languageName, entry.languageCode);
    m_dropDown->setCurrentIndex(m_dropDown->findData(m_state.languageChoose().languageCode));
    connect(m_dropDown, &QComboBox::activated, this, &Settings::onItemActivated);
}

QWidget* Settings::buildColumn() {
    auto* column = new QWidget(this);
    column->setFixedWidth(250 + 30);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(15, 10, 15, 0);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(m_title);
    columnLayout->addSpacing(15);
    columnLayout->addWidget(m_label);
    columnLayout->addSpacing(4);
    columnLayout->addWidget(m_dropDown);
    columnLayout->addStretch(1);
    return column;
}

// Runs at the start and after each change of language. The names in the drop-down are left alone,
// since they come from the language list and not from the translated texts.
void Settings::retranslate() {
    const Languages& texts = Languages::of(this);
    m_title->setText(texts.settingsTitle());
    m_label->setText(texts.languageSelection());
    m_dropDown->setPlaceholderText(texts.languageSelection());
    m_dropDown->setToolTip(texts.languageSelection());
    m_back->setToolTip(texts.drawerHome());
    // The button shows an icon without text, so a screen reader needs this name to announce it.
    m_back->setAccessibleName(texts.drawerHome());
}

void Settings::onItemActivated(int index) {
    const auto& list = AppConstants::languageDataList();
    // An index outside the list is ignored, which also covers the -1 of an empty selection.
    if (index < 0 || index >= list.size())
        return;
    m_state.onDropDownItemSelected(list.at(index), this);
}

// Escape and the system's Back key do the same as the back button; other keys go on to the default
// handling.
void Settings::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        goHome();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The settings page is replaced and not popped, so the home page is built anew. Outside a
// navigator nothing happens.
void Settings::goHome() {
    if (auto* navigator = Navigator::of(this))
        navigator->replace(std::make_unique<HomePage>(QStringLiteral("Merova")));
}

} // namespace merova
