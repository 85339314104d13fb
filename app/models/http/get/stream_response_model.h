/*
 * Carries one decoded answer as nested plain values that compare member by member. Each data
 * member declared here is optional, so a value that was not sent stays apart from an empty text,
 * zero or false. The member's type also fixes which JSON it takes: under the shared record tables
 * an integer member refuses 1.0, while a real takes 1 and 1.0 alike. fromJson starts from a parsed
 * document and fromBytes from the raw body, and both give no object at all rather than a partly
 * read one.
 */
#pragma once

#include "models/http/get/response_envelope.h"

#include <QByteArrayView>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace merova {

// Answer of getSingleStream: one camera's details with its live stream and subscriptions.
struct StreamResponseModel : ResponseEnvelope {
    // The live stream and its state. Its "categoryId" is an integer, unlike the camera's.
    struct LiveStream {
        std::optional<QString> streamUrl;
        std::optional<QString> streamDvrUrl;
        std::optional<QString> thumbnailUrl;
        std::optional<QString> displayName;
        std::optional<QString> videoCodec;
        std::optional<QString> audioCodec;
        std::optional<qint64> status;
        std::optional<qint64> streamStatus;
        std::optional<bool> isRecording;
        std::optional<qint64> categoryId;
        std::optional<qint64> type;

        static std::optional<LiveStream> fromJson(const nlohmann::json& json);
        nlohmann::ordered_json toJson() const;

        bool operator==(const LiveStream&) const = default;
    };

    // One subscription of the camera.
    struct SubscriptionDetails {
        std::optional<QString> subscriptionId;
        std::optional<qint64> type;
        std::optional<qint64> packageId;
        std::optional<QString> packageName;
        std::optional<QString> startDate;
        std::optional<QString> endDate;
        std::optional<qint64> status;
        std::optional<qint64> monthCount;
        std::optional<qint64> dailyRecordHourCount;
        std::optional<qint64> recordArchiveDaysCount;

        static std::optional<SubscriptionDetails> fromJson(const nlohmann::json& json);
        nlohmann::ordered_json toJson() const;

        bool operator==(const SubscriptionDetails&) const = default;
    };

    // The camera's details.
    struct Model {
        std::optional<QString> id;
        std::optional<QString> name;
        std::optional<qint64> streamType;
        std::optional<QString> rtmpPushUrl;
        // "locationTitle" holds nothing: only null or a missing key is accepted.
        std::optional<double> latitude;
        std::optional<double> longitude;
        std::optional<QString> streamUrl;
        // Text here, so a bare 7 makes the camera unreadable, while the live stream's member of
        // the same name takes 7 and refuses "7".
        std::optional<QString> categoryId;
        std::optional<qint64> timeZone;
        std::optional<QString> timeZoneName;
        std::optional<bool> hasPeriod;
        std::optional<bool> hasStreamSubscription;
        std::optional<bool> hasRecordSubscription;
        // Absent and empty differ: toJson leaves the key out for an absent list but writes [] for
        // an empty one.
        std::optional<QVector<SubscriptionDetails>> subscriptionDetails;
        std::optional<LiveStream> liveStream;

        static std::optional<Model> fromJson(const nlohmann::json& json);
        nlohmann::ordered_json toJson() const;

        bool operator==(const Model&) const = default;
    };

    std::optional<Model> model;

    static std::optional<StreamResponseModel> fromJson(const nlohmann::json& json);
    static std::optional<StreamResponseModel> fromBytes(QByteArrayView bytes);
    nlohmann::ordered_json toJson() const;

    // Covers the envelope's part as well, since a defaulted comparison includes the base class.
    bool operator==(const StreamResponseModel&) const = default;
};

} // namespace merova
