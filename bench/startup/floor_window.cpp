/*
 * Shows an empty 1280 by 720 window and, through an event filter that removes itself at the first
 * paint event, prints first-frame and quits.
 */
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
            // The filter sees the event before the window does, so the report is put off until
            // control is back in the event loop, after the paint.
            QTimer::singleShot(0, [] {
                std::puts("first-frame");
                std::fflush(stdout);
                QCoreApplication::quit();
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
    window.setWindowTitle(QStringLiteral("floor"));
    FirstPaintReporter reporter;
    window.installEventFilter(&reporter);
    window.show();
    return application.exec();
}
