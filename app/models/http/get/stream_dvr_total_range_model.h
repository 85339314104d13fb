#pragma once

#include "models/http/get/response_envelope.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace merova {

// Answer of getSingleStreamDvrRecordDates: the whole recorded span of the camera.
struct StreamDvrTotalRangeModel : ResponseEnvelope {
    // First and last recorded moments in seconds since the epoch (UTC); "to" comes first on the wire.
    struct Model {
        std::optional<qint64> to;
        std::optional<qint64> from;

        static std::optional<Model> fromJson(const nlohmann::json& json);
        nlohmann::ordered_json toJson() const;

        bool operator==(const Model&) const = default;
    };

    std::optional<Model> model;

    static std::optional<StreamDvrTotalRangeModel> fromJson(const nlohmann::json& json);
    static std::optional<StreamDvrTotalRangeModel> fromBytes(QByteArrayView bytes);
    nlohmann::ordered_json toJson() const;

    bool operator==(const StreamDvrTotalRangeModel&) const = default;
};

} // namespace merova
