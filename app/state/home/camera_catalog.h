#pragma once

#include "models/http/get/category_response_model.h"
#include "models/http/get/stream_list_response_model.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <optional>

namespace merova {

// One entry of the category drop-down.
struct CategoryEntry {
    QString value;
    QString label;

    bool operator==(const CategoryEntry&) const = default;
};

// The home screen's lists. They belong to the application context, not to a screen: a reopened
// home screen shows them at once, also after signing out and in again, until a later answer
// replaces them.
class CameraCatalog final : public QObject {
    Q_OBJECT
public:
    // The lists of the application context in force.
    static CameraCatalog& instance();

    const std::optional<CategoryResponseModel>& categoryResponse() const { return m_categoryResponse; }
    const std::optional<StreamListResponseModel>& streamListResponse() const { return m_streamListResponse; }
    // None when the last category answer had no list: the drop-down then has no entries.
    const std::optional<QVector<CategoryEntry>>& categoriesList() const { return m_categoriesList; }
    const std::optional<QString>& selectedCategoryId() const { return m_selectedCategoryId; }

    // Takes a successful category answer; allCategoriesLabel heads the list and keeps the language
    // it was given in until the next answer.
    void setCategories(CategoryResponseModel response, const QString& allCategoriesLabel);
    void setStreams(StreamListResponseModel response);
    void setSelectedCategoryId(QString value);

    // The cameras the grid shows: none unless the last camera answer was a success with a list.
    QVector<StreamListResponseModel::Model> cameras() const;

signals:
    // The drop-down's entries or its selection changed.
    void categoriesChanged();
    // The camera answer changed.
    void camerasChanged();

private:
    std::optional<CategoryResponseModel> m_categoryResponse;
    std::optional<StreamListResponseModel> m_streamListResponse;
    std::optional<QVector<CategoryEntry>> m_categoriesList = QVector<CategoryEntry>{};
    std::optional<QString> m_selectedCategoryId;
};

} // namespace merova
