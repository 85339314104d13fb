#include "services/service_network.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>

#include <memory>

namespace merova {

namespace {

// A jar that forgets every cookie it is given, so that no operation sees another's cookies.
class NullCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
    bool insertCookie(const QNetworkCookie&) override { return false; }
    bool updateCookie(const QNetworkCookie&) override { return false; }
};

// A manager deletes its replies without a finished signal, which is what resumes a waiting
// operation: replies still open when the manager goes are aborted first, so that every operation
// ends (with no record).
class ServiceNetworkManager final : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;
    ~ServiceNetworkManager() override {
        for (QNetworkReply* reply : findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
            if (reply->isRunning())
                reply->abort();
        }
    }
};

std::unique_ptr<QNetworkAccessManager> newServiceNetwork() {
    auto manager = std::make_unique<ServiceNetworkManager>();
    manager->setCookieJar(new NullCookieJar(manager.get()));
    manager->setCache(nullptr);
    return manager;
}

} // namespace

QNetworkAccessManager& serviceNetwork() {
    // A weak pointer: the owner below ends the manager's life, and a thread that outlives its
    // application object (tests that build one after another) gets a new manager.
    thread_local QPointer<QNetworkAccessManager> current;
    if (current)
        return *current;

    auto manager = newServiceNetwork();
    QThread* thread = QThread::currentThread();
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && application->thread() == thread) {
        manager->setParent(QCoreApplication::instance());
    } else {
        // Deferred deletions still run once a thread has sent finished.
        QObject::connect(thread, &QThread::finished, manager.get(), &QObject::deleteLater);
    }
    current = manager.release();
    return *current;
}

} // namespace merova
