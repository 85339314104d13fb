#pragma once

// The start of a page test against a local service: the standard paths in test mode, a fresh store
// holding a token, the application constants reset but for the service's address, and English texts.
#include "helpers/secure_storage_helper.h"
#include "languages/localization_scope.h"
#include "utilities/app_constants.h"

#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace merova::test {

// `Service` is any local service with isRunning() and apiBase().
template <typename Service>
[[nodiscard]] ::testing::AssertionResult startEnglishSession(const QTemporaryDir& storeDir,
                                                             const Service& service) {
    QStandardPaths::setTestModeEnabled(true);
    if (!storeDir.isValid())
        return ::testing::AssertionFailure() << "no folder for the store";
    if (!SecureStorageHelper::initialize(storeDir.path()))
        return ::testing::AssertionFailure() << "the store did not open";
    SecureStorageHelper::saveValue(StoreKeys::userToken, QStringLiteral("token"));
    AppConstants::resetForTests();
    if (!service.isRunning())
        return ::testing::AssertionFailure() << "the service is not running";
    AppConstants::baseUrl = service.apiBase();
    AppConstants::languageCode = QStringLiteral("en");
    LocalizationScope::instance().setLocale(QLocale(QLocale::English));
    return ::testing::AssertionSuccess();
}

} // namespace merova::test
