/*
 * Holds the cameras of an answer together with its envelope and paging figures.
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

// Answer of getStreams: the cameras of the account.
struct StreamListResponseModel : ResponseEnvelope, ListPaging {
    // One camera; "id" is what every per-camera operation takes.
    struct Model {
        // Optional like the rest, so a camera can arrive without one; check it before using it for
        // an operation.
        std::optional<QString> id;
        std::optional<QString> displayName;
        std::optional<QString> streamUrl;
        std::optional<QString> thumbnailUrl;
        std::optional<QString> embedUrl;
        std::optional<QString> recordDate;
        std::optional<QString> updateDate;
        std::optional<qint64> type;
        std::optional<qint64> recordUserId;
        std::optional<qint64> updateUserId;
        std::optional<qint64> status;
        // Has three states: unset, false and true. Testing the optional itself only asks whether a
        // value is present, so a stored false passes that test; read it with value_or(false) or
        // compare it.
        std::optional<bool> hasStreamSubscription;
        std::optional<bool> hasRecordSubscription;

        static std::optional<Model> fromJson(const nlohmann::json& json);
        // ordered_json keeps keys as inserted, where plain nlohmann::json would sort them by name.
        nlohmann::ordered_json toJson() const;

        bool operator==(const Model&) const = default;
    };

    std::optional<QVector<Model>> model;

    static std::optional<StreamListResponseModel> fromJson(const nlohmann::json& json);
    static std::optional<StreamListResponseModel> fromBytes(QByteArrayView bytes);
    nlohmann::ordered_json toJson() const;

    bool operator==(const StreamListResponseModel&) const = default;
};

} // namespace merova
