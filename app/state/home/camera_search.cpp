/*
 * Folds camera names and queries into one plain form and finds the names that contain the query.
 * The state class refolds the names when the catalog's cameras change and filters again when the
 * query changes. Matches are positions in the catalog list, so names and cameras must stay in
 * step.
 */
#include "state/home/camera_search.h"

#include <numeric>

namespace merova {

QString CameraSearch::searchKey(QStringView text) {
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        // Accents come apart from their letters in the decomposed form; İ becomes I and a dot.
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // The dotless ı (U+0131) has no decomposition, and case folding leaves it alone, so it is
        // replaced by hand; " IŞIK  Kapı" ends as "isik kapi".
        key.append(c == QChar(0x0131) ? QChar(u'i') : c);
    }
    return key.toCaseFolded().simplified();
}

void CameraSearch::setNames(const QStringList& names) {
    m_keys.clear();
    m_keys.reserve(names.size());
    for (const QString& name : names)
        m_keys.append(searchKey(name));
}

QVector<int> CameraSearch::matches(QStringView query) const {
    const QString key = searchKey(query);
    QVector<int> found;
    if (key.isEmpty()) {
        found.resize(m_keys.size());
        std::iota(found.begin(), found.end(), 0);
        return found;
    }
    for (int i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].contains(key))
            found.append(i);
    }
    return found;
}

CameraSearchState::CameraSearchState(const CameraCatalog& catalog, QObject* parent)
    : QObject(parent), m_catalog(catalog) {
    connect(&catalog, &CameraCatalog::camerasChanged, this, [this] {
        // The names come first, as the old indexes may point past the new list; without a query
        // there is nothing to filter again.
        takeCameras();
        if (m_matches)
            refilter();
    });
    takeCameras();
}

void CameraSearchState::takeCameras() {
    QStringList names;
    const auto cameras = m_catalog.cameras();
    names.reserve(cameras.size());
    for (const auto& camera : cameras)
        names.append(camera.displayName.value_or(QString()));
    m_search.setNames(names);
}

void CameraSearchState::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    refilter();
}

void CameraSearchState::refilter() {
    if (CameraSearch::searchKey(m_query).isEmpty())
        m_matches.reset();
    else
        m_matches = m_search.matches(m_query);
    emit changed();
}

} // namespace merova
