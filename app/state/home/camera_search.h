#pragma once

#include "state/home/camera_catalog.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <optional>

namespace merova {

// Finds cameras by a part of their name, ignoring case and accents. Turkish dotted and dotless i
// both count as i, so "ist" finds "İstanbul" and "ISIK" finds "Işık". The names are folded once
// when they are given, so that a query only folds itself.
class CameraSearch final {
public:
    // The folded form that names and queries are compared in: accents removed, case folded, İ and
    // ı read as i, runs of white space made one blank and the ends trimmed.
    static QString searchKey(QStringView text);

    void setNames(const QStringList& names);
    int nameCount() const { return static_cast<int>(m_keys.size()); }
    // The indexes of the names containing the query, in their order; every index for a blank query.
    QVector<int> matches(QStringView query) const;

private:
    QStringList m_keys;
};

// The query of the home screen's camera search and the cameras it finds, kept up to date with the
// catalog's camera list.
class CameraSearchState final : public QObject {
    Q_OBJECT
public:
    explicit CameraSearchState(const CameraCatalog& catalog, QObject* parent = nullptr);

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    void clear() { setQuery(QString()); }

    // The catalog indexes of the cameras found, in catalog order; none while the query is blank,
    // when every camera shows.
    const std::optional<QVector<int>>& matches() const { return m_matches; }

signals:
    void changed();

private:
    void takeCameras();
    void refilter();

    const CameraCatalog& m_catalog;
    CameraSearch m_search;
    QString m_query;
    std::optional<QVector<int>> m_matches;
};

} // namespace merova
