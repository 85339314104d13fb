/*
 * Forwards static calls to the key-value store owned by the application context. The store is
 * looked up again on each call and no pointer is kept here, so a newly opened store is used from
 * then on. initialize() has to succeed first; until then reads give nothing, and writes and
 * removals are dropped with a warning.
 */
#include "helpers/secure_storage_helper.h"

#include "helpers/key_value_store.h"
#include "state/app_context.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcStorage, "merova.store", QtWarningMsg)

KeyValueStore* currentStore() {
    // Null covers both cases: no context, or a context without an open store.
    const auto* context = AppContext::current();
    return context ? context->store() : nullptr;
}

} // namespace

bool SecureStorageHelper::initialize(const QString& folder) {
    // Both preconditions are tested before the folder is worked out, so a refused call leaves an
    // open store as it was.
    if (QCoreApplication::instance() == nullptr) {
        qCWarning(lcStorage) << "The store needs a running application";
        return false;
    }
    if (!AppContext::current()) {
        qCWarning(lcStorage) << "The store needs an application context";
        return false;
    }
    const QString location =
        folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) : folder;
    if (location.isEmpty()) {
        qCWarning(lcStorage) << "No per-user data folder for the store";
        return false;
    }
    return AppContext::instance().openStore(location);
}

bool SecureStorageHelper::isInitialized() {
    return currentStore() != nullptr;
}

std::optional<QString> SecureStorageHelper::getValue(const QString& key) {
    // This guard keeps the dereference below from meeting a null pointer.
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
    // No warning here: without a store there is nothing pending, so shutdown code may call this at
    // any time.
    if (isInitialized()) {
        currentStore()->flush();
    }
}

KeyValueStore* SecureStorageHelper::store() {
    return currentStore();
}

} // namespace merova
