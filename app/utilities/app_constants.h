#pragma once

#include "utilities/language_list_data_model.h"

#include <QLocale>
#include <QString>
#include <QVector>

namespace merova {

// Process-wide values of the client. The language code and the profile start empty; the base URL
// comes from the deployment settings at start-up.
class AppConstants final {
public:
    AppConstants() = delete;

    static inline QString baseUrl;

    static inline const QString loginPath = QStringLiteral("Users/login");
    static inline const QString categoryPath = QStringLiteral("Category");
    static inline const QString streamPath = QStringLiteral("Stream");
    static inline const QString recordedDvrRangesPath = QStringLiteral("Stream/RecordedDvrRanges");
    static inline const QString recordedDvrInfoPath = QStringLiteral("Stream/GetRecordedDvrInfo");
    static inline const QString connectStreamingPath = QStringLiteral("Stream/ConnectStreaming");
    static inline const QString disconnectStreamingPath = QStringLiteral("Stream/DisconnectStreaming");
    static inline const QString startRecordingPath = QStringLiteral("Stream/StartRecording");
    static inline const QString stopRecordingPath = QStringLiteral("Stream/StopRecording");
    static inline const QString streamMonitoringInfoPath = QStringLiteral("Stream/StreamMonitoringInfo");
    static inline const QString downloadDvrClipPath = QStringLiteral("Stream/DownloadDvrClip");
    static inline const QString downloadRequestPath = QStringLiteral("Stream/DownloadRequest");
    static inline const QString termOfUsePath = QStringLiteral("Settings/TermOfUse");

    // Turkish, then English; both without a country.
    static QVector<QLocale::Language> supportedLanguages() { return {QLocale::Turkish, QLocale::English}; }
    static QStringList supportedLanguageCodes() { return {QStringLiteral("tr"), QStringLiteral("en")}; }

    // The languages of the settings' drop-down, in this order.
    static const QVector<LanguageListDataModel>& languageDataList() {
        static const QVector<LanguageListDataModel> list{
            {QStringLiteral("Türkçe"), QStringLiteral("tr"), QStringLiteral("assets/images/turkey.png")},
            {QStringLiteral("English"), QStringLiteral("en"), QStringLiteral("assets/images/united-states.png")},
        };
        return list;
    }

    // "tr" or "en"; sent with every request as "Content-Language".
    static inline QString languageCode;

    static inline QString userFirstName;
    static inline QString userLastName;
    static inline QString userEmail;
    static inline QString userProfilePhotoUrl;

    static void resetForTests() {
        baseUrl.clear();
        languageCode.clear();
        userFirstName.clear();
        userLastName.clear();
        userEmail.clear();
        userProfilePhotoUrl.clear();
    }
};

} // namespace merova
