#pragma once

#include "support/http_server.h"

#include <QByteArray>
#include <QString>

#include <QColor>
#include <QSize>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace merova::test {

// A camera service on 127.0.0.1 for the home screen: categories, cameras per category and their
// pictures, with switchable failures. It records what it was asked.
class CameraService final {
public:
    struct Request {
        std::string path;
        std::string categoryId; // empty when the query had none
        bool hasCategoryId = false;
        std::string perPage;
        std::string language;
    };

    CameraService();
    CameraService(const CameraService&) = delete;
    CameraService& operator=(const CameraService&) = delete;

    bool isRunning() const { return m_http.isRunning(); }
    QString apiBase() const { return m_http.apiBase(); }
    QString origin() const { return m_http.origin(); }

    // Categories "c1".."cN" named "Category i".
    void setCategories(int count);
    // The camera list answer for every request: count cameras named prefix + index, ids "cam-<i>",
    // status i % 9, a picture URL on this server.
    void setCameras(int count, const std::string& prefix = "Camera ");
    // The next answers of a route: "ok", "success-false" or "http-500".
    void setCategoryMode(const std::string& mode);
    void setStreamMode(const std::string& mode);
    // Pictures with these indexes answer 404.
    void setMissingPictures(std::set<int> indexes);
    // Every picture becomes a plain picture of this colour and size (green, 320 x 180 at first).
    void setPictureColour(const QColor& colour, QSize size = QSize(320, 180));
    // How long each picture answer takes (20 ms at first, so that requests overlap).
    void setPictureDelay(std::chrono::milliseconds delay) { m_pictureDelay = delay; }

    std::vector<Request> requests() const;
    // Indexes of the pictures asked for, in order.
    std::vector<int> pictureRequests() const;
    int maxConcurrentPictures() const { return m_maxConcurrent; }

private:
    void serve();

    QByteArray m_picture;
    mutable std::mutex m_mutex;
    nlohmann::json m_categories;
    nlohmann::json m_cameras;
    std::string m_categoryMode = "ok";
    std::string m_streamMode = "ok";
    std::set<int> m_missing;
    std::vector<Request> m_requests;
    std::vector<int> m_pictures;
    std::atomic<int> m_concurrent{0};
    std::atomic<int> m_maxConcurrent{0};
    std::atomic<std::chrono::milliseconds> m_pictureDelay{std::chrono::milliseconds(20)};
    LoopbackHttpServer m_http;
};

} // namespace merova::test
