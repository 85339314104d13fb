#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace merova {

// Body of login: the e-mail address and the password as the user typed them or the store holds them.
struct UserLoginRequestModel {
    std::optional<QString> email;
    std::optional<QString> password;

    // The service side of the exchange reads the body with the same table the client writes it with.
    static std::optional<UserLoginRequestModel> fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const UserLoginRequestModel&) const = default;
};

} // namespace merova
