/*
 * Carries one camera's traffic and connection figures inside the common envelope.
 */
#pragma once

#include "models/http/get/response_envelope.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace merova {

// Answer of getStreamMonitoringInfo: the camera's monitoring figures.
struct StreamMonitoringInfoModel : ResponseEnvelope {
    // "bytesIn" is shown as upload speed, "totalConnections" as viewers.
    struct Model {
        std::optional<QString> name;
        // A 32-bit count would overflow past 2,147,483,647 bytes, about 2 GB; qint64 leaves room
        // for larger figures.
        std::optional<qint64> bytesIn;
        std::optional<qint64> bytesOut;
        std::optional<qint64> totalConnections;

        static std::optional<Model> fromJson(const nlohmann::json& json);
        nlohmann::ordered_json toJson() const;

        bool operator==(const Model&) const = default;
    };

    // Unset means no figures at all, which is not the same as a Model whose counts are 0.
    std::optional<Model> model;

    static std::optional<StreamMonitoringInfoModel> fromJson(const nlohmann::json& json);
    static std::optional<StreamMonitoringInfoModel> fromBytes(QByteArrayView bytes);
    nlohmann::ordered_json toJson() const;

    bool operator==(const StreamMonitoringInfoModel&) const = default;
};

} // namespace merova
