#pragma once

#include <QLocale>
#include <QObject>

namespace merova {

// Implemented by the root application object, which rebuilds the user interface in a new locale.
class LocaleRoot {
public:
    virtual ~LocaleRoot() = default;
    virtual void setLocale(const QLocale& locale) = 0;

    // The nearest root at or above the context in its parent chain, else the process's root (pages
    // live in the engine's view, outside the root object's parent chain); null when there is none.
    static LocaleRoot* find(const QObject* context);

    // The root of the running application, kept by the application context; it clears itself
    // (null) before it goes.
    static void setProcessRoot(LocaleRoot* root);
    static LocaleRoot* processRoot();

protected:
    LocaleRoot() = default;
    LocaleRoot(const LocaleRoot&) = default;
    LocaleRoot& operator=(const LocaleRoot&) = default;
};

} // namespace merova
