#include "my_app.h"

#include "engine/engine.h"
#include "engine/platform_locale.h"
#include "helpers/secure_storage_helper.h"
#include "languages/locale_constant.h"
#include "languages/locale_resolution.h"
#include "languages/localization_scope.h"
#include "screens/splash_page.h"
#include "state/app_context.h"
#include "utilities/app_constants.h"
#include "widgets/navigator.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QLayout>
#include <QPalette>
#include <QStyle>
#include <QTimer>

namespace merova {

namespace {

// The light theme with a blue primary colour.
QPalette lightBluePalette() {
    QPalette palette = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
    const QColor primary = theme::colour::blue;
    palette.setColor(QPalette::Window, theme::colour::lightGround);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Button, theme::colour::lightGround);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Highlight, primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, primary);
    return palette;
}

} // namespace

MyApp::MyApp(Engine& engine, std::unique_ptr<AppContext> context)
    : m_context(std::move(context)), m_state(std::make_unique<MyAppState>(engine, this)) {}

MyApp::~MyApp() {
    // The pages go first, while the context they read from is still there.
    m_state.reset();
}

void MyApp::setLocale(const QObject* context, const QLocale& locale) {
    if (auto* root = LocaleRoot::find(context))
        root->setLocale(locale);
}

MyAppState::MyAppState(Engine& engine, QObject* parent) : QObject(parent), m_engine(engine) {
    LocaleRoot::setProcessRoot(this);
    initState();
    // This puts the locale into the scope before build, so the splash page is created with it in
    // place.
    didChangeDependencies();
    build();
}

MyAppState::~MyAppState() {
    // Another state may have registered itself since, and its registration must stay.
    if (LocaleRoot::processRoot() == this)
        LocaleRoot::setProcessRoot(nullptr);
    // The navigator was built on the engine's view, not on this object, so it is deleted here.
    if (m_navigator)
        delete m_navigator.data();
}

void MyAppState::initState() {
    m_locale = locale_constant::localeFor(QStringLiteral("tr"));
    // A zero delay runs the call from the event loop, after the constructor has returned; with
    // this as its context, it is dropped if the state is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_engine.presentFrame();
        afterFirstFrame();
    });
}

void MyAppState::didChangeDependencies() {
    m_locale = locale_constant::getLocale();
    rebuild();
}

void MyAppState::afterFirstFrame() {
    const QString code = initialLanguageCode(SecureStorageHelper::getValue(StoreKeys::selectedLanguageCode),
                                             platformLocaleName());
    m_locale = locale_constant::localeFor(code);
    // Set before rebuild, so that slots called by changed already see the new code.
    AppConstants::languageCode = code;
    rebuild();
}

QString MyAppState::platformLocaleName() const {
    if (auto* platformLocale = m_engine.registrar().find<PlatformLocale>())
        return platformLocale->localeName();
    return QLocale::system().name();
}

void MyAppState::setLocale(const QLocale& locale) {
    m_locale = locale;
    rebuild();
}

void MyAppState::rebuild() {
    LocalizationScope::instance().setLocale(m_locale);
    emit changed();
}

void MyAppState::build() {
    QApplication::setPalette(lightBluePalette());
    auto* view = m_engine.view();
    m_navigator = new Navigator(view);
    if (view && view->layout())
        view->layout()->addWidget(m_navigator);
    m_navigator->replace(std::make_unique<SplashPage>());
}

} // namespace merova
