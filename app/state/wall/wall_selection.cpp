#include "state/wall/wall_selection.h"

#include "helpers/key_value_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace merova {

namespace {

QStringList readCameraIds(const KeyValueStore& store) {
    QStringList ids;
    const auto text = store.getValue(WallSelection::camerasKey);
    if (!text)
        return ids;
    const auto json = nlohmann::json::parse(text->toStdString(), nullptr, false);
    if (!json.is_array())
        return ids;
    for (const auto& entry : json) {
        if (!entry.is_string())
            continue;
        const QString id = QString::fromStdString(entry.get<std::string>());
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

} // namespace

WallSelection::WallSelection(QObject* parent) : QObject(parent) {}

void WallSelection::attach(KeyValueStore* store) {
    m_store = store;
    m_cameraIds.clear();
    m_layout = WallLayout::fourUp();
    if (store) {
        if (const auto tiles = store->getValue(layoutKey))
            m_layout = WallLayout::withTileCount(tiles->toInt()).value_or(WallLayout::fourUp());
        m_cameraIds = readCameraIds(*store).mid(0, m_layout.tileCount());
    }
    emit changed();
}

WallSelection::AddResult WallSelection::add(const QString& cameraId) {
    if (m_cameraIds.contains(cameraId))
        return AddResult::AlreadyOnWall;
    if (m_cameraIds.size() >= WallLayout::kLargestTileCount)
        return AddResult::WallFull;
    m_cameraIds.append(cameraId);
    if (m_cameraIds.size() > m_layout.tileCount())
        m_layout = WallLayout::fitting(static_cast<int>(m_cameraIds.size()));
    save();
    emit changed();
    return AddResult::Added;
}

void WallSelection::setLayout(WallLayout layout) {
    if (layout == m_layout)
        return;
    m_layout = layout;
    m_cameraIds = m_cameraIds.mid(0, layout.tileCount());
    save();
    emit changed();
}

QVector<StreamListResponseModel::Model>
WallSelection::shownCameras(const QVector<StreamListResponseModel::Model>& gridCameras) const {
    const auto hasId = [](const StreamListResponseModel::Model& camera) {
        return camera.id && !camera.id->isEmpty();
    };
    QVector<StreamListResponseModel::Model> shown;
    for (const QString& id : m_cameraIds) {
        const auto found = std::find_if(gridCameras.begin(), gridCameras.end(),
                                        [&id](const auto& camera) { return camera.id == id; });
        if (found != gridCameras.end())
            shown.append(*found);
    }
    if (!shown.isEmpty())
        return shown;
    for (const auto& camera : gridCameras) {
        if (shown.size() == m_layout.tileCount())
            break;
        if (hasId(camera))
            shown.append(camera);
    }
    return shown;
}

void WallSelection::save() {
    if (!m_store)
        return;
    nlohmann::json ids = nlohmann::json::array();
    for (const QString& id : m_cameraIds)
        ids.push_back(id.toStdString());
    m_store->saveValue(camerasKey, QString::fromStdString(ids.dump()));
    m_store->saveValue(layoutKey, QString::number(m_layout.tileCount()));
}

} // namespace merova
