#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace merova {

// Body of addNewClip: start and end as the caller formats them ("ddMMyyyyHHmm", local time).
struct StreamClipAddRequestModel {
    std::optional<QString> startDate;
    std::optional<QString> endDate;

    nlohmann::ordered_json toJson() const;

    bool operator==(const StreamClipAddRequestModel&) const = default;
};

} // namespace merova
