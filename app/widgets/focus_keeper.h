#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace merova {

// Keeps the keyboard focus on a page whose content is rebuilt: when the focused control inside it
// goes away (deleted, or hidden with nowhere to go), the focus returns to the page instead of
// leaving the window without one, so the page's keys go on working without a click.
class FocusKeeper final : public QObject {
    Q_OBJECT
public:
    explicit FocusKeeper(QWidget& page);

private:
    void onFocusChanged(QWidget* old, QWidget* now);
    void restore();

    QWidget& m_page;
    bool m_restoreQueued = false;
};

} // namespace merova
