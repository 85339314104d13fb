/*
 * Holds the clips of an answer together with its envelope and paging figures, all of them
 * optional.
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

// Answer of getClipList: the clips of one camera.
struct StreamClipListResponseModel : ResponseEnvelope, ListPaging {
    // One clip; the times stay the texts the service sent.
    struct Model {
        std::optional<QString> id;
        std::optional<QString> streamId;
        std::optional<QString> fileName;
        // As a text it also compares as a text: two spellings of the same moment make two clips
        // unequal.
        std::optional<QString> clipStartTime;
        std::optional<QString> clipEndTime;
        std::optional<QString> fileUrl;
        std::optional<QString> downloadUrl;
        std::optional<QString> recordDate;
        std::optional<qint64> status;
        std::optional<QString> statusName;

        static std::optional<Model> fromJson(const nlohmann::json& json);
        nlohmann::ordered_json toJson() const;

        bool operator==(const Model&) const = default;
    };

    // An unset list and an empty one are different states, and operator== tells them apart; test
    // for a value before asking for the size.
    std::optional<QVector<Model>> model;

    static std::optional<StreamClipListResponseModel> fromJson(const nlohmann::json& json);
    static std::optional<StreamClipListResponseModel> fromBytes(QByteArrayView bytes);
    nlohmann::ordered_json toJson() const;

    bool operator==(const StreamClipListResponseModel&) const = default;
};

} // namespace merova
