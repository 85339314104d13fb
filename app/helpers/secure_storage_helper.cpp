#include "helpers/secure_storage_helper.h"

#include "helpers/key_value_store.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcStorage, "merova.store", QtWarningMsg)

// The process's one store. The application object owns it, so it is saved and closed before the
// application goes away.
QPointer<KeyValueStore>& currentStore() {
    static QPointer<KeyValueStore> store;
    return store;
}

// The store saves pending changes when it is destroyed.
void closeStore() {
    delete currentStore().data();
}

} // namespace

bool SecureStorageHelper::initialize(const QString& folder) {
    if (QCoreApplication::instance() == nullptr) {
        qCWarning(lcStorage) << "The store needs a running application";
        return false;
    }
    closeStore();
    const QString location =
        folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) : folder;
    if (location.isEmpty()) {
        qCWarning(lcStorage) << "No per-user data folder for the store";
        return false;
    }
    std::unique_ptr<KeyValueStore> store = KeyValueStore::open(location);
    if (!store) {
        return false;
    }
    store->setParent(QCoreApplication::instance());
    currentStore() = store.release();
    return true;
}

bool SecureStorageHelper::isInitialized() {
    return !currentStore().isNull();
}

std::optional<QString> SecureStorageHelper::getValue(const QString& key) {
    if (!isInitialized()) {
        qCWarning(lcStorage) << "Read before the store was opened";
        return std::nullopt;
    }
    return currentStore()->getValue(key);
}

void SecureStorageHelper::saveValue(const QString& key, const std::optional<QString>& value) {
    if (!isInitialized()) {
        qCWarning(lcStorage) << "Write before the store was opened";
        return;
    }
    currentStore()->saveValue(key, value);
}

void SecureStorageHelper::deleteValue(const QString& key) {
    if (!isInitialized()) {
        qCWarning(lcStorage) << "Removal before the store was opened";
        return;
    }
    currentStore()->deleteValue(key);
}

void SecureStorageHelper::flush() {
    if (isInitialized()) {
        currentStore()->flush();
    }
}

KeyValueStore* SecureStorageHelper::store() {
    return currentStore().data();
}

void SecureStorageHelper::resetForTests() {
    closeStore();
}

} // namespace merova
