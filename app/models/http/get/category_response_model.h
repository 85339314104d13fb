/*
 * Holds a list of categories, with the envelope and the paging figures as bases. The members are
 * optional, which keeps an absent value apart from zero or an empty text.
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

// Answer of getCategories.
struct CategoryResponseModel : ResponseEnvelope, ListPaging {
    // One category.
    struct Model {
        std::optional<QString> id;
        std::optional<qint64> parentId;
        std::optional<qint64> status;
        std::optional<qint64> recordUserId;
        std::optional<qint64> updateUserId;
        std::optional<QString> name;
        std::optional<qint64> connectingCameras;
        std::optional<QString> recordDate;
        std::optional<QString> updateDate;

        static std::optional<Model> fromJson(const nlohmann::json& json);
        nlohmann::ordered_json toJson() const;

        // Two unset members are equal, but an unset parentId differs from one holding 0.
        bool operator==(const Model&) const = default;
    };

    std::optional<QVector<Model>> model;

    static std::optional<CategoryResponseModel> fromJson(const nlohmann::json& json);
    static std::optional<CategoryResponseModel> fromBytes(QByteArrayView bytes);
    nlohmann::ordered_json toJson() const;

    // Compares both bases as well, so equal categories with different pageNumber values still make
    // unequal answers.
    bool operator==(const CategoryResponseModel&) const = default;
};

} // namespace merova
