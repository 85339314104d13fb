#pragma once

#include "models/http/get/response_envelope.h"

#include <QByteArrayView>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace merova {

// Answer of the recording and broadcast commands: the envelope alone.
struct GenericApiResponseModel : ResponseEnvelope {

    static std::optional<GenericApiResponseModel> fromJson(const nlohmann::json& json);
    static std::optional<GenericApiResponseModel> fromBytes(QByteArrayView bytes);
    nlohmann::ordered_json toJson() const;

    bool operator==(const GenericApiResponseModel&) const = default;
};

} // namespace merova
