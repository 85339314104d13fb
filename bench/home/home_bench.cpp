// Each case runs in a child process of its own, so that its memory figure is not blurred by what an
// earlier case freed. Prints "name: value" lines (medians and maxima over the rounds) for 100, 1000
// and 5000 cameras and the ratios to the empty screen (the floor), and the time of a camera-search
// keystroke over 1000 cameras, from the key to the repainted grid.
#include "helpers/secure_storage_helper.h"
#include "screens/home_page.h"
#include "state/app_context.h"
#include "state/home/camera_catalog.h"
#include "utilities/app_constants.h"
#include "widgets/camera_grid.h"
#include "widgets/camera_search_field.h"
#include "widgets/navigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace {

using merova::StreamListResponseModel;

// Resident memory in KiB, or -1 where it cannot be read.
long long residentKiB() {
#ifdef Q_OS_LINUX
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) / 1024 : -1;
#else
    return -1;
#endif
}

StreamListResponseModel answer(int cameras) {
    StreamListResponseModel list;
    list.success = true;
    list.model = QVector<StreamListResponseModel::Model>();
    list.model->reserve(cameras);
    for (int i = 0; i < cameras; ++i) {
        StreamListResponseModel::Model camera;
        camera.id = QStringLiteral("camera-%1").arg(i);
        camera.displayName = QStringLiteral("Camera number %1 at the gate").arg(i);
        camera.status = i % 9;
        list.model->append(camera);
    }
    return list;
}

// One case: the median and the longest time (microseconds) from handing the answer to the catalog
// until the grid is laid out and painted, and the memory growth of the page with its grid.
int runCase(int cameras) {
    merova::AppContext context;
    QTemporaryDir store;
    merova::SecureStorageHelper::initialize(store.path());
    // No service: the opening load finds no answer and leaves the lists alone.
    merova::AppConstants::baseUrl = QStringLiteral("http://127.0.0.1:1/api/v1/");
    merova::Navigator navigator;
    navigator.resize(1280, 720);
    navigator.show();
    QApplication::processEvents();

    const long long before = residentKiB();
    std::vector<qint64> times;
    for (int round = 0; round < 15; ++round) {
        auto page = std::make_unique<merova::HomePage>();
        merova::HomePage* raw = page.get();
        navigator.replace(std::move(page));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An answer of another content first, so that the timed one counts as a change.
        merova::CameraCatalog::instance().setStreams(StreamListResponseModel{});
        QApplication::processEvents();
        StreamListResponseModel list = answer(cameras);
        QElapsedTimer timer;
        timer.start();
        merova::CameraCatalog::instance().setStreams(std::move(list));
        raw->grid()->viewport()->repaint();
        QApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1000);
    }
    QApplication::processEvents();
    const long long after = residentKiB();
    std::sort(times.begin(), times.end());
    std::printf("layout_us: %lld\nlayout_max_us: %lld\nrss_kib: %lld\n",
                static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()),
                before < 0 ? -1 : after - before);
    return 0;
}

void typeKey(QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Types a query into the home screen's camera search over 1000 cameras and deletes it again, many
// times; prints the median time (microseconds) from a key to the filtered, repainted grid.
int runSearchCase() {
    merova::AppContext context;
    QTemporaryDir store;
    merova::SecureStorageHelper::initialize(store.path());
    merova::AppConstants::baseUrl = QStringLiteral("http://127.0.0.1:1/api/v1/");
    merova::Navigator navigator;
    navigator.resize(1280, 720);
    navigator.show();
    auto page = std::make_unique<merova::HomePage>();
    merova::HomePage* raw = page.get();
    navigator.replace(std::move(page));
    merova::CameraCatalog::instance().setStreams(answer(1000));
    QApplication::processEvents();
    merova::CameraGrid* grid = raw->grid();
    const QString query = QStringLiteral("number 12 at");
    std::vector<qint64> times;
    // Shows that the keys reached the search: one camera has "number 12 at" in its name.
    int shownForQuery = -1;
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i <= 2 * query.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            if (i == 0) // the first key lands on the grid and opens the field
                typeKey(grid, Qt::Key_N, query.left(1));
            else if (i < query.size())
                typeKey(raw->searchField(), Qt::Key_unknown, query.mid(i, 1));
            else
                typeKey(raw->searchField(), Qt::Key_Backspace, QString());
            grid->viewport()->repaint();
            QApplication::processEvents();
            times.push_back(timer.nsecsElapsed() / 1000);
            if (round == 0 && i == query.size() - 1)
                shownForQuery = static_cast<int>(grid->tiles().size());
        }
        typeKey(raw->searchField(), Qt::Key_Escape, QString());
        QApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    std::printf("search_us: %lld\nsearch_max_us: %lld\nsearch_found: %d\n",
                static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()),
                shownForQuery);
    return 0;
}

struct Figures {
    double layoutUs = 0;
    double layoutMaxUs = 0;
    double rssKiB = 0;
    double searchUs = 0;
    double searchMaxUs = 0;
    int searchFound = -1;
};

Figures runChild(const QString& program, const QStringList& arguments) {
    QProcess child;
    child.start(program, arguments);
    if (!child.waitForFinished(120000))
        child.kill();
    Figures figures;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() != 2)
            continue;
        if (parts[0] == "layout_us")
            figures.layoutUs = parts[1].trimmed().toDouble();
        else if (parts[0] == "layout_max_us")
            figures.layoutMaxUs = parts[1].trimmed().toDouble();
        else if (parts[0] == "search_max_us")
            figures.searchMaxUs = parts[1].trimmed().toDouble();
        else if (parts[0] == "rss_kib")
            figures.rssKiB = parts[1].trimmed().toDouble();
        else if (parts[0] == "search_us")
            figures.searchUs = parts[1].trimmed().toDouble();
        else if (parts[0] == "search_found")
            figures.searchFound = parts[1].trimmed().toInt();
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList arguments = QApplication::arguments();
    const int caseIndex = static_cast<int>(arguments.indexOf(QStringLiteral("--case")));
    if (caseIndex > 0 && caseIndex + 1 < arguments.size())
        return runCase(arguments[caseIndex + 1].toInt());
    if (arguments.contains(QStringLiteral("--search")))
        return runSearchCase();

    const QString self = QApplication::applicationFilePath();
    const auto casePerCameras = [&self](int cameras) {
        return runChild(self, {QStringLiteral("--case"), QString::number(cameras)});
    };
    const Figures floor = casePerCameras(0);
    std::printf("home_empty_layout_us: %.0f\nhome_empty_layout_max_us: %.0f\nhome_empty_rss_kib: %.0f\n",
                floor.layoutUs, floor.layoutMaxUs, floor.rssKiB);
    for (int cameras : {100, 1000, 5000}) {
        const Figures figures = casePerCameras(cameras);
        std::printf("home_%d_layout_us: %.0f\n", cameras, figures.layoutUs);
        std::printf("home_%d_layout_max_us: %.0f\n", cameras, figures.layoutMaxUs);
        std::printf("home_%d_layout_ratio: %.2f\n", cameras,
                    figures.layoutUs / std::max(1.0, floor.layoutUs));
        std::printf("home_%d_rss_kib: %.0f\n", cameras, figures.rssKiB);
        std::printf("home_%d_rss_growth_kib: %.0f\n", cameras, figures.rssKiB - floor.rssKiB);
    }
    // The goal is one frame at 60 Hz: 16 ms.
    const Figures search = runChild(self, {QStringLiteral("--search")});
    std::printf("search_keystroke_1000_filter_repaint_ms: %.2f\n", search.searchUs / 1000.0);
    std::printf("search_keystroke_1000_filter_repaint_max_ms: %.2f\n", search.searchMaxUs / 1000.0);
    std::printf("search_1000_found_for_query: %d\n", search.searchFound);
    return 0;
}
