#include "engine/engine.h"
#include "host/engine_arguments.h"
#include "host/engine_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#if defined(Q_OS_WIN)
#include "host/win32/win32_host.h"
#endif

namespace {

QStringList toQStringList(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const auto& argument : arguments)
        list << QString::fromStdString(argument);
    return list;
}

// For the start-up benchmark: report the first paint of anything in the window on stdout, then quit.
class FirstPaintReporter final : public QObject {
public:
    explicit FirstPaintReporter(QWidget* window) : m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == m_window) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                std::puts("first-frame");
                std::fflush(stdout);
                if (qEnvironmentVariableIsSet("MEROVA_EXIT_AFTER_FIRST_FRAME"))
                    QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

int main(int argc, char** argv) {
#if defined(Q_OS_WIN)
    merova::win32::attachOutputConsole();
    merova::win32::ComApartment com;
    const auto arguments = merova::win32::collectEngineArguments();
#else
    const auto arguments = merova::engineArgumentsFromArgv(argc, argv);
#endif
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("merova"));
    QApplication::setOrganizationName(QStringLiteral("norsel"));
    QApplication::setApplicationVersion(QStringLiteral(MEROVA_HOST_VERSION));

    const QString dataFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    auto window = std::make_unique<merova::EngineWindow>(
        merova::EngineProject::fromDataFolder(dataFolder, toQStringList(arguments)));

    FirstPaintReporter reporter(window.get());
    if (qEnvironmentVariableIsSet("MEROVA_REPORT_FIRST_FRAME"))
        application.installEventFilter(&reporter);

    QString error;
    if (!window->openWindow(QStringLiteral("merova"), QPoint(10, 10), QSize(1280, 720), &error)) {
        std::fprintf(stderr, "merova: %s\n", qPrintable(error));
        return 1;
    }
    const int code = application.exec();
    window.reset();
    return code;
}
