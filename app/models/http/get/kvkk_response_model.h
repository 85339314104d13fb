/*
 * Carries one keyed text inside the common envelope.
 */
#pragma once

#include "models/http/get/response_envelope.h"

#include <QByteArrayView>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace merova {

// Answer of getKvkkText: the personal-data protection text.
struct KvkkResponseModel : ResponseEnvelope {
    // The text itself is "value", HTML.
    struct Model {
        std::optional<QString> key;
        std::optional<QString> value;

        static std::optional<Model> fromJson(const nlohmann::json& json);
        nlohmann::ordered_json toJson() const;

        bool operator==(const Model&) const = default;
    };

    // Check this before reaching for the text, and then check "value", which can be unset on its
    // own.
    std::optional<Model> model;

    static std::optional<KvkkResponseModel> fromJson(const nlohmann::json& json);
    // The view does not own its bytes, so they must stay alive until the call returns.
    static std::optional<KvkkResponseModel> fromBytes(QByteArrayView bytes);
    nlohmann::ordered_json toJson() const;

    bool operator==(const KvkkResponseModel&) const = default;
};

} // namespace merova
