/*
 * Answers three GET routes from in-memory data that tests may swap while the server is running.
 * The setters build a new value and put it in place under m_mutex. The handlers take the same
 * mutex to note the request and to build the answer, so a change holds from the next answer built.
 * Picture requests are also counted in atomics while their handlers run, which shows how many
 * overlap.
 */
#include "camera_service.h"

#include "support/png_bytes.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace merova::test {

namespace {

// Only "success-false" leaves the model out and fills errorMessage. For "http-500" a normal body
// is built too, but answer() throws it away.
std::string envelope(const std::string& mode, const nlohmann::json& model) {
    nlohmann::json body = {
        {"message", nullptr}, {"success", mode != "success-false"}, {"errorMessage", nullptr}};
    if (mode == "success-false")
        body["errorMessage"] = "refused";
    else
        body["model"] = model;
    return body.dump();
}

} // namespace

CameraService::CameraService() {
    setPictureColour(QColor(30, 120, 60));
    // The zero counts replace the default null JSON with empty arrays. Data and routes are in
    // place before listen(), so the first request finds both.
    setCategories(0);
    setCameras(0);
    serve();
    // Quick shutdown: the client's idle connections are not waited for long.
    m_http.server().set_keep_alive_timeout(1);
    m_http.listen();
}

void CameraService::setCategories(int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back({{"id", "c" + std::to_string(i)}, {"name", "Category " + std::to_string(i)}});
    std::lock_guard lock(m_mutex);
    m_categories = std::move(list);
}

void CameraService::setCameras(int count, const std::string& prefix) {
    nlohmann::json list = nlohmann::json::array();
    const std::string pictures = origin().toStdString() + "/pictures/";
    for (int i = 0; i < count; ++i) {
        // Each inner pair starts with a string, so the JSON library reads the braces as an object.
        // The status wraps: camera 8 gets 8, camera 9 gets 0 again.
        list.push_back({{"id", "cam-" + std::to_string(i)},
                        {"displayName", prefix + std::to_string(i)},
                        {"thumbnailUrl", pictures + std::to_string(i) + ".png"},
                        {"status", i % 9}});
    }
    std::lock_guard lock(m_mutex);
    m_cameras = std::move(list);
}

void CameraService::setCategoryMode(const std::string& mode) {
    std::lock_guard lock(m_mutex);
    m_categoryMode = mode;
}

void CameraService::setStreamMode(const std::string& mode) {
    std::lock_guard lock(m_mutex);
    m_streamMode = mode;
}

void CameraService::setPictureColour(const QColor& colour, QSize size) {
    // Encoded before the lock is taken, so running handlers do not wait for it.
    const QByteArray picture = pngBytes(colour, size);
    std::lock_guard lock(m_mutex);
    m_picture = picture;
}

void CameraService::setMissingPictures(std::set<int> indexes) {
    std::lock_guard lock(m_mutex);
    m_missing = std::move(indexes);
}

std::vector<CameraService::Request> CameraService::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<int> CameraService::pictureRequests() const {
    std::lock_guard lock(m_mutex);
    return m_pictures;
}

void CameraService::serve() {
    // Takes and releases m_mutex itself. A handler must call it before locking, because std::mutex
    // cannot be locked twice by one thread.
    auto record = [this](const httplib::Request& request) {
        std::lock_guard lock(m_mutex);
        m_requests.push_back({request.path, request.get_param_value("categoryId"),
                              request.has_param("categoryId"), request.get_param_value("per_page"),
                              request.get_header_value("Content-Language")});
    };
    auto answer = [](httplib::Response& response, const std::string& mode, const std::string& body) {
        if (mode == "http-500") {
            response.status = 500;
            response.set_content(R"({"success":false})", "application/json");
            return;
        }
        response.set_content(body, "application/json");
    };
    httplib::Server& server = m_http.server();
    // The two lambdas are captured by copy, since they are locals of serve() and requests come
    // after it has returned.
    server.Get("/api/v1/Category", [=, this](const httplib::Request& request, httplib::Response& response) {
        record(request);
        std::lock_guard lock(m_mutex);
        answer(response, m_categoryMode, envelope(m_categoryMode, m_categories));
    });
    server.Get("/api/v1/Stream", [=, this](const httplib::Request& request, httplib::Response& response) {
        record(request);
        std::lock_guard lock(m_mutex);
        answer(response, m_streamMode, envelope(m_streamMode, m_cameras));
    });
    server.Get(R"(/pictures/(\d+)\.png)", [this](const httplib::Request& request,
                                                 httplib::Response& response) {
        const int index = std::stoi(request.matches[1]);
        const int now = ++m_concurrent;
        int seen = m_maxConcurrent.load();
        // Raises the maximum without a lock. When another thread changed it first, seen is
        // reloaded and compared again, so a lower count cannot overwrite a higher one.
        while (now > seen && !m_maxConcurrent.compare_exchange_weak(seen, now)) {
        }
        {
            // In the order asked for, not the order the answers end in.
            std::lock_guard lock(m_mutex);
            m_pictures.push_back(index);
        }
        // Slept without the mutex, so other answers go on meanwhile. Missing pictures and colour
        // are read afterwards, so a change during the delay still counts.
        std::this_thread::sleep_for(m_pictureDelay.load());
        std::lock_guard lock(m_mutex);
        if (m_missing.count(index) > 0)
            response.status = 404;
        else
            response.set_content(m_picture.constData(), static_cast<size_t>(m_picture.size()), "image/png");
        // Lowered before the library sends the answer, so a client that waits for it before asking
        // again is not counted twice.
        --m_concurrent;
    });
}

} // namespace merova::test
