// Starts merova-sim on a free loopback port, signs in with the demo account and times the requests
// the home screen makes when it opens (categories, all cameras) and when a category is chosen (its
// cameras), back to back, many rounds. Prints "name: value" lines: the medians in microseconds of a
// round through the service client and of the same round with a new network access manager per
// request, and their ratio.
#include "helpers/secure_storage_helper.h"
#include "services/api_service.h"
#include "state/app_context.h"
#include "utilities/app_constants.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroNetworkReply>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace merova;

constexpr int kTaskLimitMs = 20000;

// Runs the event loop until the task ends (bounded); its value, or nothing when it did not end. The
// outcome is shared, so a task that ends after the wait gave up writes into no dead frame.
template <class T> std::optional<T> run(QCoro::Task<T> task) {
    struct State {
        std::optional<T> outcome;
        QPointer<QEventLoop> loop;
    };
    auto state = std::make_shared<State>();
    QEventLoop loop;
    state->loop = &loop;
    auto continuation = task.then([state](T value) {
        state->outcome = std::move(value);
        if (state->loop)
            state->loop->quit();
    });
    QTimer::singleShot(kTaskLimitMs, &loop, &QEventLoop::quit);
    if (!state->outcome)
        loop.exec();
    return std::move(state->outcome);
}

// The round of the home screen through the service client.
QCoro::Task<bool> clientRound(QString categoryId) {
    const auto categories = co_await ApiService().getCategories(1000);
    const auto all = co_await ApiService().getStreams(1000, QString());
    const auto chosen = co_await ApiService().getStreams(1000, categoryId);
    const bool answered = categories && all && chosen;
    co_return answered;
}

// One request the way a client without connection reuse sends it: a manager of its own. The body
// of a 2xx answer, or nothing.
QCoro::Task<std::optional<QByteArray>> freshManagerGet(QString pathAndQuery, QString token) {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(AppConstants::baseUrl + pathAndQuery));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setRawHeader("Content-Language", AppConstants::languageCode.toUtf8());
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    co_await reply.get();
    if (reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    co_return reply->readAll();
}

QCoro::Task<bool> freshManagerRound(QString categoryId, QString token) {
    const auto categories = co_await freshManagerGet(QStringLiteral("Category?per_page=1000"), token);
    const auto all = co_await freshManagerGet(QStringLiteral("Stream?per_page=1000"), token);
    const auto chosen =
        co_await freshManagerGet(QStringLiteral("Stream?per_page=1000&categoryId=") + categoryId, token);
    const bool answered = categories && all && chosen;
    co_return answered;
}

qint64 median(std::vector<qint64> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Microseconds per round, median of the rounds; -1 when a round failed.
template <class MakeRound> qint64 timeRounds(int rounds, MakeRound makeRound) {
    std::vector<qint64> times;
    for (int round = -3; round < rounds; ++round) { // three rounds to warm up
        QElapsedTimer timer;
        timer.start();
        const auto ok = run(makeRound());
        const qint64 elapsed = timer.nsecsElapsed() / 1000;
        if (!ok || !*ok)
            return -1;
        if (round >= 0)
            times.push_back(elapsed);
    }
    return median(std::move(times));
}

// The simulator's port once it says it listens, or nothing.
std::optional<int> startSimulator(QProcess& sim, const QString& program, const QString& cacheFolder) {
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(program,
              {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--cache"), cacheFolder});
    QDeadlineTimer deadline(20000);
    QByteArray output;
    while (!deadline.hasExpired() && sim.state() != QProcess::NotRunning) {
        sim.waitForReadyRead(200);
        output += sim.readAllStandardOutput();
        const auto end = output.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = output.left(end).trimmed();
            const QByteArray prefix = "listening on 127.0.0.1:";
            if (!line.startsWith(prefix))
                return std::nullopt;
            return line.mid(prefix.size()).toInt();
        }
    }
    return std::nullopt;
}

// Times both rounds against the service at AppConstants::baseUrl and prints them under the label.
bool timeBoth(const char* label, int rounds, const QString& categoryId, const QString& token) {
    const qint64 client = timeRounds(rounds, [&] { return clientRound(categoryId); });
    const qint64 fresh = timeRounds(rounds, [&] { return freshManagerRound(categoryId, token); });
    std::printf("%s_client_us: %lld\n", label, static_cast<long long>(client));
    std::printf("%s_fresh_manager_us: %lld\n", label, static_cast<long long>(fresh));
    if (client <= 0 || fresh <= 0)
        return false;
    std::printf("%s_ratio client/fresh_manager: %.2f\n", label, double(client) / double(fresh));
    return true;
}

void stopSimulator(QProcess& sim) {
    if (sim.state() == QProcess::NotRunning)
        return;
    sim.terminate();
    if (!sim.waitForFinished(5000)) {
        sim.kill();
        sim.waitForFinished(5000);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    AppContext context;
    const QStringList arguments = app.arguments();
    const int rounds = arguments.size() > 1 ? std::max(1, arguments[1].toInt()) : 100;
    const QString simProgram = arguments.size() > 2
                                   ? arguments[2]
                                   : QCoreApplication::applicationDirPath() + QStringLiteral("/merova-sim");

    QTemporaryDir folder;
    if (!folder.isValid() || !SecureStorageHelper::initialize(folder.filePath(QStringLiteral("store")))) {
        std::fprintf(stderr, "no temporary store\n");
        return 1;
    }
    QProcess sim;
    const auto port = startSimulator(sim, simProgram, folder.filePath(QStringLiteral("sim-cache")));
    if (!port) {
        std::fprintf(stderr, "merova-sim did not start (%s)\n", qPrintable(simProgram));
        stopSimulator(sim);
        return 1;
    }
    AppConstants::baseUrl = QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(*port);
    AppConstants::languageCode = QStringLiteral("en");

    int status = 1;
    const auto login =
        run(ApiService().login(QStringLiteral("demo@merova.local"), QStringLiteral("merova-demo")));
    const QString token =
        login && *login && (*login)->model ? (*login)->model->token.value_or(QString()) : QString();
    SecureStorageHelper::saveValue(StoreKeys::userToken, token);
    const auto categories = run(ApiService().getCategories(1000));
    if (!token.isEmpty() && categories && *categories && (*categories)->model &&
        !(*categories)->model->isEmpty()) {
        const QString categoryId = (*categories)->model->front().id.value_or(QStringLiteral("0"));

        std::printf("transport: plain http on loopback (merova-sim serves no TLS)\n");
        std::printf("rounds: %d\n", rounds);
        if (timeBoth("sim", rounds, categoryId, token))
            status = 0;
    } else {
        std::fprintf(stderr, "sign-in or categories failed\n");
    }
    stopSimulator(sim);
    return status;
}
