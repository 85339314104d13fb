/*
 * Holds the login answer as optional values, filled from a parsed document or from raw bytes.
 */
#pragma once

#include "models/http/get/response_envelope.h"

#include <QByteArrayView>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace merova {

// Answer of login.
struct UserLoginResponseModel : ResponseEnvelope {
    // The signed-in user and the access token.
    struct Model {
        // Text only: a numeric id such as 42 is refused, which makes the whole answer unreadable.
        std::optional<QString> userId;
        std::optional<QString> firstName;
        std::optional<QString> lastName;
        std::optional<QString> token;
        std::optional<QString> userProfilPhotoPath;

        static std::optional<Model> fromJson(const nlohmann::json& json);
        nlohmann::ordered_json toJson() const;

        bool operator==(const Model&) const = default;
    };

    // A null or missing key leaves this empty and the answer still reads, so test it before using
    // the token.
    std::optional<Model> model;

    static std::optional<UserLoginResponseModel> fromJson(const nlohmann::json& json);
    static std::optional<UserLoginResponseModel> fromBytes(QByteArrayView bytes);
    nlohmann::ordered_json toJson() const;

    bool operator==(const UserLoginResponseModel&) const = default;
};

} // namespace merova
