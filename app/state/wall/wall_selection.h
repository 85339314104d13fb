#pragma once

#include "models/http/get/stream_list_response_model.h"
#include "state/wall/wall_layout.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

namespace merova {

class KeyValueStore;

// The cameras chosen for the live wall, in their order, and its layout; at most as many cameras as
// the layout has tiles. Kept in the store it is attached to, read back when attached again.
class WallSelection final : public QObject {
    Q_OBJECT
public:
    static inline const QString camerasKey = QStringLiteral("WallCameras");
    static inline const QString layoutKey = QStringLiteral("WallLayout");

    enum class AddResult { Added, AlreadyOnWall, WallFull };

    explicit WallSelection(QObject* parent = nullptr);

    // Takes the choice saved in the store (an empty one without a store or a saved choice) and
    // saves every later change there.
    void attach(KeyValueStore* store);

    const QStringList& cameraIds() const { return m_cameraIds; }
    WallLayout layout() const { return m_layout; }

    // Appends the camera; a full wall moves to the next larger layout, and the largest one full
    // takes no more.
    AddResult add(const QString& cameraId);
    // A smaller layout drops the cameras past its last tile.
    void setLayout(WallLayout layout);

    // What the wall shows out of the grid's cameras: the chosen ones still among them, in the
    // chosen order; when none is, the grid's first ones, as many as the layout has tiles.
    QVector<StreamListResponseModel::Model>
    shownCameras(const QVector<StreamListResponseModel::Model>& gridCameras) const;

signals:
    void changed();

private:
    void save();

    QPointer<KeyValueStore> m_store;
    QStringList m_cameraIds;
    WallLayout m_layout = WallLayout::fourUp();
};

} // namespace merova
