#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <memory>

namespace merova {

// The page stack of the root view. A replaced page leaves no trace in the history; pushed pages
// (and full-screen dialog pages) go back with pop().
class Navigator final : public QStackedWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget* parent = nullptr);

    // The navigator that holds the widget, or nothing.
    static Navigator* of(const QWidget* widget);

    void replace(std::unique_ptr<QWidget> page);
    void push(std::unique_ptr<QWidget> page);
    void pushDialogPage(std::unique_ptr<QWidget> page);
    // Removes the top page; the last page stays.
    bool pop();

    QWidget* currentPage() const;
    int depth() const { return count(); }

signals:
    void pageChanged(QWidget* page);

private:
    void showTop();
};

} // namespace merova
