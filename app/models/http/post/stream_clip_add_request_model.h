#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace merova {

// Body of addNewClip: start and end as the caller formats them ("ddMMyyyyHHmm", local time).
struct StreamClipAddRequestModel {
    std::optional<QString> startDate;
    std::optional<QString> endDate;

    // The service side of the exchange reads the body with the same table the client writes it with.
    static std::optional<StreamClipAddRequestModel> fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const StreamClipAddRequestModel&) const = default;
};

} // namespace merova
