#pragma once

#include "models/http/get/response_envelope.h"

#include <QByteArrayView>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace merova {

// Answer of getSingleStreamDvrRanges: the recording of one day.
struct DvrDailyResponseModel : ResponseEnvelope {
    // One recorded stretch: "from" in seconds since the epoch (UTC), "duration" in seconds.
    struct Ranges {
        std::optional<qint64> duration;
        std::optional<qint64> from;

        static std::optional<Ranges> fromJson(const nlohmann::json& json);
        nlohmann::ordered_json toJson() const;

        bool operator==(const Ranges&) const = default;
    };

    // The day's recording.
    struct Model {
        std::optional<QString> streamId;
        std::optional<qint64> recordStartDate;
        std::optional<qint64> recordEndDate;
        std::optional<QVector<Ranges>> ranges;

        static std::optional<Model> fromJson(const nlohmann::json& json);
        nlohmann::ordered_json toJson() const;

        bool operator==(const Model&) const = default;
    };

    std::optional<Model> model;

    static std::optional<DvrDailyResponseModel> fromJson(const nlohmann::json& json);
    static std::optional<DvrDailyResponseModel> fromBytes(QByteArrayView bytes);
    nlohmann::ordered_json toJson() const;

    bool operator==(const DvrDailyResponseModel&) const = default;
};

} // namespace merova
