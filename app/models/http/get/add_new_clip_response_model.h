#pragma once

#include "models/http/get/response_envelope.h"

#include <QByteArrayView>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace merova {

// Answer of addNewClip.
struct AddNewClipResponseModel : ResponseEnvelope {
    // "model" holds nothing: only null or a missing key is accepted.

    static std::optional<AddNewClipResponseModel> fromJson(const nlohmann::json& json);
    static std::optional<AddNewClipResponseModel> fromBytes(QByteArrayView bytes);
    nlohmann::ordered_json toJson() const;

    bool operator==(const AddNewClipResponseModel&) const = default;
};

} // namespace merova
