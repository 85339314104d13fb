#pragma once

#include "languages/locale_root.h"
#include "widgets/navigator.h"

#include <QLocale>
#include <QObject>
#include <QPointer>

#include <memory>

namespace merova {

class AppContext;
class Engine;
class MyAppState;

// The root application object: it owns the application context and the root state, which owns the
// locale and the page stack.
class MyApp final : public QObject {
    Q_OBJECT
public:
    MyApp(Engine& engine, std::unique_ptr<AppContext> context);
    ~MyApp() override;

    static inline const QString kTitle = QStringLiteral("Merova");

    MyAppState& state() const { return *m_state; }

    // Hands the locale to the root above the context; nothing happens without one.
    static void setLocale(const QObject* context, const QLocale& locale);

private:
    // Declared first: the pages under the root state use the context until they are gone.
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<MyAppState> m_state;
};

class MyAppState final : public QObject, public LocaleRoot {
    Q_OBJECT
public:
    MyAppState(Engine& engine, QObject* parent);
    ~MyAppState() override;

    void setLocale(const QLocale& locale) override;
    QLocale locale() const { return m_locale; }
    Navigator* navigator() const { return m_navigator; }

signals:
    void changed();

private:
    void initState();
    void didChangeDependencies();
    void afterFirstFrame();
    void build();
    void rebuild();
    QString platformLocaleName() const;

    Engine& m_engine;
    QLocale m_locale;
    QPointer<Navigator> m_navigator;
};

} // namespace merova
