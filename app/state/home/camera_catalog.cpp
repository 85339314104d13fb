/*
 * Stores the latest category and camera answers and tells listeners when they are replaced. The
 * setters overwrite their part first and signal afterwards, so a slot reads the new lists. Nothing
 * here loads anything: after a new selection the caller has to request the cameras itself.
 */
#include "state/home/camera_catalog.h"

#include "state/app_context.h"

namespace merova {

CameraCatalog& CameraCatalog::instance() {
    return AppContext::instance().catalog();
}

void CameraCatalog::setCategories(CategoryResponseModel response, const QString& allCategoriesLabel) {
    if (response.model) {
        QVector<CategoryEntry> entries;
        // One more than the answer holds, for the entry that heads the list: three categories give
        // four entries.
        entries.reserve(response.model->size() + 1);
        entries.append({QStringLiteral("0"), allCategoriesLabel});
        // A category without an id or a name still gets an entry; its empty id asks for every camera.
        for (const auto& category : *response.model)
            entries.append({category.id.value_or(QString()), category.name.value_or(QString())});
        m_categoriesList = std::move(entries);
    } else {
        m_categoriesList.reset();
    }
    // Moved last, because the entries above are read from the response.
    m_categoryResponse = std::move(response);
    emit categoriesChanged();
}

void CameraCatalog::setStreams(StreamListResponseModel response) {
    m_streamListResponse = std::move(response);
    emit camerasChanged();
}

void CameraCatalog::setSelectedCategoryId(QString value) {
    m_selectedCategoryId = std::move(value);
    emit categoriesChanged();
}

QVector<StreamListResponseModel::Model> CameraCatalog::cameras() const {
    if (!m_streamListResponse || m_streamListResponse->success != true || !m_streamListResponse->model)
        return {};
    return *m_streamListResponse->model;
}

} // namespace merova
