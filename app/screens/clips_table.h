#pragma once

#include "models/http/get/stream_clip_list_response_model.h"

#include <QWidget>

#include <optional>

class QTableWidget;
class QToolButton;

namespace merova {

// The camera's clips as a table of two columns, "Clip" (start - end as the service sent them) and
// "Process": a play button for a finished clip (status 4), an hourglass for one being cut
// (status 1); other clips are not listed. A list that is missing or not "success" leaves the two
// headings alone. The table scrolls vertically.
class ClipsTable final : public QWidget {
    Q_OBJECT
public:
    // The statuses the table lists.
    static constexpr qint64 kPending = 1;
    static constexpr qint64 kFinished = 4;

    explicit ClipsTable(QWidget* parent = nullptr);

    // Rebuilds the rows only when the list differs from the one shown.
    void setClipList(const std::optional<StreamClipListResponseModel>& clipList);
    // Rebuilds the headings in the language in force.
    void retranslate();

    QTableWidget* table() const { return m_table; }
    // The button of a row's process cell.
    QToolButton* processButton(int row) const;

signals:
    // A finished clip's play button: the clip player opens on that file.
    void watchClipRequested(const QString& fileUrl);

private:
    void rebuildRows();

    QTableWidget* m_table;
    std::optional<StreamClipListResponseModel> m_shown;
    bool m_built = false;
};

} // namespace merova
