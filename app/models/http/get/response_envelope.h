#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace merova {

// The three fields every answer of the service begins with.
struct ResponseEnvelope {
    std::optional<QString> message;
    std::optional<bool> success;
    std::optional<QString> errorMessage;

    bool operator==(const ResponseEnvelope&) const = default;
};

// The paging fields that follow a list payload. Read and written, never used to fetch more.
struct ListPaging {
    std::optional<qint64> pageSize;
    std::optional<qint64> pageNumber;
    std::optional<qint64> itemsCount;
    std::optional<qint64> pageCount;

    bool operator==(const ListPaging&) const = default;
};

} // namespace merova
