#pragma once

#include "models/http/get/stream_clip_list_response_model.h"
#include "widgets/accessibility/painted_items.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QTableWidget;
class QToolButton;

namespace merova {

// The camera's clips as a table of two columns, "Clip" (start - end as the service sent them) and
// "Process": a play button for a finished clip (status 4), an hourglass for one being cut
// (status 1); other clips are not listed. A list that is missing or not "success" leaves the two
// headings alone. The table scrolls vertically. Beside each finished clip's play button a save
// button keeps the clip on disk.
class ClipsTable final : public QWidget, public PaintedItems {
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
    // The camera whose clips these are: saved clips are named after it.
    void setCameraName(const QString& name) { m_cameraName = name; }
    QString cameraName() const { return m_cameraName; }

    QTableWidget* table() const { return m_table; }

    // A screen reader reads the rows (the table of Qt would hide their buttons): each row's times,
    // with play and save as its actions.
    int paintedItemCount() const override;
    PaintedItem paintedItem(int index) const override;
    void doPaintedItemAction(int index, const QString& action) override;
    int currentPaintedItem() const override;
    // The play button or hourglass of a row's process cell.
    QToolButton* processButton(int row) const;
    // The save button of a finished clip's row; none for other rows.
    QToolButton* saveButton(int row) const;

signals:
    // A finished clip's play button: the clip player opens on that file.
    // clipStart: when the clip begins, invalid when its time does not read.
    void watchClipRequested(const QString& fileUrl, const QString& saveName, const QDateTime& clipStart);
    // A finished clip's save button: the file is to be saved, offered under the name.
    void saveClipRequested(const QString& fileUrl, const QString& saveName);

private:
    void rebuildRows();
    void placeButtonsInTabOrder();
    QToolButton* saveButtonFor(QWidget* cell, const QString& span, const QString& fileUrl,
                               const QString& saveName);

    QTableWidget* m_table;
    QString m_cameraName;
    std::optional<StreamClipListResponseModel> m_shown;
    bool m_built = false;
};

} // namespace merova
