// The memory floor of a window: a trivial Qt window of the camera view's size. Says "shown" a
// second after its first paint and stays until it is ended (or two minutes have passed).
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class FirstPaintReporter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(1000, [] {
                std::puts("shown");
                std::fflush(stdout);
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1280, 720);
    window.move(10, 10);
    FirstPaintReporter reporter;
    window.installEventFilter(&reporter);
    window.show();
    QTimer::singleShot(120000, &application, &QCoreApplication::quit);
    return application.exec();
}
